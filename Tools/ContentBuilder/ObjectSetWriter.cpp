/*
 * Gathers objects and reference targets, then writes the objects while a temporary persistent
 * manager translates instance IDs into file references. Add and AddTarget fill the maps, and
 * WriteTo swaps the global manager for the duration of the writes. Identifier lookups made in that
 * time are answered from m_Targets, so the set must be complete before WriteTo runs.
 */
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// Stands in for the installed persistent manager while the set is written: it answers the file
// identifiers of the set and passes every other call on.
class ObjectSetIdentifierMap final : public IPersistentManager
{
public:
    // Keeps a reference to the targets, not a copy, so they must outlive this object. The next
    // manager may be null; forwarded calls then return null, false or 0, or do nothing.
    ObjectSetIdentifierMap(IPersistentManager* next, const std::map<int, FileIdentifier>& targets)
        : m_Next(next), m_Targets(targets)
    {
    }

    Object* LoadObject(int instanceID) override { return m_Next != nullptr ? m_Next->LoadObject(instanceID) : nullptr; }
    Object* ReadObjectThreaded(int instanceID) override
    {
        return m_Next != nullptr ? m_Next->ReadObjectThreaded(instanceID) : nullptr;
    }
    Object* FindReadyPendingObject(int instanceID) override
    {
        return m_Next != nullptr ? m_Next->FindReadyPendingObject(instanceID) : nullptr;
    }
    bool IsLoadableInstanceID(int instanceID) override { return m_Next != nullptr && m_Next->IsLoadableInstanceID(instanceID); }
    // Never asks the next manager, even for an object it knows: an ID missing from the targets
    // gets a default identifier.
    void InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier) override
    {
        auto found = m_Targets.find(instanceID);
        identifier = found != m_Targets.end() ? found->second : FileIdentifier();
    }
    void ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID) override
    {
        // Cleared first so that the caller gets 0 when there is no manager to ask.
        instanceID = 0;
        if (m_Next != nullptr)
            m_Next->ResolveFileIdentifier(fileID, pathID, instanceID);
    }
    void ReserveInstanceIDRanges() override
    {
        if (m_Next != nullptr)
            m_Next->ReserveInstanceIDRanges();
    }
    void MakeObjectUnpersistent(int instanceID, int mode) override
    {
        if (m_Next != nullptr)
            m_Next->MakeObjectUnpersistent(instanceID, mode);
    }
    void Lock() override
    {
        if (m_Next != nullptr)
            m_Next->Lock();
    }
    void Unlock() override
    {
        if (m_Next != nullptr)
            m_Next->Unlock();
    }
    void ListObjectsInFile(const char* path, dynamic_array<int64_t>& localIDs, dynamic_array<int>& classIDs) override
    {
        if (m_Next != nullptr)
            m_Next->ListObjectsInFile(path, localIDs, classIDs);
    }
    int InstanceIDFromPathAndLocalID(const char* path, int64_t localID) override
    {
        return m_Next != nullptr ? m_Next->InstanceIDFromPathAndLocalID(path, localID) : 0;
    }

private:
    IPersistentManager* m_Next;
    const std::map<int, FileIdentifier>& m_Targets;
};

// Installed for the writes only; the previous manager is back afterwards.
class ObjectSetIdentifierScope
{
public:
    explicit ObjectSetIdentifierScope(IPersistentManager& map) : m_Previous(GetIPersistentManager())
    {
        SetIPersistentManager(&map);
    }
    ~ObjectSetIdentifierScope() { SetIPersistentManager(m_Previous); }
    // A copy would restore the previous manager a second time, when its own destructor runs.
    ObjectSetIdentifierScope(const ObjectSetIdentifierScope&) = delete;
    ObjectSetIdentifierScope& operator=(const ObjectSetIdentifierScope&) = delete;

private:
    IPersistentManager* m_Previous;
};
} // namespace

void ObjectSetWriter::Add(int64_t localID, Object& object)
{
    // Only the pointer is kept, so the object must stay alive until WriteTo. Adding the same local
    // ID again replaces the object stored there.
    m_Objects[localID] = &object;
    // File ID 0 stands for the written file itself: an object with instance ID 40 added as 7 is
    // referenced as (0, 7).
    AddTarget(object.GetInstanceID(), 0, localID);
}

void ObjectSetWriter::AddTarget(int instanceID, int32_t fileID, int64_t pathID)
{
    FileIdentifier identifier;
    identifier.fileID = fileID;
    identifier.pathID = pathID;
    // The last target given for an instance ID wins, including over one set by Add.
    m_Targets[instanceID] = identifier;
}

void ObjectSetWriter::WriteTo(SerializedFileWriter& writer) const
{
    // The map must take the current manager before the scope installs the map, or it would forward
    // calls to itself. Destruction runs in reverse, so the previous manager is back before the map
    // goes away.
    ObjectSetIdentifierMap map(GetIPersistentManager(), m_Targets);
    ObjectSetIdentifierScope scope(map);
    for (const auto& [localID, object] : m_Objects)
        writer.AddObject(localID, *object, -1, kTransferFileLocalReferences);
}
