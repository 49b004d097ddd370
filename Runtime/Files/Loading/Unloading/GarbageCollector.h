#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Files/Loading/Unloading/CollectorScanShortcut.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/IdRemap.h"

class Object;
struct ScriptingLivenessState;

// The mark phase of unloading unused assets: every live object gets an entry, the roots are
// marked first, and marking follows references until nothing new is reached. Unmarked entries are
// what the collector deletes (UnloadUnusedAssets.h). One run at a time, on the main thread.

// Entry flags: the class ID in the low bits, then the marked bit and two copies from the object's
// flag word (loaded from a file, and the hide-flag value 32 that keeps an object alive).
inline constexpr uint32_t kCollectorClassIDMask = 0x1FFFFFFFu;
inline constexpr uint32_t kCollectorMarkedBit = 1u << 29;
inline constexpr uint32_t kCollectorLoadedFromFileBit = 1u << 30;
inline constexpr uint32_t kCollectorDontUnloadBit = 1u << 31;

// The hide-flag value that keeps an object from being unloaded (flag-word bit 19).
inline constexpr uint32_t kHideFlagDontUnload = 32;

struct CollectorEntry
{
    Object* object;
    uint32_t flags;

    int GetClassID() const { return static_cast<int>(flags & kCollectorClassIDMask); }
    bool IsMarked() const { return (flags & kCollectorMarkedBit) != 0; }
    bool IsLoadedFromFile() const { return (flags & kCollectorLoadedFromFileBit) != 0; }
    bool IsDontUnload() const { return (flags & kCollectorDontUnloadBit) != 0; }
};

// Instance ID -> entry index of the entries not yet marked; its storage is temporary memory.
using CollectorIndexMap =
    google::dense_hash_map<int, int, InstanceIDHash, std::equal_to<int>,
                           DenseHashAllocator<std::pair<const int, int>, kMemTempAlloc>>;

struct GarbageCollectorState
{
    GarbageCollectorState();

    dynamic_array<CollectorEntry> entries;
    // Entries to start marking from (marked, not leaves).
    dynamic_array<uint32_t> roots;
    // Roots not yet taken; atomic so that several threads could take roots.
    std::atomic<int32_t> rootCounter{0};
    CollectorIndexMap indexMap;
    int32_t initialObjectCount = 0;
};

struct GarbageCollectorMarkingContext;

// The reference transfer's visitor: every object reference it is shown is marked reachable, and
// the reference itself is left as it was.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(GarbageCollectorMarkingContext& context) : m_Context(&context) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    GarbageCollectorMarkingContext* m_Context;
};

// The transfer options the reference scan runs the objects' IdRemap routines with.
inline constexpr uint32_t kCollectorReferenceTransferOptions = 0x2002000;

struct GarbageCollectorMarkingContext
{
    explicit GarbageCollectorMarkingContext(GarbageCollectorState& collectorState);
    GarbageCollectorMarkingContext(const GarbageCollectorMarkingContext&) = delete;
    GarbageCollectorMarkingContext& operator=(const GarbageCollectorMarkingContext&) = delete;

    // The managed pass in progress, or null without scripting.
    ScriptingLivenessState* managedLiveness = nullptr;
    GarbageCollectorState* state;
    // Marked entries still to scan.
    dynamic_array<uint32_t> scanStack;
    IdRemap referenceTransfer;
    GenericSlowGarbageCollector referenceVisitor;
};

// Classes whose objects hold no references worth following: marked, never scanned.
bool IsCollectorLeafClass(int classID);

// 0, IDs without an unmarked entry and marked entries are ignored; otherwise the entry is marked
// and, unless it is a leaf, pushed for scanning.
void MarkObjectReachable(int instanceID, GarbageCollectorMarkingContext& context);
// The same, but the entry joins the roots instead of the scan stack.
void MarkRootReachable(int instanceID, GarbageCollectorState& state);
// Marks the entry at the index and queues it as a root unless it is a leaf.
void MarkEntryAsRoot(uint32_t entryIndex, GarbageCollectorState& state);

// The callback of the managed pass: every reported engine object is reachable.
void MarkScriptingLiveObjects(const int* instanceIDs, size_t count, void* userData);

// At most kMaxCollectorScanShortcuts classes have a scan shortcut (CollectorScanShortcut.h).
inline constexpr int kMaxCollectorScanShortcuts = 8;
// Registers (or, with null, removes) the class's shortcut; the class ID's objects only, not its
// subclasses'.
void SetCollectorScanShortcut(int classID, CollectorScanShortcut scan);
CollectorScanShortcut GetCollectorScanShortcut(int classID);
// What most component shortcuts do first: a component loaded from a file keeps its game object.
void MarkOwningGameObjectIfLoaded(const Object& component, bool loadedFromFile, GarbageCollectorMarkingContext& context);

// Follows the references of one marked entry (per-class shortcuts, else the reference transfer).
void ScanCollectorEntry(uint32_t entryIndex, GarbageCollectorMarkingContext& context);
// Takes roots (last to first) and drains the scan stack until neither has work left.
void MarkFromRoots(GarbageCollectorMarkingContext& context);
