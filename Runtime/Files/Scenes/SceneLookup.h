#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// Whether a loaded asset bundle offers a streamed scene under the name, as a stream the bundle
// opened itself.
bool IsSceneInLoadedAssetBundle(const std::string& name);

// The files and build index of the scene a script asks for: by name when buildIndex is -1 (the
// scenes of loaded asset bundles first, then the build settings' list), else by build index.
// False, after logging that the scene is not in the build settings, when there is none; the
// outputs are then empty and -1.
bool ResolveSceneToLoad(const std::string& name, int buildIndex, std::string& scenePath, std::string& sharedAssetsPath,
                        int& resolvedIndex);

// Puts the assets a scene's preload data lists into load order, adding what the named asset
// bundles' preload tables hold for them. Preload thread.
void PrepareSceneAssetLoadList(const std::vector<std::string>& bundleNames, dynamic_array<int>& instanceIDs);
