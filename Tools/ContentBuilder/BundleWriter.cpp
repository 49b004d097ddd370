/*
 * Produces the stored form of a bundle object and packs a finished serialised file into a bundle
 * container. AddBundleObject copies the description into a private stored struct, derives a type
 * tree and the bytes from it, and adds both to the writer. WriteBundleContainer builds the
 * writer's file, so the bundle object and the assets must have been added before it is called.
 */
#include "Tools/ContentBuilder/BundleWriter.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"
#include "common/runtime/ClassIDs.gen.h"

namespace
{
// An object reference as a file stores it.
struct StoredFileReference
{
    // Zero means the file that holds the reference; LocalReference leaves it so and sets only the
    // path ID.
    int32_t m_FileID = 0;
    int64_t m_PathID = 0;

    static const char* GetTypeString() { return "PPtr<Object>"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // The order of the transfers is the order of the stored fields, here and in the structs
        // below, so moving one changes the format.
        transfer.Transfer(m_FileID, "m_FileID", kMetaHideInInspector);
        transfer.Transfer(m_PathID, "m_PathID", kMetaHideInInspector);
    }
};

StoredFileReference LocalReference(int64_t localID)
{
    StoredFileReference reference;
    reference.m_PathID = localID;
    return reference;
}

struct StoredAssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    StoredFileReference asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(preloadIndex);
        TRANSFER(preloadSize);
        TRANSFER(asset);
    }
};

// One element of the stored map, which is why the type is called "pair" and its fields "first" and
// "second".
struct StoredContainerPair
{
    TempString first;
    StoredAssetInfo second;

    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

StoredAssetInfo StoredInfo(const BundleObjectDescription::Entry& entry)
{
    // Filled by position, so a change to the member order of StoredAssetInfo has to be repeated
    // here.
    return StoredAssetInfo{entry.preloadIndex, entry.preloadSize, LocalReference(entry.assetLocalID)};
}

// The stored form of the bundle object, field by field (TreeBuild and LinearWrite only).
struct StoredBundleObject
{
    TempString m_Name;
    dynamic_array<StoredFileReference> m_PreloadTable{kMemTempAlloc};
    // A vector instead of a map keeps the entries in the order given, and keeps entries with equal
    // paths.
    std::vector<StoredContainerPair> m_Container;
    StoredAssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility = 1;
    TempString m_AssetBundleName;
    std::vector<TempString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

    static const char* GetTypeString() { return "AssetBundle"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_Name, "m_Name", kMetaHideInInspector);
        TRANSFER(m_PreloadTable);
        // The field is opened by hand so that the type tree calls this vector a "map". Writing
        // bytes needs no such frame, only the list content that both passes share.
        if constexpr (Kind::IsTreeBuild())
            transfer.BeginField("m_Container", "map", &m_Container, 0);
        TransferListContent(m_Container, transfer);
        if constexpr (Kind::IsTreeBuild())
            transfer.EndField();
        TRANSFER(m_MainAsset);
        TRANSFER(m_RuntimeCompatibility);
        TRANSFER(m_AssetBundleName);
        TransferListField(transfer, m_Dependencies, "m_Dependencies", 0);
        TRANSFER(m_IsStreamedSceneAssetBundle);
        // The bool before this takes a single byte, so the object's data is padded at its end.
        transfer.Align();
    }
};
} // namespace

void AddBundleObject(SerializedFileWriter& writer, int64_t localID, const BundleObjectDescription& bundle)
{
    StoredBundleObject stored;
    stored.m_Name = bundle.name.c_str();
    for (int64_t preload : bundle.preloadTable)
        stored.m_PreloadTable.push_back(LocalReference(preload));
    for (const BundleObjectDescription::Entry& entry : bundle.container)
        stored.m_Container.push_back(StoredContainerPair{TempString(entry.path.c_str()), StoredInfo(entry)});
    stored.m_MainAsset = StoredInfo(bundle.mainAsset);
    stored.m_RuntimeCompatibility = bundle.runtimeCompatibility;
    stored.m_AssetBundleName = bundle.assetBundleName.c_str();
    for (const std::string& dependency : bundle.dependencies)
        stored.m_Dependencies.emplace_back(dependency.c_str());
    stored.m_IsStreamedSceneAssetBundle = bundle.isStreamedSceneAssetBundle;

    TypeTree tree;
    // The tree and the bytes come from the same value through the same Transfer methods, which
    // keeps the declared layout and the written data in step.
    BuildTypeTreeOfValue(stored, tree, 0);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveValueToBytes(stored, bytes, 0);
    writer.AddType(kClassAssetBundle, tree);
    // The bytes are copied out of the temporary array because the writer takes a std::vector.
    writer.AddObjectBytes(localID, kClassAssetBundle, kClassAssetBundle, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> WriteBundleContainer(const BundleDescription& description, const SerializedFileWriter& serializedFile)
{
    std::vector<WebStreamFile> files;
    // The serialised file goes first, and the plain files follow in their given order. Objects
    // added to the writer after this Build are not in the container.
    files.push_back(WebStreamFile{description.serializedFileName, serializedFile.Build()});
    files.insert(files.end(), description.plainFiles.begin(), description.plainFiles.end());
    return WriteWebStream(description.container, files);
}
