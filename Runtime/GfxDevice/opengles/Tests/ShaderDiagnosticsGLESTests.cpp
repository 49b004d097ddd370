/*
 * Feeds the API layer shaders, programs and framebuffers that succeed or fail in a chosen way,
 * then checks the log text and the state left behind. LogCapture collects the output from the
 * point where it is constructed, so its place in a test decides which calls are covered. The check
 * and delete calls also write to the caller's variable: a failed check leaves kGLESNoObject there,
 * and no delete is needed after it.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESTestContext.h"

namespace
{
// Stands in for glGetShaderiv. The compile status reads as failed and any other query, the info
// log length included, as 0, which makes a shader look broken without a log.
void GL_APIENTRY FakeFailedShaderWithoutLog(GLuint, GLenum name, GLint* value) { *value = name == GL_COMPILE_STATUS ? GL_FALSE : 0; }
}

class ShaderDiagnosticsGLES : public GLESContextTest
{
protected:
    void SetUp() override { StartLayer(3, kGLLevelES30); }
};

TEST_F(ShaderDiagnosticsGLES, CompiledShaderPrintsNothing)
{
    LogCapture log;
    GLuint shader = m_Api->CreateShader(kGLESVertexShader, "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n");
    EXPECT_TRUE(m_Api->CheckShader(shader));
    EXPECT_NE(shader, kGLESNoObject);
    EXPECT_TRUE(log.Console().empty());
    m_Api->DeleteShader(shader);
    EXPECT_EQ(shader, kGLESNoObject);
}

TEST_F(ShaderDiagnosticsGLES, FailedCompileShowsBannersSourceAndLogWithLongLinesSplit)
{
    LogCapture log;
    // 3 + 2997 makes a line of 3000 characters, too long to be printed in one piece.
    const std::string longLine = "// " + std::string(2997, 'x');
    const std::string source = "#version 300 es\n" + longLine + "\nvoid main() { this does not compile }\n";
    GLuint shader = m_Api->CreateShader(kGLESFragmentShader, source.c_str());
    EXPECT_FALSE(m_Api->CheckShader(shader));
    EXPECT_EQ(shader, kGLESNoObject);
    const std::string& console = log.Console();
    const size_t banner = console.find("-------- Shader compilation failed\n#version 300 es\n");
    ASSERT_NE(banner, std::string::npos) << console;
    // The same 3000 characters in pieces of at most 1023: 3 + 1020, then 1023, then the remaining
    // 954, each closed by a line break.
    const std::string pieces = "// " + std::string(1020, 'x') + "\n" + std::string(1023, 'x') + "\n" + std::string(954, 'x') + "\n";
    EXPECT_NE(console.find(pieces, banner), std::string::npos);
    const size_t failed = console.find("-------- failed compiling:\nfragment evaluation shader\n");
    const size_t error = console.find("-------- GLSL error:\n\n");
    EXPECT_NE(failed, std::string::npos);
    ASSERT_NE(error, std::string::npos);
    EXPECT_LT(failed, error);
    // The heading is 22 characters long, its two line breaks included, so anything beyond that
    // offset is text after the heading.
    EXPECT_GT(console.size(), error + 22); // the driver's log follows
}

TEST_F(ShaderDiagnosticsGLES, FailedCompileWithoutLogIsOneError)
{
    LogCapture log;
    GLuint shader = m_Api->CreateShader(kGLESVertexShader, "void main() {}");
    // Swapped in after the shader exists, so the failure comes from the fake whatever the driver
    // made of the source.
    m_Api->SetEntryPoint(kGLES_glGetShaderiv, reinterpret_cast<void*>(&FakeFailedShaderWithoutLog));
    EXPECT_FALSE(m_Api->CheckShader(shader));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "GLSL compilation failed, no infolog provided");
    EXPECT_EQ(log.Entries()[0].line, 518);
    EXPECT_EQ(log.Console().find("--------"), std::string::npos);
}

TEST_F(ShaderDiagnosticsGLES, LinkFailureLogsTheInfoLogAndDeletesTheProgram)
{
    // Both shaders compile on their own; v is a vec4 here and a vec3 in the fragment shader, a
    // mismatch that shows at link time.
    GLuint vertex = m_Api->CreateShader(kGLESVertexShader, "#version 300 es\nout vec4 v;\nvoid main() { v = vec4(1.0); gl_Position = vec4(0.0); }\n");
    GLuint fragment = m_Api->CreateShader(kGLESFragmentShader, "#version 300 es\nprecision mediump float;\nin vec3 v;\nout vec4 c;\nvoid main() { c = vec4(v, 1.0); }\n");
    ASSERT_TRUE(m_Api->CheckShader(vertex));
    ASSERT_TRUE(m_Api->CheckShader(fragment));
    GLuint program = m_Api->CreateGraphicsProgram(vertex, 0, 0, 0, fragment);
    m_Api->LinkProgram(program);
    LogCapture log;
    // The program is bound before the check, so deleting it must also clear the layer's record of
    // the bound program.
    m_Api->BindProgram(program, false);
    EXPECT_FALSE(m_Api->CheckProgram(program));
    EXPECT_EQ(program, kGLESNoObject);
    EXPECT_EQ(m_Api->GetBoundProgram(), 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    // A search from the back that may start no later than position 0 finds the text only at the
    // very beginning.
    EXPECT_EQ(log.Entries()[0].message.rfind("-------- GLSL link error: ", 0), 0u);
    EXPECT_EQ(log.Entries()[0].line, 582);
    m_Api->DeleteShader(vertex);
    m_Api->DeleteShader(fragment);
}

TEST_F(ShaderDiagnosticsGLES, FramebufferCompletenessRestoresTheDrawBinding)
{
    GLuint framebuffer = 0;
    GLES_CALL(*m_Api, glGenFramebuffers)(1, &framebuffer);
    // Read before the check, which must put this binding back even when the framebuffer turns out
    // incomplete.
    const GLuint before = m_Api->GetFramebufferBinding(0);
    EXPECT_FALSE(m_Api->CheckFramebufferStatus(framebuffer, 0)); // nothing attached
    EXPECT_EQ(m_Api->GetFramebufferBinding(0), before);
    GLES_CALL(*m_Api, glDeleteFramebuffers)(1, &framebuffer);
}
