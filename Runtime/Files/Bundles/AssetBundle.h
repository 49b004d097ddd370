#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Names/SharedNameString.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

class CachedFolderLock;
class WebStream;
struct ScriptingClass;

// Where an asset's objects lie in its bundle's preload table, and the asset itself.
struct AssetInfo
{
    int32_t preloadIndex = 0; // first entry of the asset's slice of m_PreloadTable
    int32_t preloadSize = 0;  // entries to load before the asset
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class Kind>
    void Transfer(Kind& transfer);
};

// The table of contents every asset bundle carries in its serialised file: the assets it offers by
// path, for each the slice of objects to load before it, the main asset, the bundle's own name and
// the names of the bundles it depends on. Read-only once its file has been read.
class AssetBundle : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(AssetBundle, NamedObject, false)
public:
    static constexpr int16_t kStoredVersion = 3;

    // Paths to assets, in byte-wise key order; equal keys (an asset and its sub-assets) keep the
    // order of the file.
    using AssetMap = std::multimap<std::string, AssetInfo>;
    using Range = std::pair<AssetMap::const_iterator, AssetMap::const_iterator>;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // The container entries for an asset name: a path must equal a key (after lower-casing ASCII
    // and turning '\' into '/'); a bare name matches the last path component of the first key in
    // key order that has it, with or without its extension (the name's own extension decides).
    Range GetPathRange(const std::string& name) const;
    Range GetAllAssetsRange() const { return Range(m_Container.begin(), m_Container.end()); }
    // Appends the preload slice of every container entry that holds the asset; true when any does.
    bool GetPreloadDataForAsset(int assetInstanceID, dynamic_array<int>& preloadIDs) const;
    // The same for every asset at once, in one pass over the container: asset ID → its preload IDs.
    using PreloadByAsset = std::unordered_map<int, std::vector<int>>;
    PreloadByAsset GetPreloadDataByAsset() const;
    // That index, made at the first call and kept until the table or the container changes (a
    // read, a remap, a writer): loading asks for it for every asset it loads.
    std::shared_ptr<const PreloadByAsset> GetPreloadIndex() const;

    // Loading by name and managed type (AssetBundleLoading.cpp): each entry of the name's range in
    // turn has its script objects preloaded, its asset resolved and its type checked; a match has
    // the rest of its preload slice loaded. LoadAsset answers the first match or null;
    // LoadAssetWithSubAssets appends every match, and an empty name means every entry.
    static Object* LoadAsset(AssetBundle& bundle, const std::string& name, ScriptingClass* type);
    static void LoadAssetWithSubAssets(AssetBundle& bundle, const std::string& name, ScriptingClass* type,
                                       std::vector<Object*>& assets);
    // Loads the entry's preload slice in load order, through the bundle's dependencies. With
    // loaded, the objects an earlier entry of the same load brought in are passed over, and a full
    // preload (not scriptsOnly) adds its own.
    void PreloadEntry(const AssetInfo& entry, bool scriptsOnly, std::set<int>* loaded = nullptr) const;

    const dynamic_array<PPtr<Object>>& GetPreloadTable() const { return m_PreloadTable; }
    const AssetMap& GetContainer() const { return m_Container; }
    const AssetInfo& GetMainAsset() const { return m_MainAsset; }
    uint32_t GetRuntimeCompatibility() const { return m_RuntimeCompatibility; }
    const char* GetAssetBundleName() const { return m_AssetBundleName.c_str(); }
    const std::vector<SharedNameString>& GetDependencies() const { return m_Dependencies; }
    bool IsStreamedSceneAssetBundle() const { return m_IsStreamedSceneAssetBundle; }

    // The loader's side (a bundle is otherwise only read from its file).
    dynamic_array<PPtr<Object>>& GetPreloadTableForWriting()
    {
        ForgetPreloadIndex();
        return m_PreloadTable;
    }
    AssetMap& GetContainerForWriting()
    {
        ForgetPreloadIndex();
        return m_Container;
    }
    void SetMainAsset(const AssetInfo& info) { m_MainAsset = info; }
    void SetAssetBundleName(const char* name) { m_AssetBundleName.Assign(name, kMemString); }
    void AddDependency(const char* name);
    void SetIsStreamedSceneAssetBundle(bool streamed) { m_IsStreamedSceneAssetBundle = streamed; }

    // The stream the bundle was read from: the bundle takes over one reference, released with it.
    void AdoptStream(WebStream* stream);
    WebStream* GetStream() const { return m_Stream; }
    // The cache entry the bundle was read from, kept locked (and out of eviction) while it lives.
    void AdoptCacheLock(std::unique_ptr<CachedFolderLock> lock);
    const CachedFolderLock* GetCacheLock() const { return m_CacheLock.get(); }
    // Drops the stream reference and the cache lock now.
    void ReleaseHeldResources();
    // The "archive:/" names under which its load made the bundle's files reachable (its serialised
    // files as streams of the persistent manager, its plain files as redirects), in directory
    // order; its unload gives each back (AssetBundleStreamLoading.h).
    void SetArchiveFileNames(std::vector<std::string> names) { m_ArchiveFileNames = std::move(names); }
    const std::vector<std::string>& GetArchiveFileNames() const { return m_ArchiveFileNames; }

private:
    void ForgetPreloadIndex();

    dynamic_array<PPtr<Object>> m_PreloadTable;
    AssetMap m_Container;
    AssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility = 1;
    SharedNameString m_AssetBundleName;
    std::vector<SharedNameString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

    WebStream* m_Stream = nullptr;
    std::unique_ptr<CachedFolderLock> m_CacheLock;
    std::vector<std::string> m_ArchiveFileNames;

    mutable Mutex m_PreloadIndexMutex;
    mutable std::shared_ptr<const PreloadByAsset> m_PreloadIndex;
};

// Registers class 142 (and NamedObject first when missing); before the classes are initialised.
void RegisterClassCallbacks_AssetBundle();
