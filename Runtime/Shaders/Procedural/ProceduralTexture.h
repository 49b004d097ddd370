#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Procedural/ProceduralTypes.h"

class ProceduralMaterial;

// The size and format of a procedural texture's baked pixels.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 62;

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// One output of a procedural material: a 2D texture whose pixels come from the generation thread,
// from its baked data, or until either exists from a one-pixel placeholder. Registered only where
// a process asks (RegisterProceduralClassCallbacks). Main thread.
class ProceduralTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS(ProceduralTexture, Texture, false)
public:
    static constexpr int32_t kNoFormat = 62;

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override { UpdateStoredFormat(); }

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_GeneratedWidth; }
    int GetDataHeight() const override { return m_GeneratedHeight; }
    bool HasMipMap() const override { return m_GeneratedMipCount != 1; }
    int CountMipmaps() const override { return m_GeneratedMipCount; }
    void UnloadFromGfxDevice(bool force) override { ReleaseDeviceTexture(); }
    void UploadToGfxDevice() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // A new texture for the material in place of the source (a clone's first generation).
    static ProceduralTexture* Create(const ProceduralTexture& source, ProceduralMaterial& material);

    void UploadGeneratedImage(GeneratedImage& image);
    void UploadBakedData();
    void UploadPlaceholder();
    void ReleaseDeviceTexture();
    void UpdateStoredFormat();
    // The baked RGBA pixels into an RGBA32 view of the baked size.
    bool ReadPixels32(ImageReference& pixels) const;
    void RebindInMaterial();

    const ProceduralOutputRecord& GetOutputRecord() const { return m_Record; }
    ProceduralOutputRecord& GetOutputRecord() { return m_Record; }
    void SetOutputRecord(const ProceduralOutputRecord& record);
    ProceduralMaterial* GetOwner() const { return m_Owner; }
    void SetOwner(ProceduralMaterial* owner);
    PPtr<ProceduralMaterial> GetMaterialReference() const { return m_SubstanceMaterial; }
    int32_t GetGeneratedFormat() const { return m_GeneratedFormat; }
    void ResetGeneratedSize();
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(std::vector<uint8_t> data, const TextureParameters& parameters)
    {
        m_BakedData = std::move(data);
        m_BakedParameters = parameters;
    }
    TextureID GetReplacedTextureID() const { return m_ReplacedTextureID; }

private:
    void EnterDeviceTexture(int mipCount, int colorSpace);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Owner = nullptr;
    int32_t m_GeneratedWidth = 0;
    int32_t m_GeneratedHeight = 0;
    int32_t m_GeneratedMipCount = 0;
    int32_t m_GeneratedFormat = kNoFormat;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_ReplacedTextureID = 0;
    ProceduralOutputRecord m_Record;
};

void RegisterClassCallbacks_ProceduralTexture();
