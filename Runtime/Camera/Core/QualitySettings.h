#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include <vector>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"

// One quality level. A new level carries the "Fastest" values under that name.
struct QualitySetting
{
    static constexpr int16_t kStoredVersion = 2;

    LabelledString name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 2.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split = Vector3f(1.0f / 15.0f, 0.2f, 7.0f / 15.0f);
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;

    // The ranges every reader may rely on; out-of-range values are moved into them silently.
    void MakeConsistent();
};

using QualityLevelList = std::vector<QualitySetting, StlAllocator<QualitySetting, kMemManager>>;

// The six levels "Fastest" ... "Fantastic" that a reset installs.
QualityLevelList MakeDefaultQualityLevels();

// What applying a level pushes into the level-of-detail manager; the player's composition installs
// it over the renderers' LOD group manager. Nothing happens while none is installed.
class IQualityLODTarget
{
public:
    virtual ~IQualityLODTarget() = default;
    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int level) = 0;
};
void SetIQualityLODTarget(IQualityLODTarget* target);
IQualityLODTarget* GetIQualityLODTarget();

// The project's quality levels and the index of the one in force (manager slot 11). Readers index
// the current level directly; once awake the index is valid and at least one level exists.
// Main thread only.
class QualitySettings : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager, false)
public:
    static constexpr int16_t kStoredVersion = 5;
    static constexpr const char* kPreferenceKey = "OrlenGraphicsQuality";

    QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The six default levels, "Fantastic" (index 5) current.
    void Reset() override;
    // At least one level ("Good" when the list is empty), every level in range, a valid index.
    void CheckConsistency() override;
    // The preference "OrlenGraphicsQuality" overrides the stored index (clamped), then the level
    // is applied.
    void AwakeAfterLoad(int awakeMode) override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Anisotropic filtering mode, master texture limit and the level-of-detail values.
    void ApplySettings();

    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    QualitySetting& GetCurrent() { return m_QualitySettings[m_CurrentQuality]; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    int GetLevelCount() const { return int(m_QualitySettings.size()); }
    const QualitySetting& GetLevel(int index) const { return m_QualitySettings[index]; }
    QualityLevelList& GetLevels() { return m_QualitySettings; }
    void SetCurrentIndexForTesting(int index) { m_CurrentQuality = index; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

private:
    QualityLevelList m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
    int32_t m_CurrentQuality = 0;
};

QualitySettings& GetQualitySettings();
// Null before the managers are loaded.
QualitySettings* GetQualitySettingsPointer();
// The current level's shadow distance (0 without a manager); setting stores negatives as 0.
float GetQualityShadowDistance();
// The current level's shadows setting (0 none, 1 hard only, 2 all; 0 without levels).
int GetQualityShadows();
// The current level's anti-aliasing samples and soft particles (0 and off without levels).
int GetQualityAntiAliasing();
bool GetQualitySoftParticles();
void SetQualityShadowDistance(float distance);

void RegisterClassCallbacks_QualitySettings();
