/*
 * Judges the device by its capability record: one function turns too low an OpenGL version into a
 * message for the user, the other sets the render path flags in the record. For OpenGL ES the
 * version needed depends on the level in the record, so the same version can pass at one level and
 * fail at another.
 */
#include "Runtime/Shaders/Materials/GPUSupportCheck.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Platform/Shell/PhysicalMemory.h"

std::string GetGPUSupportError(const GraphicsCaps& caps, int renderer)
{
    const int major = caps.gl.majorVersion;
    const int minor = caps.gl.minorVersion;
    // Version 3.1 becomes 31 and passes the ES 3.1 test, while 3.0 becomes 30 and fails it. This
    // ordering relies on a one-digit minor version.
    const int version = 10 * major + minor;
    const char* gpu = caps.rendererString.c_str();
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x)
    {
        switch (caps.gl.level)
        {
        case kGLLevelES31:
        case kGLLevelES31AEP:
            if (version <= 30)
                return Format("OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", gpu, major, minor);
            break;
        case kGLLevelES20:
            if (version <= 19)
                return Format("OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", gpu, major, minor);
            break;
        case kGLLevelES30:
            // Tested before the range check, which 0 would also match, so that the message does
            // not quote a version of 0.0.
            if (version == 0)
                return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", gpu);
            if (version <= 29)
                return Format("OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", gpu, major, minor);
            break;
        // A level not listed above passes whatever the version is.
        default:
            break;
        }
    }
    else if (renderer == kGfxRendererOpenGLCore && version <= 31)
    {
        return Format("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i", gpu, major, minor);
    }
    return std::string();
}

void ComputeRenderPathSupport(GraphicsCaps& caps)
{
    constexpr int kDepthRenderTextureFormat = 1;
    // 0 stands for an unknown size and does not rule the path out; among known sizes 450 is the
    // smallest that passes.
    const int memoryMB = GetPhysicalMemoryMB();
    caps.hasPrePassRenderLoop = caps.shaderLevel >= 30 && caps.hasRenderToTexture && caps.supportsRenderTextureFormat[kDepthRenderTextureFormat] &&
                                caps.hasPackedDepthStencil && caps.hasDepthTexture && (memoryMB == 0 || memoryMB > 449);
    caps.hasDeferredRenderLoop = false;
}
