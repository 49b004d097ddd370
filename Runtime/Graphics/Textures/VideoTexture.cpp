/*
 * Keeps the live video textures in one shared list and manages the CPU frame buffer that such a
 * texture may upload. The constructor adds a texture, and cleanup or destruction removes it.
 * AllocateFrameBuffer stores the size, has ReallocateFramePixels make the pixels, creates the
 * device texture and sets its sampler; later frames go through UploadFrameBuffer into that
 * texture. The walks at the end drive playback through the virtual methods.
 */
#include "Runtime/Graphics/Textures/VideoTexture.h"
#include <algorithm>
#include <limits>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/PowerOfTwo.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

namespace
{
std::vector<BaseVideoTexture*>& VideoTextures()
{
    static std::vector<BaseVideoTexture*> s_Textures;
    return s_Textures;
}

// Each texture of the list, re-reading the list's end after every call (a call may add or remove).
template<class Call>
void ForEachVideoTexture(Call call)
{
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    // An index stays usable when a texture created during the call makes the vector reallocate; an
    // iterator would not.
    for (size_t i = 0; i < textures.size(); ++i)
        call(*textures[i]);
}
} // namespace

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    FreeFrameBuffer();
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    // Finds nothing when CleanupBeforeDestroy has already removed the texture.
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
}

void BaseVideoTexture::CleanupBeforeDestroy()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(GetTextureID());
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    Texture::CleanupBeforeDestroy();
}

size_t BaseVideoTexture::GetMemorySize() const
{
    // Taken from the size alone: the default 16 x 16 counts as 1024 bytes even without a frame
    // buffer.
    return size_t(m_Width) * size_t(m_Height) * 4;
}

bool BaseVideoTexture::ExtractImage(ImageReference& image, int) const
{
    if (m_FrameBuffer == nullptr)
        return false;
    ImageReference frame(m_Width, m_Height, m_Width * 4, FrameBufferFormat(), m_FrameBuffer);
    image.BlitImage(frame, 0);
    return true;
}

void BaseVideoTexture::AllocateFrameBuffer(int width, int height)
{
    if ((!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) && gGraphicsCaps.npotSupport == 0)
        WarningString("Warning! Video texture requires non-power-of-two-textures support in hardware.");
    m_Width = width;
    m_Height = height;
    if (m_UsesFrameBuffer)
    {
        if (!ReallocateFramePixels(width, height))
            return;
        if (GfxDevice* device = GetGfxDeviceUnchecked())
        {
            device->DeleteTexture(GetTextureID());
            device->UploadTexture2D(GetTextureID(), kTexDim2D, reinterpret_cast<const uint8_t*>(m_FrameBuffer),
                                    size_t(width) * size_t(height) * 4, width, height, FrameBufferFormat(), 1, 0, 0, 0);
        }
        TextureIDMap::Update(GetTextureID(), this);
        m_UpdatedThisFrame = true;
    }
    ApplyVideoSamplerParameters();
}

bool BaseVideoTexture::ReallocateFramePixels(int width, int height)
{
    FreeFrameBuffer();
    // Added in 64 bits, so a height of 2147483647 gives 2147483648 rows and is refused instead of
    // wrapping.
    const int64_t rows = int64_t(height) + 1;
    if (rows > std::numeric_limits<int32_t>::max())
    {
        ErrorString("integer overflow in addition");
        return false;
    }
    // The limit counts pixels, not bytes, and the width > 0 test keeps zero out of the division. A
    // width of 65536 allows 32767 rows, so a height of at most 32766.
    if (width < 0 || height < 0 || (width > 0 && rows > int64_t(std::numeric_limits<int32_t>::max()) / width))
    {
        ErrorString("integer overflow in multiplication");
        return false;
    }
    const size_t pixels = size_t(width) * size_t(rows);
    m_FrameAllocation = static_cast<uint32_t*>(ORLEN_MALLOC_ALIGNED(GetMemoryLabel(), pixels * 4, 16));
    // For 640 x 480 the block holds 640 x 481 = 307840 pixels and the frame starts 2560 bytes in,
    // so FreeFrameBuffer must free m_FrameAllocation, not this pointer.
    m_FrameBuffer = m_FrameAllocation + width;
    // In little-endian memory 255 is the bytes FF 00 00 00: in ARGB order, full alpha and no
    // colour.
    std::fill(m_FrameBuffer, m_FrameBuffer + size_t(width) * size_t(height), 255u);
    return true;
}

void BaseVideoTexture::ApplyVideoSamplerParameters()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    const int colorSpace = GetActiveColorSpace() == 1 ? GetStoredColorSpace() : 0;
    device->SetTextureParams(GetTextureID(), kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, colorSpace, 0.0f);
}

void BaseVideoTexture::FreeFrameBuffer()
{
    if (m_FrameAllocation != nullptr)
        ORLEN_FREE(GetMemoryLabel(), m_FrameAllocation);
    m_FrameAllocation = nullptr;
    m_FrameBuffer = nullptr;
}

void BaseVideoTexture::UploadFrameBuffer()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_FrameBuffer != nullptr && device != nullptr)
        device->UploadTextureSubData2D(GetTextureID(), reinterpret_cast<const uint8_t*>(m_FrameBuffer), size_t(m_Width) * size_t(m_Height) * 4,
                                              0, 0, 0, m_Width, m_Height, FrameBufferFormat(), 0);
    // False just for a texture that should have a frame buffer and has none.
    m_UpdatedThisFrame = m_FrameBuffer != nullptr || !m_UsesFrameBuffer;
}

void UpdateAllVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) {
        // Cleared for paused textures too, so that a flag from an earlier frame does not linger.
        texture.SetDidUpdateThisFrame(false);
        if (texture.IsPlaying())
            texture.Update();
    });
}

void PauseAllVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) { texture.Pause(); });
}

void RecreateAllVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) {
        // Closes a source such as a camera capture before the device data is renewed. Nothing here
        // restarts it, so playback waits for a new Play.
        texture.Stop();
        texture.UnloadFromGfxDevice(false);
        texture.UploadToGfxDevice();
    });
}

void CallVideoTexturesHookA()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) { texture.ModuleHookA(); });
}

void CallVideoTexturesHookB()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) { texture.ModuleHookB(); });
}

const std::vector<BaseVideoTexture*>& GetVideoTextureList() { return VideoTextures(); }
