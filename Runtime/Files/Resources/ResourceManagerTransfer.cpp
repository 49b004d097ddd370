#include <type_traits>
#include "Runtime/Files/Resources/ResourceManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"

template<>
struct SerializeTraits<ResourcePathEntry>
{
    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    static void Transfer(ResourcePathEntry& data, Kind& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 16;
};

template<>
struct SerializeTraits<ResourceManagerDependency>
{
    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template<class Kind>
    static void Transfer(ResourceManagerDependency& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Object, "m_Object");
        transfer.Transfer(data.m_Dependencies, "m_Dependencies");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 16;
};

namespace
{
// A list of records kept in a standard vector, stored as (name, typeName) holding the "Array";
// nothing is aligned after it. The remap pass visits every element.
template<class Kind, class List>
void TransferResourceRecordList(Kind& transfer, List& list, const char* name, const char* typeName)
{
    if constexpr (Kind::IsRemapping())
    {
        for (auto& element : list)
            transfer.Transfer(element, "data");
    }
    else if constexpr (Kind::IsTreeBuild())
    {
        transfer.BeginField(name, typeName, &list, 0);
        TransferListContent(list, transfer);
        transfer.EndField();
    }
    else if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        const int32_t result = transfer.BeginField(name, typeName, nullptr, 0);
        if (result == kMatchingFieldNotStored)
            return;
        if (result > 0)
            TransferListContent(list, transfer);
        transfer.EndField();
    }
    else
    {
        TransferListContent(list, transfer);
    }
}
} // namespace

template<class Kind>
void ResourceManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    TransferResourceRecordList(transfer, m_Container, "m_Container", "map");
    TransferResourceRecordList(transfer, m_DependentAssets, "m_DependentAssets", "vector");
    // Lookups binary-search both lists.
    if constexpr (Kind::IsReading())
        SortForLookups();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(ResourceManager)
