/*
 * Turns BGRA pixel buffers into textures for the selected rendering API, by filling a Metal
 * texture or uploading to a GL one. Each CVTexture shares ownership of its cache, and its
 * destructor queues the GL name there instead of deleting it; Flush, which the cache's destructor
 * also calls, deletes the queued names together. The lock guards just that queue, while the GL
 * work relies on a context being current on the calling thread.
 */
#include "Platform/Shell/VideoTextureCache.h"
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Platform/Metal/Device.h"
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/DisplaySurface.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/ShellAssertion.h"

namespace plat
{
namespace
{
// CoreVideo's status for an argument it cannot use.
constexpr int kCVReturnInvalidArgument = -6661;

bool MetalSelected() { return OrlenSelectedRenderingAPI() == apiMetal; }

// A null extension string counts as no support, which sends the upload down the RGBA path.
bool HasBGRAUploads()
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
}

// The frame's rows, tight, in the byte order the upload takes.
std::vector<uint8_t> TightRows(const PixelBuffer& image, bool swapToRGBA)
{
    // Padding at the row ends is dropped: a frame 3 pixels wide with 16 bytes per row gives 12
    // bytes per row here. Widening to size_t first keeps the product out of int arithmetic.
    std::vector<uint8_t> rows(size_t(image.width) * 4 * size_t(image.height));
    for (int y = 0; y < image.height; ++y)
    {
        const uint8_t* source = image.bytes.data() + size_t(y) * image.bytesPerRow;
        uint8_t* target = rows.data() + size_t(y) * size_t(image.width) * 4;
        std::memcpy(target, source, size_t(image.width) * 4);
        if (swapToRGBA)
        {
            // Exchanging bytes 0 and 2 turns B, G, R, A into R, G, B, A; green and alpha stay in
            // place.
            for (int x = 0; x < image.width; ++x)
                std::swap(target[x * 4], target[x * 4 + 2]);
        }
    }
    return rows;
}
} // namespace

CVTexture::CVTexture(std::shared_ptr<VideoTextureCache> cache, uint32_t glName, mtl::TextureRef metal, bool flipped)
    : m_Cache(std::move(cache)), m_GLName(glName), m_Metal(std::move(metal)), m_Flipped(flipped)
{
}

CVTexture::~CVTexture()
{
    // Metal textures carry the name 0 and have nothing to queue; their reference frees them.
    if (m_GLName != 0)
        m_Cache->Release(m_GLName);
}

VideoTextureCache::~VideoTextureCache() { Flush(); }

void VideoTextureCache::Flush()
{
    // Swapping the list out under the lock gives each queued name to one flush only, and lets
    // other threads queue more while GL deletes these.
    std::vector<uint32_t> released;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        released.swap(m_Released);
    }
    if (!released.empty() && GetCurrentGLContext() != nullptr)
        glDeleteTextures(static_cast<GLsizei>(released.size()), released.data());
}

void VideoTextureCache::Release(uint32_t glName)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Released.push_back(glName);
}

size_t VideoTextureCache::GetPendingDeletionCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Released.size();
}

VideoTextureCacheRef MakeVideoTextureCache()
{
    const bool metal = MetalSelected();
    // Metal needs no current context, so only the GL path is refused here.
    if (!metal && GetCurrentGLContext() == nullptr)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", kCVReturnInvalidArgument);
        return nullptr;
    }
    return std::make_shared<VideoTextureCache>(metal);
}

void FlushVideoTextureCache(const VideoTextureCacheRef& cache)
{
    if (cache != nullptr)
        cache->Flush();
}

CVTextureRef MakeTextureFromImage(const VideoTextureCacheRef& cache, const PixelBufferRef& image, int width, int height)
{
    // The null tests come first because the later terms dereference image, and height is known to
    // be positive before height - 1 is widened. The last row needs no padding: 2 by 3 pixels at 12
    // bytes per row need 12 * 2 + 8 = 32 bytes, not 36.
    const bool usable = cache != nullptr && image != nullptr && width == image->width && height == image->height && width > 0 &&
                        height > 0 && image->bytesPerRow >= size_t(width) * 4 &&
                        image->bytes.size() >= image->bytesPerRow * size_t(height - 1) + size_t(width) * 4;
    if (!usable || (!cache->IsMetal() && GetCurrentGLContext() == nullptr))
    {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", kCVReturnInvalidArgument);
        return nullptr;
    }
    if (cache->IsMetal())
    {
        // Created at the first Metal texture and shared by all later ones, whichever cache they
        // belong to.
        static const mtl::DeviceRef s_Device = mtl::CreateSystemDefaultDevice();
        mtl::TextureRef texture = s_Device->NewTextureWithDescriptor(
            mtl::TextureDescriptor::Texture2D(mtl::PixelFormatBGRA8Unorm, uint64_t(width), uint64_t(height), false));
        if (texture == nullptr)
            return nullptr;
        // The source stride is passed along, so padded rows need no tight copy on this path.
        texture->ReplaceRegion(mtl::Region::Make2D(0, 0, uint64_t(width), uint64_t(height)), 0, image->bytes.data(), image->bytesPerRow);
        return std::make_shared<CVTexture>(cache, 0, std::move(texture), false);
    }
    const bool bgra = HasBGRAUploads();
    // Without the BGRA extension the upload is declared as RGBA, so the bytes must be swapped to
    // match or red and blue would trade places.
    const std::vector<uint8_t> rows = TightRows(*image, !bgra);
    GLuint name = 0;
    glGenTextures(1, &name);
    // The context is the engine's: what is bound and how rows are read go back as they were.
    GLint previous = 0;
    GLint previousAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glBindTexture(GL_TEXTURE_2D, name);
    // Tight rows are a multiple of 4 bytes long, so this alignment adds no gap. An alignment of 8
    // left by the engine would make GL step 16 bytes per row for a 3-pixel width whose rows hold
    // 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, bgra ? GL_BGRA_EXT : GL_RGBA, width, height, 0, bgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return std::make_shared<CVTexture>(cache, name, mtl::TextureRef(), true);
}

uint32_t GetGLTextureFromCVTextureCache(const CVTextureRef& texture)
{
    if (MetalSelected())
        FailShellAssertion("OrlenSelectedRenderingAPI() != apiMetal");
    return texture != nullptr ? texture->GetGLName() : 0;
}

mtl::Texture* GetMetalTextureFromCVTextureCache(const CVTextureRef& texture)
{
    if (!MetalSelected())
        FailShellAssertion("OrlenSelectedRenderingAPI() == apiMetal");
    return texture != nullptr ? texture->GetMetalTexture() : nullptr;
}

uintptr_t TextureHandleOfCVTexture(const CVTextureRef& texture)
{
    if (texture == nullptr)
        return 0;
    // The Metal handle is a borrowed pointer, valid only while some CVTextureRef keeps the texture
    // alive.
    return MetalSelected() ? reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(texture))
                           : uintptr_t(GetGLTextureFromCVTextureCache(texture));
}

PixelBufferRef MakeBGRAPixelBuffer(int width, int height)
{
    auto buffer = std::make_shared<PixelBuffer>();
    buffer->width = width;
    buffer->height = height;
    buffer->bytesPerRow = size_t(width) * 4;
    buffer->bytes.assign(buffer->bytesPerRow * size_t(height), 0);
    // Alpha is every fourth byte starting at 3; left at zero, the frame would be transparent black
    // rather than opaque.
    for (size_t i = 3; i < buffer->bytes.size(); i += 4)
        buffer->bytes[i] = 255;
    return buffer;
}

CVTextureRef MakeTextureOnNewPixelBuffer(const VideoTextureCacheRef& cache, int width, int height, PixelBufferRef* pixelBuffer)
{
    PixelBufferRef buffer = MakeBGRAPixelBuffer(width, height);
    // Handed out before the texture is made, so the caller receives the buffer even when the
    // result is null.
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    return MakeTextureFromImage(cache, buffer, width, height);
}

bool IsCVTextureFlippedForAPI(const CVTextureRef& texture)
{
    return texture != nullptr && texture->IsFlipped();
}
}
