/*
 * Declares a texture with two separately managed copies: a CPU buffer owned by the object, and a
 * device texture under the inherited m_TexID. Code that builds a volume calls InitTexture, then
 * SetPixels per level, then Apply to make the result visible. Dropping the device copy keeps the
 * buffer, so it can be uploaded again.
 */
#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Graphics/Textures/Texture.h"

// A volume texture: width × height × depth texels of one uncompressed format (codes 1 to 9) with
// an optional mip chain in one plain buffer, uploaded where the device has 3D textures.
class Texture3D : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS(Texture3D, Texture, false)
public:
    static constexpr int kMaxSize = 2048;
    static constexpr int kStoredVersion = 2;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipmap);
    void UploadTexture(bool force);
    void Apply(bool updateMipmaps);
    bool SetPixels(const ColorRGBAf* colours, int count, int mipLevel);
    void RebuildMipMap();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    size_t GetMemorySize() const override { return m_DataSize; }
    int GetDimension() const override { return kTexDim3D; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDepth() const { return m_Depth; }
    TextureFormat GetFormat() const { return m_Format; }
    uint32_t GetDataSize() const { return m_DataSize; }
    const uint8_t* GetData() const { return m_Data; }
    // The pointer dies with the next InitTexture or reading Transfer, and writes through it need
    // an upload to show.
    uint8_t* GetData() { return m_Data; }
    bool IsUploaded() const { return m_Uploaded; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override { UploadTexture(true); }

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

private:
    void FreeData();
    void DeleteGfxTexture();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTextureFormatARGB32;
    // Owned here and allocated under kMemTexture; null until a successful InitTexture or load.
    uint8_t* m_Data = nullptr;
    // Bytes of the mip chain without the spare texel allocated behind it.
    uint32_t m_DataSize = 0;
    // True while a device copy exists that DeleteGfxTexture must release.
    bool m_Uploaded = false;
};

void RegisterClassCallbacks_Texture3D();
