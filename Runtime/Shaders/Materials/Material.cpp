/*
 * Keeps a material's properties in two places: the saved set holds authored values and texture
 * references, and a property sheet made from the shader holds what the device reads. The float,
 * colour and texture setters update both, and the sheet is built on demand when it is missing. A
 * change that affects render state only marks the cached state keys stale; applying a pass
 * recomputes them first. Where the material's own shader is missing, the error shader stands in.
 * Renderers get instance copies of their own, and the default and error materials are made on
 * first use.
 */
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

namespace
{
Orlen::Material* s_DefaultMaterial = nullptr;
// Procedural materials copy themselves through their own library.
constexpr int kProceduralMaterialClassID = kClassProceduralMaterial;
Orlen::Material* s_ErrorMaterial = nullptr;

bool IsLinearSpace() { return GetActiveColorSpace() == kLinearColorSpace; }

bool IsTextureCompanionName(const Pipeform::PropertySheet& sheet, int index)
{
    return (sheet.GetEntryFlags(index) & Pipeform::PropertySheet::kFlagTextureCompanion) != 0;
}

// Also false for a name the sheet does not have, so the index is tested before the flags are read.
bool HasGammaFlag(const Pipeform::PropertySheet& sheet, Pipeform::PropertySheet::PropertyKind kind, int32_t name)
{
    const int index = sheet.FindEntryIndex(kind, name);
    return index >= 0 && (sheet.GetEntryFlags(index) & Pipeform::PropertySheet::kFlagGammaColor) != 0;
}

// The sheet's vector as written: the sheet applies the gamma flag itself when the device reads it.
Vector4f ReadStoredVector(const Pipeform::PropertySheet& sheet, int offset)
{
    // The offset is a byte position in a raw buffer, hence the copy instead of a cast. It is not
    // range-checked here and must come from the sheet's own lookup.
    Vector4f value;
    std::memcpy(&value, sheet.GetValueBuffer().data() + offset, sizeof(value));
    return value;
}

// The texture bound to the sheet; false (bound as none) when the reference names no texture.
bool ResolveMaterialTexture(Texture* texture, TextureInfo& info)
{
    if (texture == nullptr)
        return false;
    info = texture->GetTextureInfo();
    return true;
}

// No shader is set yet, so the sheet made here comes from the error shader, if that is parsed. A
// caller that then assigns m_Shader directly must rebuild or replace the sheet.
Orlen::Material* NewMaterialFromCode()
{
    Object* object = CreateObjectOfClass(Orlen::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Orlen::Material* material = static_cast<Orlen::Material*>(object);
    material->Reset();
    material->AwakeAfterLoad(kAwakeCreatedFromCode);
    return material;
}

// Restores the global keyword set however the pass application ends.
struct SavedGlobalKeywords
{
    Pipeform::GlobalShaderState& global;
    ShaderKeywordSet saved;
    explicit SavedGlobalKeywords(Pipeform::GlobalShaderState& state) : global(state), saved(state.keywords) {}
    ~SavedGlobalKeywords() { global.keywords = saved; }
};
}

namespace Orlen
{
// The slot's function, when set, makes the copy of a procedural material in
// GetInstanceForRenderer; while it is empty, those materials are copied like the others.
ORLEN_DEFINE_HOOK_SLOT(ProceduralMaterialCloner, ProceduralMaterialCloner)

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material()
{
    ReleasePropertySheet();
}

size_t Material::GetMemorySize() const
{
    return Super::GetMemorySize() + (m_Properties != nullptr ? m_Properties->GetMemorySize() : 0);
}

// Remembers the last shader found. The pointer is reused only while the reference has the same
// instance ID and the count of destroyed shaders has not moved; otherwise it could point to a
// shader that is gone. The destruction of an unrelated shader therefore costs one more lookup.
Shader* Material::ResolveShader() const
{
    const int instanceID = m_Shader.GetInstanceID();
    // Read before resolving, so that a shader destroyed during the lookup makes the remembered
    // pointer count as out of date.
    const uint32_t destroyed = Shader::GetDestroyedShaderCount();
    if (m_ResolvedShader != nullptr && m_ResolvedShaderID == instanceID && m_ResolvedAtDestroyedCount == destroyed)
        return m_ResolvedShader;
    // A missing shader is not remembered: its ID may become loadable later.
    m_ResolvedShader = m_Shader.Resolve();
    m_ResolvedShaderID = instanceID;
    m_ResolvedAtDestroyedCount = destroyed;
    return m_ResolvedShader;
}

// Can still be null, when there is no error shader either, so callers test the result. Code that
// must not mistake the error shader for the material's own resolves m_Shader itself, as
// RecomputeStateKeys does.
Shader* Material::GetShader() const
{
    Shader* shader = ResolveShader();
    return shader != nullptr ? shader : Shader::GetErrorShader();
}

void Material::ReleasePropertySheet()
{
    if (m_Properties == nullptr)
        return;
    // The link back is cut first, so that the sheet cannot be left pointing to a material that has
    // let go of it or is being destroyed.
    m_Properties->SetOwnerMaterial(nullptr);
    m_Properties->Release(GetMemoryLabel());
    m_Properties = nullptr;
}

// The sheet may still be null afterwards, when neither the material's shader nor the error shader
// is parsed, so code that uses it has to check.
void Material::EnsurePropertySheet()
{
    if (m_Properties == nullptr)
        BuildProperties();
}

// Adds the names the saved set lacks. emplace leaves an existing entry alone, so the authored
// value wins: with 0.3 saved and a default of 0.5, 0.3 stays. The entries of one kind lie together
// in the sheet, from that kind's start up to the start of the next kind.
void Material::AddDefaultsToSavedProperties(const Pipeform::PropertySheet& defaults)
{
    for (int i = defaults.GetKindStart(Pipeform::PropertySheet::kFloat); i < defaults.GetKindStart(Pipeform::PropertySheet::kFloat + 1); ++i)
        m_SavedProperties.m_Floats.emplace(defaults.GetEntryName(i), defaults.GetFloatAt(defaults.GetEntryOffset(i)));
    for (int i = defaults.GetKindStart(Pipeform::PropertySheet::kVector); i < defaults.GetKindStart(Pipeform::PropertySheet::kVector + 1); ++i)
    {
        // A vector that accompanies a texture is not saved as a colour; tiling and offset are
        // saved with the texture entries below.
        if (IsTextureCompanionName(defaults, i))
            continue;
        const Vector4f value = ReadStoredVector(defaults, defaults.GetEntryOffset(i));
        m_SavedProperties.m_Colors.emplace(defaults.GetEntryName(i), ColorRGBAf{value.x, value.y, value.z, value.w});
    }
    for (int i = defaults.GetKindStart(Pipeform::PropertySheet::kTexture); i < defaults.GetKindStart(Pipeform::PropertySheet::kTexture + 1); ++i)
    {
        const Pipeform::TexEnv* env = defaults.GetTextureEntryAt(defaults.GetEntryOffset(i)).texEnv;
        // The saved texture reference stays empty even when the default binds a texture; only
        // tiling and offset are taken over.
        OrlenTexEnv saved;
        if (env != nullptr)
        {
            saved.m_Scale = env->scale;
            saved.m_Offset = env->offset;
        }
        m_SavedProperties.m_TexEnvs.emplace(defaults.GetEntryName(i), saved);
    }
}

// Builds the sheet in layers: the shader's defaults first, then the saved values over them, after
// the saved set has been filled up with missing names. Saved names the shader lacks are skipped
// but not erased, so they apply again if a later shader has them. Matrices and compute buffers
// have no saved form and are lost with the old sheet.
void Material::BuildProperties()
{
    ReleasePropertySheet();
    Shader* shader = GetShader();
    // The old sheet is already released here, so the material stays without one until
    // EnsurePropertySheet tries again.
    if (shader == nullptr || shader->GetParsedShader() == nullptr)
        return;
    m_Properties = shader->MakeProperties(GetMemoryLabel());
    m_Properties->SetOwnerMaterial(this);
    AddDefaultsToSavedProperties(*m_Properties);
    const bool linear = IsLinearSpace();
    for (const auto& [name, value] : m_SavedProperties.m_Floats)
    {
        const int offset = m_Properties->FindFloat(name);
        if (offset < 0)
            continue;
        // Flagged floats are converted on writing, unlike vectors, which go into the sheet as
        // authored. SetFloat makes the same choice and GetFloat reverses it, so the three must
        // agree.
        const bool convert = linear && HasGammaFlag(*m_Properties, Pipeform::PropertySheet::kFloat, name);
        m_Properties->SetFloat(name, convert ? GammaToLinearComponent(value) : value);
    }
    for (const auto& [name, color] : m_SavedProperties.m_Colors)
        if (m_Properties->FindVector(name) >= 0)
            m_Properties->SetVector(name, Vector4f(color.r, color.g, color.b, color.a));
    for (const auto& [name, env] : m_SavedProperties.m_TexEnvs)
    {
        if (m_Properties->FindTexture(name) < 0)
            continue;
        TextureInfo info;
        const bool resolved = ResolveMaterialTexture(env.m_Texture.Resolve(), info);
        // A texture that cannot be resolved is passed as null, but its tiling and offset still
        // reach the sheet.
        m_Properties->SetTextureWithScaleOffset(name, resolved ? &info : nullptr, env.m_Scale.x, env.m_Scale.y, env.m_Offset.x, env.m_Offset.y);
    }
    // Comes last because the keys are computed from the values just written.
    RecomputeStateKeys();
}

// Works on the material's own shader, not on the error shader: if it is missing or unparsed, both
// keys stay 0. The shadow caster hash also stays 0 when the shader has no such pass.
void Material::RecomputeStateKeys()
{
    m_ShadowCasterHash = 0;
    m_StateKey = 0;
    m_StateKeysStale = false;
    Shader* shader = m_Shader.Resolve();
    if (shader == nullptr || m_Properties == nullptr || shader->GetParsedShader() == nullptr)
        return;
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    if (Pipeform::Pass* caster = shader->GetShadowCasterPass())
        m_ShadowCasterHash = caster->ComputeStateKey(m_KeywordSet, m_Properties, global);
    Pipeform::ParsedShader& parsed = *shader->GetParsedShader();
    // This key covers only the properties the shader lists as affecting state. The state objects
    // are made for it here, and ApplyPass later hands the same key to the pass.
    m_StateKey = Pipeform::ComputeStatePropertyKey(parsed.stateProperties, m_Properties, global);
    parsed.CreateSharedStateObjects(m_StateKey, m_Properties, global);
}

// Marks the keys stale instead of computing them, so ten changes before a draw cost one
// recomputation in ApplyPass. A name matters only if the shadow caster pass uses it or the shader
// lists it among its state properties.
void Material::NotifyPropertyChanged(int32_t name)
{
    Shader* shader = m_Shader.Resolve();
    if (shader == nullptr || m_Properties == nullptr || shader->GetParsedShader() == nullptr)
        return;
    const Pipeform::Pass* caster = shader->GetShadowCasterPass();
    const dynamic_array<int32_t>& stateProperties = shader->GetParsedShader()->stateProperties;
    if ((caster != nullptr && caster->usedProperties.nameIDs.count(name) != 0) ||
        std::find(stateProperties.begin(), stateProperties.end(), name) != stateProperties.end())
        m_StateKeysStale = true;
}

void Material::Reset()
{
    Super::Reset();
    // A negative value means no custom queue, so GetActualRenderQueue asks the shader.
    m_CustomRenderQueue = -1;
    ReleasePropertySheet();
    m_SavedProperties = OrlenPropertySheet();
    if (m_Shader.Resolve() == nullptr)
    {
        // A reference that leads nowhere is replaced by an empty one. Without an error shader
        // there is nothing to build a sheet from, so the reset ends early.
        m_Shader = PPtr<Shader>();
        if (Shader::GetErrorShader() == nullptr)
            return;
    }
    m_KeywordSet = ShaderKeywordSet::FromString(m_ShaderKeywords.c_str());
    BuildProperties();
}

void Material::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Must come before the sheet is built, because building resolves the shader and the saved
    // textures.
    LetGoOfDamagedReferences(awakeMode == kAwakeLoadedFromFile);
    // The set is parsed from the stored string before building, since the shadow caster hash
    // computed there depends on it.
    m_KeywordSet = ShaderKeywordSet::FromString(m_ShaderKeywords.c_str());
    ReleasePropertySheet();
    BuildProperties();
}

void Material::LetGoOfDamagedReferences(bool loadedFromFile)
{
    // The shader is resolved right after, to build the sheet; a bad one draws with the error
    // shader, as before.
    LetGoOfDamagedReference(*this, m_Shader, "shader", loadedFromFile, true);
    // A bad texture binds as none; the slot keeps its scale and offset.
    DamagedReferenceList badTextures("texture", "texture");
    for (auto& [name, env] : m_SavedProperties.m_TexEnvs)
    {
        std::string fault = StoredReferenceFault(env.m_Texture, loadedFromFile, false);
        if (fault.empty())
            continue;
        badTextures.Add(Format("texture '%s' reference", FastPropertyName::GetName(name)), std::move(fault));
        env.m_Texture = PPtr<Texture>();
    }
    // The faults are gathered into one report for the material, given along with the total number
    // of texture slots.
    badTextures.Report(*this, m_SavedProperties.m_TexEnvs.size());
}

void Material::SetShaderKeywords(const std::string& keywords)
{
    m_ShaderKeywords.assign(keywords.data(), keywords.size());
    // ApplyPass uses the parsed set, while the string is what loading and resetting parse again,
    // so the two must change together.
    m_KeywordSet = ShaderKeywordSet::FromString(m_ShaderKeywords.c_str());
}

// Null only empties the reference: the saved values, the sheet and the render queue stay as they
// are. Any other shader rebuilds the sheet, and saved values carry over wherever the names match.
void Material::SetShader(Shader* shader)
{
    if (shader == nullptr)
    {
        m_Shader = PPtr<Shader>();
        return;
    }
    m_Shader = PPtr<Shader>(shader);
    BuildProperties();
    // Replaces a custom queue set earlier, so a caller that wants its own queue must set it after
    // the shader. An unparsed shader leaves -1.
    m_CustomRenderQueue = shader->GetParsedShader() != nullptr ? shader->GetParsedShader()->queue : -1;
}

// A custom queue of 0 or more wins, then the shader's queue, then 2000 when no parsed shader
// exists. With -1 here and 3000 in the shader the result is 3000.
int Material::GetActualRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    return shader != nullptr && shader->GetParsedShader() != nullptr ? shader->GetParsedShader()->queue : 2000;
}

int Material::GetPassCount() const
{
    Shader* shader = GetShader();
    Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    if (parsed == nullptr || parsed->subShaders.empty())
        return 0;
    // Relies on activeSubShader being a valid index whenever the list is not empty.
    return parsed->subShaders[static_cast<size_t>(parsed->activeSubShader)]->passCount;
}

// Looks only at tags set on this material, not at the shader's; -1 means that the tag is not set.
int32_t Material::GetTag(int32_t tagName) const
{
    auto found = m_StringTagMap.find(tagName);
    return found != m_StringTagMap.end() ? found->second : -1;
}

// A subShaderIndex of -1 picks the shader's active sub-shader. When the material's own shader is
// missing, the indices apply to the error shader's passes. nullptr means that no pass was selected
// or applied.
const ChannelBindingMap* Material::SetPass(int passIndex, int subShaderIndex)
{
    Shader* shader = GetShader();
    Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    if (parsed == nullptr)
        return nullptr;
    if (subShaderIndex == -1)
        subShaderIndex = parsed->activeSubShader;
    // Indices come from scripts and render loops: out of range they select nothing.
    if (subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= parsed->subShaders.size())
        return nullptr;
    Pipeform::SubShader& subShader = *parsed->subShaders[static_cast<size_t>(subShaderIndex)];
    if (passIndex < 0 || static_cast<size_t>(passIndex) >= subShader.passes.size())
        return nullptr;
    return ApplyPass(*subShader.passes[static_cast<size_t>(passIndex)], Pipeform::GetGlobalShaderState(), shader, passIndex);
}

// Merges the material's keywords into the global set for the length of this call; savedKeywords
// puts the old set back on each return, including the early one.
const ChannelBindingMap* Material::ApplyPass(Pipeform::Pass& pass, Pipeform::GlobalShaderState& global, Shader* shader, int passIndex)
{
    (void)passIndex;
    SavedGlobalKeywords savedKeywords(global);
    // A keyword counts as on if either side has it: global bits 0101 and material bits 0011 give
    // 0111.
    global.keywords.words[0] |= m_KeywordSet.words[0];
    global.keywords.words[1] |= m_KeywordSet.words[1];
    EnsurePropertySheet();
    if (m_Properties == nullptr)
        return nullptr;
    // Catches up with changes marked by NotifyPropertyChanged; without it the pass would be
    // applied with a key for the old values.
    if (m_StateKeysStale)
        RecomputeStateKeys();
    GetGfxDevice().AddSetPassStat();
    return pass.ApplyPass(m_StateKey, m_Properties, global, shader, global.keywords);
}

// Asks the sheet rather than the saved set, so a value kept only from a former shader does not
// count.
bool Material::HasProperty(int32_t name)
{
    EnsurePropertySheet();
    return m_Properties != nullptr && m_Properties->FindEntryIndex(name) >= 0;
}

// The saved value changes only if the name is already in the saved set; otherwise the value lives
// in the sheet alone and is gone after the next rebuild. The saved set is updated first, so a
// sheet built on demand here already picks the value up.
void Material::SetFloat(int32_t name, float value)
{
    auto saved = m_SavedProperties.m_Floats.find(name);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    EnsurePropertySheet();
    if (m_Properties != nullptr)
    {
        const bool convert = m_Properties->FindFloat(name) >= 0 && IsLinearSpace() && HasGammaFlag(*m_Properties, Pipeform::PropertySheet::kFloat, name);
        m_Properties->SetFloat(name, convert ? GammaToLinearComponent(value) : value);
    }
    NotifyPropertyChanged(name);
}

float Material::GetFloat(int32_t name)
{
    EnsurePropertySheet();
    if (m_Properties == nullptr)
        return 0.0f;
    const int offset = m_Properties->FindFloat(name);
    if (offset < 0)
        return 0.0f;
    const float value = m_Properties->GetFloatAt(offset);
    // Undoes the conversion made on writing, so a caller gets back the value it set, apart from
    // rounding.
    return IsLinearSpace() && HasGammaFlag(*m_Properties, Pipeform::PropertySheet::kFloat, name) ? LinearToGammaComponent(value) : value;
}

void Material::SetColor(int32_t name, const ColorRGBAf& color)
{
    auto saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    EnsurePropertySheet();
    // The sheet keeps the authored value: it converts flagged colours when the device reads them.
    if (m_Properties != nullptr)
        m_Properties->SetVector(name, Vector4f(color.r, color.g, color.b, color.a));
    NotifyPropertyChanged(name);
}

// Needs no conversion, because the sheet holds the colour as authored in either colour space.
// Without a sheet or the property the result is zero in all four components.
ColorRGBAf Material::GetColor(int32_t name)
{
    EnsurePropertySheet();
    if (m_Properties == nullptr)
        return ColorRGBAf{0.0f, 0.0f, 0.0f, 0.0f};
    const int offset = m_Properties->FindVector(name);
    if (offset < 0)
        return ColorRGBAf{0.0f, 0.0f, 0.0f, 0.0f};
    const Vector4f value = ReadStoredVector(*m_Properties, offset);
    return ColorRGBAf{value.x, value.y, value.z, value.w};
}

// Matrices go only into the sheet, so they do not survive a rebuild.
void Material::SetMatrix(int32_t name, const Matrix4x4f& matrix)
{
    EnsurePropertySheet();
    if (m_Properties != nullptr)
        m_Properties->SetMatrix(name, matrix);
    NotifyPropertyChanged(name);
}

void Material::SetTexture(int32_t name, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    Shader* shader = m_Shader.Resolve();
    // Without a parsed shader of its own the material changes only the saved reference, and the
    // next build binds it.
    if (shader != nullptr && shader->GetParsedShader() != nullptr)
    {
        EnsurePropertySheet();
        if (m_Properties != nullptr)
        {
            TextureInfo info;
            // A null record tells the sheet that the property has no texture.
            m_Properties->SetTexture(name, ResolveMaterialTexture(texture, info) ? &info : nullptr);
        }
    }
    NotifyPropertyChanged(name);
}

// Reads the saved reference, because the sheet is given only a texture's record and not the
// object. A texture set under a name without a saved entry therefore gives nullptr.
Texture* Material::GetTexture(int32_t name)
{
    EnsurePropertySheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Texture.Resolve() : nullptr;
}

// The saved tiling sits beside the texture reference in the same entry, so a later SetTexture
// leaves it unchanged there.
void Material::SetTextureScale(int32_t name, float x, float y)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = Vector2f(x, y);
    EnsurePropertySheet();
    if (m_Properties != nullptr)
        m_Properties->SetTextureScale(name, x, y);
    NotifyPropertyChanged(name);
}

void Material::SetTextureOffset(int32_t name, float x, float y)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = Vector2f(x, y);
    EnsurePropertySheet();
    if (m_Properties != nullptr)
        m_Properties->SetTextureOffset(name, x, y);
    NotifyPropertyChanged(name);
}

// Unlike the other setters, this neither saves the value nor marks the state keys stale: the
// buffer is held by the sheet only.
void Material::SetComputeBuffer(int32_t name, ComputeBufferID buffer)
{
    EnsurePropertySheet();
    if (m_Properties != nullptr)
        m_Properties->SetBuffer(name, buffer);
}

// Leaves out the shader, the properties and the sheet, which each caller copies in its own way.
// The keyword string is copied with its parsed set, so nothing is parsed again.
void Material::CopySettingsFrom(const Material& source)
{
    m_ShaderKeywords = source.m_ShaderKeywords;
    m_KeywordSet = source.m_KeywordSet;
    m_CustomRenderQueue = source.m_CustomRenderQueue;
    if (m_StringTagMap != source.m_StringTagMap)
        m_StringTagMap = source.m_StringTagMap;
    m_LightmapFlags = source.m_LightmapFlags;
}

uint32_t Material::ComputeCRC() const { return ComputeCRCOf(m_SavedProperties); }

uint32_t Material::ComputeCRCOf(const OrlenPropertySheet& properties) const
{
    uint32_t crc = CRC32Begin();
    const int shaderID = m_Shader.GetInstanceID();
    crc = CRC32Update(crc, &shaderID, sizeof(shaderID));
    crc = CRC32Update(crc, &m_KeywordSet, sizeof(m_KeywordSet));
    for (const auto& [name, env] : properties.m_TexEnvs)
    {
        const int textureID = env.m_Texture.GetInstanceID();
        crc = CRC32Update(crc, &name, sizeof(name));
        crc = CRC32Update(crc, &env.m_Scale, sizeof(env.m_Scale));
        crc = CRC32Update(crc, &env.m_Offset, sizeof(env.m_Offset));
        crc = CRC32Update(crc, &textureID, sizeof(textureID));
    }
    for (const auto& [name, value] : properties.m_Floats)
    {
        crc = CRC32Update(crc, &name, sizeof(name));
        crc = CRC32Update(crc, &value, sizeof(value));
    }
    for (const auto& [name, color] : properties.m_Colors)
    {
        crc = CRC32Update(crc, &name, sizeof(name));
        crc = CRC32Update(crc, &color, sizeof(color));
    }
    return CRC32End(crc);
}

// With a null shader the material keeps the error shader's look and gets no name here.
Material* Material::CreateMaterial(Shader* shader, uint32_t hideFlags)
{
    Material* material = NewMaterialFromCode();
    material->SetHideFlags(hideFlags);
    if (shader != nullptr)
        material->SetName(shader->GetName());
    // Set directly, not through SetShader, so the custom queue stays -1 and the material follows
    // its shader's queue.
    material->m_Shader = PPtr<Shader>(shader);
    material->BuildProperties();
    return material;
}

// The text is parsed before CreateMaterial builds a sheet from the shader. The shader gets the
// same hide flags but is a separate object: destroying the material releases only its sheet.
Material* Material::CreateMaterialWithShaderText(const std::string& text, uint32_t hideFlags)
{
    Shader* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    shader->SetTextAndParse(text);
    shader->AwakeAfterLoad(kAwakeCreatedFromCode);
    return CreateMaterial(shader, hideFlags);
}

// Copies the saved values and builds a new sheet from them, so matrices, buffers and other values
// held only in the source's sheet are not carried over; GetInstanceForRenderer copies the sheet
// itself.
Material* Material::CreateMaterialCopy(const Material& source, uint32_t hideFlags)
{
    Material* material = NewMaterialFromCode();
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties.m_Floats.insert(source.m_SavedProperties.m_Floats.begin(), source.m_SavedProperties.m_Floats.end());
    material->m_SavedProperties.m_Colors.insert(source.m_SavedProperties.m_Colors.begin(), source.m_SavedProperties.m_Colors.end());
    material->m_SavedProperties.m_TexEnvs.insert(source.m_SavedProperties.m_TexEnvs.begin(), source.m_SavedProperties.m_TexEnvs.end());
    material->BuildProperties();
    material->CopySettingsFrom(source);
    return material;
}

// Gives a renderer a material it can change alone. A shared material asked for by renderer 12
// yields a copy owned by 12; passing that copy again with 12 returns it unchanged, while passing
// it with 15 makes a further copy. A null material stands for the default one.
Material* Material::GetInstanceForRenderer(Material* material, int rendererInstanceID)
{
    if (material == nullptr)
        material = GetDefaultMaterial();
    if (material == nullptr)
        return nullptr;
    if (material->m_OwnerRenderer == rendererInstanceID)
        return material;
    material->EnsurePropertySheet();
    Material* copy = material->GetClassID() == kProceduralMaterialClassID && GetProceduralMaterialCloner() != nullptr
                         ? GetProceduralMaterialCloner()(*material)
                         : NewMaterialFromCode();
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_OwnerRenderer = rendererInstanceID;
    // Creation may already have built a sheet, which has to be released before the pointer is
    // overwritten.
    copy->ReleasePropertySheet();
    if (material->m_Properties != nullptr)
    {
        copy->m_Properties = ORLEN_NEW(Pipeform::PropertySheet, copy->GetMemoryLabel())(copy->GetMemoryLabel());
        // Copying the sheet keeps values that have no saved form, which a rebuild would lose.
        copy->m_Properties->CopyFrom(*material->m_Properties);
        copy->m_Properties->SetOwnerMaterial(copy);
    }
    copy->CopySettingsFrom(*material);
    copy->m_SavedProperties = material->m_SavedProperties;
    // The keys stay valid because the shader, keywords and sheet match the source's. The stale
    // flag must come along, or a copy of a changed material would draw with old keys.
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_StateKey = material->m_StateKey;
    copy->m_StateKeysStale = material->m_StateKeysStale;
    return copy;
}

// The first result is remembered: if the error shader had to stand in for "Standard", it stays in
// use until CleanupMaterialClass clears the pointer.
Material* GetDefaultMaterial()
{
    if (s_DefaultMaterial != nullptr)
        return s_DefaultMaterial;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Standard") : nullptr;
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    s_DefaultMaterial = Material::CreateMaterial(shader, kHiddenEngineObjectFlags);
    return s_DefaultMaterial;
}

// The material is left without a shader, which makes GetShader fall back to the error shader.
Material* GetErrorMaterial()
{
    if (s_ErrorMaterial != nullptr)
        return s_ErrorMaterial;
    s_ErrorMaterial = NewMaterialFromCode();
    s_ErrorMaterial->SetHideFlags(kHiddenEngineObjectFlags);
    return s_ErrorMaterial;
}
}

namespace
{
// Unloading's scan of a material: its shader and the texture of every saved texture property.
void MarkMaterialReferences(Object& object, bool, GarbageCollectorMarkingContext& context)
{
    Orlen::Material& material = static_cast<Orlen::Material&>(object);
    // The scan passes on instance IDs without resolving the references, so it does not load
    // anything itself.
    MarkObjectReachable(material.GetShaderInstanceID(), context);
    for (const auto& [name, texEnv] : material.GetSavedProperties().m_TexEnvs)
        MarkObjectReachable(texEnv.m_Texture.GetInstanceID(), context);
}

// Forgets the two shared materials without destroying them; otherwise their getters would go on
// returning the old pointers.
void CleanupMaterialClass()
{
    s_DefaultMaterial = nullptr;
    s_ErrorMaterial = nullptr;
}
}

void RegisterClassCallbacks_Material()
{
    RegisterClassCallbacks(Orlen::Material::kClassID, &RegisterObjectClass<Orlen::Material>, nullptr, nullptr,
                           &CleanupMaterialClass);
}

CollectorScanShortcut GetMaterialScanShortcut() { return &MarkMaterialReferences; }
