/*
 * Finds which objects are still in use by following references outwards from marked entries.
 * References found by the built-in scans, the reference transfer and the managed pass arrive as
 * instance IDs at MarkObjectReachable, which sets the marked bit and pushes the entry's index for
 * scanning. MarkFromRoots pops those indices, and ScanCollectorEntry picks a scan by class ID. The
 * entries, roots and index map must be complete before that loop starts, since the scans work with
 * plain indices into the entry array.
 */
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/SeamCensus.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"

namespace
{
struct ScanShortcutEntry
{
    // Keeps its old value after a removal, so it means something only while scan is set.
    int classID;
    // Null marks a free slot; being static, the table starts with every slot free.
    CollectorScanShortcut scan;
};
// Written by the player's composition, read while marking; both on the main thread.
ScanShortcutEntry s_ScanShortcuts[kMaxCollectorScanShortcuts];
const SeamCensusRegistration gScanShortcutsCensus("CollectorScanShortcuts", __FILE__, SeamKind::kRegistry);

// The index of an unmarked entry, or -1.
int FindUnmarkedEntry(const GarbageCollectorState& state, int instanceID)
{
    // 0 is the null reference, and dense_hash_map reserves the other two keys for itself, so
    // neither may be looked up.
    if (instanceID == 0 || instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
        return -1;
    const auto found = state.indexMap.find(instanceID);
    if (found == state.indexMap.end())
        return -1;
    return found->second;
}

// Marks the entry; true when it still has to be scanned.
bool MarkEntry(GarbageCollectorState& state, int instanceID, uint32_t& entryIndex)
{
    const int index = FindUnmarkedEntry(state, instanceID);
    if (index < 0)
        return false;
    CollectorEntry& entry = state.entries[static_cast<size_t>(index)];
    // Marking leaves the index map as it is, so an entry marked since the map was built is still
    // found there. This test ends repeated references and cycles.
    if (entry.IsMarked())
        return false;
    entry.flags |= kCollectorMarkedBit;
    entryIndex = static_cast<uint32_t>(index);
    // A leaf is marked too but yields false, so it is kept without ever being queued for scanning.
    return !IsCollectorLeafClass(entry.GetClassID());
}

void MarkObject(const Object* object, GarbageCollectorMarkingContext& context)
{
    if (object != nullptr)
        MarkObjectReachable(object->GetInstanceID(), context);
}

void MarkOwningGameObject(const Component& component, GarbageCollectorMarkingContext& context)
{
    MarkObject(component.GetGameObjectPtr(), context);
}

ScanShortcutEntry* FindScanShortcut(int classID)
{
    for (ScanShortcutEntry& entry : s_ScanShortcuts)
    {
        if (entry.scan != nullptr && entry.classID == classID)
            return &entry;
    }
    return nullptr;
}

void ScanWithReferenceTransfer(Object& object, GarbageCollectorMarkingContext& context)
{
    object.RedirectTransferIdRemap(context.referenceTransfer);
}

void ScanGameObject(GameObject& gameObject, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    // A game object made at run time is kept by its components, not the other way round.
    if (!loadedFromFile)
        return;
    // A transform or script loaded from a file marks its game object, and this loop then marks the
    // other components, so one of them keeps the rest.
    for (const ComponentEntry& entry : gameObject.GetComponentEntries())
        MarkObject(entry.component, context);
}

void ScanTransform(Transform& transform, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    if (loadedFromFile)
        MarkOwningGameObject(transform, context);
    // Marking spreads down and, below, up: reaching one child reaches its parent and from there
    // its siblings, as long as the links pass through transforms that have entries.
    for (const Transform* child : transform.GetChildrenInternal())
        MarkObject(child, context);
    MarkObject(transform.GetParent(), context);
}

void ScanMonoBehaviour(Behaviour& behaviour, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    if (loadedFromFile)
        MarkOwningGameObject(behaviour, context);
    // The behaviour's stored references (its script among them).
    ScanWithReferenceTransfer(behaviour, context);
    // Managed fields are invisible to the transfer above; what they reach comes back through
    // MarkScriptingLiveObjects. managedLiveness is null when the collection was asked to ignore
    // the managed heap.
    IUnloadScripting* scripting = GetIUnloadScripting();
    if (scripting != nullptr && context.managedLiveness != nullptr)
        scripting->CalculateLivenessFromBehaviour(behaviour, context.managedLiveness);
}
} // namespace

GarbageCollectorState::GarbageCollectorState() : entries(kMemTempAlloc), roots(kMemDynamicArray)
{
    indexMap.set_empty_key(kInstanceIDMapEmptyKey);
    indexMap.set_deleted_key(kInstanceIDMapDeletedKey);
}

GarbageCollectorMarkingContext::GarbageCollectorMarkingContext(GarbageCollectorState& collectorState)
    : state(&collectorState),
      scanStack(kMemDynamicArray),
      referenceTransfer(kCollectorReferenceTransferOptions, false),
      referenceVisitor(*this)
{
    // The transfer now points at a member of this context and the visitor points back at the
    // context, so a copy would still mark through the old one.
    referenceTransfer.SetGenerateIDFunctor(&referenceVisitor);
}

int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    MarkObjectReachable(instanceID, *m_Context);
    return instanceID;
}

// References held by a class listed here are not followed, so whatever only its objects refer to
// gets deleted.
bool IsCollectorLeafClass(int classID)
{
    switch (classID)
    {
    case kClassTexture:
    case kClassTexture2D:
    case kClassMesh:
    case kClassTagManager:
    case kClassRenderTexture:
    case kClassCubemap:
    case kClassMonoScript:
    case kClassTexture3D:
    case kClassAssetBundle:
    case kClassResourceManager:
    case kClassNetworkManager:
    case kClassPreloadData:
    case kClassWebCamTexture:
    case 171: // no class in this player
        return true;
    default:
        return false;
    }
}

void MarkObjectReachable(int instanceID, GarbageCollectorMarkingContext& context)
{
    uint32_t entryIndex = 0;
    if (MarkEntry(*context.state, instanceID, entryIndex))
        context.scanStack.push_back(entryIndex);
}

// Has to run before rootCounter is set from the size of the roots array; a root queued later would
// not be taken.
void MarkRootReachable(int instanceID, GarbageCollectorState& state)
{
    uint32_t entryIndex = 0;
    if (MarkEntry(state, instanceID, entryIndex))
        state.roots.push_back(entryIndex);
}

// Works by index, so it can run before the index map is filled. It does not test the marked bit: a
// second call for the same non-leaf entry would queue it twice.
void MarkEntryAsRoot(uint32_t entryIndex, GarbageCollectorState& state)
{
    CollectorEntry& entry = state.entries[entryIndex];
    entry.flags |= kCollectorMarkedBit;
    if (!IsCollectorLeafClass(entry.GetClassID()))
        state.roots.push_back(entryIndex);
}

void MarkScriptingLiveObjects(const int* instanceIDs, size_t count, void* userData)
{
    // userData must be the marking context that was given to BeginLivenessCalculation.
    GarbageCollectorMarkingContext& context = *static_cast<GarbageCollectorMarkingContext*>(userData);
    for (size_t i = 0; i < count; ++i)
        MarkObjectReachable(instanceIDs[i], context);
}

void ScanCollectorEntry(uint32_t entryIndex, GarbageCollectorMarkingContext& context)
{
    const CollectorEntry entry = context.state->entries[entryIndex];
    Object& object = *entry.object;
    const bool loadedFromFile = entry.IsLoadedFromFile();
    // The casts rely on an exact class ID. A subclass has an ID of its own and takes the default
    // branch, and a shortcut registered for one of the three classes named here is not consulted.
    switch (entry.GetClassID())
    {
    case GameObject::kClassID:
        ScanGameObject(static_cast<GameObject&>(object), loadedFromFile, context);
        break;
    case Transform::kClassID:
        ScanTransform(static_cast<Transform&>(object), loadedFromFile, context);
        break;
    case kClassMonoBehaviour:
        ScanMonoBehaviour(static_cast<Behaviour&>(object), loadedFromFile, context);
        break;
    default:
        if (CollectorScanShortcut scan = GetCollectorScanShortcut(entry.GetClassID()))
            scan(object, loadedFromFile, context);
        else
            ScanWithReferenceTransfer(object, context);
        break;
    }
}

void SetCollectorScanShortcut(int classID, CollectorScanShortcut scan)
{
    if (ScanShortcutEntry* existing = FindScanShortcut(classID))
    {
        // A null scan frees the slot for another class.
        existing->scan = scan;
        return;
    }
    if (scan == nullptr)
        return;
    for (ScanShortcutEntry& entry : s_ScanShortcuts)
    {
        if (entry.scan == nullptr)
        {
            entry = ScanShortcutEntry{classID, scan};
            return;
        }
    }
    // Reached only when all eight slots are taken. The table stays as it was, and the new class
    // falls back to the reference transfer.
    ErrorString("More collector scan shortcuts than kMaxCollectorScanShortcuts");
}

CollectorScanShortcut GetCollectorScanShortcut(int classID)
{
    const ScanShortcutEntry* entry = FindScanShortcut(classID);
    return entry != nullptr ? entry->scan : nullptr;
}

void MarkOwningGameObjectIfLoaded(const Object& component, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    if (loadedFromFile)
        MarkOwningGameObject(static_cast<const Component&>(component), context);
}

// With three roots the counter starts at 3, so the passes take roots 2, 1 and 0 and the loop ends
// after root 0. With no roots the first index is -1: nothing is taken, but the stack is still
// drained once.
void MarkFromRoots(GarbageCollectorMarkingContext& context)
{
    GarbageCollectorState& state = *context.state;
    for (;;)
    {
        // fetch_sub hands out each root once, from the last to the first.
        const int32_t rootIndex = state.rootCounter.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (rootIndex >= 0)
            ScanCollectorEntry(state.roots[static_cast<size_t>(rootIndex)], context);
        // This ends because the marked bit is set before an entry is pushed, so no entry is pushed
        // twice.
        while (!context.scanStack.empty())
        {
            const uint32_t entryIndex = context.scanStack.back();
            context.scanStack.pop_back();
            ScanCollectorEntry(entryIndex, context);
        }
        // Tested after the drain, so that objects the managed statics put on the stack are scanned
        // even when there are no roots.
        if (rootIndex <= 0)
            break;
    }
}
