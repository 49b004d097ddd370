/*
 * Keeps loaded bundles findable by name and by streamed scene, and turns a list of instance IDs
 * into the order in which they are loaded. A load list is first widened through the bundles'
 * preload indexes and dependency names, then filtered to scripts if asked, then sorted by script,
 * file and position. Bundles are held as plain pointers, so each must be unregistered before it is
 * destroyed. The last functions derive the "archive:/" path of a scene from the first file name of
 * its bundle.
 */
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
StaticObjectHolder<AssetBundleManager> s_AssetBundleManager("AssetBundle", "AssetBundleManager", kMemResource, 16,
                                                           kStaticObjectCreateAtInitialization, 1);

// One object of a load list and the keys it is ordered by.
struct LoadRecord
{
    int instanceID = 0;
    int32_t fileIndex = 0;
    int64_t localID = 0;
    int scriptKey = 0; // -1 for scripts, which load first
};

LoadRecord MakeLoadRecord(PersistentManager* persistentManager, int instanceID)
{
    LoadRecord record;
    record.instanceID = instanceID;
    // Without a persistent manager all sort keys stay 0; an ID it cannot locate likewise keeps
    // file 0 and local ID 0, yet still gets its script key.
    if (persistentManager == nullptr)
        return record;
    StreamLocalID location;
    if (persistentManager->InstanceIDToFileLocalID(instanceID, location))
    {
        record.fileIndex = location.streamIndex;
        record.localID = location.localID;
    }
    record.scriptKey = persistentManager->GetClassIDOfInstanceID(instanceID) == kClassMonoScript ? -1 : 0;
    return record;
}

bool IsStoredScript(PersistentManager* persistentManager, int instanceID)
{
    return persistentManager != nullptr && persistentManager->GetClassIDOfInstanceID(instanceID) == kClassMonoScript;
}
} // namespace

AssetBundleManager& GetAssetBundleManager()
{
    // Covers calls made before the start-up list has created the manager, or in programs that
    // never run it.
    if (!s_AssetBundleManager.Exists())
        s_AssetBundleManager.Create();
    return *s_AssetBundleManager;
}

AssetBundle* AssetBundleManager::FindBundle(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The comparison must match the strcmp order RegisterBundle inserts by, or the binary search
    // misses entries. lower_bound lands on the first of several equal names, which is the bundle
    // registered earliest.
    auto found = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name,
                                  [](const NamedBundle& entry, const char* sought) { return std::strcmp(entry.name.c_str(), sought) < 0; });
    if (found == m_BundlesByName.end() || std::strcmp(found->name.c_str(), name) != 0)
        return nullptr;
    return found->bundle;
}

void AssetBundleManager::RegisterBundle(AssetBundle& bundle)
{
    const char* name = bundle.GetAssetBundleName();
    // upper_bound places a new entry behind those of the same name: with "a", "b", "b" registered,
    // another "b" goes to index 3, and FindBundle keeps answering the one at index 1.
    auto position = std::upper_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name,
                                     [](const char* sought, const NamedBundle& entry) { return std::strcmp(sought, entry.name.c_str()) < 0; });
    NamedBundle entry;
    entry.name.Assign(name, kMemString);
    entry.bundle = &bundle;
    m_BundlesByName.insert(position, entry);
}

void AssetBundleManager::RegisterStreamedScene(const std::string& sceneName, AssetBundle& bundle)
{
    // A later bundle with the same scene name replaces the earlier one, unlike in the list by
    // name, where the first stays in front.
    m_SceneBundles[sceneName] = &bundle;
}

void AssetBundleManager::UnregisterBundle(AssetBundle& bundle)
{
    // Matched by address, not by name, so another bundle registered under the same name stays and
    // can be found from then on.
    m_BundlesByName.erase(std::remove_if(m_BundlesByName.begin(), m_BundlesByName.end(),
                                         [&](const NamedBundle& entry) { return entry.bundle == &bundle; }),
                          m_BundlesByName.end());
    for (auto it = m_SceneBundles.begin(); it != m_SceneBundles.end();)
        it = it->second == &bundle ? m_SceneBundles.erase(it) : std::next(it);
}

void AssetBundleManager::PrepareLoadList(const std::vector<std::string>& bundleNames, dynamic_array<int>& instanceIDs,
                                         bool scriptsOnly) const
{
    std::vector<const char*> names;
    for (const std::string& name : bundleNames)
        names.push_back(name.c_str());
    PrepareLoadListOfNames(names, instanceIDs, scriptsOnly, nullptr);
}

void AssetBundleManager::PrepareLoadList(const std::vector<SharedNameString>& bundleNames,
                                         dynamic_array<int>& instanceIDs, bool scriptsOnly, const std::set<int>* loaded) const
{
    // The pointers borrow the text of bundleNames and are used only during this call.
    std::vector<const char*> names;
    for (const SharedNameString& name : bundleNames)
        names.push_back(name.c_str());
    PrepareLoadListOfNames(names, instanceIDs, scriptsOnly, loaded);
}

void AssetBundleManager::PrepareLoadListOfNames(const std::vector<const char*>& bundleNames,
                                                dynamic_array<int>& instanceIDs, bool scriptsOnly, const std::set<int>* loaded) const
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    std::vector<LoadRecord> records;
    // Without names nothing is expanded and loaded is not consulted. Names that match no
    // registered bundle still take the other branch, where the set removes duplicates.
    if (bundleNames.empty())
    {
        records.reserve(instanceIDs.size());
        for (int instanceID : instanceIDs)
        {
            if (!scriptsOnly || IsStoredScript(persistentManager, instanceID))
                records.push_back(MakeLoadRecord(persistentManager, instanceID));
        }
    }
    else
    {
        std::set<int> collected;
        CollectDependencies(bundleNames, instanceIDs, collected, loaded);
        for (int instanceID : collected)
        {
            // Filtered only after the expansion, so a script reached through an object that is not
            // a script is kept. Without a persistent manager no ID counts as a script and the list
            // ends up empty.
            if (!scriptsOnly || IsStoredScript(persistentManager, instanceID))
                records.push_back(MakeLoadRecord(persistentManager, instanceID));
        }
    }
    // The script key outranks the location: a script in file 3 comes before a texture in file 1.
    // Within one file, local ID 5 comes before 900.
    std::sort(records.begin(), records.end(), [](const LoadRecord& a, const LoadRecord& b) {
        if (a.scriptKey != b.scriptKey)
            return a.scriptKey < b.scriptKey;
        if (a.fileIndex != b.fileIndex)
            return a.fileIndex < b.fileIndex;
        return a.localID < b.localID;
    });
    // The input has been fully read by now, so the caller's array can take the result; the loop
    // below gives each element its value.
    instanceIDs.resize_uninitialized(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        instanceIDs[i] = records[i].instanceID;
}

void AssetBundleManager::CollectDependencies(const std::vector<const char*>& bundleNames,
                                             const dynamic_array<int>& instanceIDs, std::set<int>& collected,
                                             const std::set<int>* loaded) const
{
    // A work list, not recursion: a bundle's data decides how long a chain of dependencies is.
    // Each bundle's dependency list is resolved once per call; its preload index it keeps itself.
    using BundleList = std::vector<const AssetBundle*>;
    struct BundleFacts
    {
        BundleList dependencies;
        std::shared_ptr<const AssetBundle::PreloadByAsset> preloadByAsset;
    };
    // Work items point into these records while more are added. A std::map never moves its
    // elements on insertion, which keeps those pointers valid; a container that relocates them
    // would not.
    std::map<const AssetBundle*, BundleFacts> facts;
    auto resolve = [this](auto&& names, auto&& nameOf) {
        BundleList bundles;
        // Names without a registered bundle are dropped, so a dependency that is not loaded adds
        // nothing and stops nothing. The order of the names is kept, since the first bundle
        // holding an asset wins.
        for (const auto& name : names)
            if (const AssetBundle* bundle = FindBundle(nameOf(name)))
                bundles.push_back(bundle);
        return bundles;
    };
    auto factsOf = [&](const AssetBundle* bundle) -> BundleFacts& {
        auto [entry, made] = facts.try_emplace(bundle);
        if (made)
        {
            entry->second.dependencies = resolve(bundle->GetDependencies(), [](const SharedNameString& name) { return name.c_str(); });
            // The shared pointer keeps the index alive for the whole call, even if the bundle
            // drops its own.
            entry->second.preloadByAsset = bundle->GetPreloadIndex();
        }
        return entry->second;
    };
    const BundleList roots = resolve(bundleNames, [](const char* name) { return name; });

    struct Work
    {
        int instanceID;
        const BundleList* bundles;
    };
    std::vector<Work> work;
    // Pushed from back to front, so that the first ID is popped first. The order matters because
    // an ID is expanded with the bundle list it is first popped with.
    for (auto id = instanceIDs.end(); id != instanceIDs.begin();)
        work.push_back({*--id, &roots});
    while (!work.empty())
    {
        const Work item = work.back();
        work.pop_back();
        // Each ID is expanded once, which also ends cycles between bundles.
        if ((loaded != nullptr && loaded->count(item.instanceID) != 0) || !collected.insert(item.instanceID).second)
            continue;
        // The first listed bundle that holds the asset gives its preload objects, expanded through
        // that bundle's dependencies.
        for (const AssetBundle* bundle : *item.bundles)
        {
            // Suppose a root bundle lists 20 and 21 for asset 10 and depends on one other bundle.
            // Popping 10 pushes 21, then 20; 20 is popped next and looked up in that other bundle
            // alone, not in the roots.
            BundleFacts& bundleFacts = factsOf(bundle);
            auto found = bundleFacts.preloadByAsset->find(item.instanceID);
            if (found == bundleFacts.preloadByAsset->end())
                continue;
            for (auto id = found->second.rbegin(); id != found->second.rend(); ++id)
                work.push_back({*id, &bundleFacts.dependencies});
            break;
        }
    }
}

std::string AssetBundleManager::GetStreamedScenePath(const std::string& sceneName) const
{
    auto found = m_SceneBundles.find(sceneName);
    if (found == m_SceneBundles.end())
        return std::string();
    const AssetBundle& bundle = *found->second;
    std::string firstFile;
    const WebStream* stream = bundle.GetStream();
    const FileStream* fileStream = stream != nullptr ? stream->GetFileStream() : nullptr;
    // With a stream of one of these kinds the cache lock is not consulted, even if the directory
    // is empty. If no file name is found, firstFile stays empty and the folder is plain
    // "archive:/".
    if (fileStream != nullptr && (fileStream->GetStreamKind() == FileStream::kCompressedFileStreamMemory ||
                                  fileStream->GetStreamKind() == FileStream::kUncompressedFileStream))
    {
        const std::vector<FileStream::DirectoryEntry> entries = fileStream->GetEntries();
        if (!entries.empty())
            firstFile = entries.front().name;
    }
    else if (const CachedFolderLock* lock = bundle.GetCacheLock(); lock != nullptr && !lock->GetNames().empty())
    {
        firstFile = lock->GetNames().front();
    }
    return AppendPathName(GetArchiveFolderForFile(firstFile), "BuildPlayer-" + sceneName);
}

std::string GetArchiveFolderForFile(const std::string& fileName)
{
    return "archive:/" + GetArchiveSubfolderForFile(fileName);
}

std::string GetArchiveSubfolderForFile(const std::string& fileName)
{
    // rfind from position 0 can match only at the start, so this is a case-sensitive prefix test.
    // "CAB-1" gives "CAB-1/", with any extension kept.
    if (fileName.rfind("CustomAssetBundle", 0) == 0 || fileName.rfind("CAB", 0) == 0)
        return fileName + "/";
    // The prefix is tested on the whole name, before its folders are cut off.
    // "BuildPlayer-Level1.sharedAssets" gives "BuildPlayer-Level1/".
    if (fileName.rfind("BuildPlayer", 0) == 0)
        return DeletePathNameExtension(GetLastPathNameComponent(fileName)) + "/";
    return std::string();
}
