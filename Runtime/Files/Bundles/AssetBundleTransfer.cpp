#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Files/Bundles/AssetBundle.h"

namespace
{
// One stored element of the container: "first" the path, "second" its AssetInfo.
struct StoredBundleEntry
{
    TempString first;
    AssetInfo second;
};

// The same element before stored version 2: "second" is the asset's reference alone.
struct StoredBundleEntryVersion1
{
    TempString first;
    PPtr<Object> second;
};

template<class Kind>
constexpr bool kIsBundleLinearRead = std::is_same_v<Kind, LinearRead> || std::is_same_v<Kind, LinearReadSwapped>;
} // namespace

// The path's length, two Int32 and a reference: a stored count is checked against it.
template<>
struct SerializeTraits<StoredBundleEntry> : SerializeTraitsForPair<StoredBundleEntry, true, 24>
{
};

template<>
struct SerializeTraits<StoredBundleEntryVersion1> : SerializeTraitsForPair<StoredBundleEntryVersion1, true, 16>
{
};

template<class Kind>
void AssetInfo::Transfer(Kind& transfer)
{
    TRANSFER(preloadIndex);
    TRANSFER(preloadSize);
    TRANSFER(asset);
}

namespace
{
// A string field kept as a shared name: read into a temporary string, then assigned under the
// label String; a matching read that does not find the field leaves the name as it is.
template<class Kind>
void TransferBundleName(Kind& transfer, SharedNameString& name, const char* fieldName)
{
    TempString text;
    if constexpr (!Kind::IsReading() || std::is_same_v<Kind, MatchingRead>)
        text = name.c_str();
    transfer.Transfer(text, fieldName);
    if constexpr (Kind::IsReading())
    {
        bool stored = true;
        if constexpr (std::is_same_v<Kind, MatchingRead>)
            stored = transfer.DidReadLastField();
        if (stored)
            name.Assign(text.c_str(), kMemString);
    }
}

// "bool" in one byte; the linear reads normalise whatever byte they find.
template<class Kind>
void TransferBundleFlag(Kind& transfer, bool& flag, const char* name)
{
    if constexpr (kIsBundleLinearRead<Kind>)
    {
        uint8_t stored = 0;
        transfer.ReadRaw(&stored, 1);
        flag = stored != 0;
    }
    else
    {
        transfer.Transfer(flag, name);
    }
}
} // namespace

template<class Kind>
void AssetBundle::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    if constexpr (Kind::IsReading() || Kind::IsRemapping())
        ForgetPreloadIndex();

    if constexpr (Kind::IsRemapping())
    {
        for (PPtr<Object>& entry : m_PreloadTable)
            transfer.Transfer(entry);
        for (auto& entry : m_Container)
            transfer.Transfer(entry.second.asset);
        transfer.Transfer(m_MainAsset.asset);
        return;
    }
    else
    {
        constexpr bool kIsMatchingRead = std::is_same_v<Kind, MatchingRead>;
        // Data that lacks the field leaves 0.
        if constexpr (Kind::IsReading())
            m_RuntimeCompatibility = 0;

        // Version 1 stored a reference per path and the main asset's reference, nothing else.
        if constexpr (kIsMatchingRead)
        {
            if (transfer.IsVersion(1))
            {
                std::vector<StoredBundleEntryVersion1> stored;
                if (TransferListField(transfer, stored, "m_Container", 0, "map"))
                {
                    m_Container.clear();
                    for (StoredBundleEntryVersion1& entry : stored)
                        m_Container.emplace(std::string(entry.first.c_str(), entry.first.size()), AssetInfo{0, 0, entry.second});
                }
                PPtr<Object> mainAsset = m_MainAsset.asset;
                transfer.Transfer(mainAsset, "m_MainAsset");
                if (transfer.DidReadLastField())
                    m_MainAsset = AssetInfo{0, 0, mainAsset};
                return;
            }
        }

        TRANSFER(m_PreloadTable);

        std::vector<StoredBundleEntry> stored;
        if constexpr (!Kind::IsReading())
        {
            stored.reserve(m_Container.size());
            for (const auto& [key, info] : m_Container)
                stored.push_back(StoredBundleEntry{TempString(key.data(), key.size()), info});
        }
        if (TransferListField(transfer, stored, "m_Container", 0, "map") && Kind::IsReading())
        {
            // Stored order, equal keys after each other: multimap insertion keeps it.
            m_Container.clear();
            for (StoredBundleEntry& entry : stored)
                m_Container.emplace(std::string(entry.first.c_str(), entry.first.size()), entry.second);
        }

        TRANSFER(m_MainAsset);
        bool withCompatibility = true;
        if constexpr (kIsMatchingRead)
            withCompatibility = !transfer.IsVersion(2);
        if (withCompatibility)
            TRANSFER(m_RuntimeCompatibility);
        TransferBundleName(transfer, m_AssetBundleName, "m_AssetBundleName");

        std::vector<TempString> dependencies;
        if constexpr (!Kind::IsReading())
        {
            for (const SharedNameString& name : m_Dependencies)
                dependencies.emplace_back(name.c_str());
        }
        if (TransferListField(transfer, dependencies, "m_Dependencies", 0) && Kind::IsReading())
        {
            m_Dependencies.clear();
            for (const TempString& name : dependencies)
                AddDependency(name.c_str());
        }

        TransferBundleFlag(transfer, m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
        transfer.Align();
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(AssetBundle)
