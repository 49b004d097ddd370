// Every reader of the realtime GI's data files over arbitrary bytes: each either answers null or an
// object whose lengths lie inside the file, and every kit allocation is given back afterwards.
// The first byte picks a kit object's version to write in front (so that the framing past the
// magic and version is reached), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileTypes.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/OrlenGeoStream.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template<class Object>
void CheckBlocks(const Object* object, uint64_t fileSize)
{
    if (object == nullptr)
        return;
    for (const Enlighten::DataBlock& block : object->blocks)
        Check(block.length >= 0 && uint64_t(block.length) <= fileSize);
}

// Runs one reader over a fresh stream of the file.
template<class Object, class Release>
void RunReader(const char* path, uint64_t fileSize, Object* (*reader)(Geo::IGeoStream&, uint64_t), Release release)
{
    FileAccessor accessor;
    if (!accessor.Open(path, kFileOpenRead, 0))
        return;
    OrlenGeoStream stream(accessor);
    Object* object = reader(stream, fileSize);
    if constexpr (requires { object->blocks; })
        CheckBlocks(object, fileSize);
    release(object);
    accessor.Close();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const int32_t kVersions[] = {15, 32, 3, 27};
    std::vector<uint8_t> file;
    if (data[0] & 0x80)
    {
        const uint32_t magic = Enlighten::kPrecomputedObjectMagic;
        const int32_t version = kVersions[data[0] & 3];
        file.resize(8);
        std::memcpy(file.data(), &magic, 4);
        std::memcpy(file.data() + 4, &version, 4);
    }
    file.insert(file.end(), data + 1, data + size);

    MemoryFileSystem* memory = new MemoryFileSystem("gi:");
    GetFileSystem().Mount(memory);
    const char* path = "gi:/data";
    memory->CreateFileWithData(path, file.data(), file.size(), false);
    const int64_t before = Geo::GetLiveAllocationCount();
    const uint64_t fileSize = file.size();
    RunReader(path, fileSize, &ReadInputWorkspace, [](auto* o) { Enlighten::ReleasePrecomputedObject(o); });
    RunReader(path, fileSize, &ReadSystemCore, [](auto* o) { Enlighten::ReleasePrecomputedObject(o); });
    RunReader(path, fileSize, &ReadAlbedoWorkspace, [](auto* o) { Enlighten::ReleasePrecomputedObject(o); });
    RunReader(path, fileSize, &ReadProbeSetCore, [](auto* o) { Enlighten::ReleasePrecomputedObject(o); });
    RunReader(path, fileSize, &ReadVisibility, [](auto* o) { Enlighten::ReleaseVisibilityData(o); });
    RunReader(path, fileSize, &ReadNormalTexture, [](auto* o) {
        if (o != nullptr)
            Check(o->width >= 0 && o->height >= 0);
        ReleaseNormalTexture(o);
    });
    RunReader(path, fileSize, &ReadChartIdMap, [](auto* o) { ReleaseChartIdMap(o); });
    Check(Geo::GetLiveAllocationCount() == before);
    GetFileSystem().Unmount(memory);
    delete memory;
    return 0;
}
