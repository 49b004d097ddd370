/*
 * Carries a 2D texture's description, settings and pixels through each kind of transfer: writing,
 * reading, remapping and tree building. Reading puts the description into locals, compares it with
 * the byte count stored ahead of the pixels, and sizes a store from it only when the two agree. A
 * description that fails is reported and leaves the texture at size 0. The order of the transfer
 * calls is the stored layout, so moving one changes the format for data already written.
 */
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>
#include <utility>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Graphics/Textures/StoredMipCount.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Reverses the byte order inside each pixel word in place, and leaves the bytes of formats not
// named here as they are.
void SwapStoredTextureWords(uint8_t* data, size_t size, TextureFormat format)
{
    // These pixels are one 16-bit word each: bytes 12 34 become 34 12.
    if (format == kTextureFormatARGB4444 || format == kTextureFormatRGB565 || format == kTextureFormatRGBA4444)
    {
        // Testing i + 1 rather than subtracting from size keeps an empty buffer from wrapping
        // round, and an odd last byte is left alone.
        for (size_t i = 0; i + 1 < size; i += 2)
            std::swap(data[i], data[i + 1]);
    }
    else if (format == kTextureFormatARGBFloat)
    {
        // Each channel is a 4-byte float, so the swap works per channel and not per pixel: bytes 0
        // 1 2 3 become 3 2 1 0.
        for (size_t i = 0; i + 3 < size; i += 4)
        {
            std::swap(data[i], data[i + 3]);
            std::swap(data[i + 1], data[i + 2]);
        }
    }
}

// The stored description of a texture's pixels, as read, before it sizes anything.
struct StoredPixelDescription
{
    int32_t width;
    int32_t height;
    int32_t completeImageSize;
    int32_t format;
    int32_t mipCount;
    int32_t imageCount;
    uint32_t dataSize;
};

// What a texture written without pixels stores: nothing to check and nothing to report.
bool DescribesNoPixels(const StoredPixelDescription& d)
{
    // These zeros are what Transfer writes for a texture without a store. The format and mip count
    // are left out of the test; such a texture writes 0 and 1 for them. Without this case its
    // image count of 0 would be reported as a fault.
    return d.width == 0 && d.height == 0 && d.completeImageSize == 0 && d.imageCount == 0 && d.dataSize == 0;
}

// Why the description does not fit its bytes, empty when it does: a store must hold every level
// of every image it claims, and the bytes must fill it. The first fault found is the one named.
std::string StoredPixelFault(const StoredPixelDescription& d)
{
    // The order of the checks matters: format, size and level count are bounded before the chain
    // size is calculated from them.
    const TextureFormat format = static_cast<TextureFormat>(d.format);
    if (!IsValidTextureFormat(format))
        return Format("an unknown texture format %d", d.format);
    if (d.width < 0 || d.height < 0 || d.width > Texture2D::kMaxTextureSize || d.height > Texture2D::kMaxTextureSize)
        return Format("a size of %dx%d outside 0 to %d", d.width, d.height, Texture2D::kMaxTextureSize);
    if (d.imageCount < 1 || d.imageCount > 6)
        return Format("an image count of %d outside 1 to 6", d.imageCount);
    // A count of 0 or less is taken as one level, the same reading Transfer applies when it sets
    // m_MipCount.
    const int levels = std::max(d.mipCount, 1);
    if (levels > 16)
        return Format("a mip count of %d above 16", d.mipCount);
    // An image may be larger than its chain but not smaller. At 4 bytes per pixel, 4x4 with 3
    // levels needs 64 + 16 + 4 = 84 bytes, so 80 is refused.
    const int64_t chain = CalculateMipChainSize64(d.width, d.height, format, levels);
    if (int64_t(d.completeImageSize) < chain)
        return Format("an image size of %d bytes where its size, format and mip count need %" PRId64, d.completeImageSize, chain);
    // A size without pixels has nothing to fill with the bytes it claims.
    if ((d.width == 0 || d.height == 0) && d.completeImageSize > 0)
        return Format("a size of %dx%d with an image size of %d bytes", d.width, d.height, d.completeImageSize);
    // Six images of 500,000,000 bytes make 3,000,000,000, which an int cannot hold but dataSize
    // can, hence the 64-bit product. The match must be exact, since Transfer later reads dataSize
    // bytes into a store sized from the other two values.
    const int64_t total = int64_t(d.imageCount) * d.completeImageSize;
    if (total != int64_t(d.dataSize))
        return Format("its image data holds %u bytes where %d %s of %d bytes %s %" PRId64, d.dataSize, d.imageCount,
                      d.imageCount == 1 ? "image" : "images", d.completeImageSize, d.imageCount == 1 ? "needs" : "need", total);
    return {};
}
} // namespace

template<class Kind>
void Texture2D::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    if constexpr (Kind::IsRemapping())
        return;
    else
    {
        // The locals hold the values to write, or receive the stored ones, so that unchecked
        // numbers do not reach the members.
        int32_t width = m_TexData != nullptr ? m_TexData->GetWidth() : 0;
        int32_t height = m_TexData != nullptr ? m_TexData->GetHeight() : 0;
        int32_t completeImageSize = m_TexData != nullptr ? m_TexData->GetImageSize() : 0;
        int32_t format = m_TexData != nullptr ? int32_t(m_TexData->GetFormat()) : 0;
        int32_t mipCount = m_TexData != nullptr ? m_TexData->GetMipCount() : 1;
        int32_t imageCount = m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
        if constexpr (Kind::IsReading())
            UnshareTextureData();
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(completeImageSize, "m_CompleteImageSize");
        // Width, height and format have to come before the mip count, because the full chain for
        // old data is worked out from all three.
        transfer.Transfer(format, "m_TextureFormat");
        // Old data's full chain is that of the size the device would get with mips.
        TransferStoredMipCount(transfer, mipCount, [&] {
            const TextureFormat stored = static_cast<TextureFormat>(format);
            return CalculateMipMapCount3D(GetGLSize(width, true, stored), GetGLSize(height, true, stored), 1);
        });
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_ReadAllowed, "m_ReadAllowed");
        // The two flags above need not end on an aligned position, so every kind aligns here
        // before the next integer.
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount");
        transfer.Transfer(m_TextureDimension, "m_TextureDimension");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");

        if constexpr (Kind::IsTreeBuild())
        {
            // Building the tree only describes the data block; there are no bytes to move.
            uint32_t size = 0;
            transfer.TransferTypelessData(&size, "image data", 0);
        }
        else if constexpr (Kind::IsReading())
        {
            // The size comes ahead of the bytes, which allows the description to be judged before
            // anything is allocated for it.
            uint32_t size = 0;
            transfer.ReadTypelessDataSize(size, "image data");
            // The old pixels and device textures go whether or not the new data turns out usable.
            ReleaseTextureData();
            DeleteGfxTextures();
            const TextureFormat stored = static_cast<TextureFormat>(format);
            const int levels = std::max(mipCount, 1);
            // A texture whose description fails keeps no pixels and no size.
            const StoredPixelDescription description{width, height, completeImageSize, format, mipCount, imageCount, size};
            // There are three outcomes: no pixels (silent, size 0), a fault (reported, size 0) and
            // a consistent description, the only one that gets a store.
            const bool noPixels = DescribesNoPixels(description);
            const std::string fault = noPixels ? std::string() : StoredPixelFault(description);
            const bool consistent = !noPixels && fault.empty();
            if (!fault.empty())
                ErrorStringObject(Format("%s %s has corrupt stored data (%s); it is left without pixels.", GetClassName(),
                                         ObjectNameForMessage(*this).c_str(), fault.c_str()),
                                  GetInstanceID());
            m_Width = consistent ? width : 0;
            m_Height = consistent ? height : 0;
            m_TextureFormat = consistent ? format : -1;
            m_MipCount = consistent ? levels : 1;
            // The device size is derived from the members just assigned, so these lines must stay
            // below them.
            m_GLWidth = GetGLSize(m_Width, m_MipCount > 1, GetTextureFormat());
            m_GLHeight = GetGLSize(m_Height, m_MipCount > 1, GetTextureFormat());
            // A device width of 256 gives a texel size of 0.00390625; a width of 0 gives 1 instead
            // of a division by zero.
            m_TexelSizeX = m_GLWidth > 0 ? 1.0f / float(m_GLWidth) : 1.0f;
            m_TexelSizeY = m_GLHeight > 0 ? 1.0f / float(m_GLHeight) : 1.0f;
            UpdatePowerOfTwoState();
            if (consistent)
            {
                CreateTextureData(completeImageSize, imageCount, true);
                transfer.ReadTypelessData(size, m_TexData->GetData());
                // Only some kinds can say whether they swap; for the others this block is not
                // compiled at all.
                if constexpr (requires { Kind::IsSwapped(); })
                {
                    if (Kind::IsSwapped())
                        SwapStoredTextureWords(m_TexData->GetData(), size, stored);
                }
            }
            else
            {
                // The stored bytes are still read, with no destination, because they lie ahead of
                // whatever follows in the data.
                transfer.ReadTypelessData(size, nullptr);
            }
        }
        else
        {
            // The size is counted from the images and not taken from GetDataSize, which includes
            // the padding; the check on reading expects exactly this product.
            const uint32_t size = m_TexData != nullptr ? uint32_t(imageCount) * uint32_t(completeImageSize) : 0;
            transfer.WriteTypelessDataSize(size, "image data");
            transfer.WriteTypelessData(size, m_TexData != nullptr ? m_TexData->GetData() : nullptr);
        }
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Texture2D)

// Cubemap's routine starts with this one.
template void Texture2D::Transfer<LinearWrite>(LinearWrite&);
template void Texture2D::Transfer<LinearRead>(LinearRead&);
template void Texture2D::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void Texture2D::Transfer<IdRemap>(IdRemap&);
template void Texture2D::Transfer<TreeBuild>(TreeBuild&);
template void Texture2D::Transfer<MatchingRead>(MatchingRead&);
