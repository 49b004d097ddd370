/*
 * Fills the manager slot table, in which each slot has a class ID and a pointer to the manager
 * serving it. Managers come from a stored file, sorted by class ID for lookup, or are built from
 * code with defaults. The full load then checks its slots against the live objects and keeps the
 * pointers which that check finds. A slot whose class ID is -1 is left empty. Both loads report
 * failure as text, and an empty string means success.
 */
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"

namespace
{
// The global managers stored in one file, sorted by class ID.
class StoredGlobalManagers
{
public:
    explicit StoredGlobalManagers(const char* path) : m_Managers(kMemManager)
    {
        // Without a persistent manager the list stays empty, and every Load then returns null.
        IPersistentManager* persistentManager = GetIPersistentManager();
        if (persistentManager == nullptr)
            return;
        dynamic_array<int64_t> localIDs(kMemManager);
        dynamic_array<int> classIDs(kMemManager);
        persistentManager->Lock();
        persistentManager->ListObjectsInFile(path, localIDs, classIDs);
        for (uint64_t i = 0; i < localIDs.size() && i < classIDs.size(); ++i)
        {
            // The class IDs come from the file; one outside the valid range derives from nothing
            // and is skipped.
            if (IsDerivedFromClassID(classIDs[i], GlobalGameManager::kClassID))
                m_Managers.push_back(Entry{classIDs[i], persistentManager->InstanceIDFromPathAndLocalID(path, localIDs[i])});
        }
        persistentManager->Unlock();
        // Load's binary search needs this order. The stable sort keeps managers of one class in
        // listing order, so the first one listed is found.
        std::stable_sort(m_Managers.begin(), m_Managers.end(),
                         [](const Entry& a, const Entry& b) { return a.classID < b.classID; });
    }

    // Loads the first stored manager of exactly that class; null when there is none or the load
    // fails, or when the object is not a game manager.
    GameManager* Load(int classID) const
    {
        const Entry* found = std::lower_bound(m_Managers.begin(), m_Managers.end(), classID,
                                              [](const Entry& entry, int id) { return entry.classID < id; });
        // The search stops at the first class ID that is not lower, which may be a higher one:
        // among 5, 9, 9 a search for 7 stops at 9.
        if (found == m_Managers.end() || found->classID != classID)
            return nullptr;
        return ObjectCast<GameManager>(ResolveInstanceIDToObject(found->instanceID));
    }

private:
    struct Entry
    {
        int classID;
        int instanceID;
    };
    dynamic_array<Entry> m_Managers;
};

// Fresh defaults when a file lacks the manager: reset, awoken with the default mode and named after the class.
GameManager* CreateManagerFromCode(int classID)
{
    // Null for an abstract or unregistered class; the slot then gets no manager.
    GameManager* manager = ObjectCast<GameManager>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeAfterLoad(kAwakeDefault);
    manager->SetName(ClassNameOfID(classID));
    return manager;
}

// A mask of 0x6 picks slots 1 and 2. The slot must be below 32, the width of the mask.
inline bool SlotMasked(uint32_t slotMask, int slot)
{
    return (slotMask >> slot) & 1u;
}
} // namespace

std::string PreloadGlobalManagers(const char* path)
{
    static const int kPreloadSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot,
                                        kGraphicsSettingsSlot, kQualitySettingsSlot, kRuntimeInitializeOnLoadManagerSlot};
    StoredGlobalManagers stored(path);
    ManagerSlotTable& table = GetManagerSlotTable();
    for (int position = 0; position < static_cast<int>(std::size(kPreloadSlots)); ++position)
    {
        const int slot = kPreloadSlots[position];
        const int classID = table.classIDs[slot];
        // Nothing is created from code here: a missing manager ends the preload, and slots filled
        // before it keep their managers. A class ID of -1 fails in the same way.
        table.managers[slot] = classID == -1 ? nullptr : stored.Load(classID);
        if (table.managers[slot] == nullptr || !table.managers[slot]->IsDerivedFrom(classID))
            return Format("Could..... not preload global game manager #%i   i=%i", slot, position);
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const char* path, uint32_t slotMask)
{
    StoredGlobalManagers stored(path);
    ManagerSlotTable& table = GetManagerSlotTable();
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        if (!SlotMasked(slotMask, slot))
            continue;
        const int classID = table.classIDs[slot];
        if (classID == -1)
        {
            table.managers[slot] = nullptr;
            continue;
        }
        GameManager* manager = stored.Load(classID);
        if (manager == nullptr)
        {
            PrintfConsole("Loading manager failed, creating from code %d\n", classID);
            manager = CreateManagerFromCode(classID);
        }
        table.managers[slot] = manager;
    }

    // Reassigns the masked slots from the live objects, which also finds second instances that the
    // loop above can't see. On failure the ID ranges below are not reserved.
    const std::string failures = VerifyManagerSlots(slotMask);
    if (!failures.empty())
        return Format("PlayerLoadGlobalManagers: %s\n", failures.c_str());

    // The global managers keep the small IDs; later objects get IDs beyond +-10000.
    if (IPersistentManager* persistentManager = GetIPersistentManager())
        persistentManager->ReserveInstanceIDRanges();
    else
        ReserveLoadedInstanceIDRange();
    return std::string();
}

std::string VerifyManagerSlots(uint32_t slotMask)
{
    dynamic_array<Object*> liveManagers(kMemManager);
    CollectLiveObjectsOfClass(GameManager::kClassID, liveManagers, false);

    std::string failures;
    ManagerSlotTable& table = GetManagerSlotTable();
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (!SlotMasked(slotMask, slot))
            continue;
        // Emptied first, so that a slot without exactly one match doesn't keep an old pointer.
        table.managers[slot] = nullptr;
        const int classID = table.classIDs[slot];
        if (classID == -1)
            continue;

        GameManager* match = nullptr;
        int matches = 0;
        for (Object* object : liveManagers)
        {
            // Subclasses count too, so one manager can match the slots of several related classes.
            if (object->IsDerivedFrom(classID))
            {
                match = static_cast<GameManager*>(object);
                ++matches;
            }
        }
        // A level slot with no match or several just stays empty; for a global slot that is also a
        // failure.
        const bool isGlobalSlot = slot < kGlobalManagerSlotCount;
        if (matches == 1)
            table.managers[slot] = match;
        else if (matches == 0 && isGlobalSlot)
            failures += std::string(" Missing ") + ClassNameOfID(classID);
        else if (matches > 1 && isGlobalSlot)
            failures += std::string(" Too many instances of ") + ClassNameOfID(classID);
    }
    return failures;
}

void AssignLiveManagersToSlots()
{
    dynamic_array<Object*> liveManagers(kMemManager);
    CollectLiveObjectsOfClass(GameManager::kClassID, liveManagers, false);

    ManagerSlotTable& table = GetManagerSlotTable();
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        const int classID = table.classIDs[slot];
        if (classID == -1)
        {
            table.managers[slot] = nullptr;
            continue;
        }
        GameManager* chosen = nullptr;
        int matches = 0;
        for (Object* object : liveManagers)
        {
            // Takes the exact class, unlike VerifyManagerSlots, so an instance of a subclass
            // doesn't stop a manager of the slot's own class from being created.
            if (object->GetClassID() == classID)
            {
                // Among duplicates the first in the list wins. The list is unsorted, so that
                // depends on the map's bucket order, not on age or ID.
                if (chosen == nullptr)
                    chosen = static_cast<GameManager*>(object);
                ++matches;
            }
        }
        if (matches == 0)
            chosen = CreateManagerFromCode(classID);
        else if (matches > 1)
            ErrorString(Format("Multiple managers are loaded of type: %s", ClassNameOfID(classID)));
        table.managers[slot] = chosen;
    }
}

void AssignLoadedManagersToSlots(AwakeAfterLoadQueue& queue)
{
    // The managers are awoken before the slots are assigned, and the bucket is then cleared so
    // that they aren't awoken from it again.
    queue.AwakeBucket(AwakeAfterLoadQueue::kManagerBucket, kAwakeLoadedFromFile);
    queue.ClearBucket(AwakeAfterLoadQueue::kManagerBucket);
    AssignLiveManagersToSlots();
}
