/*
 * Turns a scene request, by name or build index, into the file paths and index a load needs. Names
 * are tried against loaded asset bundles first and then against the build settings. A bundle hit
 * also leaves its name in the scene registry, where SetLoadedLevel picks it up once the scene is
 * activated.
 */
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
constexpr const char* kBundleSharedAssetsSuffix = ".sharedAssets";
}

bool IsSceneInLoadedAssetBundle(const std::string& name)
{
    // An empty path means no bundle offers the name, and the stream check is then skipped.
    const std::string path = GetAssetBundleManager().GetStreamedScenePath(name);
    PersistentManager* persistent = GetPersistentManagerPtr();
    return !path.empty() && persistent != nullptr && persistent->IsStreamLoaded(path.c_str());
}

bool ResolveSceneToLoad(const std::string& name, int buildIndex, std::string& scenePath, std::string& sharedAssetsPath,
                        int& resolvedIndex)
{
    // Cleared up front, so the failure path can return without touching the outputs again.
    scenePath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;

    BuildSettings* settings = GetBuildSettingsPtr();
    // Just -1 asks for a lookup by name. Another negative value such as -2 is treated as an index
    // and ends in the error below.
    if (buildIndex == -1)
    {
        // A bundle's scene wins over a built one of the same name.
        if (IsSceneInLoadedAssetBundle(name))
        {
            scenePath = GetAssetBundleManager().GetStreamedScenePath(name);
            sharedAssetsPath = scenePath + kBundleSharedAssetsSuffix;
            // The resolved index stays -1 on this path, which is how the registry later recognises
            // a bundle scene and takes this pending name.
            GetSceneRegistry().SetPendingAssetBundleSceneName(name);
            return true;
        }
        buildIndex = settings != nullptr ? settings->GetSceneIndex(name) : -1;
    }

    const std::string levelPath = settings != nullptr ? settings->GetLevelPath(buildIndex) : std::string();
    if (levelPath.empty())
    {
        ErrorString(Format("Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the "
                           "asset bundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build "
                           "Settings...",
                           name.c_str(), buildIndex));
        return false;
    }
    scenePath = levelPath;
    resolvedIndex = buildIndex;
    // Shared assets are numbered by build index, while level files count from the second scene:
    // index 2 pairs "level1" with "sharedassets2.assets".
    sharedAssetsPath = Format("sharedassets%d.assets", buildIndex);
    return true;
}

void PrepareSceneAssetLoadList(const std::vector<std::string>& bundleNames, dynamic_array<int>& instanceIDs)
{
    GetAssetBundleManager().PrepareLoadList(bundleNames, instanceIDs, false);
}
