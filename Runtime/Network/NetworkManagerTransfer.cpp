/*
 * Serializes the manager's settings and its table from asset GUID to prefab. The table is copied
 * into a list of pairs, transferred under the map's field name, and rebuilt from that list when it
 * was read or its references were remapped.
 */
#include <type_traits>
#include <vector>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
// One entry of the stored prefab map.
struct StoredPrefabEntry
{
    NetworkAssetGUID first;
    PPtr<GameObject> second;
};
} // namespace

template<>
struct SerializeTraits<NetworkAssetGUID>
{
    static const char* GetTypeString() { return "GUID"; }
    template<class Kind>
    static void Transfer(NetworkAssetGUID& guid, Kind& transfer)
    {
        transfer.Transfer(guid.data[0], "data[0]");
        transfer.Transfer(guid.data[1], "data[1]");
        transfer.Transfer(guid.data[2], "data[2]");
        transfer.Transfer(guid.data[3], "data[3]");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Four words of 4 bytes each.
    static constexpr uint32_t kMinimumStoredSize = 16;
};

template<>
struct SerializeTraits<StoredPrefabEntry> : SerializeTraitsForPair<StoredPrefabEntry, true, 24>
{
};

template<class Kind>
void NetworkManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    std::vector<StoredPrefabEntry> entries;
    // A kind that reads starts from an empty list; the others need the present entries.
    if constexpr (!Kind::IsReading())
        for (const auto& [guid, prefab] : m_AssetToPrefab)
            entries.push_back({guid, prefab});
    const bool stored = TransferListField(transfer, entries, "m_AssetToPrefab", 0, "map");
    // Remapping alters the copies in the list, so they must be put back. Otherwise the old map
    // stays unless the call reports the field as stored. For a repeated GUID the last entry wins.
    if (Kind::IsRemapping() || stored)
    {
        m_AssetToPrefab.clear();
        for (const StoredPrefabEntry& entry : entries)
            m_AssetToPrefab[entry.first] = entry.second;
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(NetworkManager)
