/*
 * Turns a texture's stored sampling settings into device parameters, with the anisotropy bounded
 * by process-wide limits. The mode setter installs a pair of limits and then has the live textures
 * re-apply their settings, since Apply reads the limits at the moment it sends them. Changing the
 * limits directly re-applies nothing by itself.
 */
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/Texture.h"

namespace
{
int s_UserMinAniso = 1;
int s_UserMaxAniso = 16;
int s_AnisotropicFilteringMode = kAnisoPerTexture;
} // namespace

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, int32_t(kTexFilterNearest), int32_t(kTexFilterTrilinear));
    m_WrapMode = std::clamp(m_WrapMode, int32_t(kTexWrapRepeat), int32_t(kTexWrapClamp));
}

// An m_Aniso of 0 opts out even when the limits force a minimum. Under limits (9, 16), 1 gives 9,
// 12 stays 12, 20 gives 16 and 0 gives 1.
int GLTextureSettings::GetEffectiveAniso() const
{
    if (m_FilterMode == kTexFilterNearest || m_Aniso == 0)
        return 1;
    if (m_Aniso < s_UserMinAniso)
        return s_UserMinAniso;
    return std::min(m_Aniso, s_UserMaxAniso);
}

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    device->SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode, GetEffectiveAniso(), hasMipMap, colorSpace,
                             m_MipBias);
}

void SetGlobalAnisoLimits(int minAniso, int maxAniso)
{
    s_UserMinAniso = minAniso;
    s_UserMaxAniso = maxAniso;
    if (minAniso <= 0)
        ErrorString("gUserMinAniso < 1");
    if (maxAniso > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetGlobalAnisoLimits(int& minAniso, int& maxAniso)
{
    minAniso = s_UserMinAniso;
    maxAniso = s_UserMaxAniso;
}

void SetAnisotropicFilteringMode(int mode) { SetAnisotropicFilteringMode(mode, false); }

void SetAnisotropicFilteringMode(int mode, bool force)
{
    // Limits set directly through SetGlobalAnisoLimits survive a repeat of the stored mode unless
    // force is given.
    if (mode == s_AnisotropicFilteringMode && !force)
        return;
    s_AnisotropicFilteringMode = mode;
    if (mode == kAnisoForceOn)
        SetGlobalAnisoLimits(9, 16);
    else if (mode == kAnisoPerTexture)
        SetGlobalAnisoLimits(1, 16);
    else
        SetGlobalAnisoLimits(1, 1);

    dynamic_array<int> instanceIDs(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(Texture::kClassID, instanceIDs, false);
    for (int instanceID : instanceIDs)
    {
        // The IDs are looked up again one by one, so one without an object is passed over.
        if (Object* object = FindInstanceIDInMap(instanceID))
            static_cast<Texture*>(object)->ApplySettings();
    }
}

int GetAnisotropicFilteringMode() { return s_AnisotropicFilteringMode; }
