#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Graphics/Renderers/CullingParameters.h"
#include "Runtime/Graphics/Renderers/LODGroupEntry.h"

class Camera;
class VersionedIndexAllocator;

// A camera's level selection: per group the shown level bits and the cross-fade.
struct CameraLODData
{
    const Camera* camera = nullptr;
    double lastUpdateTime = -1.0;
    dynamic_array<uint8_t> activeLODMasks{kMemRenderer};
    dynamic_array<float> lodFades{kMemRenderer};
};

// Decides per camera which level of each LOD group is shown and how far cross-fades are. Group 0
// is reserved. Main thread only.
class LODGroupManager
{
public:
    LODGroupManager();
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    // Adds a group (its index stored in the entry); entries stay where they are until the manager
    // is destroyed, so renderers may keep pointers to them.
    LODGroupEntry& AddGroup();
    int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
    LODGroupEntry& GetGroup(int index) { return *m_Groups[index]; }

    // Finds or makes the camera's data, recomputed when more than a millisecond has passed since.
    LODDataArray GetCameraLODData(const LODParameters& parameters, const Camera* camera, float timeStep, double now);
    // Drops the data of cameras not refreshed for more than the cross-fade duration.
    void ExpireCameraLODData(double now);
    void RemoveCameraLODData(const Camera* camera);
    int GetCameraDataCount() const { return static_cast<int>(m_CameraData.size()); }

    void ComputeLODs(const LODParameters& parameters, uint8_t* masks, float* fades, float timeStep);

    int32_t managerIndex = 0;
    float lodBias = 1.0f;
    int32_t maximumLODLevel = 0;
    float crossFadeDuration = 0.5f;

private:
    dynamic_array<LODGroupEntry*> m_Groups{kMemRenderer};  // owned
    dynamic_array<CameraLODData*> m_CameraData{kMemRenderer};
};

// Fade modes of a level, read from the float's bit pattern.
enum LODFadeMode
{
    kLODFadeNone,
    kLODFadeWidth,       // a positive value: the fade width
    kLODFadePercentage,  // negative zero
    kLODFadeAnimated,    // the sign bit with bit 0 (and optionally bit 1, fading in from the finer level)
};
LODFadeMode LODFadeModeOf(float mode);
// Builds the animated mode's pattern.
float MakeAnimatedLODFadeMode(bool fadeInFromFinerLevel);

void SelectLODPerspective(const LODGroupEntry& entry, const Vector3f& cameraPosition, int first, uint32_t bit,
                          float scaleSq, float step, uint8_t& state, float& fade);
void SelectLODOrthographic(const LODGroupEntry& entry, int first, uint32_t bit, float scale, float step, uint8_t& state,
                           float& fade);
bool AnimateLODCrossFade(float fadeMode, uint32_t level, uint8_t& state, float& fade, float step);
float CalculateLODFade(int group, uint32_t rendererMask, const uint8_t* masks, const float* fades);

LODGroupManager& GetLODGroupManager();
// The global manager takes the first index of the LOD-manager allocator; destroying it returns
// the index, so a later manager may take the slot again.
void CreateLODGroupManager();
void DestroyLODGroupManager();

// Every LOD manager (the global one and those of modules above) takes its managerIndex from here:
// the allocated index minus one, so the global manager is slot 0, every node's lodDataIndex.
VersionedIndexAllocator& GetLODManagerIndexAllocator();
int32_t AllocateLODManagerIndex();
void FreeLODManagerIndex(int32_t managerIndex);
// Slots ever handed out, freed ones included.
int GetLODManagerSlotCount();

enum CollectLODManagersFlags : uint32_t
{
    kCollectLODManagersSkipTerrain = 1u << 0,
};

// A module above with its own LOD managers (the terrain) installs this; it puts each manager into
// the array at its managerIndex.
using CollectTerrainLODManagersFunction = void (*)(const Camera* camera, dynamic_array<LODGroupManager*>& managers);
CollectTerrainLODManagersFunction GetCollectTerrainLODManagersFunction();
void SetCollectTerrainLODManagersFunction(CollectTerrainLODManagersFunction function);

// One slot per manager index, null where no manager lives; the global manager at 0.
void CollectLODManagers(const Camera* camera, dynamic_array<LODGroupManager*>& managers, uint32_t flags);
// A destroyed camera's data leaves every manager.
void RemoveCameraFromLODManagers(const Camera* camera);
