/*
 * Keeps the project's quality levels within range and pushes the one in force to the systems that
 * use it. Loading repairs the list and the index first, then lets the stored preference pick the
 * level, and last hands that level's values to the texture settings and to the level-of-detail
 * target if one is installed. The free functions reach the same manager through its slot, so a
 * level changed through one of them is what the others read next.
 */
#include "Runtime/Camera/Core/QualitySettings.h"
#include <algorithm>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Texture.h"

namespace
{

// The single rich flag drives soft vegetation, realtime reflection probes and camera-facing
// billboards together. Fields without a parameter, such as shadowProjection and the cascade
// splits, keep the struct's initial values.
QualitySetting MakeQualityLevel(const char* name, int pixelLights, int shadows, int shadowResolution, int cascades, float shadowDistance,
                                int blendWeights, int textureQuality, int anisotropic, int antiAliasing, int vSync, bool rich,
                                bool softParticles, float lodBias, int raycastBudget)
{
    QualitySetting level;
    level.name = name;
    level.pixelLightCount = pixelLights;
    level.shadows = shadows;
    level.shadowResolution = shadowResolution;
    level.shadowCascades = cascades;
    level.shadowDistance = shadowDistance;
    level.blendWeights = blendWeights;
    level.textureQuality = textureQuality;
    level.anisotropicTextures = anisotropic;
    level.antiAliasing = antiAliasing;
    level.vSyncCount = vSync;
    level.softParticles = softParticles;
    level.softVegetation = rich;
    level.realtimeReflectionProbes = rich;
    level.billboardsFaceCameraPosition = rich;
    level.lodBias = lodBias;
    level.particleRaycastBudget = raycastBudget;
    return level;
}

// Rounds down to a supported sample count, with 0 for off: 1 gives 0, 3 gives 2, 6 gives 4 and 16
// gives 8.
int ClampedAntiAliasing(int samples)
{
    if (samples <= 1)
        return 0;
    if (samples <= 3)
        return 2;
    if (samples <= 7)
        return 4;
    return 8;
}

// 1, 2 or 4: clamped to 1-4, then 3 becomes 2.
int ClampedToOneTwoOrFour(int value)
{
    value = std::clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}
} // namespace

// The cascade splits, the switches and particleRaycastBudget are not touched here and keep the
// values they came with.
void QualitySetting::MakeConsistent()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    shadowCascades = ClampedToOneTwoOrFour(shadowCascades);
    antiAliasing = ClampedAntiAliasing(antiAliasing);
    shadowDistance = std::max(shadowDistance, 0.0f);
    shadowNearPlaneOffset = std::max(shadowNearPlaneOffset, 0.0f);
    blendWeights = ClampedToOneTwoOrFour(blendWeights);
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 3);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    // The negated test also catches NaN, which fails every ordered comparison; std::max(lodBias,
    // 0.0f) would let it through.
    if (!(lodBias > 0.0f))
        lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}

QualityLevelList MakeDefaultQualityLevels()
{
    QualityLevelList levels;
    // The member initialisers of QualitySetting are the "Fastest" level, so the first entry needs
    // no arguments.
    levels.push_back(QualitySetting());
    levels.push_back(MakeQualityLevel("Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16));
    levels.push_back(MakeQualityLevel("Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 64));
    levels.push_back(MakeQualityLevel("Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, true, false, 1.0f, 256));
    levels.push_back(MakeQualityLevel("Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024));
    levels.push_back(MakeQualityLevel("Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096));
    return levels;
}

ORLEN_DEFINE_INTERFACE_SLOT(IQualityLODTarget)

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    m_QualitySettings = MakeDefaultQualityLevels();
    m_CurrentQuality = 5;
}

void QualitySettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Has to come before the index is clamped: with an empty list the upper bound would be -1,
    // below the lower bound 0, which std::clamp does not allow. Entry 3 of the defaults is "Good".
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultQualityLevels()[3]);
    for (QualitySetting& level : m_QualitySettings)
        level.MakeConsistent();
    m_CurrentQuality = std::clamp(m_CurrentQuality, int32_t(0), int32_t(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeAfterLoad(int awakeMode)
{
    GlobalGameManager::AwakeAfterLoad(awakeMode);
    // Awakening indexes the current level: a stored manager without levels or with values out of
    // range is repaired before anything reads it.
    CheckConsistency();
    const int preferred = GetCameraPreferenceInt(kPreferenceKey, m_CurrentQuality);
    // With six levels a preference of 9 becomes 5 and one of -2 becomes 0. The size is at least
    // one here because the consistency check has already run.
    m_CurrentQuality = preferred < 0 ? 0 : std::min(preferred, int(m_QualitySettings.size()) - 1);
    ApplySettings();
}

// Needs a valid index, since GetCurrent does no bounds check. Shadow, blend weight, anti-aliasing
// and sync values are not pushed from here; they stay in the level for readers to fetch.
void QualitySettings::ApplySettings()
{
    ORLEN_ASSERT_MAIN_THREAD();
    const QualitySetting& level = GetCurrent();
    SetAnisotropicFilteringMode(level.anisotropicTextures);
    SetMasterTextureLimit(level.textureQuality, true);
    // The running player is always in play mode: the stripped levels are never used.
    const int maximumLOD = std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel);
    // Without a target the two values are skipped, not kept for one installed later.
    if (IQualityLODTarget* target = GetIQualityLODTarget())
    {
        target->SetLODBias(level.lodBias);
        target->SetMaximumLODLevel(maximumLOD);
    }
}

QualitySettings* GetQualitySettingsPointer()
{
    return ObjectCast<QualitySettings>(GetManagerFromSlot(kQualitySettingsSlot));
}

// Dereferences without a check, so it may be called only once the manager is in its slot; code
// that can run earlier uses the pointer version.
QualitySettings& GetQualitySettings()
{
    return *GetQualitySettingsPointer();
}

int GetQualityAntiAliasing()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    // Both tests are needed: the pointer is null before the managers load, and a manager without
    // levels would make GetCurrent index an empty list.
    return settings != nullptr && settings->GetLevelCount() > 0 ? settings->GetCurrent().antiAliasing : 0;
}

bool GetQualitySoftParticles()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr && settings->GetLevelCount() > 0 && settings->GetCurrent().softParticles;
}

int GetQualityShadows()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr && settings->GetLevelCount() > 0 ? settings->GetCurrent().shadows : 0;
}

float GetQualityShadowDistance()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr && settings->GetLevelCount() > 0 ? settings->GetCurrent().shadowDistance : 0.0f;
}

// Writes into the current level itself, so the distance stays with that level when another becomes
// current. Does nothing without a manager or levels.
void SetQualityShadowDistance(float distance)
{
    ORLEN_ASSERT_MAIN_THREAD();
    QualitySettings* settings = GetQualitySettingsPointer();
    if (settings != nullptr && settings->GetLevelCount() > 0)
        settings->GetCurrent().shadowDistance = std::max(distance, 0.0f);
}

void RegisterClassCallbacks_QualitySettings()
{
    RegisterClassCallbacks(QualitySettings::kClassID, &RegisterObjectClass<QualitySettings>, nullptr, nullptr, nullptr);
}
