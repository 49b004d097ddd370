/*
 * Turns per-object lighting (spherical harmonics, two blended reflection probes, lightmap indices)
 * into shader inputs, and decides which passes the quality level lets through. Probe and harmonics
 * values go through a cache that compares them with the last ones written; only a change reaches
 * the setter, which flushes the batch and then writes both the device and the pending properties.
 * Lightmap inputs take no batch and change the global keywords and built-in textures directly.
 * Each cache has to be initialised before its first Set, because that is where it gets its batch.
 */
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include <cstring>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

namespace
{

// The index is packed into a name ID with the flag bits of its kind, so a built-in can go into a
// property block like a named property.
int BuiltinVectorNameID(int index) { return kBuiltinNameIDVectorBit | index; }
int BuiltinTextureNameID(int index) { return kBuiltinNameIDTextureBits | index; }

// Writes the value twice: to the device for immediate state and to the pending block that travels
// with the next draw. Callers flush beforehand, so the pending values belong to the coming draws
// only.
void SetObjectVector(BatchRenderer& batch, int index, const Vector4f& value)
{
    batch.device->GetBuiltinParamValues().GetVector(index) = value;
    const float components[4] = {value.x, value.y, value.z, value.w};
    batch.pendingProperties.AddVector(BuiltinVectorNameID(index), components);
}

void SetObjectCubeTexture(BatchRenderer& batch, int index, TextureID texture)
{
    TextureInfo info;
    info.textureID = texture;
    info.dimension = kTexDimCube;
    Pipeform::SetBuiltinTexture(index, &info);
    batch.pendingProperties.AddTexture(BuiltinTextureNameID(index), kTexDimCube, texture);
}

void SetLightmapTexture(int index, const TextureInfo* texture)
{
    if (texture == nullptr)
    {
        Pipeform::SetBuiltinTexture(index, nullptr);
        return;
    }
    // Works on a copy because the source is const and may be shared; only the dimension is forced
    // to 2D.
    TextureInfo info = *texture;
    info.dimension = kTexDim2D;
    Pipeform::SetBuiltinTexture(index, &info);
}

void SetKeywordPair(ShaderKeywordSet& keywords, int on, int off)
{
    keywords.Enable(on);
    keywords.Disable(off);
}

bool QualityLevelPassFilter(int passIndex, const Orlen::Material* material) { return IsShaderPassAllowedByQualityLevel(passIndex, material); }
} // namespace

// Compares bits, not numbers: 0.0 and -0.0 count as different and cost one extra write, while a
// NaN with the same bits counts as equal and does not cause a write on every object.
bool SHCoefficients::operator==(const SHCoefficients& other) const { return std::memcmp(values, other.values, sizeof(values)) == 0; }

bool ReflectionProbeData::operator==(const ReflectionProbeData& o) const
{
    // Exact comparison without a tolerance, so the smallest change in the blend factor counts as
    // new input. A NaN blend factor is never equal to itself and would make the cache write every
    // time.
    return probe0BoxCenter == o.probe0BoxCenter && probe0BoxExtents == o.probe0BoxExtents && probe0Texture == o.probe0Texture &&
           probe0HDR == o.probe0HDR && probe0Position == o.probe0Position && probe1BoxCenter == o.probe1BoxCenter &&
           probe1BoxExtents == o.probe1BoxExtents && probe1Texture == o.probe1Texture && probe1HDR == o.probe1HDR &&
           probe1Position == o.probe1Position && blendFactor == o.blendFactor;
}

void ClearReflectionProbeData(ReflectionProbeData& data) { data = ReflectionProbeData(); }

void SetSHInputs(BatchRenderer& batch, const SHCoefficients& coefficients)
{
    batch.Flush();
    const float* p = coefficients.values;
    Vector4f vectors[7];
    for (int c = 0; c < 3; ++c)
    {
        // Each channel owns nine floats in a row. For green, c is 1 and b is 9: vectors[1] becomes
        // (p[12], p[10], p[11], p[9] - p[15]) and vectors[4] becomes (p[13], p[14], 3 * p[15],
        // p[16]).
        const int b = 9 * c;
        // The quadratic term 3z² - 1 is split over two vectors: its -1 is folded into the constant
        // here, and its factor 3 sits in the third component of the next vector. Changing one
        // without the other skews the lighting.
        vectors[c] = Vector4f(p[b + 3], p[b + 1], p[b + 2], p[b] - p[b + 6]);
        vectors[3 + c] = Vector4f(p[b + 4], p[b + 5], 3.0f * p[b + 6], p[b + 7]);
    }
    // The ninth coefficient of each channel (offsets 8, 17 and 26) shares one last vector, which
    // lands at index 69.
    vectors[6] = Vector4f(p[8], p[17], p[26], 1.0f);
    for (int i = 0; i < 7; ++i)
        SetObjectVector(batch, kSHVectorFirstIndex + i, vectors[i]);
}

void ToReflectionProbeData(const ReflectionBlendData& blend, ReflectionProbeData& data)
{
    const ReflectionBlendEntry& first = blend.entries[0];
    const ReflectionBlendEntry& second = blend.entries[1];
    data.probe0BoxCenter = first.boxCenter;
    data.probe0BoxExtents = first.boxExtents;
    data.probe0Texture = static_cast<TextureID>(first.textureID);
    data.probe0HDR = first.decodeValues;
    data.probe0Position = Vector4f(first.probePosition, first.boxProjection);
    data.probe1BoxCenter = second.boxCenter;
    data.probe1BoxExtents = second.boxExtents;
    data.probe1Texture = static_cast<TextureID>(second.textureID);
    data.probe1HDR = second.decodeValues;
    data.probe1Position = Vector4f(second.probePosition, second.boxProjection);
    data.blendFactor = blend.blendFactor;
}

void SetReflectionProbeInputs(BatchRenderer& batch, const ReflectionProbeData& d)
{
    batch.Flush();
    // The vectors follow their names' order: HDR, BoxMax, BoxMin, ProbePosition per probe.
    const int hdr0 = kSpecCubeVectorFirstIndex, boxMax0 = hdr0 + 1, boxMin0 = hdr0 + 2, position0 = hdr0 + 3;
    // The second probe repeats the first one's layout four vectors later: 112 to 115 after 108 to
    // 111.
    const int hdr1 = hdr0 + 4, boxMax1 = hdr0 + 5, boxMin1 = hdr0 + 6, position1 = hdr0 + 7;
    SetObjectCubeTexture(batch, kSpecCube0TextureIndex, d.probe0Texture);
    SetObjectVector(batch, hdr0, d.probe0HDR);
    // Boxes go up as corners, not as centre and extents: centre (0, 1, 0) with extents (5, 2, 5)
    // gives min (-5, -1, -5) and max (5, 3, 5). The blend factor between the probes rides in the w
    // of this one vector; the other three corners carry 1.
    SetObjectVector(batch, boxMin0, Vector4f(d.probe0BoxCenter - d.probe0BoxExtents, d.blendFactor));
    SetObjectVector(batch, boxMax0, Vector4f(d.probe0BoxCenter + d.probe0BoxExtents, 1.0f));
    SetObjectVector(batch, position0, d.probe0Position);
    SetObjectCubeTexture(batch, kSpecCube1TextureIndex, d.probe1Texture);
    SetObjectVector(batch, hdr1, d.probe1HDR);
    SetObjectVector(batch, boxMin1, Vector4f(d.probe1BoxCenter - d.probe1BoxExtents, 1.0f));
    SetObjectVector(batch, boxMax1, Vector4f(d.probe1BoxCenter + d.probe1BoxExtents, 1.0f));
    SetObjectVector(batch, position1, d.probe1Position);
}

void SHInputCache::Init(BatchRenderer& batchRenderer, void* loopData)
{
    batch = &batchRenderer;
    data = loopData;
    current = SHCoefficients();
    lastSet = SHCoefficients();
    // Written without a comparison, since nothing is known yet about what the device holds. From
    // here on lastSet mirrors the device, as long as nobody calls SetSHInputs around the cache.
    SetSHInputs(batchRenderer, lastSet);
}

bool SHInputCache::Set(const SHCoefficients& coefficients)
{
    // Updated even when nothing is written, so current is the last request; after this call it
    // equals lastSet in both cases.
    current = coefficients;
    if (current == lastSet)
        return false;
    lastSet = current;
    SetSHInputs(*batch, lastSet);
    return true;
}

void ReflectionProbeInputCache::Init(BatchRenderer& batchRenderer, void* loop)
{
    batch = &batchRenderer;
    loopData = loop;
    ClearReflectionProbeData(data);
    // As with the harmonics, one unconditional write brings the device in step with the zeroed
    // copy that Set compares against.
    SetReflectionProbeInputs(batchRenderer, data);
}

bool ReflectionProbeInputCache::Set(const ReflectionProbeData& probes)
{
    if (probes == data)
        return false;
    data = probes;
    SetReflectionProbeInputs(*batch, data);
    return true;
}

void SetLightmapInputs(const LightmapInputSource& settings, uint16_t s, uint16_t t)
{
    ShaderKeywordSet& keywords = Pipeform::GetGlobalShaderState().keywords;
    int directional = ShaderKeyword::kDirLightmapOff;
    // The directional variant needs at least one lightmap index in use and a lightmapsMode other
    // than 2; otherwise the "off" keyword chosen above stays.
    if ((s <= 0xFFFD || t != 0xFFFF) && settings.lightmapsMode != 2)
    {
        if (settings.directionalMode == 1)
            directional = ShaderKeyword::kDirLightmapCombined;
        else if (settings.directionalMode == 2)
            directional = ShaderKeyword::kDirLightmapSeparate;
    }
    // All three are cleared before one is enabled, so exactly one of the group is on whatever the
    // previous object left behind.
    for (int keyword : {ShaderKeyword::kDirLightmapOff, ShaderKeyword::kDirLightmapCombined, ShaderKeyword::kDirLightmapSeparate})
        keywords.Disable(keyword);
    keywords.Enable(directional);

    if (s > 0xFFFD)
        SetKeywordPair(keywords, ShaderKeyword::kLightmapOff, ShaderKeyword::kLightmapOn);
    else
    {
        SetKeywordPair(keywords, ShaderKeyword::kLightmapOn, ShaderKeyword::kLightmapOff);
        // An index past the end falls back to the default entry instead of reading outside the
        // array: with a count of 3, index 2 is the last real one and 3 takes the default.
        const LightmapTextures& entry = s < settings.lightmapCount ? settings.lightmaps[s] : settings.defaultLightmap;
        SetLightmapTexture(kLightmapTextureIndex, entry.lightmap);
        SetLightmapTexture(kLightmapTextureIndex + 1, entry.directionality);
    }

    if (t == 0xFFFF)
        SetKeywordPair(keywords, ShaderKeyword::kDynamicLightmapOff, ShaderKeyword::kDynamicLightmapOn);
    else
    {
        SetKeywordPair(keywords, ShaderKeyword::kDynamicLightmapOn, ShaderKeyword::kDynamicLightmapOff);
        const LightmapTextures& entry = t < settings.dynamicLightmapCount ? settings.dynamicLightmaps[t] : settings.defaultDynamicLightmap;
        SetLightmapTexture(kLightmapTextureIndex + 2, entry.lightmap);
        // The slots for directionality (13) and normals (14) are written only in the modes that
        // ask for them; in other modes they keep their earlier texture.
        if (settings.directionalMode != 0)
            SetLightmapTexture(kLightmapTextureIndex + 3, entry.directionality);
        if (settings.directionalMode == 2)
            SetLightmapTexture(kLightmapTextureIndex + 4, entry.normal);
    }
}

void SetLightmapDecodeInputs(const LightmapInputSource& settings)
{
    static const int32_t lightmapHDR = FastPropertyName::Init("orlen_Lightmap_HDR");
    static const int32_t dynamicLightmapHDR = FastPropertyName::Init("orlen_DynamicLightmap_HDR");
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    // Without a global property sheet there is nowhere to store the values, so the call does
    // nothing.
    if (global.properties == nullptr)
        return;
    global.properties->SetVector(lightmapHDR, settings.lightmapDecodeValues);
    global.properties->SetVector(dynamicLightmapHDR, settings.dynamicLightmapDecodeValues);
}

uint8_t GetQualityPassOptions()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    // Missing settings count as no options, which turns away passes that require soft vegetation.
    return settings != nullptr && settings->GetCurrent().softVegetation ? 1 : 0;
}

// Anything that cannot be resolved (no material, no parsed shader, no active sub-shader, a pass
// index out of range) is allowed; only a known pass with an unmet requirement is refused.
bool IsShaderPassAllowedByQualityLevel(int passIndex, const Orlen::Material* material)
{
    if (material == nullptr)
        return true;
    const Shader* shader = material->GetShader();
    const Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    if (parsed == nullptr)
        return true;
    const int active = parsed->activeSubShader;
    if (active < 0 || static_cast<size_t>(active) >= parsed->subShaders.size())
        return true;
    const Pipeform::SubShader& subShader = *parsed->subShaders[static_cast<size_t>(active)];
    if (passIndex < 0 || passIndex >= subShader.passCount)
        return true;
    const uint8_t required = subShader.passes[passIndex]->requiresSoftVegetation ? 1 : 0;
    // Mask test: required 1 with options 0 gives 0, which is not 1, so the pass is refused;
    // required 0 passes at any quality level.
    return (GetQualityPassOptions() & required) == required;
}

void InstallQualityPassFilter() { SetShaderPassQualityFilter(&QualityLevelPassFilter); }

void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, static_cast<uint32_t>(transformType));
}
