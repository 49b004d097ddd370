/*
 * Keeps one video frame and its texture at a time in a caller-owned record. InitVideoSampling must
 * run first, since textures are made through the cache it creates; each TextureFromSampleBuffer
 * call then replaces the previous frame, and ReleaseVideoSampling drops everything.
 */
#include "Platform/Shell/VideoSampling.h"
#include <GLES3/gl3.h>
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/DisplaySurface.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"

namespace plat
{
namespace
{
constexpr const char* kSource = "Classes/Orlen/CMVideoSampling";
}

void InitVideoSampling(CMVideoSampling& sampling)
{
    sampling = CMVideoSampling();
    sampling.cvTextureCache = MakeVideoTextureCache();
}

void ReleaseVideoSampling(CMVideoSampling& sampling)
{
    sampling.cvImageBuffer.reset();
    sampling.cvTextureCacheTexture.reset();
    sampling.cvTextureCache.reset();
}

// The returned handle does not keep the texture alive: it is good until the next call or
// ReleaseVideoSampling resets the record's reference.
uintptr_t TextureFromSampleBuffer(CMVideoSampling& sampling, const PixelBufferRef& sampleBuffer, int& width, int& height)
{
    sampling.cvImageBuffer = sampleBuffer;
    // A null frame becomes 0 by 0, a size MakeTextureFromImage refuses, so the handle comes out as
    // 0.
    width = sampleBuffer != nullptr ? sampleBuffer->width : 0;
    height = sampleBuffer != nullptr ? sampleBuffer->height : 0;
    if (sampling.cvTextureCacheTexture != nullptr)
    {
        // The reset comes before the flush because the texture's destructor is what queues its GL
        // name; flushed first, the old name would wait for another frame.
        sampling.cvTextureCacheTexture.reset();
        FlushVideoTextureCache(sampling.cvTextureCache);
    }
    sampling.cvTextureCacheTexture = MakeTextureFromImage(sampling.cvTextureCache, sampling.cvImageBuffer, width, height);
    const uintptr_t handle = TextureHandleOfCVTexture(sampling.cvTextureCacheTexture);
    const int api = OrlenSelectedRenderingAPI();
    // Only under OpenGL ES is the handle a GL name; with Metal it is a pointer and must not reach
    // glBindTexture.
    if (handle != 0 && (api == apiOpenGLES2 || api == apiOpenGLES3))
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(handle));
        CheckGLError(kSource, __LINE__);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        CheckGLError(kSource, __LINE__);
        // The default minifying filter needs mipmaps, and only level 0 is uploaded, so without
        // this the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        CheckGLError(kSource, __LINE__);
        // OpenGL ES 2 needs clamped edges to sample textures whose sizes are not powers of two, as
        // video frames often are.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        CheckGLError(kSource, __LINE__);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        CheckGLError(kSource, __LINE__);
        glBindTexture(GL_TEXTURE_2D, 0);
        CheckGLError(kSource, __LINE__);
    }
    return handle;
}

uintptr_t CurrentVideoSamplingTexture(const CMVideoSampling& sampling)
{
    return TextureHandleOfCVTexture(sampling.cvTextureCacheTexture);
}
}
