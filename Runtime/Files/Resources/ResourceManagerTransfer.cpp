/*
 * Defines how the resource manager's path table and dependency records are stored and read. The
 * traits describe one element of each list, and ResourceManager::Transfer runs the lists through
 * them, sorting after a read.
 */
#include <type_traits>
#include "Runtime/Files/Resources/ResourceManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"

template<>
struct SerializeTraits<ResourcePathEntry> : SerializeTraitsForPair<ResourcePathEntry, true, 16>
{
};

template<>
struct SerializeTraits<ResourceManagerDependency>
{
    // Part of the stored type description, and different from the C++ name, so it has to stay as
    // it is.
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
    // A record with no dependencies: 4 + 8 bytes for the reference m_Object and 4 for the zero
    // count.
    static constexpr uint32_t kMinimumStoredSize = 16;
};

template<class Kind>
void ResourceManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // Stored under the type name "map", although the container is a vector and may repeat a key.
    TransferListField(transfer, m_Container, "m_Container", 0, "map");
    TransferListField(transfer, m_DependentAssets, "m_DependentAssets", 0);
    // Lookups binary-search both lists.
    if constexpr (Kind::IsReading())
        SortForLookups();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(ResourceManager)
