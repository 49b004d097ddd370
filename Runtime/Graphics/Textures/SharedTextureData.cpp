/*
 * Allocates the one byte block behind a texture's images, and copies it whole when a holder needs
 * bytes of its own.
 */
#include "Runtime/Graphics/Textures/SharedTextureData.h"
#include <cstring>

SharedTextureData::SharedTextureData(MemoryLabel label, int width, int height, TextureFormat format, int imageSize,
                                     int imageCount, int mipCount, bool initialise)
    : m_Data(label), m_Width(width), m_Height(height), m_Format(format), m_ImageSize(imageSize), m_ImageCount(imageCount),
      m_MipCount(mipCount)
{
    // The factors are widened before multiplying, so the product is not limited to int; the
    // format's padding follows the last image.
    m_Data.resize_uninitialized(size_t(imageSize) * size_t(imageCount) + size_t(GetTextureAllocationPadding(format)));
    if (initialise && !m_Data.empty())
        std::memset(m_Data.data(), 0xCD, m_Data.size());
}

// The base is constructed afresh, so the copy does not take over the source's reference count.
SharedTextureData::SharedTextureData(const SharedTextureData& other)
    : ThreadSharedObject(), m_Data(other.m_Data), m_Width(other.m_Width), m_Height(other.m_Height), m_Format(other.m_Format),
      m_ImageSize(other.m_ImageSize), m_ImageCount(other.m_ImageCount), m_MipCount(other.m_MipCount)
{
}
