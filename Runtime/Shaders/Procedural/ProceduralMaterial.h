#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterialData.h"

class ProceduralTexture;
class SubstanceArchive;

// A material whose textures the procedural-material service generates from a package. Registered
// only where a process asks (RegisterProceduralClassCallbacks); main thread, except
// GenerateOutputs, which the generation thread runs over a data copy.
class ProceduralMaterial : public Orlen::Material
{
    ORLEN_DECLARE_OBJECT_CLASS(ProceduralMaterial, Orlen::Material, false)
public:
    static constexpr int32_t kDefaultSize = 9;
    static constexpr int32_t kDefaultAnimationUpdateRate = 42;

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void RequestGeneration();
    // value: four scalars; texture: the instance ID for texture inputs. False when no input has
    // the name.
    bool SetInputByName(const char* name, const float value[4], int32_t texture = 0);
    void SetInputValue(SubstanceInput& input, const float value[4], int32_t texture);
    void UpdateAnimation(float time);
    // The renderer's own copy (the material part is copied by the caller).
    ProceduralMaterial* Clone() const;
    void RefreshTexturesAndImages();
    void ResolveAlphaSources();
    void RebuildTextures();
    void ReleaseGenerationState();

    ProceduralMaterialData& GetData() { return m_Data; }
    const ProceduralMaterialData& GetData() const { return m_Data; }
    int32_t GetGenerationRequests() const { return m_GenerationRequests; }
    void SetGenerationRequests(int32_t count) { m_GenerationRequests = count; }
    void LowerGenerationRequests() { --m_GenerationRequests; }
    std::vector<PPtr<ProceduralTexture>>& GetTextures() { return m_Textures; }
    PPtr<SubstanceArchive> GetPackage() const { return m_SubstancePackage; }
    void SetPackage(SubstanceArchive* package);
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    void SetSize(int32_t width, int32_t height)
    {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int32_t milliseconds) { m_AnimationUpdateRate = milliseconds; }
    int32_t GetLoadStamp() const { return m_LoadStamp; }
    // Puts back the input values of a previous data state (after a link result replaced the data).
    void RestoreInputValues(const std::vector<SubstanceInput>& previous);

private:
    int32_t m_GenerationRequests = 0;
    PPtr<SubstanceArchive> m_SubstancePackage;
    int32_t m_Width = kDefaultSize;
    int32_t m_Height = kDefaultSize;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    ProceduralMaterialData m_Data;
    int32_t m_AnimationUpdateRate = kDefaultAnimationUpdateRate;
    float m_LastAnimationTime = 0.0f;
    int32_t m_LoadStamp = 0;
};

// Called when the master texture limit changes (1, 1) and when every texture is uploaded again.
void ReloadProceduralMaterials(bool resetGenerated, bool regenerate);

// One generation pass over a data copy (generation thread): true when outputs were produced or
// taken from the cache.
bool GenerateOutputs(ProceduralMaterialData& data, std::map<int32_t, GeneratedImage>& outputs);

void RegisterClassCallbacks_ProceduralMaterial();
