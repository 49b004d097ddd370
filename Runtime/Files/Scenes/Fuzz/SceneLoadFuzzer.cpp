// Any bytes as a scene and its shared assets, loaded as the player loads its scenes: the input's
// first byte picks the way (the first scene, a single load or an additive one), the next two the
// length of the scene file; the rest is the shared-assets file. The load either fails with a
// message or activates what it read, and everything it made is gone once its objects are
// destroyed. The two files are in the memory file system (the current folder is one of its
// folders), so an input costs no disk writes and no opening of real files.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Files/Scenes/ScenesClasses.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Persistence/LoadedObjectCleanup.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
int SwallowSceneConsole(int, const char*, va_list) { return 0; }

constexpr const char* kFuzzDataFolder = "mem:/fuzz";
constexpr const char* kScenePath = "mem:/fuzz/level1";
constexpr const char* kSharedAssetsPath = "mem:/fuzz/sharedassets1.assets";

// The record reads the bytes in place: they outlive the load, which ends before the input does.
void PutFile(const char* path, const std::string& contents)
{
    GetFileSystem().GetMemoryFileSystem()->CreateFileWithData(path, const_cast<char*>(contents.data()), contents.size(), false);
}

void RemoveFile(const char* path)
{
    FileEntry entry(path);
    GetFileSystem().GetMemoryFileSystem()->Delete(&entry, false);
}

const int32_t kLoadModes[] = {LoadSceneOperation::kLoadFirstScene, LoadSceneOperation::kLoadSingle,
                              LoadSceneOperation::kLoadAdditive};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The real classes replace their stand-ins: their entries must be in before the class list runs.
    RegisterScenesClasses();
    EnsurePersistenceTestEnvironment();
    SceneTestEnvironment::BuildDispatchTable({});
    SetConsoleHook(&SwallowSceneConsole);
    // The load waits for the preload thread by yielding, not by the player's 11 ms naps.
    SetPreloadWaitNapForTesting([] { Thread::Sleep(0.0001); });
    DestroyFileSystem();
    CreateFileSystem();
    GetFileSystem().MountMemoryFileSystem();
    SetCurrentDirectory(kFuzzDataFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t loadMode = kLoadModes[data[0] % 3];
    const size_t sceneSize = std::min(size - 3, size_t(data[1]) | (size_t(data[2]) << 8));
    const std::string scene(reinterpret_cast<const char*>(data) + 3, sceneSize);
    const std::string shared(reinterpret_cast<const char*>(data) + 3 + sceneSize, size - 3 - sceneSize);
    PutFile(kScenePath, scene);
    PutFile(kSharedAssetsPath, shared);

    SceneRegistry& registry = GetSceneRegistry();
    LoadSceneSynchronously(registry, "level1", "sharedassets1.assets", 1, loadMode);
    GetPreloadManager().WaitForAll();

    DestroyLevelGameManagers();
    DestroyObjectsReadFromFiles();
    registry.RemoveLoadedScenes();
    registry.ResetForFirstScene();
    ResetPersistentManagerForTests();
    RemoveFile(kScenePath);
    RemoveFile(kSharedAssetsPath);
    return 0;
}
