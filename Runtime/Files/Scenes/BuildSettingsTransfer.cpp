/*
 * Lays out the stored form of the build settings in a single template, so reading and writing walk
 * the same fields in the same order. The order of the calls is therefore part of the format:
 * moving, adding or dropping one shifts everything after it in data that is not matched by name.
 * Entries of the two hash tables go through the pair traits defined first.
 */
#include <type_traits>
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferHash128.h"

// The 20 equals a 4-byte first plus a 16-byte hash; the script table's entries hold two hashes,
// hence 32.
template<>
struct SerializeTraits<RuntimeClassHash> : SerializeTraitsForPair<RuntimeClassHash, false, 20>
{
};

template<>
struct SerializeTraits<ScriptHash> : SerializeTraitsForPair<ScriptHash, false, 32>
{
};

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
        // These calls sit in the else branch so that a remapping Kind discards them at compile
        // time; after a plain return they would still be instantiated.
        TransferListField(transfer, scenes, "scenes", 0);
        TransferListField(transfer, preloadedPlugins, "preloadedPlugins", 0);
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
        // Closes a run of sixteen one-byte values, nine switches and seven unnamed bytes, before
        // the strings begin.
        transfer.Align();
        transfer.Transfer(m_Version, "m_Version");
        transfer.Transfer(m_AuthToken, "m_AuthToken");
        // Stored under the type name "map" but held in a vector, which by itself enforces neither
        // key order nor unique keys.
        TransferListField(transfer, runtimeClassHashes, "runtimeClassHashes", 0, "map");
        TransferListField(transfer, scriptHashes, "scriptHashes", 0, "map");
        transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
    }
}

// The template's body is visible only in this file, so its instantiations have to come from here.
ORLEN_IMPLEMENT_TRANSFER_SLOTS(BuildSettings)
