#pragma once
#include "Runtime/Files/Loading/Unloading/CollectorScanShortcut.h"
#include <cstdint>
#include <map>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

class Shader;
class Texture;
class ChannelBindingMap;
namespace Pipeform
{
class Pass;
class PropertySheet;
struct GlobalShaderState;
}

// A texture slot of the saved properties.
struct OrlenTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
};

// The authored property values a material saves: keyed by property name ID, colours in gamma space.
struct OrlenPropertySheet
{
    std::map<int32_t, OrlenTexEnv> m_TexEnvs;
    std::map<int32_t, float> m_Floats;
    std::map<int32_t, ColorRGBAf> m_Colors;
};

namespace Orlen
{
// A shader with values for its properties, enabled keywords, a render-queue override and tags.
// The property sheet the passes read is built lazily from the shader's defaults and the saved values.
class Material : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(Material, NamedObject, false)
public:
    static constexpr int kStoredVersion = 6;

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    size_t GetMemorySize() const override;

    // Class start-up: unloading unused assets scans materials with their own shortcut.

    static Material* CreateMaterial(Shader* shader, uint32_t hideFlags);
    static Material* CreateMaterialWithShaderText(const std::string& text, uint32_t hideFlags);
    static Material* CreateMaterialCopy(const Material& source, uint32_t hideFlags);
    // The renderer's own copy of the material (the default material for null), made once per renderer.
    static Material* GetInstanceForRenderer(Material* material, int rendererInstanceID);

    Shader* GetShader() const;
    int GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    void SetShader(Shader* shader);
    int GetActualRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetPassCount() const;
    int32_t GetTag(int32_t tagName) const;
    void SetTag(int32_t tagName, int32_t tagValue) { m_StringTagMap[tagName] = tagValue; }
    const ShaderTagMap& GetTags() const { return m_StringTagMap; }

    // The pass of the sub-shader (the active one for -1); null with a pass or sub-shader index
    // outside the shader.
    const ChannelBindingMap* SetPass(int passIndex, int subShaderIndex = -1);
    // Applies the pass with the material's keywords added to the global ones.
    const ChannelBindingMap* ApplyPass(Pipeform::Pass& pass, Pipeform::GlobalShaderState& global, Shader* shader, int passIndex);

    bool HasProperty(int32_t name);
    void SetFloat(int32_t name, float value);
    float GetFloat(int32_t name);
    void SetColor(int32_t name, const ColorRGBAf& color);
    ColorRGBAf GetColor(int32_t name);
    void SetMatrix(int32_t name, const Matrix4x4f& matrix);
    void SetTexture(int32_t name, Texture* texture);
    // The saved entry's texture (loaded when needed); null when the saved properties lack the name.
    Texture* GetTexture(int32_t name);
    void SetTextureScale(int32_t name, float x, float y);
    void SetTextureOffset(int32_t name, float x, float y);
    void SetComputeBuffer(int32_t name, ComputeBufferID buffer);

    void SetShaderKeywords(const std::string& keywords);
    const LabelledString& GetShaderKeywords() const { return m_ShaderKeywords; }
    const ShaderKeywordSet& GetKeywordSet() const { return m_KeywordSet; }

    void BuildProperties();
    void ReleasePropertySheet();
    Pipeform::PropertySheet* GetPropertySheet() const { return m_Properties; }
    uint32_t ComputeCRC() const;
    // The same hash over other saved properties (the shader and keywords are the material's).
    uint32_t ComputeCRCOf(const OrlenPropertySheet& properties) const;
    void RecomputeStateKeys();
    void MarkStateKeysStale() { m_StateKeysStale = true; }
    bool AreStateKeysStale() const { return m_StateKeysStale; }
    uint32_t GetStateKey() const { return m_StateKey; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    int GetOwnerRenderer() const { return m_OwnerRenderer; }

    OrlenPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const OrlenPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    uint32_t m_LightmapFlags = 5;

private:
    Shader* ResolveShader() const;
    void EnsurePropertySheet();
    // The shader's defaults that the saved properties lack.
    void AddDefaultsToSavedProperties(const Pipeform::PropertySheet& defaults);
    void NotifyPropertyChanged(int32_t name);
    void CopySettingsFrom(const Material& source);
    // Reports and clears the shader and texture references a file left of another class or naming
    // nothing.
    void LetGoOfDamagedReferences(bool loadedFromFile);

    PPtr<Shader> m_Shader;
    // The shader m_Shader resolved to, for the instance ID and the destroyed-shader count it was
    // resolved at: a draw does not look the ID up again while neither changes.
    mutable Shader* m_ResolvedShader = nullptr;
    mutable int m_ResolvedShaderID = 0;
    mutable uint32_t m_ResolvedAtDestroyedCount = 0;
    Pipeform::PropertySheet* m_Properties = nullptr;
    int32_t m_CustomRenderQueue = -1;
    int m_OwnerRenderer = 0;
    OrlenPropertySheet m_SavedProperties;
    LabelledString m_ShaderKeywords;
    ShaderKeywordSet m_KeywordSet;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKey = 0;
    bool m_StateKeysStale = false;
    ShaderTagMap m_StringTagMap;
};

Material* GetDefaultMaterial();
Material* GetErrorMaterial();

// A renderer's own copy of a procedural material (class 185) is made by the procedural library,
// which installs this at start-up; without it the copy is a plain material.
using ProceduralMaterialCloner = Material* (*)(const Material& source);
void SetProceduralMaterialCloner(ProceduralMaterialCloner cloner);
ProceduralMaterialCloner GetProceduralMaterialCloner();
}

// Unloading's own scan of a Material, quicker than the reference transfer; the player's composition
// registers it with the collector.
CollectorScanShortcut GetMaterialScanShortcut();

void RegisterClassCallbacks_Material();
