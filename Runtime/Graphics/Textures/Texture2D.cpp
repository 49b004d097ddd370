/*
 * Keeps a two-dimensional texture's pixels in a reference-counted store and uploads them to the
 * device under one or two identifiers. InitTexture checks the size and allocates the store, the
 * pixel methods edit it in memory, and UploadTexture sends it out, dropping the store afterwards
 * when the texture is not readable. A size the device cannot take is uploaded twice: scaled up
 * under the main identifier and edge-padded under the alternate one. Stores may be shared, so the
 * pixel writers here unshare first. Loading threads only queue their textures under a mutex, and
 * the main thread uploads the queue in batches before a texture wakes.
 */
#include "Runtime/Graphics/Textures/Texture2D.h"
#include <algorithm>
#include <limits>
#include <new>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/PowerOfTwo.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Graphics/Textures/Image/TextureImageOperations.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
// Loading threads append, the main thread drains.
Mutex s_PendingUploadMutex;
// Borrowed pointers, guarded by the mutex above. An entry becomes null when its texture is cleaned
// up before the drain, so whoever walks the list has to test each one.
std::vector<Texture2D*> s_PendingUploads;
// Larger batches keep the loading threads waiting while they upload.
constexpr int kPendingUploadUnlockedBytes = 512 * 1024;

// Doubles from 1 until the value is reached: 100 gives 128, 128 stays 128, and zero or less gives
// 1. The cap at 1 << 30 keeps the shift from overflowing a signed int.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// The caller owns the new store's reference and must give it up with ReleaseReference or
// ReleaseOnDevice. The object is built by placement new in texture memory, so a plain delete does
// not match it.
SharedTextureData* NewSharedTextureData(MemoryLabel label, int width, int height, TextureFormat format, int imageSize,
                                        int imageCount, int mipCount, bool initialise)
{
    void* memory = ORLEN_MALLOC(kMemTexture, sizeof(SharedTextureData));
    return new (memory) SharedTextureData(label, width, height, format, imageSize, imageCount, mipCount, initialise);
}

// Gives up the caller's reference, through the device when there is one and directly otherwise.
// The caller must not use the pointer afterwards unless it holds another reference. Null is
// accepted, which UploadTexture may rely on for a store it did not make.
void ReleaseOnDevice(SharedTextureData* store)
{
    if (store == nullptr)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->ReleaseSharedTextureData(store);
    else
        store->ReleaseReference();
}

const char* const kNotReadableFormat =
    "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable "
    "in the Texture Import Settings.";
} // namespace

// Reserves only the second identifier; no pixels exist until InitTexture or loading supplies them.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        m_AlternateTexID = device->CreateTextureID();
}

// Frees the pixels in memory only. The device textures and the alternate identifier are released
// in CleanupBeforeDestroy, which therefore has to run first.
Texture2D::~Texture2D()
{
    ReleaseTextureData();
}

// The format set by InitTexture wins, so the answer stays right after an unreadable texture has
// dropped its store. The store's format, then ARGB32, serve only while the field is negative.
TextureFormat Texture2D::GetTextureFormat() const
{
    if (m_TextureFormat >= 0)
        return static_cast<TextureFormat>(m_TextureFormat);
    return m_TexData != nullptr ? m_TexData->GetFormat() : kTextureFormatARGB32;
}

// Zero once the store is gone, which makes every image index fail the range checks in
// CheckImageIndex and ReadPixels.
int Texture2D::GetImageCount() const { return m_TexData != nullptr ? m_TexData->GetImageCount() : 0; }

// Rounds up to whole blocks first, then to a power of two if the device needs one. With an
// alignment of 4, a size of 98 becomes 100, and 128 where other sizes are not supported.
int Texture2D::GetGLSize(int size, bool hasMipMap, TextureFormat format) const
{
    const int alignment = GetTextureFormatBlockAlignment(format);
    int result = ((size + alignment - 1) / alignment) * alignment;
    if (IsNonPowerOfTwoSupported(hasMipMap))
        return result;
    return NextPowerOfTwo(result);
}

// Support level 0 allows no such size, 1 allows it only without mip levels, and 2 allows it with
// them too.
bool Texture2D::CanUseNonPowerOfTwoSize() const
{
    if (gGraphicsCaps.npotSupport == 0)
        return false;
    return HasMipMap() ? gGraphicsCaps.npotSupport == 2 : gGraphicsCaps.npotSupport > 0;
}

// At support level 1 an odd-sized texture without mips is forced to clamp. The mode is written
// straight into the settings, so it reaches the device with the next upload or ApplySettings. It
// reads HasMipMap, so the mip count must be set before the call.
void Texture2D::UpdatePowerOfTwoState()
{
    m_PowerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (!m_PowerOfTwo && gGraphicsCaps.npotSupport == 1 && !HasMipMap())
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

// Drops this texture's reference only; a store that others have retained lives on with its pixels.
void Texture2D::ReleaseTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->ReleaseReference();
    m_TexData = nullptr;
}

// Overwrites the pointer without releasing the old store, so ReleaseTextureData must come first.
// Width, height, format and mip count are read from the fields, which must be set by then.
void Texture2D::CreateTextureData(int imageSize, int imageCount, bool initialise)
{
    const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
    m_TexData = NewSharedTextureData(label, m_Width, m_Height, GetTextureFormat(), imageSize, imageCount, m_MipCount, initialise);
}

// Null when the texture holds no pixels. Otherwise the store belongs to this texture alone, and
// writes to it do not show in other holders.
SharedTextureData* Texture2D::GetTextureDataForWriting()
{
    UnshareTextureData();
    return m_TexData;
}

// Adds a reference that the caller must release. While it is held, the pixel writers here copy the
// store before changing it, so the caller's view stays as it was.
SharedTextureData* Texture2D::AcquireTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->Retain();
    return m_TexData;
}

// Copy on write: a store with a single reference is kept, a shared one is duplicated. The other
// holders keep the old pixels, and pointers taken from the old store earlier no longer point at
// this texture's data.
void Texture2D::UnshareTextureData()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    void* memory = ORLEN_MALLOC(kMemTexture, sizeof(SharedTextureData));
    SharedTextureData* copy = new (memory) SharedTextureData(*m_TexData);
    m_TexData->ReleaseReference();
    m_TexData = copy;
}

// The identifiers survive and can be filled again. Clearing the flags makes the next upload of
// each count as a first one, and they are cleared even without a device.
void Texture2D::DeleteGfxTextures()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_Uploaded && device != nullptr)
        device->DeleteTexture(m_TexID);
    if (m_AlternateUploaded && device != nullptr)
        device->DeleteTexture(m_AlternateTexID);
    m_Uploaded = false;
    m_AlternateUploaded = false;
}

// The range, format and size checks run before anything changes, so a call that fails there leaves
// the old pixels and device textures in place. On success the old pixels are gone. A mipCount of
// -1 asks for the full chain when the mip flag is set, and for one level when it is not.
bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount, int mipCount,
                            intptr_t nativeTexture)
{
    if (width < 0 || height < 0 || width > kMaxTextureSize || height > kMaxTextureSize)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    int64_t imageSize = 0;
    int levels = 1;
    if (flags & kTextureInitMipMaps)
    {
        imageSize = CalculateMipChainSize64(width, height, format, CalculateMipMapCount3D(width, height, 1));
        levels = mipCount == -1 ? CalculateMipMapCount3D(GetGLSize(width, true, format), GetGLSize(height, true, format), 1)
                                : mipCount;
    }
    else
    {
        imageSize = CalculateMipChainSize64(width, height, format, 1);
        levels = mipCount == -1 ? 1 : mipCount;
    }
    // The sums are done in 64 bits because the store takes int sizes. For example, 32 images of
    // 4096 x 4096 at 4 bytes a pixel come to 2,147,483,648 bytes, one more than an int holds, and
    // are refused.
    const int64_t total = int64_t(imageCount) * imageSize;
    if (imageCount < 0 || imageSize > std::numeric_limits<int32_t>::max() || total > std::numeric_limits<int32_t>::max() ||
        total + GetTextureAllocationPadding(format) > std::numeric_limits<int32_t>::max())
        return false;

    if (nativeTexture != 0)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->RegisterNativeTexture(m_TexID, nativeTexture);
        flags |= kTextureInitNative;
    }
    // Must precede CreateTextureData, which overwrites the pointer. A native texture gets no store
    // below, so its data pointer stays null from here.
    ReleaseTextureData();
    // With the keep flag the device textures and their uploaded marks stay, so the next upload is
    // treated as a repeat rather than a first one.
    if (!(flags & kTextureInitKeepDevice))
        DeleteGfxTextures();
    m_InitFlags = flags;
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    const bool mips = (flags & kTextureInitMipMaps) != 0;
    m_GLWidth = GetGLSize(width, mips, format);
    m_GLHeight = GetGLSize(height, mips, format);
    // A count outside the possible range falls back to one level and is not clamped: 20 levels
    // asked for a 256 x 256 texture, which can have 9, give 1.
    m_MipCount = levels >= 1 && levels <= CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) ? levels : 1;
    if (!(flags & kTextureInitNative))
        CreateTextureData(int(imageSize), imageCount, !(flags & kTextureInitNoFill));
    // Based on the padded size: a width of 100 padded to 128 gives 1/128. The test keeps an empty
    // texture from dividing by zero.
    m_TexelSizeX = m_GLWidth > 0 ? 1.0f / float(m_GLWidth) : 1.0f;
    m_TexelSizeY = m_GLHeight > 0 ? 1.0f / float(m_GLHeight) : 1.0f;
    UpdatePowerOfTwoState();
    return true;
}

// Fills the destination from the mip level that suits its size, capped at the last one the store
// has. With scale the level is stretched over the whole view; without it the level is copied at
// its own size and the rest filled from its edges. The image index is not checked here, so callers
// must do it.
bool Texture2D::ExtractFromStore(const SharedTextureData& store, int imageIndex, ImageReference& destination, bool scale)
{
    // A degenerate store has no level that a view could cover.
    if (store.GetWidth() <= 0 || store.GetHeight() <= 0)
        return false;
    const TextureFormat format = store.GetFormat();
    const int level = std::min(store.GetMipCount() - 1, CalculateMipLevelForSize(store.GetWidth(), store.GetHeight(),
                                                                                 destination.GetWidth(), destination.GetHeight()));
    const int levelWidth = store.GetMipWidth(level);
    const int levelHeight = store.GetMipHeight(level);
    const uint8_t* levelData = store.GetImageData(imageIndex) + store.GetMipOffset(level);
    auto blit = [&](const ImageReference& source) {
        if (scale)
        {
            BlitTextureImage(destination, source, kImageBlitBilinearScale);
            return;
        }
        BlitTextureImage(destination, source, kImageBlitCopy);
        // A 100 x 100 level copied into a 128 x 128 view leaves columns and rows 100 to 127 to be
        // filled by repeating the edge. The minimum covers a view smaller than the level.
        PadImageByEdgeRepeat(destination, std::min(levelWidth, destination.GetWidth()), std::min(levelHeight, destination.GetHeight()));
    };
    if (!IsCompressedTextureFormat(format))
    {
        blit(ImageReference(levelWidth, levelHeight, GetStoredRowBytesFromWidthAndFormat(levelWidth, format), format,
                            const_cast<uint8_t*>(levelData)));
        return true;
    }
    // Compressed data decodes in whole blocks, so the buffer is rounded up to multiples of 4: a 5
    // x 3 level needs 8 x 4.
    const int decodedWidth = (levelWidth + 3) / 4 * 4;
    const int decodedHeight = (levelHeight + 3) / 4 * 4;
    OwnedImage decoded(decodedWidth, decodedHeight, kTextureFormatRGBA32);
    if (!DecompressImageForBlit(levelData, CalculateStoredImageSize(levelWidth, levelHeight, format), levelWidth, levelHeight, format,
                                destination.GetWidth(), destination.GetHeight(), scale ? kImageBlitBilinearScale : kImageBlitCopy,
                                decoded.GetImageData(), decodedWidth))
        return false;
    // Clipping back to the real level size keeps the extra decoded texels out of the scaled or
    // padded result.
    blit(ClipImage(decoded, 0, 0, levelWidth, levelHeight));
    return true;
}

// The result is scaled to the caller's view, whatever its size. It needs the pixels in memory, so
// it fails once an unreadable texture has been uploaded.
bool Texture2D::ExtractImage(ImageReference& image, int imageIndex) const
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
        return false;
    return ExtractFromStore(*m_TexData, imageIndex, image, true);
}

// Sends image 0 of the store, records the identifier in the map and applies the sampling settings
// to it. The mip count is the caller's, so a store with a single level is sampled without mips
// even if the texture has them.
void Texture2D::UploadStore(SharedTextureData* store, TextureID id, uint32_t uploadFlags, int mipCount)
{
    UploadTexture2DData(id, store->GetImageData(0), store->GetImageSize(), store->GetWidth(), store->GetHeight(), mipCount,
                        store->GetFormat(), uploadFlags, m_LightmapFormat, GetActiveTextureColorSpace(),
                        GetMasterTextureLimit());
    TextureIDMap::Update(id, this);
    m_TextureSettings.Apply(id, GetDimension(), mipCount > 1, GetActiveTextureColorSpace());
}

// Prepares a main and an alternate store, uploads the main one, and the alternate one only when
// its size differs from the source. Each pointer carries its own reference and is released on its
// own, even when both name the same store.
void Texture2D::UploadTexture(bool dontUseSubImage)
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("No texture data available to upload", GetInstanceID());
        return;
    }
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0)
        return;
    if (m_TextureDimension == kTexDim1D)
        m_TextureDimension = kTexDim2D;

    const TextureFormat format = m_TexData->GetFormat();
    const int alignment = GetTextureFormatBlockAlignment(format);
    SharedTextureData* main = nullptr;
    SharedTextureData* alternate = nullptr;
    // The stored pixels go up as they are only if both sides are whole blocks and the device takes
    // the size. With an alignment of 4, a 102 x 100 texture is padded to 104 x 100 even where any
    // size is supported.
    if (m_Width % alignment == 0 && m_Height % alignment == 0 && (m_PowerOfTwo || CanUseNonPowerOfTwoSize()))
    {
        // Two references to one store, matching the two releases further down.
        main = AcquireTextureData();
        alternate = AcquireTextureData();
        m_TexelSizeX = 1.0f / float(std::max(m_Width, 1));
        m_TexelSizeY = 1.0f / float(std::max(m_Height, 1));
    }
    else
    {
        const bool mips = HasMipMap();
        const int paddedMips = mips ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
        const int imageCount = m_TexData->GetImageCount();
        const int paddedImageSize = CalculateMipChainSize(m_GLWidth, m_GLHeight, format, paddedMips);
        alternate = NewSharedTextureData(kMemTexture, m_GLWidth, m_GLHeight, format, paddedImageSize, imageCount, paddedMips, true);
        // In usage mode 6 no scaled copy is made, and main stays null through the loop; the padded
        // store takes its place afterwards.
        if (m_LightmapFormat != 6)
        {
            // The scaled copy is made of decoded pixels and not compressed again, so it is stored
            // as RGBA32.
            const TextureFormat mainFormat = IsCompressedTextureFormat(format) ? kTextureFormatRGBA32 : format;
            main = NewSharedTextureData(kMemTexture, m_GLWidth, m_GLHeight, mainFormat,
                                        CalculateMipChainSize(m_GLWidth, m_GLHeight, mainFormat, paddedMips), imageCount,
                                        paddedMips, true);
        }
        for (int image = 0; image < imageCount; ++image)
        {
            for (int level = 0; level < std::min(m_MipCount, paddedMips); ++level)
            {
                if (main != nullptr)
                {
                    const TextureFormat mainFormat = main->GetFormat();
                    ImageReference target(main->GetMipWidth(level), main->GetMipHeight(level),
                                          GetStoredRowBytesFromWidthAndFormat(main->GetMipWidth(level), mainFormat), mainFormat,
                                          main->GetImageData(image) + main->GetMipOffset(level));
                    ExtractFromStore(*m_TexData, image, target, true);
                }
                uint8_t* padded = alternate->GetImageData(image) + alternate->GetMipOffset(level);
                // The padded chain can be deeper than the source's: 128 has 8 levels and 100 has
                // 7. Past the end, the last source level is used again.
                const int sourceLevel = std::min(level, m_TexData->GetMipCount() - 1);
                if (IsCompressedTextureFormat(format))
                {
                    // Blocks are copied without decoding, so the padded copy keeps the compressed
                    // format and its exact texels.
                    CopyCompressedBlocksPadded(format, m_TexData->GetImageData(image) + m_TexData->GetMipOffset(sourceLevel),
                                               m_TexData->GetMipWidth(sourceLevel), m_TexData->GetMipHeight(sourceLevel), padded,
                                               alternate->GetMipWidth(level), alternate->GetMipHeight(level), true);
                }
                else
                {
                    ImageReference target(alternate->GetMipWidth(level), alternate->GetMipHeight(level),
                                          GetStoredRowBytesFromWidthAndFormat(alternate->GetMipWidth(level), format), format, padded);
                    ExtractFromStore(*m_TexData, image, target, false);
                }
            }
        }
        // Main takes over the padded store's reference. The alternate gets one to the unpadded
        // data so that the common release below still balances; it is not uploaded in this mode.
        if (m_LightmapFormat == 6)
        {
            main = alternate;
            alternate = AcquireTextureData();
        }
    }
    if (m_LightmapFormat == 6)
    {
        m_GLWidth = main->GetWidth();
        m_GLHeight = main->GetHeight();
        m_TexelSizeX = 1.0f / float(m_GLWidth);
        m_TexelSizeY = 1.0f / float(m_GLHeight);
    }

    const int mipCount = HasMipMap() ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
    // A first upload, or one with dontUseSubImage, passes 3; a repeat passes 1.
    uint32_t flags = (dontUseSubImage || !m_Uploaded) ? 3u : 1u;
    if (m_InitFlags & kTextureInitUploadFlag4)
        flags |= 4u;
    // Taken before 16 is added, so only the main upload carries the readable bit. A readable
    // texture with the init flag set passes 23 for a first main upload and 7 for a first alternate
    // one.
    const uint32_t alternateFlagsBase = flags & 4u;
    if (m_IsReadable)
        flags |= 16u;
    UploadStore(main, m_TexID, flags, std::min(mipCount, main->GetMipCount()));
    m_Uploaded = true;
    ReleaseOnDevice(main);

    // Compares the source with the device size: 100 against 128 uploads the padded copy, while
    // equal sizes need no second texture. The store is still read here, which is why it is dropped
    // only at the end.
    if ((m_TexData->GetWidth() != m_GLWidth || m_TexData->GetHeight() != m_GLHeight) && m_LightmapFormat != 6)
    {
        const uint32_t alternateFlags = ((dontUseSubImage || !m_AlternateUploaded) ? 3u : 1u) | alternateFlagsBase;
        m_AlternateUploaded = true;
        UploadStore(alternate, m_AlternateTexID, alternateFlags, std::min(mipCount, alternate->GetMipCount()));
        ReleaseOnDevice(alternate);
    }
    else
    {
        ReleaseOnDevice(alternate);
    }
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->SetTextureName(m_TexID, GetName());
    // From here on, pixel access fails, and a later UploadToGfxDevice has to reload the texture
    // from disk.
    if (!m_IsReadable)
        ReleaseTextureData();
}

// The alternate texture is a separate device object, so it needs the same settings, but only once
// it has been uploaded.
void Texture2D::ApplySettings()
{
    const int colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    if (m_AlternateUploaded)
        m_TextureSettings.Apply(m_AlternateTexID, GetDimension(), HasMipMap(), colorSpace);
}

void Texture2D::RebuildMipMapAndUpload()
{
    RebuildMipMap();
    UploadTexture(false);
}

// Recomputes the lower levels of every image from its top level, in memory only. The store is
// unshared first because the levels are written in place.
void Texture2D::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr)
        return;
    UnshareTextureData();
    for (int image = 0; image < m_TexData->GetImageCount(); ++image)
        CreateMipMap(m_TexData->GetImageData(image), m_TexData->GetWidth(), m_TexData->GetHeight(), 1, m_TexData->GetFormat());
}

// A texture made unreadable by script has no pixels left to restore it from, and UploadToGfxDevice
// skips it, so it stays on the device unless forced.
void Texture2D::UnloadFromGfxDevice(bool force)
{
    if (m_ScriptUnreadable && !force)
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_Uploaded)
    {
        if (device != nullptr)
            device->DeleteTexture(m_TexID);
        m_Uploaded = false;
    }
    if (m_AlternateUploaded)
    {
        if (device != nullptr)
            device->DeleteTexture(GetTextureID());
        m_AlternateUploaded = false;
    }
}

// Uploads from memory when there are pixels and otherwise reloads from disk. A readable texture
// without pixels is left alone.
void Texture2D::UploadToGfxDevice()
{
    if (m_ScriptUnreadable)
        return;
    if (m_TexData != nullptr || m_IsReadable)
    {
        if (m_TexData != nullptr)
            UploadTexture(true);
        return;
    }
    // The reload brings back the stored settings, so those changed at run time are saved first and
    // then applied again.
    const GLTextureSettings settings = m_TextureSettings;
    GetPersistentManager().ReloadFromDisk(*this);
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::CleanupBeforeDestroy()
{
    DeleteGfxTextures();
    TextureIDMap::Remove(m_AlternateTexID);
    if (m_AlternateTexID != 0)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->FreeTextureID(m_AlternateTexID);
    }
    {
        MutexGuard guard(s_PendingUploadMutex);
        // The entry is nulled, not erased, so the drain skips it instead of following a pointer to
        // a destroyed texture.
        std::replace(s_PendingUploads.begin(), s_PendingUploads.end(), this, static_cast<Texture2D*>(nullptr));
    }
    Super::CleanupBeforeDestroy();
}

void Texture2D::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Textures the loading threads queued go up in one batch before the first of them wakes.
    if (GetPendingTextureUploadCount() != 0)
        UploadPendingTextures();
    // With bit 2 set, a texture that the batch above has just uploaded is not sent a second time.
    if ((awakeMode & 32) || m_TexData == nullptr || ((awakeMode & 2) && m_Uploaded))
        return;
    UploadTexture(false);
}

// Runs on a loading thread, so it only queues the texture. The device work waits until the main
// thread drains the queue.
void Texture2D::AwakeAfterLoadThreaded()
{
    {
        MutexGuard guard(s_PendingUploadMutex);
        s_PendingUploads.push_back(this);
    }
    // Keeps the loading thread from outrunning the main thread's uploads.
    Thread::Sleep(0.001);
}

void Texture2D::Reset()
{
    m_TextureSettings.Reset();
    Super::Reset();
}

// The old contents are lost and the device textures deleted, so nothing is on the device until the
// next upload.
bool Texture2D::Resize(int width, int height, TextureFormat format, bool hasMipMap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, hasMipMap ? kTextureInitMipMaps : 0, 1, -1, 0);
}

// The readable flag is cleared before uploading because UploadTexture itself drops the pixels at
// its end; cleared later, they would stay in memory. Compressed textures take the path without a
// mip rebuild, which RebuildMipMap would refuse.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_ScriptUnreadable = true;
    }
    if (IsCompressedTextureFormat(GetTextureFormat()) || !updateMipmaps)
        UpdateImageData();
    else
        RebuildMipMapAndUpload();
}

// The view points straight into the store, so it goes stale once the store is released or
// replaced. Unsharing comes after the checks, so a refused call does not copy any pixels.
bool Texture2D::GetWriteImageReference(ImageReference& image, int imageIndex, int mipLevel)
{
    if (m_TexData == nullptr || IsCompressedTextureFormat(m_TexData->GetFormat()) || m_TexData->GetWidth() <= 0 ||
        m_TexData->GetHeight() <= 0)
        return false;
    if (imageIndex < 0 || imageIndex >= m_TexData->GetImageCount() || mipLevel < 0 || mipLevel >= m_TexData->GetMipCount())
        return false;
    UnshareTextureData();
    const TextureFormat format = m_TexData->GetFormat();
    const int width = m_TexData->GetMipWidth(mipLevel);
    image = ImageReference(width, m_TexData->GetMipHeight(mipLevel), GetStoredRowBytesFromWidthAndFormat(width, format), format,
                           m_TexData->GetImageData(imageIndex) + m_TexData->GetMipOffset(mipLevel));
    return image.IsValid();
}

bool Texture2D::CheckPixelAccess()
{
    if (m_TexData != nullptr && m_TexData->GetWidth() != 0 && m_TexData->GetHeight() != 0)
        return true;
    std::string message;
    if (m_TexData != nullptr)
        message = Format("Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_TexData->GetWidth(), m_TexData->GetHeight());
    else if (m_IsReadable)
        message = Format("Texture '%s' has no data", GetName());
    else
        message = Format(kNotReadableFormat, GetName());
    // Logged once, as a script may ask for pixels in a loop.
    LogMessageOnce(message, kLogModeError, GetInstanceID());
    return false;
}

bool Texture2D::CheckImageIndex(int imageIndex, const char* caller)
{
    if (imageIndex >= 0 && imageIndex < GetImageCount())
        return true;
    ErrorStringObject(Format("%s called on an undefined image (valid values are 0 - %d", caller, GetImageCount() - 1),
                      GetInstanceID());
    return false;
}

// The access check comes first because the mip test reads the store without a null check of its
// own.
bool Texture2D::CheckPixelBlockAccess(int mipLevel, int imageIndex, const char* caller)
{
    if (!CheckPixelAccess())
        return false;
    if (mipLevel < 0 || mipLevel >= m_TexData->GetMipCount())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    return CheckImageIndex(imageIndex, caller);
}

// Changes level 0 in memory only. The lower levels and the device copy keep the old colour until
// Apply.
void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& colour)
{
    if (!CheckPixelAccess() || !CheckImageIndex(imageIndex, "SetPixel"))
        return;
    ImageReference image;
    if (GetWriteImageReference(image, imageIndex, 0))
    {
        SetImagePixelAt(image, x, y, m_TextureSettings.m_WrapMode == kTexWrapClamp, colour);
        return;
    }
    ErrorStringObject(IsCompressedTextureFormat(GetTextureFormat()) ? kUnsupportedWriteFormatMessage
                                                                    : "Unable to retrieve image reference",
                      GetInstanceID());
}

// White is returned on failure, so a caller cannot tell an error from a white texel.
ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckPixelAccess() || !CheckImageIndex(imageIndex, "GetPixelBilinear"))
        return white;
    return GetImagePixelBilinear(m_TexData->GetImageData(imageIndex), m_TexData->GetWidth(), m_TexData->GetHeight(),
                                 m_TexData->GetFormat(), m_TextureSettings.m_WrapMode == kTexWrapClamp, u, v);
}

// An empty block returns before the access checks and so logs nothing, even on an unreadable
// texture.
void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const ColorRGBAf* colours, int colourCount,
                          int mipLevel, int imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0)
        return;
    if (!CheckPixelBlockAccess(mipLevel, imageIndex, "SetPixels"))
        return;
    UnshareTextureData();
    SetImagePixelBlock(m_TexData->GetImageData(imageIndex) + m_TexData->GetMipOffset(mipLevel), m_TexData->GetMipWidth(mipLevel),
                       m_TexData->GetMipHeight(mipLevel), m_TexData->GetFormat(), x, y, blockWidth, blockHeight, colourCount,
                       colours);
}

// An empty block counts as success and leaves the output untouched.
bool Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAf* colours, int imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0)
        return true;
    if (!CheckPixelBlockAccess(mipLevel, imageIndex, "GetPixels"))
        return false;
    return GetImagePixelBlock(m_TexData->GetImageData(imageIndex) + m_TexData->GetMipOffset(mipLevel),
                              m_TexData->GetMipWidth(mipLevel), m_TexData->GetMipHeight(mipLevel), m_TexData->GetFormat(), x,
                              y, blockWidth, blockHeight, colours);
}

bool Texture2D::GetPixels32Block(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBA32* colours, int imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0)
        return true;
    if (!CheckPixelBlockAccess(mipLevel, imageIndex, "GetPixels"))
        return false;
    return GetImagePixelBlock32(m_TexData->GetImageData(imageIndex) + m_TexData->GetMipOffset(mipLevel),
                                m_TexData->GetMipWidth(mipLevel), m_TexData->GetMipHeight(mipLevel), m_TexData->GetFormat(), x,
                                y, blockWidth, blockHeight, colours);
}

// Reads image 0 only. For compressed formats the buffer must hold at least one whole block.
bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* buffer, int bufferPixelCount)
{
    if (m_TexData == nullptr)
        return false;
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0)
    {
        ErrorStringObject(Format("GetPixels32 called on a degenerate image (dimensions %dx%d)", m_TexData->GetWidth(),
                                 m_TexData->GetHeight()),
                          GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= m_TexData->GetMipCount())
        return false;
    const TextureFormat format = m_TexData->GetFormat();
    int width = m_TexData->GetMipWidth(mipLevel);
    int height = m_TexData->GetMipHeight(mipLevel);
    const uint8_t* levelData = m_TexData->GetImageData(0) + m_TexData->GetMipOffset(mipLevel);
    if (IsCompressedTextureFormat(format))
    {
        // A 2 x 1 level in a format with block size 4 is treated as 4 x 4, so the caller needs
        // room for 16 pixels, not 2.
        const int block = GetStoredTextureFormatBlockSize(format);
        width = std::max(width, block);
        height = std::max(height, block);
    }
    if (bufferPixelCount < width * height)
    {
        ErrorString(Format("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d", bufferPixelCount,
                           width, height));
        return false;
    }
    ImageReference destination(width, height, width * 4, kTextureFormatRGBA32, buffer);
    if (!IsCompressedTextureFormat(format))
    {
        const ImageReference source(width, height, GetStoredRowBytesFromWidthAndFormat(width, format), format,
                                    const_cast<uint8_t*>(levelData));
        if (!source.IsValid())
        {
            ErrorString(Format("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d",
                               bufferPixelCount, width, height));
            return false;
        }
        BlitTextureImage(destination, source, kImageBlitCopy);
        return true;
    }
    const int block = std::max(GetStoredTextureFormatBlockSize(format), 1);
    const int levelWidth = m_TexData->GetMipWidth(mipLevel);
    const int levelHeight = m_TexData->GetMipHeight(mipLevel);
    const int dataSize = CalculateStoredImageSize(levelWidth, levelHeight, format);
    // Whole blocks can be decoded straight into the caller's buffer.
    if (width % block == 0 && height % block == 0)
        return DecompressImage(levelData, dataSize, levelWidth, levelHeight, format, reinterpret_cast<uint8_t*>(buffer), width);
    // Other sizes are decoded into a rounded-up buffer and then cut to size: with a block size of
    // 4, a 6 x 6 level goes through 8 x 8.
    const int roundedWidth = (width + block - 1) / block * block;
    const int roundedHeight = (height + block - 1) / block * block;
    OwnedImage decoded(roundedWidth, roundedHeight, kTextureFormatRGBA32);
    if (!DecompressImage(levelData, dataSize, levelWidth, levelHeight, format, decoded.GetImageData(), roundedWidth))
        return false;
    BlitTextureImage(destination, decoded, kImageBlitCopy);
    return true;
}

// The count must match the level exactly; a shorter or longer array is refused without a message.
// Writes image 0 in memory only.
bool Texture2D::SetAllPixels32(int mipLevel, const ColorRGBA32* colours, int count)
{
    ImageReference level;
    if (!GetWriteImageReference(level, 0, mipLevel))
        return false;
    if (count != level.GetWidth() * level.GetHeight())
        return false;
    BlitTextureImage(level,
                     ImageReference(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTextureFormatRGBA32,
                                    const_cast<ColorRGBA32*>(colours)),
                     kImageBlitCopy);
    return true;
}

// Copies from the active render target into level 0 of the stored image, so the device texture
// does not change until an upload. Bit 1 of the flags turns the written area upside down, and
// 0x100 rebuilds the mip levels.
void Texture2D::ReadPixels(int imageIndex, const RectInt& source, int destX, int destY, uint32_t flags)
{
    const int instanceID = GetInstanceID();
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        ErrorStringObject("Trying to read pixels out of bounds", instanceID);
        return;
    }
    if (source.width < 0 || source.height < 0)
    {
        ErrorStringObject(source.width < 0 ? "Negative read pixels rectangle width" : "Negative read pixels rectangle height",
                          instanceID);
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    const RenderSurfaceBase* target = device->GetActiveRenderColorSurface(0);
    // This only logs; the read still goes ahead.
    if (!device->IsInsideFrame() && (target == nullptr || target->backBuffer))
        ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
                          instanceID);
    if (imageIndex < 0 || imageIndex >= GetImageCount())
    {
        ErrorStringObject(Format("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex,
                                 GetImageCount() - 1),
                          instanceID);
        return;
    }
    const TextureFormat format = GetTextureFormat();
    const bool formatAllowed = format == kTextureFormatRGB24 || format == kTextureFormatARGB32 ||
                               format == kTextureFormatARGBFloat || format == kTextureFormatRGBAHalf ||
                               format == kTextureFormatRGBAFloat ||
                               (format == kTextureFormatAlpha8 &&
                                (IsOpenGLRenderer(device->GetRenderer()) || device->GetRenderer() == kGfxRendererMetal));
    if (!formatAllowed)
    {
        ErrorStringObject("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf",
                          instanceID);
        return;
    }
    ImageReference image;
    if (!GetWriteImageReference(image, imageIndex, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", instanceID);
        return;
    }
    // The part left of or below zero is cut off: x = -10 with width 50 becomes x = 0 with width
    // 40.
    RectInt rect = source;
    if (rect.x < 0)
    {
        rect.width += rect.x;
        rect.x = 0;
    }
    if (rect.y < 0)
    {
        rect.height += rect.y;
        rect.y = 0;
    }
    // Then the size is limited to the room left in the texture: 64 wide with destX 48 leaves at
    // most 16 columns.
    rect.width = std::min(rect.width, m_Width - destX);
    rect.height = std::min(rect.height, m_Height - destY);
    device->ReadbackImage(image, rect.x, rect.y, rect.width, rect.height, destX, destY);
    if (flags & 1u)
    {
        // Only the area just written is flipped; the pixels around it stay in place.
        ImageReference written = ClipImage(image, destX, destY, rect.width, rect.height);
        FlipImageY(written);
    }
    if ((flags & 0x100u) && HasMipMap())
        RebuildMipMap();
}

// Counts from the unpadded size, so it can be lower than the device's count: 100 x 100 gives 7
// levels, its 128 x 128 padding 8.
int Texture2D::CountDataMipmaps() const { return HasMipMap() ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1; }

// The result has no pixels, so waking it uploads nothing of its own, though it may drain the
// queue. InitTexture has to follow before pixels can be set.
Texture2D* CreateTexture2DObject(int awakeMode, MemoryLabel label)
{
    void* memory = MallocWithLabel(sizeof(Texture2D), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
    Texture2D* texture = new (memory) Texture2D(label, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(texture);
    texture->Reset();
    texture->AwakeAfterLoad(awakeMode);
    return texture;
}

// Takes the whole queue in one swap, then uploads it. Entries may be null or have no pixels, and
// both passes skip those.
void UploadPendingTextures()
{
    s_PendingUploadMutex.Lock();
    std::vector<Texture2D*> batch;
    batch.swap(s_PendingUploads);
    int64_t bytes = 0;
    for (Texture2D* texture : batch)
        if (texture != nullptr && texture->GetTextureData() != nullptr)
            bytes += texture->GetTextureData()->GetImageSize();
    bool locked = true;
    // Two 256 x 256 textures at 4 bytes a pixel come to exactly 524,288 bytes and still release
    // the mutex. A third would keep it held, so loading threads block in AwakeAfterLoadThreaded
    // until the batch is up.
    if (bytes <= kPendingUploadUnlockedBytes)
    {
        s_PendingUploadMutex.Unlock();
        locked = false;
    }
    for (Texture2D* texture : batch)
        if (texture != nullptr && texture->GetTextureData() != nullptr)
            texture->UploadTexture(false);
    if (locked)
        s_PendingUploadMutex.Unlock();
}

// Nulled entries are counted too, so a non-zero result does not promise that anything will be
// uploaded.
size_t GetPendingTextureUploadCount()
{
    MutexGuard guard(s_PendingUploadMutex);
    return s_PendingUploads.size();
}

void RegisterClassCallbacks_Texture2D()
{
    RegisterClassCallbacks(Texture2D::kClassID, &RegisterObjectClass<Texture2D>, nullptr, nullptr, nullptr);
}
