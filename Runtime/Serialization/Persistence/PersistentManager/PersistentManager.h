#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Serialization/Persistence/PersistentManager/InstanceIDRemapper.h"
#include "Runtime/Serialization/Persistence/PersistentManager/LoadProgress.h"
#include "Runtime/Serialization/Persistence/PersistentManager/StreamIndexMap.h"

class AwakeAfterLoadQueue;
class IntegrationQueue;
class ObjectFile;
class TypeTree;

// One serialised file the player has heard of. Never removed, so a stream index stays valid for
// the manager's life; a slot reference does not survive a call that may add slots (opening a file
// registers its externals as streams).
struct StreamSlot
{
    ObjectFile* file = nullptr;                        // owned reference while the stream is open
    int64_t highestLocalID = 0;                        // kept across reopening
    dynamic_array<int64_t>* removedLocalIDs = nullptr; // created on the first removal
    int32_t loadResult = 0;                            // of the last open: 0, 1 too new, -1 failed (kept)
};

// An object created for a stored one and not yet integrated: not in the instance-ID map, found
// by its ID through the pending table until the main thread registers and awakes it.
struct PendingActivation
{
    int32_t instanceID = 0;
    const TypeTree* storedTree = nullptr; // of the object's type in its file, not owned
    Object* object = nullptr;
    bool layoutDiffered = false; // the read used the matching read
    bool readComplete = false;   // read, and AwakeAfterLoadThreaded ran
    bool claimed = false;        // a full read of the object has been started
};

// Set by the scripting layer when it starts; while it is null the binding is skipped.
class ILoadedBehaviourScriptBinder
{
public:
    virtual ~ILoadedBehaviourScriptBinder() = default;
    // Binds a MonoBehaviour produced from a file to its script: scriptInstanceID is the script
    // reference, script its MonoScript when that is pending or in memory, else null (the
    // behaviour then has no class). Runs under the integration lock on the loading thread and
    // must not load anything.
    virtual void BindLoadedBehaviourScript(Object& behaviour, int scriptInstanceID, Object* script) = 0;
};

ILoadedBehaviourScriptBinder* GetILoadedBehaviourScriptBinder();
void SetILoadedBehaviourScriptBinder(ILoadedBehaviourScriptBinder* binder);

// The owner of every tie between engine objects and the serialised files they come from: it
// numbers the files (streams), opens them on first use, maps (stream, local ID) pairs to instance
// IDs and back, reads objects, and unloads streams.
//
// Threads: the main thread and the preload thread. The main mutex guards the streams, the path
// tables, the remapper, the external maps, the active read stream and every ObjectFile; each
// operation takes it for its whole duration except IsStreamLoaded (names mutex only),
// SetPathRemap (start-up only) and the path-name operations, which run inside their callers'
// hold. Lock order: main, then integration, then the instance-ID map's lock; the names mutex is
// taken alone or inside the main lock.
class PersistentManager : public IPersistentManager
{
public:
    static constexpr uint64_t kCacheBlockSize = 7168;

    PersistentManager();
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The path table, kept by the derived class. Paths compare without regard to ASCII letter
    // case; a new path (with create) gets the next stream index, otherwise -1.
    virtual int32_t InsertLabelledPathName(const LabelledString& path, bool create) = 0;
    virtual int32_t InsertPathName(const char* path, bool create) = 0;
    // The name as first given; empty for an index without one.
    virtual std::string PathIndexToPathName(int32_t streamIndex) = 0;
    virtual LabelledString PathIndexToLabelledPathName(int32_t streamIndex) = 0;

    // An empty target removes the source's entry; otherwise the first mapping of a source stays.
    void SetPathRemap(const char* source, const char* target);
    // The target of a matching entry, else the path made absolute by the file system.
    std::string RemapPath(const char* path);

    // The slot, its file opened on first use (a missing file leaves it closed, to be looked for
    // again); a file refused once (damaged, too new, a folder in its place) is not opened again by
    // this. Null for an index the table does not have.
    StreamSlot* GetStreamSlot(int32_t streamIndex);
    int32_t GetStreamCount();
    // Streams whose file is open now; opens nothing.
    int32_t GetOpenStreamCount();
    // Opens filePath under a stream name of the caller's choice. False, after logging "Tryng to
    // load a stream which is already loaded.", for a name whose stream is open; false when the
    // file is missing or does not open.
    bool LoadStream(const char* streamName, const char* filePath, uint32_t options, uint32_t startOffset, int64_t length);
    void UnloadStream(const char* streamName, bool freeRemovedList);
    // Unloads every open stream not loaded explicitly and without removed objects, and prints
    // "Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n". Returns the
    // number unloaded.
    int UnloadUnusedStreams();
    bool IsStreamLoaded(const char* streamName);
    bool HasOpenStream(const char* path);
    // Whether the open file at path lists a file of that name (its last path part) among its
    // externals; false while it is not open. Loads nothing.
    bool ListsExternalFile(const char* path, const char* externalName);
    // Empty for a path whose last open succeeded or that was never opened.
    std::string GetLoadErrorMessage(const char* path);

    // Null for stream -1, a stream that does not open, and an unlisted or removed local ID.
    ObjectFile* GetFileIfObjectAvailable(int32_t streamIndex, int64_t localID);
    // The stored class of the object, or -1; loads nothing.
    int32_t GetClassIDOfInstanceID(int32_t instanceID);
    bool IsLoadableInstanceID(int instanceID) override;
    // The creatable objects of the file minus its removed ones, in table order.
    void ListLocalIDsInFile(const char* path, dynamic_array<int64_t>& localIDs);
    void ListObjectsInFile(const char* path, dynamic_array<int64_t>& localIDs, dynamic_array<int>& classIDs) override;

    // Instance IDs and file identifiers.
    bool InstanceIDToFileLocalID(int32_t instanceID, StreamLocalID& pair);
    int InstanceIDFromPathAndLocalID(const char* path, int64_t localID) override;
    // Path ID 0 gives 0; file ID 0 is the stream itself, another one its external; an external
    // refused for its path gives 0, a file ID past the externals an ID of kUnlistedFileStream,
    // which loads nothing. Loads nothing.
    void FileIdentifierToInstanceID(int32_t streamIndex, int32_t fileID, int64_t pathID, int& instanceID);
    bool NamesUnlistedFile(int instanceID) override;
    // The same for the stream whose object is being read right now.
    void ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID) override;
    bool InstanceIDToPathAndLocalID(int instanceID, std::string& path, int64_t& localID) override;
    // For the write stream's file: (file ID, local ID), learning a new external when needed;
    // (0, 0) for 0, an unknown ID, or while no write stream is set.
    void InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier) override;
    void ReserveInstanceIDRanges() override;

    // Mode 1 also records the object as removed from its file, which no longer offers it.
    void MakeObjectUnpersistent(int instanceID, int mode) override;

    void Lock() override { m_MainMutex.Lock(); }
    void Unlock() override { m_MainMutex.Unlock(); }

    // Loading --------------------------------------------------------------------------------
    // Main thread: the object read and integrated together with everything pending, or null. A
    // load started from inside a read on the same thread is refused with an error.
    Object* LoadObject(int instanceID) override;
    // While reading: the live object, else the pending one, else a placeholder created with its
    // ID whose data is read later in the same load.
    Object* ReadObjectThreaded(int instanceID) override;
    // Preload thread: reads the given objects (IDs already live or pending are skipped) and the
    // placeholders their reads create; the objects stay pending.
    void LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgress* progress);
    // Preload thread: reads the objects of one file. count -1 lists the file's objects into
    // localIDs (the progress total grows by their number); instanceIDs receives one ID per
    // object. With preallocate the IDs are computed (first + 2 x local ID), the objects are not
    // persistent and their IDs do not map back afterwards. 0 loaded, 1 the file did not open.
    int LoadFileCompletely(const char* path, dynamic_array<int64_t>& localIDs, dynamic_array<int32_t>& instanceIDs,
                           int count, bool preallocate, LoadProgress* progress);
    // Main thread: reads a persistent object's data again from its file into the same object.
    bool ReloadFromDisk(Object& object);

    // Integration ----------------------------------------------------------------------------
    // The caller holds the integration lock and this call releases it. A pending object whose
    // read is complete leaves the table, enters the instance-ID map and is checked and awoken
    // (mode 3) outside the lock; otherwise null.
    Object* TakeReadyPendingObject(int instanceID);
    // The pending object whose read is complete, or null; never reads.
    Object* FindReadyPendingObject(int instanceID) override;
    // The pending object in any state, or null.
    Object* FindPendingObject(int instanceID);
    // Main thread: every pending object whose read is complete registered, checked and awoken
    // bucket by bucket; returns their number.
    size_t IntegrateAllPending();
    // Main thread: reads placeholders and integrates until nothing is pending.
    void IntegratePendingUntilEmpty();
    // The pending objects of the IDs move to the queue and leave the table.
    void MovePendingIDsToAwakeQueue(const int32_t* instanceIDs, int count, AwakeAfterLoadQueue& queue);
    // Appends the ID of every pending entry, in table order, to a load operation's queue.
    void QueuePendingIDs(IntegrationQueue& queue);
    size_t GetPendingCount();

    // The integration mutex, for the load operations that drain an integration queue (the main
    // thread only try-locks it so that a long bulk load does not stall frames).
    void LockIntegration() { m_IntegrationMutex.Lock(); }
    bool TryLockIntegration() { return m_IntegrationMutex.TryLock(); }
    void UnlockIntegration() { m_IntegrationMutex.Unlock(); }

    InstanceIDRemapper& GetRemapper() { return m_Remapper; }
    int32_t GetActiveReadStream() const { return m_ActiveReadStream; }

protected:
    // Called by the derived class for each path it appends: one slot and one map of each kind.
    void AddStreamSlot();

private:
    // GetStreamSlot and GetFileIfObjectAvailable for a caller that holds the main lock already: the
    // bulk loads ask for every object twice, and taking the held lock again made about 8 % of a
    // load's instructions.
    StreamSlot* GetStreamSlotLocked(int32_t streamIndex);
    ObjectFile* GetFileIfObjectAvailableLocked(int32_t streamIndex, int64_t localID);
    // Registers the externals of a stream whose file just opened.
    void AddExternalMappings(int32_t streamIndex);
    void CloseStream(StreamSlot& slot, int32_t streamIndex, bool freeRemovedList);
    void MarkObjectRemovedFromStream(int32_t instanceID);

    // The IDs a load makes pending are those of one file, two apart and mostly in file order:
    // halving them keeps neighbours in neighbouring buckets, so a bulk load walks the table in
    // order instead of missing the cache on every probe.
    struct PendingIDHash
    {
        size_t operator()(int32_t instanceID) const { return static_cast<uint32_t>(instanceID) >> 1; }
    };
    using PendingTable = google::dense_hash_map<int32_t, PendingActivation, PendingIDHash, std::equal_to<int32_t>,
                                                DenseHashAllocator<std::pair<const int32_t, PendingActivation>, kMemSerialization>>;
    static void ResetPendingTable(PendingTable& table);

    // Main and integration locks held: the object created for the stored one, or null after
    // logging.
    Object* ProduceObject(ObjectFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID);
    // Main lock held (takes the integration lock): the pending object of the ID, created when
    // there is none; claim marks that its full read has started.
    Object* ProduceOrFindPending(ObjectFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID, bool claim);
    // Main lock held: reads one object into the pending table (a claimed one is not read again).
    Object* ReadAndQueueObject(int32_t instanceID);
    // Main lock held: reads the claimed pending object of the ID and completes its entry.
    void ReadPendingObject(ObjectFile& file, int32_t streamIndex, int64_t localID, Object& object, bool makePersistent);
    void CompletePendingObject(int32_t instanceID, const TypeTree* storedTree, bool layoutDiffered);
    // Main lock held (takes the integration lock): for the bulk reads, the object whose full read
    // starts now: the unclaimed placeholder of the ID, claimed, or a new claimed pending object;
    // null when the ID's read was claimed already or the object cannot be produced.
    Object* ClaimPendingForRead(ObjectFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID);
    void ReservePending(size_t count);
    // Main lock held: reads every unclaimed pending entry, again until none is left.
    void ReadPlaceholderObjects();
    // Main lock held: IDs that are pending or live become 0.
    void FilterLoadedInstanceIDs(int32_t* instanceIDs, size_t count);
    // Integration lock: the entries whose read is complete go to the queue; returns their number.
    size_t MovePendingToAwakeQueue(AwakeAfterLoadQueue& queue);

    using PathPair = std::pair<std::string, std::string>;

    dynamic_array<StreamSlot> m_Streams;
    std::vector<StreamIndexMap, StlAllocator<StreamIndexMap, kMemSerialization>> m_GlobalToLocal;
    std::vector<StreamIndexMap, StlAllocator<StreamIndexMap, kMemSerialization>> m_LocalToGlobal;
    InstanceIDRemapper m_Remapper;
    std::vector<PathPair> m_PathRemap; // sorted by source, ASCII letter case ignored
    int32_t m_ActiveReadStream = -1;
    int32_t m_WriteStream = -1;
    std::set<std::string> m_LoadedStreamNames;
    Mutex m_MainMutex;
    Mutex m_IntegrationMutex;
    Mutex m_NamesMutex;
    PendingTable m_Pending;
};

// The manager with the table of path names: the only kind the player creates.
class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager() = default;

    int32_t InsertLabelledPathName(const LabelledString& path, bool create) override;
    int32_t InsertPathName(const char* path, bool create) override;
    std::string PathIndexToPathName(int32_t streamIndex) override;
    LabelledString PathIndexToLabelledPathName(int32_t streamIndex) override;

private:
    std::map<std::string, int32_t> m_PathToStreamIndex; // lower-cased paths
    std::vector<std::string> m_PathNames;               // in stream-index order, as first given
};

// Creates the manager and makes it the global one (also for the object model).
void InitPersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
// Destroys it, clears the global and destroys the asynchronous read manager.
void CleanupPersistentManager();
