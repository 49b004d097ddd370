// Random bytes as a scene file loaded completely by the persistent manager, with preallocated IDs
// and without: the load must refuse what it cannot read, hand every object an ID no other object
// has, read and integrate what it accepts, and leave nothing behind once the objects are destroyed.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/SerializedFile/BlockFileReadService.h"
#include "Runtime/Testing/Persistence/BytesReadService.h"
#include "Runtime/Testing/Persistence/LoadedObjectCleanup.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
const char* const kFuzzScenePath = "mem:/level0";

int SwallowWholeFileConsole(int, const char*, va_list) { return 0; }

// Serves the current input as the one file the reader opens.
BytesReadService gWholeFileService;

void LoadWholeFile(bool preallocate)
{
    // A manager of its own per load: no IDs, streams or pending objects carry over.
    CleanupPersistentManager();
    InitPersistentManager();
    PersistentManager& manager = GetPersistentManager();
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    if (manager.LoadFileCompletely(kFuzzScenePath, localIDs, instanceIDs, -1, preallocate, nullptr) == 0)
    {
        for (size_t i = 0; i < instanceIDs.size(); ++i)
        {
            // An ID is never one of the pending table's reserved keys nor shared by two objects.
            if (instanceIDs[i] < 0)
                __builtin_trap();
            for (size_t j = 0; j < i; ++j)
            {
                if (instanceIDs[i] != 0 && instanceIDs[i] == instanceIDs[j])
                    __builtin_trap();
            }
        }
    }
    manager.IntegrateAllPending();
    if (manager.GetPendingCount() != 0)
        __builtin_trap();
    DestroyObjectsReadFromFiles();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsurePersistenceTestEnvironment();
    SetConsoleHook(&SwallowWholeFileConsole);
    SetIBlockFileReadServiceForTesting(&gWholeFileService);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gWholeFileService.data = data;
    gWholeFileService.size = size;
    // The record only makes the path exist; the bytes come through the read service.
    MemoryFileSystem* memory = GetFileSystem().MountMemoryFileSystem();
    static char placeholder = 0;
    memory->CreateFileWithData(kFuzzScenePath, &placeholder, 1, false);
    LoadWholeFile(false);
    LoadWholeFile(true);
    FileEntry entry(kFuzzScenePath);
    memory->Delete(&entry, false);
    return 0;
}
