#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include "Platform/Metal/Resources.h"
#include "Platform/Shell/CaptureDevice.h"

// The video texture caches of the selected rendering API: textures the renderer samples, made over
// BGRA frames (camera frames, video frames, CPU-visible render targets). On OpenGL ES the frame is
// uploaded into a GL texture of the current context (the desktop has no zero-copy path); on Metal
// into a BGRA8Unorm texture of the system device. A texture that is let go is deleted when its
// cache is next flushed, or with the cache, once.
namespace plat
{
class VideoTextureCache;

class CVTexture
{
public:
    CVTexture(std::shared_ptr<VideoTextureCache> cache, uint32_t glName, mtl::TextureRef metal, bool flipped);
    ~CVTexture();
    CVTexture(const CVTexture&) = delete;
    CVTexture& operator=(const CVTexture&) = delete;

    uint32_t GetGLName() const { return m_GLName; }
    mtl::Texture* GetMetalTexture() const { return m_Metal.get(); }
    // GL textures hold the rows top first, so they sample upside down.
    bool IsFlipped() const { return m_Flipped; }

private:
    std::shared_ptr<VideoTextureCache> m_Cache;
    uint32_t m_GLName;
    mtl::TextureRef m_Metal;
    bool m_Flipped;
};
using CVTextureRef = std::shared_ptr<CVTexture>;

class VideoTextureCache
{
public:
    explicit VideoTextureCache(bool metal) : m_Metal(metal) {}
    ~VideoTextureCache();
    bool IsMetal() const { return m_Metal; }
    // Deletes the GL textures let go since the last flush.
    void Flush();
    void Release(uint32_t glName);
    size_t GetPendingDeletionCount() const;

private:
    bool m_Metal;
    mutable std::mutex m_Lock;
    std::vector<uint32_t> m_Released;
};
using VideoTextureCacheRef = std::shared_ptr<VideoTextureCache>;

// Null, with "Error at CVOpenGLESTextureCacheCreate: %d" printed, when no GL context is current
// (OpenGL ES) or no Metal device exists.
VideoTextureCacheRef MakeVideoTextureCache();
void FlushVideoTextureCache(const VideoTextureCacheRef& cache);
// Null, with "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d" printed, without a cache,
// for a size that is not the image's or an image whose bytes do not hold its rows.
CVTextureRef MakeTextureFromImage(const VideoTextureCacheRef& cache, const PixelBufferRef& image, int width, int height);
// The GL name (not with Metal selected: an assertion) and the Metal texture (only with Metal).
uint32_t GetGLTextureFromCVTextureCache(const CVTextureRef& texture);
mtl::Texture* GetMetalTextureFromCVTextureCache(const CVTextureRef& texture);
// The one of the two the selected API uses, as a pointer-sized handle; 0 for no texture.
uintptr_t TextureHandleOfCVTexture(const CVTextureRef& texture);
// A black BGRA frame of that size.
PixelBufferRef MakeBGRAPixelBuffer(int width, int height);
CVTextureRef MakeTextureOnNewPixelBuffer(const VideoTextureCacheRef& cache, int width, int height, PixelBufferRef* pixelBuffer);
bool IsCVTextureFlippedForAPI(const CVTextureRef& texture);
}
