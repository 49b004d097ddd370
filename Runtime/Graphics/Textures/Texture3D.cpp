/*
 * Keeps a volume texture as one CPU buffer holding its mip levels back to back, largest first, and
 * mirrors that buffer to the graphics device. InitTexture or a reading Transfer sets up the
 * buffer, SetPixels and RebuildMipMap change it, and UploadTexture sends it whole. Edits therefore
 * stay invisible to the device until Apply or another upload follows. The offset arithmetic at the
 * top defines the layout that allocation, pixel writes and load checks share.
 */
#include "Runtime/Graphics/Textures/Texture3D.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Graphics/Textures/Image/TextureImageOperations.h"
#include "Runtime/Graphics/Textures/StoredMipCount.h"

namespace
{
bool IsVolumeSizePowerOfTwo(int size) { return size > 0 && (size & (size - 1)) == 0; }

// Each dimension halves per level and stops at 1. An 8x4x2 volume at level 2 is 2x1x1, so 4 bytes
// per texel give 8 bytes.
int64_t VolumeLevelBytes(int width, int height, int depth, int bpp, int level)
{
    return int64_t(bpp) * std::max(1, width >> level) * std::max(1, height >> level) * std::max(1, depth >> level);
}

// Sums the levels before the given one, so passing the mip count yields the size of the whole
// chain. For 4x4x4 at 4 bytes, level 1 starts at 256, level 2 at 288, and three levels take 292
// bytes.
int64_t VolumeLevelOffset(int width, int height, int depth, int bpp, int level)
{
    int64_t offset = 0;
    for (int i = 0; i < level; ++i)
        offset += VolumeLevelBytes(width, height, depth, bpp, i);
    return offset;
}
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    FreeData();
    DeleteGfxTexture();
}

// Leaves m_DataSize as it was, so a caller that keeps the object alive has to set it afterwards,
// as InitTexture and Transfer do.
void Texture3D::FreeData()
{
    if (m_Data != nullptr)
        ORLEN_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
}

// Acts just once per upload because m_Uploaded is cleared, which lets CleanupBeforeDestroy and the
// destructor both call it. The flag is cleared even when no device exists any more. m_TexID is
// kept, and the next upload uses it again.
void Texture3D::DeleteGfxTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

// Checks and allocates before touching any member, so a false answer leaves the previous volume
// and its device copy intact. Success drops the device copy but uploads nothing; the caller does
// that through Apply or UploadTexture.
bool Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipmap)
{
    const int instanceID = GetInstanceID();
    if (!IsVolumeSizePowerOfTwo(width) || !IsVolumeSizePowerOfTwo(height) || !IsVolumeSizePowerOfTwo(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", instanceID);
        return false;
    }
    // Later formats are refused because the offset arithmetic needs a fixed byte count per texel,
    // which block-compressed formats lack.
    if (format > kTextureFormatR16 || !IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", instanceID);
        return false;
    }
    if (width > kMaxSize || height > kMaxSize || depth > kMaxSize)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", instanceID);
        return false;
    }
    const int levels = mipmap ? CalculateMipMapCount3D(width, height, depth) : 1;
    const int bpp = GetBytesFromTextureFormat(format);
    const int64_t size = VolumeLevelOffset(width, height, depth, bpp, levels);
    // The limit on each side is not enough by itself: 2048x2048x2048 at one byte per texel is
    // already 2^33 bytes. The sum is kept in 64 bits so that this test sees the true total.
    if (size >= (int64_t(1) << 31))
    {
        ErrorStringObject("Texture3D is too large", instanceID);
        return false;
    }
    // One spare texel is allocated past the chain. m_DataSize leaves it out, so it is neither part
    // of the uploaded size nor stored.
    uint8_t* data = static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(kMemTexture, size_t(size) + size_t(bpp), 32));
    if (data == nullptr)
        return false;
    // New texels hold the byte 0xCD, not zero, until pixels are written.
    std::memset(data, 0xCD, size_t(size) + size_t(bpp));
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = levels;
    FreeData();
    DeleteGfxTexture();
    m_Data = data;
    m_DataSize = uint32_t(size);
    m_TexelSizeX = 1.0f / float(width);
    m_TexelSizeY = 1.0f / float(height);
    return true;
}

// Does nothing without 3D texture support, a device or a buffer, and m_Uploaded then keeps its
// value. Upload flag 2 goes with a forced upload or one where no device copy exists; a plain
// refresh of an existing copy passes 0.
void Texture3D::UploadTexture(bool force)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!gGraphicsCaps.has3DTexture || device == nullptr || m_Data == nullptr)
        return;
    device->UploadTexture3D(m_TexID, m_Data, m_DataSize, m_Width, m_Height, m_Depth, m_Format, m_MipCount,
                            (force || !m_Uploaded) ? 2u : 0u);
    TextureIDMap::Update(m_TexID, this);
    ApplySettings();
    device->SetTextureName(m_TexID, GetName());
    m_Uploaded = true;
}

void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

// A volume with a single level is left alone silently, so Apply(true) still goes on to upload it.
void Texture3D::RebuildMipMap()
{
    if (m_MipCount <= 1 || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

// Writes one whole mip level in the CPU buffer, without rebuilding other levels or uploading.
bool Texture3D::SetPixels(const ColorRGBAf* colours, int count, int mipLevel)
{
    if (colours == nullptr || count == 0)
        return false;
    if (m_Data == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    const int bpp = GetBytesFromTextureFormat(m_Format);
    const int width = std::max(1, m_Width >> mipLevel);
    // Depth slices lie one after another, so the level is treated as a single tall 2D image. Level
    // 1 of an 8x8x4 volume is 4x4x2 and is written as 4 wide by 8 high.
    const int height = std::max(1, m_Height >> mipLevel) * std::max(1, m_Depth >> mipLevel);
    return SetImagePixelBlock(m_Data + VolumeLevelOffset(m_Width, m_Height, m_Depth, bpp, mipLevel), width, height, m_Format,
                              0, 0, width, height, count, colours);
}

// Gives the first depth slice of level 0, scaled to the size of the destination; the image index
// is ignored.
bool Texture3D::ExtractImage(ImageReference& image, int) const
{
    if (m_Data == nullptr)
        return false;
    BlitTextureImage(image,
                     ImageReference(m_Width, m_Height, GetStoredRowBytesFromWidthAndFormat(m_Width, m_Format), m_Format, m_Data),
                     kImageBlitBilinearScale);
    return true;
}

void Texture3D::CleanupBeforeDestroy()
{
    DeleteGfxTexture();
    Super::CleanupBeforeDestroy();
}

void Texture3D::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (m_Data == nullptr && (awakeMode == kAwakeDefault || awakeMode == kAwakeCreatedFromCode))
        return;
    UploadTexture(false);
}

// Restores the sampling settings and leaves pixels, sizes and the device copy alone.
void Texture3D::Reset()
{
    m_TextureSettings.Reset();
    Super::Reset();
}

// The CPU buffer survives, so UploadToGfxDevice can restore the texture from it.
void Texture3D::UnloadFromGfxDevice(bool) { DeleteGfxTexture(); }

// The order of the calls is the stored layout, so moving one changes the format. Reading replaces
// the buffer and drops the device copy; the new pixels reach the device in AwakeAfterLoad.
template<class Kind>
void Texture3D::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    if constexpr (Kind::IsRemapping())
        return;
    else
    {
        int32_t format = m_Format;
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Depth, "m_Depth");
        transfer.Transfer(format, "m_Format");
        // The callback takes the sizes from the members when it runs, so width, height and depth
        // have to be transferred first.
        TransferStoredMipCount(transfer, m_MipCount, [&] { return CalculateMipMapCount3D(m_Width, m_Height, m_Depth); });
        transfer.Align();
        // Goes through a local so that a size read from storage cannot pass for the size of the
        // buffer; m_DataSize is set only once the data is accepted.
        uint32_t dataSize = m_DataSize;
        transfer.Transfer(dataSize, "m_DataSize");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        if constexpr (Kind::IsTreeBuild())
        {
            uint32_t size = 0;
            transfer.TransferTypelessData(&size, "image data", 0);
        }
        else if constexpr (Kind::IsReading())
        {
            uint32_t size = 0;
            transfer.ReadTypelessDataSize(size, "image data");
            m_Format = static_cast<TextureFormat>(format);
            FreeData();
            DeleteGfxTexture();
            m_DataSize = 0;
            // The stored description must be a volume this class makes and the bytes must hold
            // every level it claims.
            const int bpp = GetBytesFromTextureFormat(m_Format);
            const bool sizes = m_Width > 0 && m_Height > 0 && m_Depth > 0 && m_Width <= kMaxSize && m_Height <= kMaxSize &&
                               m_Depth <= kMaxSize;
            // The order matters: sizes and mip count are bounded before VolumeLevelOffset shifts
            // and multiplies by them. The two stored sizes must agree, while bytes beyond the
            // claimed levels are accepted.
            const bool consistent = sizes && m_Format <= kTextureFormatR16 && IsValidTextureFormat(m_Format) &&
                                    m_MipCount >= 1 && m_MipCount <= CalculateMipMapCount3D(m_Width, m_Height, m_Depth) &&
                                    dataSize == size &&
                                    int64_t(size) >= VolumeLevelOffset(m_Width, m_Height, m_Depth, bpp, m_MipCount);
            if (consistent)
            {
                m_Data = static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(kMemTexture, size_t(size) + size_t(bpp), 32));
                m_DataSize = size;
                transfer.ReadTypelessData(size, m_Data);
            }
            else
            {
                // The rejected bytes are still read, with no destination, to keep the stream in
                // step for whatever follows. The texture ends up with no buffer and a data size of
                // 0, so uploads and pixel calls turn it away.
                transfer.ReadTypelessData(size, nullptr);
            }
            // A size of zero or less falls back to 1, which avoids a division by zero after a
            // rejected read.
            m_TexelSizeX = m_Width > 0 ? 1.0f / float(m_Width) : 1.0f;
            m_TexelSizeY = m_Height > 0 ? 1.0f / float(m_Height) : 1.0f;
        }
        else
        {
            transfer.WriteTypelessDataSize(m_DataSize, "image data");
            transfer.WriteTypelessData(m_DataSize, m_Data);
        }
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Texture3D)

void RegisterClassCallbacks_Texture3D()
{
    RegisterClassCallbacks(Texture3D::kClassID, &RegisterObjectClass<Texture3D>, nullptr, nullptr, nullptr);
}
