#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class AwakeAfterLoadQueue;
class GameManager;

// The manager table: 25 fixed slots, each holding at most one manager of the slot's class. Slots
// 0-20 are global (loaded once from "mainData"), 21-24 per scene. Main thread only.
enum ManagerSlot : int
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshAreasSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kOrlenAdsSettingsSlot = 17,
    kRuntimeInitializeOnLoadManagerSlot = 18,
    kCloudWebServicesManagerSlot = 19,
    kOrlenAnalyticsManagerSlot = 20,
    kSceneSettingsSlot = 21,
    kRenderSettingsSlot = 22,
    kLightmapSettingsSlot = 23,
    kNavMeshSettingsSlot = 24,
};

inline constexpr int kManagerSlotCount = 25;
inline constexpr int kGlobalManagerSlotCount = 21;
inline constexpr uint32_t kAllManagerSlotsMask = 0xFFFFFFFFu;

struct ManagerSlotTable
{
    GameManager* managers[kManagerSlotCount];
    // -1 until ResolveClassIDs, and for slots whose class is not registered (they stay empty).
    int classIDs[kManagerSlotCount];

    // Fills the class IDs from the slot names; engine initialisation, after every class registered.
    static void ResolveClassIDs();
};

// The class name of each slot, as the slot table resolves it.
const char* GetManagerSlotClassName(int slot);

ManagerSlotTable& GetManagerSlotTable();
GameManager* GetManagerFromSlot(int slot); // null for an empty slot or a slot outside 0-24
inline GameManager* GetManagerPointerFromSlot(int slot) { return GetManagerFromSlot(slot); }
inline GameManager* GetGameManagerFromSlot(int slot) { return GetManagerFromSlot(slot); }
bool IsManagerSlotFilled(int slot);
void SetManagerInSlot(int slot, GameManager* manager);

// Appends, in slot order, the instance IDs of the filled slots that hold per-scene managers.
void CollectLevelGameManagers(dynamic_array<int>& instanceIDs);
// Destroys every manager CollectLevelGameManagers returns; called before a new scene's managers
// are integrated.
void DestroyLevelGameManagers();

// Before graphics exist: slots 0, 1, 10, 6, 11, 18 from the file. Returns the failure text, or empty.
std::string PreloadGlobalManagers(const char* path);
// After the graphics device exists: every masked global slot, creating absent managers from code.
// Returns the failure text ("PlayerLoadGlobalManagers: %s\n"), or empty.
std::string PlayerLoadGlobalManagers(const char* path, uint32_t slotMask);
// Re-derives every masked slot from the live managers; returns the missing and duplicated ones.
std::string VerifyManagerSlots(uint32_t slotMask);
// After a scene load has awoken its managers (the awake queue's manager bucket): fills every slot
// from the live managers of its exact class, creating absent ones from code.
void AssignLiveManagersToSlots();
// After a scene's objects are integrated: awakes the queue's manager bucket (mode 3) and empties
// it, so that the rest of the queue's pass does not awake the managers again, then fills the slots
// as AssignLiveManagersToSlots does.
void AssignLoadedManagersToSlots(AwakeAfterLoadQueue& queue);

// The play-mode query: true for the whole run (there is no edit mode).
inline bool IsPlaying() { return true; }
