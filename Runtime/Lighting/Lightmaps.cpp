/*
 * Answers questions about baked lighting by forwarding them to the current lightmap settings, and
 * gives a neutral answer when there are none: a count of 0, false, zero light or the decode values
 * of format 0. The settings are looked up again on each call and not kept, so a change of manager
 * takes effect at once.
 */
#include "Runtime/Lighting/Lightmaps.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"

int GetLightmapCount()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? int(settings->m_Lightmaps.size()) : 0;
}

uint32_t GetTextureIDOrBlack(const Texture* texture)
{
    return texture != nullptr ? static_cast<uint32_t>(texture->GetTextureID()) : GetBlackTextureID();
}

Vector4f GetLightmapDecodeValues()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightmapDecodeValues() : GetTextureDecodeValues(0, false);
}

Vector4f GetDynamicLightmapDecodeValues()
{
    // Tests for gamma and not for linear, so any other colour space value gets the pair with 1.
    return GetActiveColorSpace() != kGammaColorSpace ? Vector4f(5.0f, 1.0f, 0.0f, 0.0f) : Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f);
}

bool HasLightProbeTetrahedra()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr && settings->HasLightProbeTetrahedra();
}

bool HasLightProbePositions()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr && settings->HasLightProbePositions();
}

void InterpolateLightProbes(const Vector3f& position, int32_t& cachedCellIndex, SphericalHarmonicsL2& out)
{
    if (const LightmapSettings* settings = GetLightmapSettings())
    {
        settings->InterpolateLightProbes(position, cachedCellIndex, out);
        return;
    }
    out.SetZero();
    // A cell kept from earlier probes would mean nothing to later ones, so the caller's cache is
    // cleared along with the light.
    cachedCellIndex = -1;
}

void GetLightProbe(int32_t probeIndex, SphericalHarmonicsL2& out)
{
    if (const LightmapSettings* settings = GetLightmapSettings())
        settings->GetLightProbe(probeIndex, out);
    else
        out.SetZero();
}
