#include "Platform/ARTracking/VideoBackground.h"
#include <GLES2/gl2.h>
#include <opencv2/imgproc.hpp>
#include "Platform/Shell/GLContext.h"

namespace ark
{
namespace
{
const char* const kVertexShader =
    "attribute vec2 a_position;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "    v_uv = vec2(a_position.x * 0.5 + 0.5, 0.5 - a_position.y * 0.5);\n"
    "    gl_Position = vec4(a_position, 1.0, 1.0);\n"
    "}\n";
const char* const kFragmentShader =
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_frame;\n"
    "void main() { gl_FragColor = texture2D(u_frame, v_uv); }\n";

GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

bool VideoBackground::Setup()
{
    // Set up again on a live context (a surface recreated, the camera started again), the objects
    // of the last setup go first: forgotten, they stayed in the driver with the last frame's image.
    Release();
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment)
    {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        glDeleteProgram(program);
        return false;
    }
    m_Context = plat::GetCurrentGLContext();
    m_Program = program;
    m_PositionAttribute = glGetAttribLocation(program, "a_position");
    m_SamplerUniform = glGetUniformLocation(program, "u_frame");
    glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A buffer, not a client array: the engine's device draws with a vertex array object bound,
    // and OpenGL ES 3 takes client arrays only without one.
    static const float kQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &m_QuadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void VideoBackground::Release()
{
    // Names of another context are not this one's to delete: the same names may be other objects here.
    if (m_Program != 0 && m_Context != nullptr && m_Context == plat::GetCurrentGLContext())
    {
        glDeleteProgram(m_Program);
        glDeleteTextures(1, &m_Texture);
        glDeleteBuffers(1, &m_QuadBuffer);
    }
    Abandon();
}

void VideoBackground::Abandon()
{
    m_Context = nullptr;
    m_Program = 0;
    m_Texture = 0;
    m_QuadBuffer = 0;
    m_UploadedFrame = ~uint64_t(0);
    m_AwaitingSetup = false;
}

void VideoBackground::Draw(const cv::Mat& bgr, uint64_t frameNumber)
{
    if (!IsReady() || bgr.empty() || bgr.type() != CV_8UC3)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    if (frameNumber != m_UploadedFrame)
    {
        cv::Mat rgb;
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, rgb.cols, rgb.rows, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data);
        m_UploadedFrame = frameNumber;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(m_Program);
    glUniform1i(m_SamplerUniform, 0);
    glEnableVertexAttribArray(GLuint(m_PositionAttribute));
    glVertexAttribPointer(GLuint(m_PositionAttribute), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(GLuint(m_PositionAttribute));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A program in use outlives its deletion: none stays in use, so that Release frees it.
    glUseProgram(0);
    ++m_DrawCount;
}
} // namespace ark
