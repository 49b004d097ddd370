#include <type_traits>
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferHash128.h"

template<>
struct SerializeTraits<RuntimeClassHash>
{
    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    static void Transfer(RuntimeClassHash& data, Kind& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 20;
};

template<>
struct SerializeTraits<ScriptHash>
{
    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    static void Transfer(ScriptHash& data, Kind& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 32;
};

namespace
{
// A list kept in a standard vector, stored as (name, typeName) holding the "Array"; nothing is
// aligned after it. The hash tables are maps in stored data and lists here.
template<class Kind, class List>
void TransferBuildSettingsList(Kind& transfer, List& list, const char* name, const char* typeName)
{
    if constexpr (Kind::IsTreeBuild())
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
void BuildSettings::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // Nothing here refers to other objects.
    if constexpr (Kind::IsRemapping())
        return;
    else
    {
        TransferBuildSettingsList(transfer, scenes, "scenes", "vector");
        TransferBuildSettingsList(transfer, preloadedPlugins, "preloadedPlugins", "vector");
        transfer.Transfer(hasRenderTexture, "hasRenderTexture");
        // The unnamed bytes keep their places so that the fields after them line up; stored data
        // with another type tree is matched by name and skips them.
        transfer.Transfer(m_UnusedBytes[0], "unusedByte4");
        transfer.Transfer(m_UnusedBytes[1], "unusedByte5");
        transfer.Transfer(m_UnusedBytes[2], "unusedByte6");
        transfer.Transfer(m_UnusedBytes[3], "unusedByte7");
        transfer.Transfer(isEmbedded, "isEmbedded");
        transfer.Transfer(m_UnusedBytes[4], "unusedByte9");
        transfer.Transfer(hasShadows, "hasShadows");
        transfer.Transfer(hasSoftShadows, "hasSoftShadows");
        transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
        transfer.Transfer(m_UnusedBytes[5], "unusedByte13");
        transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
        transfer.Transfer(isDebugBuild, "isDebugBuild");
        transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
        transfer.Transfer(m_UnusedBytes[6], "unusedByte17");
        transfer.Transfer(hasClusterRendering, "hasClusterRendering");
        transfer.Align();
        transfer.Transfer(m_Version, "m_Version");
        transfer.Transfer(m_AuthToken, "m_AuthToken");
        TransferBuildSettingsList(transfer, runtimeClassHashes, "runtimeClassHashes", "map");
        TransferBuildSettingsList(transfer, scriptHashes, "scriptHashes", "map");
        transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(BuildSettings)
