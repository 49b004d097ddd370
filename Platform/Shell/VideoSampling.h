#pragma once
#include <cstdint>
#include "Platform/Shell/VideoTextureCache.h"

// Frames turned into textures the renderer samples: the record keeps the texture cache and the
// newest frame (its image buffer and its cache texture) and lets the previous one go as the next
// arrives. Used on the thread that delivers the frames (the main thread).
namespace plat
{
struct CMVideoSampling
{
    VideoTextureCacheRef cvTextureCache;
    CVTextureRef cvTextureCacheTexture;
    PixelBufferRef cvImageBuffer;
};

// Clears the record and makes its texture cache.
void InitVideoSampling(CMVideoSampling& sampling);
// Lets go of the image buffer, the texture and the cache, in that order.
void ReleaseVideoSampling(CMVideoSampling& sampling);
// The frame's texture handle (0 when none could be made); width and height take the frame's size.
// With OpenGL ES the texture samples linearly and clamps to its edges.
uintptr_t TextureFromSampleBuffer(CMVideoSampling& sampling, const PixelBufferRef& sampleBuffer, int& width, int& height);
uintptr_t CurrentVideoSamplingTexture(const CMVideoSampling& sampling);
}
