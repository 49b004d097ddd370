/*
 * Deletes the live objects that marking did not reach and prints how long each step took. It
 * copies the live objects into entries, takes out those that must never be deleted and marks the
 * roots. Only then does it build the ID map, because taking entries out moves others to new
 * indices. Managers are marked through that map, and then the managed pass and MarkFromRoots work
 * through one shared context. Whatever the map still shows as unmarked is deleted last, after the
 * script behaviours among it have been notified.
 */
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/Foundation/Utilities/TicksToNanoseconds.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
// The ticks are subtracted unsigned, so endTicks must not be the earlier one. 2,500,000 ns becomes
// 0.0025 s and then 2.5 ms.
float MillisecondsBetween(uint64_t startTicks, uint64_t endTicks)
{
    const float seconds = static_cast<float>(static_cast<double>(TicksToNanoseconds(endTicks - startTicks)) * 1e-9);
    return seconds * 1000.0f;
}

// Packs what marking needs to know into one word, so that later steps need not ask the object
// again. Class ID 5 loaded from a file gives 0x40000005. The marked bit starts clear.
uint32_t EntryFlagsOf(const Object& object)
{
    uint32_t flags = static_cast<uint32_t>(object.GetClassID()) & kCollectorClassIDMask;
    if (object.IsPersistent())
        flags |= kCollectorLoadedFromFileBit;
    if ((object.GetHideFlags() & kHideFlagDontUnload) != 0)
        flags |= kCollectorDontUnloadBit;
    return flags;
}

void CollectEntries(GarbageCollectorState& state)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    CollectLiveObjectsOfClass(Object::kClassID, objects, false);
    state.entries.reserve(objects.size());
    for (Object* object : objects)
        state.entries.push_back(CollectorEntry{object, EntryFlagsOf(*object)});
}

bool IsRootEntry(const CollectorEntry& entry)
{
    const int classID = entry.GetClassID();
    if (!entry.IsLoadedFromFile())
    {
        // A run-time script behaviour is a root only while attached to a game object; a detached
        // one needs the hide flag or a reference to survive.
        if (classID == kClassMonoBehaviour)
            return static_cast<const Component*>(entry.object)->IsAttached() || entry.IsDontUnload();
        if (IsDerivedFromClassID(classID, Component::kClassID))
            return true;
    }
    // An object loaded from a file, component or not, is a root only through the hide flag;
    // otherwise something has to refer to it.
    return entry.IsDontUnload();
}

// Such objects are dropped from the entries, so they are neither scanned nor deleted, and
// references to them are ignored. What a run-time game object holds is kept through its
// components, which are roots themselves.
bool IsNeverUnloaded(const CollectorEntry& entry)
{
    const int classID = entry.GetClassID();
    if (classID == kClassAssetBundle)
        return true;
    return !entry.IsLoadedFromFile() && (classID == GameObject::kClassID || classID == Transform::kClassID);
}

void FindRoots(GarbageCollectorState& state)
{
    dynamic_array<CollectorEntry>& entries = state.entries;
    for (size_t i = 0; i < entries.size();)
    {
        // Must come before the root test, because MarkEntryAsRoot stores the index. Only places
        // not yet passed are refilled, so stored indices stay right. With A, B, C, D and B taken
        // out, D moves to index 1 and is tested there next.
        if (IsNeverUnloaded(entries[i]))
        {
            // The last entry takes this place and is looked at next.
            entries[i] = entries.back();
            entries.pop_back();
            continue;
        }
        if (IsRootEntry(entries[i]))
            MarkEntryAsRoot(static_cast<uint32_t>(i), state);
        ++i;
    }
}

void CreateObjectMapping(GarbageCollectorState& state)
{
    // Sized once for twice the entries, so the inserts below need not grow the table.
    state.indexMap.resize(state.entries.size() * 2);
    for (size_t i = 0; i < state.entries.size(); ++i)
    {
        const CollectorEntry& entry = state.entries[i];
        // Roots marked so far are left out: a reference to one finds nothing to do, and
        // DeleteUnmarkedObjects, which walks this map, never meets them.
        if (!entry.IsMarked())
            state.indexMap.insert(std::make_pair(entry.object->GetInstanceID(), static_cast<int>(i)));
    }
}

void MarkManagers(GarbageCollectorState& state)
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        // Empty slots are skipped. Managers go through the map by ID, so the mapping must exist by
        // now.
        if (GameManager* manager = GetManagerFromSlot(slot))
            MarkRootReachable(manager->GetInstanceID(), state);
    }
}

void DeleteUnmarkedObjects(const GarbageCollectorState& state)
{
    dynamic_array<int> unmarked(kMemTempAlloc);
    dynamic_array<int> behaviours(kMemTempAlloc);
    // The IDs come from the index map, not the objects: an object destroyed while marking (which
    // should not happen, like a load) must not be read.
    for (const auto& [instanceID, entryIndex] : state.indexMap)
    {
        const CollectorEntry& entry = state.entries[static_cast<size_t>(entryIndex)];
        // Entries marked after the map was built are still in it and are passed over here.
        if (entry.IsMarked())
            continue;
        unmarked.push_back(instanceID);
        if (entry.GetClassID() == kClassMonoBehaviour)
            behaviours.push_back(instanceID);
    }

    // Script notifications run managed code, which may destroy behaviours further down the list:
    // each one is looked up again rather than trusted from the entry.
    if (IUnloadScripting* scripting = GetIUnloadScripting())
    {
        for (int instanceID : behaviours)
        {
            // The result is not used: the behaviour is deleted below even if its managed instance
            // lives on.
            if (Behaviour* behaviour = DynamicCastToScriptBehaviour(FindInstanceIDInMap(instanceID)))
                scripting->NotifyBehaviourBeforeUnload(*behaviour);
        }
    }
    // The notified behaviours are in this list too, so the notifications have to come first, while
    // the objects still exist.
    BatchDeleteObjectsByInstanceID(unmarked.data(), static_cast<int>(unmarked.size()));
}
} // namespace

void CollectAndUnloadUnusedAssets(int modeFlags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const uint64_t startTicks = plat::GetMonotonicTicks();
    GarbageCollectorState state;
    state.initialObjectCount = static_cast<int32_t>(GetLiveObjectCount());

    CollectEntries(state);
    FindRoots(state);
    const uint64_t liveObjectsFoundTicks = plat::GetMonotonicTicks();

    CreateObjectMapping(state);
    const uint64_t mappingCreatedTicks = plat::GetMonotonicTicks();

    MarkManagers(state);
    {
        GarbageCollectorMarkingContext context(state);
        // Without the mode flag the scripting layer is left out of marking, and objects that only
        // managed code refers to are deleted.
        IUnloadScripting* scripting = (modeFlags & kUnloadIncludeManagedReferences) != 0 ? GetIUnloadScripting() : nullptr;
        if (scripting != nullptr)
        {
            // The context's address is the callback's user data, so the context has to outlive the
            // pass; both end within this block.
            context.managedLiveness = scripting->BeginLivenessCalculation(Object::kClassID, state.entries.size(),
                                                                          &MarkScriptingLiveObjects, &context);
        }
        // Set once all roots are queued. Objects reached from here on go to the context's scan
        // stack instead.
        state.rootCounter.store(static_cast<int32_t>(state.roots.size()), std::memory_order_release);
        if (scripting != nullptr && context.managedLiveness != nullptr)
            scripting->CalculateLivenessFromStatics(context.managedLiveness);
        MarkFromRoots(context);
        // Only after MarkFromRoots, because scanning script behaviours still uses the pass.
        if (scripting != nullptr && context.managedLiveness != nullptr)
            scripting->EndLivenessCalculation(context.managedLiveness);
    }
    const uint64_t markedTicks = plat::GetMonotonicTicks();

    // Compared before anything is deleted, while marking alone should have left the count
    // unchanged.
    if (static_cast<int32_t>(GetLiveObjectCount()) != state.initialObjectCount)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    const uint64_t deleteStartTicks = plat::GetMonotonicTicks();
    DeleteUnmarkedObjects(state);
    const uint64_t deletedTicks = plat::GetMonotonicTicks();

    const uint64_t endTicks = plat::GetMonotonicTicks();
    const int32_t currentCount = static_cast<int32_t>(GetLiveObjectCount());
    // The first number is the drop in the live count, so it also covers objects destroyed by the
    // script notifications.
    PrintfConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                  state.initialObjectCount - currentCount, currentCount);
    PrintfConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                  MillisecondsBetween(startTicks, endTicks), MillisecondsBetween(startTicks, liveObjectsFoundTicks),
                  MillisecondsBetween(liveObjectsFoundTicks, mappingCreatedTicks),
                  MillisecondsBetween(mappingCreatedTicks, markedTicks), MillisecondsBetween(deleteStartTicks, deletedTicks));
}
