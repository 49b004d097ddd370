#include <type_traits>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObjectTransferFlags.h"
#include "Runtime/Core/ObjectModel/GameObjects/StoredObjectPointer.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

namespace
{
// One element of the stored component list: "first" the class ID, "second" the reference.
struct StoredComponentEntry
{
    int32_t classID = 0;
    PPtr<Component> component;
};

template<class Kind>
constexpr bool kIsLinearRead = std::is_same_v<Kind, LinearRead> || std::is_same_v<Kind, LinearReadSwapped>;
} // namespace

template<>
struct SerializeTraits<StoredComponentEntry>
{
    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    static void Transfer(StoredComponentEntry& data, Kind& transfer)
    {
        transfer.Transfer(data.classID, "first");
        transfer.Transfer(data.component, "second");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    // Checks a stored count against the remaining bytes before the list is allocated.
    static constexpr uint32_t kMinimumStoredSize = 16;
};

namespace
{
// The stored class ID is only a record of the component's class, but dispatch and the queries
// index per-class tables with it: an entry whose ID no class can have is not taken over (the
// component then finds itself unlisted and re-attaches in its consistency check). The queries also
// cast by it (the transform is the entry recorded as one), so an entry whose component is there
// records that component's own class, whatever the file says.
void AdoptStoredComponentList(GameObject& gameObject, const dynamic_array<StoredComponentEntry>& stored,
                              uint32_t transferOptions)
{
    dynamic_array<ComponentEntry>& list = gameObject.GetComponentEntriesInternal();
    list.clear();
    list.reserve(stored.size());
    for (const StoredComponentEntry& entry : stored)
    {
        if (!IsValidClassID(entry.classID))
        {
            ErrorStringObject(Format("Component entry with class ID %d is outside the class table. Removing it!", entry.classID),
                              gameObject.GetInstanceID());
            continue;
        }
        // A reference that names nothing stays a null entry; the consistency check removes it.
        Component* component = ResolveStoredObjectPointer<Component>(entry.component.GetInstanceID(), transferOptions);
        list.push_back(ComponentEntry{component != nullptr ? component->GetClassID() : entry.classID, component});
    }
}

template<class Kind>
void TransferComponentList(GameObject& gameObject, Kind& transfer)
{
    dynamic_array<ComponentEntry>& list = gameObject.GetComponentEntriesInternal();
    dynamic_array<StoredComponentEntry> stored(gameObject.GetMemoryLabel());
    if constexpr (!Kind::IsReading())
    {
        stored.resize_uninitialized(list.size());
        for (uint64_t i = 0; i < list.size(); ++i)
            stored[i] = StoredComponentEntry{list[i].classID, PPtr<Component>(list[i].component)};
    }

    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        // Only a list stored as a "vector" replaces the current one.
        const int32_t result = transfer.BeginField("m_Component", "vector", nullptr, 0);
        if (result == kMatchingFieldNotStored)
            return;
        if (result > 0)
            transfer.TransferSTLStyleArray(stored);
        transfer.EndField();
        if (result < 0)
            return;
    }
    else
    {
        transfer.Transfer(stored, "m_Component", kGameObjectLinkMetaFlags);
    }

    if constexpr (Kind::IsReading())
    {
        AdoptStoredComponentList(gameObject, stored, transfer.GetOptions());
    }
    else if constexpr (Kind::IsRemapping())
    {
        for (uint64_t i = 0; i < list.size(); ++i)
            RemapObjectPointer(transfer, list[i].component, stored[i].component.GetInstanceID());
    }
}

// A "bool" field kept in a byte. The linear reads take the stored byte as it is and normalise it,
// so a corrupt value never becomes an invalid bool.
template<class Kind>
void TransferBoolByte(Kind& transfer, uint8_t& flag, const char* name)
{
    if constexpr (Kind::IsTreeBuild())
    {
        transfer.BeginField(name, "bool", &flag, 0);
        transfer.CurrentNode().byteSize = 1;
        transfer.EndField();
    }
    else if constexpr (kIsLinearRead<Kind>)
    {
        uint8_t stored = 0;
        transfer.ReadRaw(&stored, 1);
        flag = stored != 0 ? 1 : 0;
    }
    else
    {
        bool value = flag != 0;
        transfer.Transfer(value, name);
        if constexpr (Kind::IsReading())
            flag = value ? 1 : 0;
    }
}
} // namespace

template<class Kind>
void GameObject::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kGameObjectStoredVersion);

    // Cloning copies in memory and links the copied components itself.
    if ((transfer.GetOptions() & kTransferInMemoryCopy) == 0)
        TransferComponentList(*this, transfer);

    // Nothing but the component list holds references.
    if constexpr (Kind::IsRemapping())
        return;

    transfer.Transfer(m_Layer, "m_Layer");

    constexpr bool kIsMatchingRead = std::is_same_v<Kind, MatchingRead>;
    TempString name;
    if constexpr (!Kind::IsReading() || kIsMatchingRead)
        name = m_Name.c_str();
    transfer.Transfer(name, "m_Name");
    if constexpr (Kind::IsReading())
    {
        bool stored = true;
        if constexpr (kIsMatchingRead)
            stored = transfer.DidReadLastField();
        if (stored)
            m_Name.Assign(name.c_str(), GetMemoryLabel());

        // The layer mask is 1 << layer: a stored layer beyond 31 must not reach it. Checked once
        // the name is read, so the message names the object.
        if (m_Layer >= kLayerCount)
        {
            ErrorStringObject(Format("Stored layer %u of game object '%s' is out of range [0...31]. Using layer 0.",
                                     m_Layer, GetName()),
                              GetInstanceID());
            m_Layer = 0;
        }
    }

    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Align();
    TransferBoolByte(transfer, m_IsActive, "m_IsActive");
    transfer.Align();

    // Up to version 3 the active flag of a game object stored in an asset file was not kept:
    // such objects count as active.
    if constexpr (kIsMatchingRead)
    {
        if (transfer.IsVersionAtMost(3) && IsPersistent())
            m_IsActive = 1;
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(GameObject)
