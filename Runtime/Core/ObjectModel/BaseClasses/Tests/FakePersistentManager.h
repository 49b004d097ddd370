#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"

// A persistent manager over files held in memory, for the object model's tests: each file is a list
// of (local ID, class ID); each newly seen (file, local ID) pair gets the next positive ID, two
// above the previous one, and ReserveInstanceIDRanges raises that to at least 10000.
class FakePersistentManager : public IPersistentManager
{
public:
    FakePersistentManager() { SetIPersistentManager(this); }
    ~FakePersistentManager() override { SetIPersistentManager(nullptr); }

    void AddStoredObject(const std::string& path, int64_t localID, int classID)
    {
        m_Files[path].push_back(std::make_pair(localID, classID));
    }

    Object* LoadObject(int instanceID) override;
    Object* ReadObjectThreaded(int instanceID) override;
    Object* FindReadyPendingObject(int instanceID) override;
    bool IsLoadableInstanceID(int instanceID) override;
    void InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier) override;
    void ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID) override;
    bool InstanceIDToPathAndLocalID(int instanceID, std::string& path, int64_t& localID) override;
    void ReserveInstanceIDRanges() override;
    void MakeObjectUnpersistent(int instanceID, int mode) override;
    void Lock() override { ++m_LockDepth; }
    void Unlock() override { --m_LockDepth; }
    void ListObjectsInFile(const char* path, dynamic_array<int64_t>& localIDs, dynamic_array<int>& classIDs) override;
    int InstanceIDFromPathAndLocalID(const char* path, int64_t localID) override;

    int loadCalls = 0;
    int readThreadedCalls = 0;
    int pendingCalls = 0;
    int lockDepthDuringListing = -1;
    std::vector<std::pair<int, int>> unpersistentCalls; // (instance ID, mode)
    Object* pendingObject = nullptr;                    // what FindReadyPendingObject answers
    std::string readingFile;                            // the file ResolveFileIdentifier maps into

private:
    int ClassIDOfStoredObject(int instanceID) const;

    std::map<std::string, std::vector<std::pair<int64_t, int>>> m_Files;
    std::map<std::pair<std::string, int64_t>, int> m_PairToID;
    std::map<int, std::pair<std::string, int64_t>> m_IDToPair;
    int m_HighestID = 0;
    int m_LockDepth = 0;
};
