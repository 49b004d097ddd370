// Any bytes as the serialised file of an asset bundle: the persistent manager reads it whole, and
// every bundle object in it is registered and asked for its assets by name, all at once and with
// their dependencies, as a download's bundle would be. Stored slices and names that do not fit
// load nothing; nothing crashes, reads past the file or outlives the input.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/Bundles/AssetBundlesClasses.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Persistence/BytesReadService.h"
#include "Runtime/Testing/Persistence/LoadedObjectCleanup.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
const char* const kFuzzBundlePath = "mem:/CAB-fuzz";

int SwallowBundleConsole(int, const char*, va_list) { return 0; }

BytesReadService gBundleFileService;

std::vector<AssetBundle*> LoadedBundles()
{
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassAssetBundle, live, true);
    std::vector<AssetBundle*> bundles;
    for (Object* object : live)
        if (object->GetInstanceID() > 0)
            bundles.push_back(static_cast<AssetBundle*>(object));
    return bundles;
}

void AskForEverything(AssetBundle& bundle)
{
    std::vector<Object*> assets;
    AssetBundle::LoadAssetWithSubAssets(bundle, std::string(), nullptr, assets);
    for (const auto& [key, info] : bundle.GetContainer())
    {
        AssetBundle::LoadAsset(bundle, key, nullptr);
        const std::string bareName = key.substr(key.rfind('/') + 1);
        AssetBundle::LoadAsset(bundle, bareName, nullptr);
    }
    bundle.PreloadEntry(bundle.GetMainAsset(), false);
    const std::unordered_map<int, std::vector<int>> byAsset = bundle.GetPreloadDataByAsset();
    dynamic_array<int> assetIDs(kMemTempAlloc);
    for (const auto& [asset, preload] : byAsset)
        assetIDs.push_back(asset);
    std::vector<const char*> names = {bundle.GetAssetBundleName()};
    for (const SharedNameString& dependency : bundle.GetDependencies())
        names.push_back(dependency.c_str());
    std::set<int> collected;
    GetAssetBundleManager().CollectDependencies(names, assetIDs, collected);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Before the class list, which then leaves the stand-in out.
    RegisterAssetBundlesClasses();
    EnsurePersistenceTestEnvironment();
    SetConsoleHook(&SwallowBundleConsole);
    SetIBlockFileReadServiceForTesting(&gBundleFileService);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gBundleFileService.data = data;
    gBundleFileService.size = size;
    MemoryFileSystem* memory = GetFileSystem().MountMemoryFileSystem();
    static char placeholder = 0;
    memory->CreateFileWithData(kFuzzBundlePath, &placeholder, 1, false);

    ResetPersistentManagerForTests();
    PersistentManager& manager = GetPersistentManager();
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    manager.LoadFileCompletely(kFuzzBundlePath, localIDs, instanceIDs, -1, false, nullptr);
    manager.IntegrateAllPending();

    const std::vector<AssetBundle*> bundles = LoadedBundles();
    for (AssetBundle* bundle : bundles)
        GetAssetBundleManager().RegisterBundle(*bundle);
    for (AssetBundle* bundle : bundles)
        AskForEverything(*bundle);
    for (AssetBundle* bundle : bundles)
        GetAssetBundleManager().UnregisterBundle(*bundle);

    DestroyObjectsReadFromFiles();
    FileEntry entry(kFuzzBundlePath);
    memory->Delete(&entry, false);
    return 0;
}
