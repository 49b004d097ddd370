/*
 * Keeps one process-wide table that maps a fixed slot number to a manager pointer and a class ID.
 * Class IDs start at -1 and are filled by name lookup, while the pointers are set separately on
 * the main thread. Lookups go through one range check, so a bad slot yields null or an empty name.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
// The position in this list is the slot number, so the order must match ManagerSlot; swapping two
// names would resolve each slot to the other's class.
const char* const kManagerSlotClassNames[kManagerSlotCount] = {
    "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper",
    "MonoManager", "GraphicsSettings", "TimeManager", "DelayedCallManager", "PhysicsManager",
    "BuildSettings", "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface",
    "NavMeshAreas", "Physics2DSettings", "OrlenAdsSettings", "RuntimeInitializeOnLoadManager",
    "CloudWebServicesManager", "OrlenAnalyticsManager", "SceneSettings", "RenderSettings",
    "LightmapSettings", "NavMeshSettings",
};

ManagerSlotTable MakeEmptyTable()
{
    ManagerSlotTable table{};
    for (int& classID : table.classIDs)
        classID = -1;
    return table;
}

ManagerSlotTable gManagerSlotTable = MakeEmptyTable();

inline bool IsValidSlot(int slot)
{
    // The cast turns a negative slot into a huge unsigned value: -1 becomes 4294967295, so one
    // comparison rejects both ends of the range.
    return static_cast<unsigned>(slot) < static_cast<unsigned>(kManagerSlotCount);
}
} // namespace

void ManagerSlotTable::ResolveClassIDs()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        gManagerSlotTable.classIDs[slot] = ClassIDOfName(kManagerSlotClassNames[slot]);
}

const char* GetManagerSlotClassName(int slot)
{
    return IsValidSlot(slot) ? kManagerSlotClassNames[slot] : "";
}

ManagerSlotTable& GetManagerSlotTable()
{
    return gManagerSlotTable;
}

GameManager* GetManagerFromSlot(int slot)
{
    return IsValidSlot(slot) ? gManagerSlotTable.managers[slot] : nullptr;
}

bool IsManagerSlotFilled(int slot)
{
    return GetManagerFromSlot(slot) != nullptr;
}

void SetManagerInSlot(int slot, GameManager* manager)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (IsValidSlot(slot))
        gManagerSlotTable.managers[slot] = manager;
}

void CollectLevelGameManagers(dynamic_array<int>& instanceIDs)
{
    for (GameManager* manager : gManagerSlotTable.managers)
    {
        if (manager != nullptr && manager->IsDerivedFrom(LevelGameManager::kClassID))
            instanceIDs.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelGameManagers()
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    CollectLevelGameManagers(instanceIDs);
    // The list holds IDs, not pointers, and each is resolved just before its destruction, so no
    // pointer is kept across an earlier one.
    for (int instanceID : instanceIDs)
        DestroyObject(ResolveInstanceIDToObject(instanceID));
}
