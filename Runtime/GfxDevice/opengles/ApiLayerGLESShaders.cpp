/*
 * Builds shader and program objects from GLSL source, reports compile and link failures, and tests
 * framebuffers for completeness. Creation does not look at the outcome: a shader has to be checked
 * after it is created, and a program after it is linked. The check and delete functions take the
 * name by reference, so that a failed object leaves kGLESNoObject in the caller's variable.
 * Deleting a program also keeps the program remembered in m_Program in step with GL.
 */
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
bool IsValidGLName(GLuint name) { return name != 0 && name != kGLESNoObject; }

// Errors of compilation and linking carry fixed line numbers, so that a report stays the same
// whatever file layout the layer has.
void LogShaderError(const std::string& message, int line)
{
    LogMessageSink(message.c_str(), 0, "", line, kLogModeError, 0, 0, 0);
}
}

// A name comes back even for source that does not compile, so CheckShader has to follow. The null
// length array makes GL read the source up to its terminating zero.
GLuint ApiLayerGLES::CreateShader(int stage, const char* source)
{
    const GLuint shader = GLES_CALL(*this, glCreateShader)(TranslateGLESShaderStage(stage));
    GLES_CALL(*this, glShaderSource)(shader, 1, &source, nullptr);
    GLES_CALL(*this, glCompileShader)(shader);
    return shader;
}

bool ApiLayerGLES::CheckShader(GLuint& shader)
{
    GLint status = 0;
    GLES_CALL(*this, glGetShaderiv)(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    GLES_CALL(*this, glGetShaderiv)(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength == 0)
    {
        LogShaderError(Format("GLSL compilation failed, no infolog provided"), 518);
    }
    else
    {
        // The extra zeroed byte keeps the text terminated: a log length of 120 gives 121 bytes, of
        // which GL may fill 120.
        std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
        GLES_CALL(*this, glGetShaderInfoLog)(shader, logLength, nullptr, log.data());
        GLint sourceLength = 0;
        GLES_CALL(*this, glGetShaderiv)(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        if (sourceLength > 0)
        {
            std::vector<char> source(static_cast<size_t>(sourceLength) + 1, '\0');
            GLES_CALL(*this, glGetShaderSource)(shader, sourceLength, nullptr, source.data());
            GLint type = 0;
            GLES_CALL(*this, glGetShaderiv)(shader, GL_SHADER_TYPE, &type);
            // Finds the stage index by translating 0 to 5 until one gives the GL type; without a
            // match the loop ends with 6.
            int stage = 0;
            while (stage < 6 && TranslateGLESShaderStage(stage) != static_cast<GLenum>(type))
                ++stage;
            PrintfConsole("-------- Shader compilation failed\n");
            PrintLongText(source.data());
            PrintfConsole("-------- failed compiling:\n");
            PrintfConsole("%s\n", GetGLESShaderStageName(stage));
        }
        PrintfConsole("-------- GLSL error:\n\n");
        PrintLongText(log.data());
    }
    // Comes last, because log, source and type can no longer be queried once the shader is gone.
    DeleteShader(shader);
    return false;
}

void ApiLayerGLES::DeleteShader(GLuint& shader)
{
    if (IsValidGLName(shader))
        GLES_CALL(*this, glDeleteShader)(shader);
    shader = kGLESNoObject;
}

GLuint ApiLayerGLES::CreateProgram() { return GLES_CALL(*this, glCreateProgram)(); }

// Absent stages are passed as 0 and skipped. Linking is left to LinkProgram, so whatever GL reads
// at link time can still be set on the program in between.
GLuint ApiLayerGLES::CreateGraphicsProgram(GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry, GLuint fragment)
{
    const GLuint program = GLES_CALL(*this, glCreateProgram)();
    for (GLuint shader : {vertex, tessControl, tessEvaluation, geometry, fragment})
        if (shader != 0)
            GLES_CALL(*this, glAttachShader)(program, shader);
    return program;
}

GLuint ApiLayerGLES::CreateComputeProgram(GLuint compute)
{
    const GLuint program = GLES_CALL(*this, glCreateProgram)();
    GLES_CALL(*this, glAttachShader)(program, compute);
    GLES_CALL(*this, glLinkProgram)(program);
    return program;
}

void ApiLayerGLES::LinkProgram(GLuint program) { GLES_CALL(*this, glLinkProgram)(program); }

bool ApiLayerGLES::CheckProgram(GLuint& program)
{
    GLint status = 0;
    GLES_CALL(*this, glGetProgramiv)(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    GLES_CALL(*this, glGetProgramiv)(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength != 0)
    {
        std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
        GLES_CALL(*this, glGetProgramInfoLog)(program, logLength, nullptr, log.data());
        std::string message = Format("-------- GLSL link error: %s\n\n", log.data());
        // The limit includes the heading, so a very long log loses its tail and keeps its first
        // errors.
        if (message.size() > 10240)
            message.resize(10240);
        LogShaderError(message, 582);
    }
    else
    {
        LogShaderError("-------- GLSL link failed, no info log provided.", 585);
    }
    DeleteProgram(program);
    return false;
}

void ApiLayerGLES::DeleteProgram(GLuint& program)
{
    if (!IsValidGLName(program))
        return;
    // A deleted program must never stay the cached one.
    if (m_Program == program)
    {
        // GL may hand the freed name out again, and BindProgram would then take the new program
        // for the bound one and skip glUseProgram.
        m_Program = 0;
        m_ProgramHasTessellation = 0;
        GLES_CALL(*this, glUseProgram)(0);
    }
    GLES_CALL(*this, glDeleteProgram)(program);
    program = kGLESNoObject;
}

bool ApiLayerGLES::CheckFramebufferStatus(GLuint framebuffer, uint32_t)
{
    GLenum status = 0;
    if (gGraphicsCaps.gl.directStateAccess != 0)
    {
        using CheckNamedFramebufferStatusFunction = GLenum (*)(GLuint, GLenum);
        status = Entry<CheckNamedFramebufferStatusFunction>(kGLES_glCheckNamedFramebufferStatus)(framebuffer, GL_FRAMEBUFFER);
    }
    else
    {
        // Without direct access a framebuffer must be bound to be queried. Using BindFramebuffer
        // both ways keeps the remembered binding in step and calls nothing if it was bound
        // already.
        const GLuint previous = m_FramebufferBindings[0];
        BindFramebuffer(0, framebuffer);
        status = GLES_CALL(*this, glCheckFramebufferStatus)(GL_FRAMEBUFFER);
        BindFramebuffer(0, previous);
    }
    return status == GL_FRAMEBUFFER_COMPLETE;
}
