// Random bytes as a serialised object file: the open must refuse what it cannot read without
// reading outside the file, allocating for impossible counts or crashing, and every object of a
// file that opens must read (by whichever transfer its stored layout asks for) inside its range.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Persistence/BytesReadService.h"
#include "Runtime/Testing/Persistence/StoredSample.h"

namespace
{
int SwallowConsole(int, const char*, va_list) { return 0; }

// Serves the current input as the one file the reader opens.
BytesReadService gService;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The foundation level and the sample class alone, without the object model's class list: only
    // objects stored under the sample's class are listed as creatable and produced the way the
    // loader produces them.
    EnsureFoundationTestEnvironment();
    SetConsoleHook(&SwallowConsole);
    RegisterBasicTypeConversions();
    RegisterStoredSampleClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gService.data = data;
    gService.size = size;
    for (uint32_t options : {0u, uint32_t(kLoadBuiltinResourceFile)})
    {
        ObjectFile* file = ORLEN_NEW(ObjectFile, kMemSerialization)();
        if (file->Open("fuzz.assets", 7168, options, 0, -1, gService) == ObjectFile::kOpenLoaded)
        {
            for (const ObjectEntry& entry : file->GetObjects())
            {
                int32_t classID = 0;
                FileLocalID script;
                MemoryLabel label = kMemDefault;
                file->GetProduceData(entry.pathID, classID, script, label);
                StoredSample object(kMemDefault, kCreateObjectFromNonMainThread);
                file->ReadObject(entry.pathID, 1, false, nullptr, nullptr, object);
            }
            // Every listed object, created from its stored class and label as the loader does and
            // read with the stored tree reported back.
            dynamic_array<int64_t> listed(kMemTempAlloc);
            file->ListObjectIDs(listed);
            for (int64_t pathID : listed)
            {
                int32_t classID = 0;
                FileLocalID script;
                MemoryLabel label = kMemDefault;
                if (!file->GetProduceData(pathID, classID, script, label))
                    continue;
                Object* object = CreateObjectOfClass(classID, 2, label, kCreateObjectFromNonMainThread);
                if (object == nullptr)
                    continue;
                const TypeTree* storedTree = nullptr;
                bool layoutDiffered = false;
                file->ReadObject(pathID, 1, true, &storedTree, &layoutDiffered, *object);
                DeleteUnregisteredObject(object);
            }
        }
        file->Release();
    }
    return 0;
}
