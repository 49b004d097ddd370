/*
 * One templated function moves the scene's fog, ambient and reflection settings through whichever
 * transfer kind calls it, so reading and writing share a single field list and its order. A
 * matching read goes on to the upgrade steps, which test the stored version from oldest to newest
 * and rewrite the members just read. Old data can pass through several steps in turn, each working
 * on what the earlier ones left.
 */
#include <type_traits>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SphericalHarmonicsL2Transfer.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"

namespace
{
// Stored type trees carry this flag on the fog settings and on the skybox and reflection cubes.
constexpr uint32_t kRenderSettingsFogMetaFlags = 0x800;

// Older stored versions, upgraded after the matching read has taken every field it found.
template<class Kind>
void UpgradeStoredRenderSettings(RenderSettings& settings, Kind& transfer)
{
    // The steps accumulate: data at version 1 meets all four version tests. The flat mode set here
    // then lets the version 4 step copy equator to sky, which changes nothing, as both already
    // hold the same colour.
    if (transfer.IsVersionAtMost(1))
    {
        // One ambient colour; a stored "m_Ambient" arrives here through the field rename.
        ColorRGBAf ambient = settings.m_AmbientSkyColor;
        transfer.Transfer(ambient, "m_AmbientLight");
        settings.m_AmbientSkyColor = ambient;
        settings.m_AmbientEquatorColor = ambient;
        settings.m_AmbientGroundColor = ambient;
        settings.m_AmbientMode = kAmbientModeFlat;
    }
    // A plain copy with no colour conversion; it overwrites whatever the read put there.
    if (transfer.IsVersionAtMost(2))
        settings.m_AmbientProbeInGamma = settings.m_AmbientProbe;
    if (transfer.IsVersionAtMost(4))
    {
        // For flat ambient the equator member supplies the colour; other modes keep the sky colour
        // they have.
        if (settings.m_AmbientMode == kAmbientModeFlat)
            settings.m_AmbientSkyColor = settings.m_AmbientEquatorColor;
    }
    if (transfer.IsVersionAtMost(5))
    {
        // Intensities used to be stored as linear values.
        if (settings.m_AmbientMode != kAmbientModeTrilight && GetActiveColorSpace() == kLinearColorSpace)
            settings.m_AmbientIntensity = LinearToGammaComponent(settings.m_AmbientIntensity);
        // Unlike the ambient intensity, this one is converted in any colour space and any ambient
        // mode.
        settings.m_ReflectionIntensity = LinearToGammaComponent(settings.m_ReflectionIntensity);
    }
}
} // namespace

template<class Kind>
void RenderSettings::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // Data stored above version 5 skips all the upgrade steps, so a change in a field's meaning
    // needs a higher version and a step of its own.
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(m_Fog, "m_Fog", kRenderSettingsFogMetaFlags);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_FogMode, "m_FogMode", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.Transfer(m_AmbientProbeInGamma, "m_AmbientProbeInGamma");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", kRenderSettingsFogMetaFlags);
    transfer.Transfer(m_Sun, "m_Sun");
    // Decided at compile time, so other transfer kinds need no IsVersionAtMost. It has to stay
    // behind the last field, since the steps overwrite members that the calls above have filled.
    if constexpr (std::is_same_v<Kind, MatchingRead>)
        UpgradeStoredRenderSettings(*this, transfer);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(RenderSettings)
