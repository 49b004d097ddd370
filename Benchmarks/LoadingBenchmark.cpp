// Loading a serialised file of 100,000 sample stored objects completely (open file, read its
// metadata, blocks read on the read manager's thread, objects created, read, registered and
// awoken; the file is closed again between loads, so every load opens it as a real one does)
// against pread of the same file's bytes into memory, and against the loop a hand-written loader
// would run: pread the file, allocate plain objects of the same fields from the C library's heap
// (their strings, arrays and the map's table too), copy their fields, insert them into a pre-sized
// dense_hash_map and call a virtual awake. The file is written at start by
// the content builder. Two figures with the pread pair: objects per second and bytes per second
// (the table's items/s and bytes/s); the ratio is time per load over the peer's time either way.
#include "Benchmarks/Common/CLibraryAllocator.h"
#include "Benchmarks/Common/RatioReporter.h"
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <sparsehash/dense_hash_map>
#include <sparsehash/internal/libc_allocator_with_realloc.h>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Runtime/Testing/Persistence/StoredSample.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
constexpr int kObjectCount = 100000;

struct LoadingFixture
{
    TemporaryFolder folder{"loading-bench"};
    std::string path = folder.Join("objects.assets");
    uint64_t fileSize = 0;
    // Where each object's bytes lie, for the hand-written loader.
    std::vector<ObjectEntry> entries;

    LoadingFixture()
    {
        EnsurePersistenceTestEnvironment();

        SerializedFileWriter writer;
        StoredSample* object = ORLEN_NEW(StoredSample, kMemDefault)(kMemDefault, kCreateObjectFromNonMainThread);
        for (int i = 1; i <= kObjectCount; ++i)
        {
            object->FillWithSampleValues(i);
            // Without file-local references the writer stores the ID as the file ID and path ID 0:
            // a null reference on reading, so every object costs the same.
            writer.AddObject(i, *object);
        }
        ORLEN_DELETE(object, kMemDefault);
        writer.WriteToFile(path);
        struct stat info;
        if (stat(path.c_str(), &info) == 0)
            fileSize = static_cast<uint64_t>(info.st_size);
        ObjectFile* file = ORLEN_NEW(ObjectFile, kMemSerialization)();
        file->Retain();
        if (file->Open(path.c_str(), 4096, 0, 0, -1) == ObjectFile::kOpenLoaded)
        {
            for (const ObjectEntry& entry : file->GetObjects())
                entries.push_back(entry);
        }
        file->Release();
    }
};

LoadingFixture& Fixture()
{
    // A static instance, so that its file is removed at exit.
    static LoadingFixture fixture;
    return fixture;
}

void LoadFileCompletelyOrlen(benchmark::State& state)
{
    LoadingFixture& fixture = Fixture();
    PersistentManager& manager = GetPersistentManager();
    dynamic_array<int64_t> localIDs(kMemDefault);
    dynamic_array<int32_t> instanceIDs(kMemDefault);
    for (auto _ : state)
    {
        // Preallocated like a scene file: computed IDs, nothing entered in the remapper's maps.
        if (manager.LoadFileCompletely(fixture.path.c_str(), localIDs, instanceIDs, -1, true, nullptr) != 0)
        {
            state.SkipWithError("the file did not open");
            break;
        }
        manager.IntegrateAllPending();

        state.PauseTiming();
        for (int32_t instanceID : instanceIDs)
            DestroyObject(FindInstanceIDInMap(instanceID));
        manager.UnloadStream(fixture.path.c_str(), true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.fileSize));
}

bool PreadAll(int file, std::vector<uint8_t>& bytes)
{
    uint64_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = pread(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<uint64_t>(got);
    }
    return true;
}

template<class T>
void CopyStored(const uint8_t*& in, T& field)
{
    std::memcpy(&field, in, sizeof(T));
    in += sizeof(T);
}

const uint8_t* AlignStored(const uint8_t* in, const uint8_t* base)
{
    return base + ((in - base + 3) & ~std::ptrdiff_t(3));
}

// What a hand-written loader would make of a stored sample: the same fields in standard types,
// allocated from the C library's heap, with a virtual awake.
struct PlainSample
{
    virtual ~PlainSample() = default;
    virtual void AwakeAfterLoad(int) { ++awakeCount; }
    int32_t number = 0;
    float ratio = 0;
    int64_t wide = 0;
    std::basic_string<char, std::char_traits<char>, CLibraryAllocator<char>> label;
    std::vector<int32_t, CLibraryAllocator<int32_t>> values;
    uint8_t flag = 0;
    int32_t target = 0;
    int awakeCount = 0;
};

void HandWrittenLoader(benchmark::State& state)
{
    LoadingFixture& fixture = Fixture();
    using ObjectMap = google::dense_hash_map<int, PlainSample*, InstanceIDHash, std::equal_to<int>,
                                             google::libc_allocator_with_realloc<std::pair<const int, PlainSample*>>>;
    ObjectMap objects(fixture.entries.size());
    objects.set_empty_key(kInstanceIDMapEmptyKey);
    objects.set_deleted_key(kInstanceIDMapDeletedKey);
    std::vector<uint8_t> bytes(fixture.fileSize);
    for (auto _ : state)
    {
        const int file = open(fixture.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0 || !PreadAll(file, bytes))
        {
            state.SkipWithError("the file did not read");
            break;
        }
        close(file);
        for (const ObjectEntry& entry : fixture.entries)
        {
            PlainSample* object = NewInCLibrary<PlainSample>();
            const uint8_t* base = bytes.data() + entry.byteStart;
            const uint8_t* in = base;
            CopyStored(in, object->number);
            CopyStored(in, object->ratio);
            CopyStored(in, object->wide);
            int32_t length = 0;
            CopyStored(in, length);
            object->label.assign(reinterpret_cast<const char*>(in), static_cast<size_t>(length));
            in = AlignStored(in + length, base);
            int32_t count = 0;
            CopyStored(in, count);
            object->values.assign(reinterpret_cast<const int32_t*>(in), reinterpret_cast<const int32_t*>(in) + count);
            in += static_cast<size_t>(count) * sizeof(int32_t);
            CopyStored(in, object->flag);
            in = AlignStored(in, base);
            int32_t fileID = 0;
            int64_t pathID = 0;
            CopyStored(in, fileID);
            CopyStored(in, pathID);
            object->target = pathID == 0 ? 0 : fileID;
            objects[static_cast<int>(entry.pathID) * 2 + 2] = object;
        }
        for (auto& [instanceID, object] : objects)
            object->AwakeAfterLoad(3);

        state.PauseTiming();
        for (auto& [instanceID, object] : objects)
            DeleteFromCLibrary(object);
        objects.clear_no_resize();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.fileSize));
}

void PreadWholeFile(benchmark::State& state)
{
    LoadingFixture& fixture = Fixture();
    std::vector<uint8_t> bytes(fixture.fileSize);
    const int file = open(fixture.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
    {
        state.SkipWithError("the file did not open");
        return;
    }
    for (auto _ : state)
    {
        if (!PreadAll(file, bytes))
        {
            state.SkipWithError("the file did not read");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    close(file);
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.fileSize));
}
} // namespace

BENCHMARK(LoadFileCompletelyOrlen)->Name("LoadObjects/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(HandWrittenLoader)->Name("LoadObjects/Peer:hand-written loader")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFileCompletelyOrlen)->Name("LoadObjectsPerSecond/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(PreadWholeFile)->Name("LoadObjectsPerSecond/Floor:pread")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFileCompletelyOrlen)->Name("LoadBytesPerSecond/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(PreadWholeFile)->Name("LoadBytesPerSecond/Floor:pread")->Unit(benchmark::kMillisecond);

ORLEN_BENCHMARK_MAIN()
