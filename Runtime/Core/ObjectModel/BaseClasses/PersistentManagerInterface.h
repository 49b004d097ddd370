#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;

// A reference as stored in a file: the file ID (0 = the file itself, n = its external reference
// n - 1) and the object's local identifier (path ID) in that file.
struct FileIdentifier
{
    int32_t fileID = 0;
    int64_t pathID = 0;
};

// What the object model asks of the persistent manager, the owner of every tie between engine
// objects and the serialised files they come from. The serialisation layer's PersistentManager
// implements it and sets itself with SetIPersistentManager when it starts; while none is set
// nothing is stored in files: positive IDs do not resolve and nothing is persistent.
class IPersistentManager
{
public:
    virtual ~IPersistentManager() = default;

    // Main-thread load of one positive ID: read and integrate it, or null.
    virtual Object* LoadObject(int instanceID) = 0;
    // Loading-thread lookup: the live object, else a pending one, else read without integrating.
    virtual Object* ReadObjectThreaded(int instanceID) = 0;
    // The object the loading thread has read but not yet integrated; never reads a file.
    virtual Object* FindReadyPendingObject(int instanceID) = 0;
    // Whether the ID maps to a stored object whose class is registered and not abstract.
    virtual bool IsLoadableInstanceID(int instanceID) = 0;
    // Whether the ID came from a stored reference whose file ID its file does not list; such an
    // ID names no object.
    virtual bool NamesUnlistedFile(int instanceID) { return false; }

    // The file-local identifier of the ID for the file being written; (0, 0) for 0 and unknown IDs.
    virtual void InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier) = 0;
    // The instance ID of a reference met while a file is being read (path ID 0 gives 0).
    virtual void ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID) = 0;
    // The file the ID's object is stored in (its path as first given) and the object's local
    // identifier (path ID) there; false for 0 and for IDs of no file. Loads nothing; any thread.
    // For messages about an object: managers that keep no path names need not answer.
    virtual bool InstanceIDToPathAndLocalID(int instanceID, std::string& path, int64_t& localID) { return false; }

    // After the global managers loaded: the next new (file, local ID) pair gets at least 10002 and
    // the run-time counter moves to -10000 (ReserveLoadedInstanceIDRange).
    virtual void ReserveInstanceIDRanges() = 0;

    // Forgets a stored object: mode 1 also removes it from its file's loaded set. Does nothing for
    // a live object that is not persistent.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;

    // The main lock, for callers that group several of the calls below.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Call between Lock and Unlock.
    virtual void ListObjectsInFile(const char* path, dynamic_array<int64_t>& localIDs, dynamic_array<int>& classIDs) = 0;
    virtual int InstanceIDFromPathAndLocalID(const char* path, int64_t localID) = 0;
};

// The installed persistent manager, or null before the serialisation layer starts.
IPersistentManager* GetIPersistentManager();
void SetIPersistentManager(IPersistentManager* manager);
