/*
 * Switches on GL's debug messages, prints those that reach the callback to the console, and lets
 * the engine insert messages of its own. Init fetches the GL entry points at run time and skips
 * those it does not get; before it has run, InsertMessage does nothing. GL holds a pointer to the
 * object's m_Record as the callback's user data, so the object must stay in place for as long as
 * the callback is installed.
 */
#include "Runtime/GfxDevice/opengles/DebugOutputGLES.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
const char* DebugSourceName(GLenum source)
{
    switch (source)
    {
        case GL_DEBUG_SOURCE_API: return "OpenGL";
        case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "Windows";
        case GL_DEBUG_SOURCE_SHADER_COMPILER: return "Shader Compiler";
        case GL_DEBUG_SOURCE_THIRD_PARTY: return "Third Party";
        case GL_DEBUG_SOURCE_APPLICATION: return "Application";
        default: return "Other";
    }
}

const char* DebugTypeName(GLenum type)
{
    switch (type)
    {
        case GL_DEBUG_TYPE_ERROR: return "error";
        case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behavior";
        case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behavior";
        case GL_DEBUG_TYPE_PORTABILITY: return "portability";
        case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
        case GL_DEBUG_TYPE_MARKER: return "marker";
        case GL_DEBUG_TYPE_PUSH_GROUP: return "push group";
        case GL_DEBUG_TYPE_POP_GROUP: return "pop group";
        // Covers GL_DEBUG_TYPE_OTHER as well as unknown values.
        default: return "message";
    }
}

const char* DebugSeverityName(GLenum severity)
{
    switch (severity)
    {
        case GL_DEBUG_SEVERITY_HIGH: return "high";
        case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
        case GL_DEBUG_SEVERITY_LOW: return "low";
        default: return "notification";
    }
}

// The length parameter goes unused because GL ends the message with a zero. GL_APIENTRY gives the
// function the calling convention GL expects.
void GL_APIENTRY DebugOutputCallbackGLES(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* message, const void* userParam)
{
    const auto* record = static_cast<const DebugOutputGLES::CallbackRecord*>(userParam);
    // Passing null for %s is undefined, so missing texts print as empty.
    auto text = [](const char* value) { return value != nullptr ? value : ""; };
    PrintfConsole("OPENGL DEBUG: %s: %s(%s) %d: %s (%s:%ld, %s)\n", DebugSourceName(source), DebugTypeName(type), DebugSeverityName(severity),
                  static_cast<int>(id), text(message), text(record != nullptr ? record->secondText : nullptr),
                  record != nullptr ? record->number : 0L, text(record != nullptr ? record->firstText : nullptr));
}
}

void DebugOutputGLES::Init()
{
    const bool khr = gGraphicsCaps.gl.usesKHRDebugEnums;
    // GL_DEBUG_OUTPUT is a KHR_debug switch, so it is enabled only when those enums are in use.
    if (khr)
        m_Api.Enable(kGLESDebugOutput);
    // Synchronous output makes GL call back inside the GL call that caused the message, so a
    // breakpoint in the callback shows the culprit on the stack.
    m_Api.Enable(kGLESDebugOutputSynchronous);
    m_Record = CallbackRecord();
    if (auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKKHRPROC>(m_Api.GetEntryPoint(kGLES_glDebugMessageCallback)))
        callback(&DebugOutputCallbackGLES, &m_Record);
    if (auto control = reinterpret_cast<PFNGLDEBUGMESSAGECONTROLKHRPROC>(m_Api.GetEntryPoint(kGLES_glDebugMessageControl)))
    {
        // Everything is enabled first and the noisy groups are then taken out; in the reverse
        // order this call would bring them back.
        control(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
        control(GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_LOW, 0, nullptr, GL_FALSE);
        if (khr)
            for (GLenum type : {GLenum(GL_DEBUG_TYPE_OTHER), GLenum(GL_DEBUG_TYPE_PUSH_GROUP), GLenum(GL_DEBUG_TYPE_POP_GROUP)})
                control(GL_DONT_CARE, type, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
    }
    m_Initialized = true;
}

void DebugOutputGLES::InsertMessage(const char* text)
{
    if (!m_Initialized)
        return;
    if (auto insert = reinterpret_cast<PFNGLDEBUGMESSAGEINSERTKHRPROC>(m_Api.GetEntryPoint(kGLES_glDebugMessageInsert)))
        insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0,
               gGraphicsCaps.gl.usesKHRDebugEnums ? GL_DEBUG_SEVERITY_NOTIFICATION : GL_DEBUG_SEVERITY_LOW, -1, text);
}
