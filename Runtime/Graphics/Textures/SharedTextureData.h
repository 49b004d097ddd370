#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"

// The pixels of a 2D texture or cube map: imageCount images of imageSize bytes (each its mip
// chain, largest first) and one pixel of padding. Reference counted; a store with more than one
// holder (the texture and an upload in flight) is never written: writers copy it first.
class SharedTextureData : public ThreadSharedObject
{
public:
    // With initialise, every byte is 0xCD.
    SharedTextureData(MemoryLabel label, int width, int height, TextureFormat format, int imageSize, int imageCount,
                      int mipCount, bool initialise);
    // A private copy of the bytes and the description.
    SharedTextureData(const SharedTextureData& other);

    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetDataSize() const { return m_Data.size(); }
    uint8_t* GetImageData(int image) { return m_Data.data() + size_t(image) * size_t(m_ImageSize); }
    const uint8_t* GetImageData(int image) const { return m_Data.data() + size_t(image) * size_t(m_ImageSize); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    int GetImageSize() const { return m_ImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    int GetMipCount() const { return m_MipCount; }
    // Level m of one image: its offset, width and height.
    int GetMipOffset(int mipLevel) const { return CalculateMipChainSize(m_Width, m_Height, m_Format, mipLevel); }
    int GetMipWidth(int mipLevel) const { return mipLevel < 31 ? std::max(1, m_Width >> mipLevel) : 1; }
    int GetMipHeight(int mipLevel) const { return mipLevel < 31 ? std::max(1, m_Height >> mipLevel) : 1; }

    // Drops one reference under the texture label.
    void ReleaseReference() { Release(kMemTexture); }

private:
    ~SharedTextureData() override = default;

    dynamic_array<uint8_t> m_Data;
    int m_Width;
    int m_Height;
    TextureFormat m_Format;
    int m_ImageSize;
    int m_ImageCount;
    int m_MipCount;
};
