#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Names/SharedNameString.h"

class AssetBundle;

// The engine-wide registry of loaded asset bundles: bundles by name, and the bundles that carry
// streamed scenes by scene name. On top of it, the order in which a list of objects is loaded
// (scripts first, then file by file) with the objects the bundles' preload tables add, and the
// "archive:/" path of a streamed scene. The registry is read without a lock of its own: bundles are
// registered and removed on the main thread while no load runs.
class AssetBundleManager
{
public:
    // Null when no bundle of that name is registered.
    AssetBundle* FindBundle(const char* name) const;
    // Under the bundle's own name; a bundle already registered under that name stays first.
    void RegisterBundle(AssetBundle& bundle);
    void RegisterStreamedScene(const std::string& sceneName, AssetBundle& bundle);
    // Removes the bundle from both registries.
    void UnregisterBundle(AssetBundle& bundle);

    // Rewrites instanceIDs into load order: script objects (class 115) first, then by serialised
    // file and local identifier. Without bundle names the list keeps its duplicates (scriptsOnly
    // first drops every other object); with them each ID appears once, and the objects that the
    // named bundles' preload tables hold for it are added, through their dependencies in turn.
    void PrepareLoadList(const std::vector<std::string>& bundleNames, dynamic_array<int>& instanceIDs, bool scriptsOnly) const;
    // With loaded (the objects an earlier list of the same load brought in with everything they
    // need), those are left out and not expanded again: a load of many assets gathers each once.
    void PrepareLoadList(const std::vector<SharedNameString>& bundleNames, dynamic_array<int>& instanceIDs,
                         bool scriptsOnly, const std::set<int>* loaded = nullptr) const;
    // Adds every ID of instanceIDs not yet in the set, then, for each, the preload objects that the
    // first named bundle holding it lists for it, expanded through that bundle's dependencies; IDs
    // in loaded are passed over.
    void CollectDependencies(const std::vector<const char*>& bundleNames, const dynamic_array<int>& instanceIDs,
                             std::set<int>& collected, const std::set<int>* loaded = nullptr) const;

    // The path of a streamed scene's serialised file inside its bundle; empty when unknown.
    std::string GetStreamedScenePath(const std::string& sceneName) const;

private:
    struct NamedBundle
    {
        SharedNameString name;
        AssetBundle* bundle = nullptr;
    };

    void PrepareLoadListOfNames(const std::vector<const char*>& bundleNames, dynamic_array<int>& instanceIDs,
                                bool scriptsOnly, const std::set<int>* loaded) const;

    std::vector<NamedBundle> m_BundlesByName; // sorted by name, byte-wise
    std::map<std::string, AssetBundle*> m_SceneBundles;
};

// The manager, held from engine start-up to shutdown (order 1 of the start-up list); created on
// first use in programs that do not run the start-up list.
AssetBundleManager& GetAssetBundleManager();

// "archive:/" followed by GetArchiveSubfolderForFile.
std::string GetArchiveFolderForFile(const std::string& fileName);
// The folder of a bundle file under "archive:/": "CAB..." and "CustomAssetBundle..." names are
// their own folder, "BuildPlayer..." names their last component without extension; others lie at
// the top (empty).
std::string GetArchiveSubfolderForFile(const std::string& fileName);
