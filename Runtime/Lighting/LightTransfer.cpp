/*
 * Lists the stored fields of a light and its shadow settings once, for every kind of transfer, and
 * upgrades older data while reading. Light::Transfer hands m_Shadows on to
 * ShadowSettings::Transfer. Names and order define the stored layout, and the upgrades run only
 * for MatchingRead, the kind that is asked for the stored version here.
 */
#include <type_traits>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

namespace
{
// Stored type trees carry this flag on the settings an inspector shows.
constexpr uint32_t kLightSettingMetaFlags = 0x800;
constexpr uint32_t kLightLightmappedMetaFlags = 0x800001;
// The culling mask's bits are flagged as a layer mask.
using LightCullingMaskField = FlaggedBitField<0x400001>;
} // namespace

template<class Kind>
void ShadowSettings::Transfer(Kind& transfer)
{
    transfer.Transfer(m_Type, "m_Type", kLightSettingMetaFlags);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_NormalBias, "m_NormalBias");
}

template<class Kind>
void Light::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(m_Type, "m_Type", kLightSettingMetaFlags);
    transfer.Transfer(m_Color, "m_Color", kLightSettingMetaFlags);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kLightSettingMetaFlags);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kLightSettingMetaFlags);
    bool readsCookieSize = true;
    // Data up to version 2 takes its cookie size from the spot angle, which must therefore be read
    // first: an angle of 30 gives a size of 60.
    if constexpr (std::is_same_v<Kind, MatchingRead>)
        readsCookieSize = !transfer.IsVersionAtMost(2);
    if (readsCookieSize)
        transfer.Transfer(m_CookieSize, "m_CookieSize");
    else
        m_CookieSize = 2.0f * m_SpotAngle;
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kLightSettingMetaFlags);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kLightLightmappedMetaFlags);
    // Padding is part of the layout, so reading and writing must both align at this point.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    LightCullingMaskField cullingMask(m_CullingMask);
    transfer.Transfer(cullingMask, "m_CullingMask");
    // The wrapper holds its own bits, so a read reaches the light only through this copy; on a
    // write it stores the same value back.
    m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        // Before version 6 intensities were stored at half their value, in gamma space.
        if (transfer.IsVersionAtMost(5))
        {
            // A stored 0.5 becomes 1 before any colour space conversion. Version 2 data gets this
            // step and the cookie size above, version 4 data only this one.
            m_Intensity *= 2.0f;
            if (GetActiveColorSpace() == kLinearColorSpace)
                m_Intensity = LightLinearToGamma(m_Intensity);
        }
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Light)
