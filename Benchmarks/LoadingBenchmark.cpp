// Loading a serialised file of 100,000 sample stored objects completely (open file, blocks read on the
// read manager's thread, objects created, read, registered and awoken) against pread of the same
// file's bytes into memory. The file is written at start by the content builder. Two figures with
// the same pair: objects per second and bytes per second (the table's items/s and bytes/s); the
// ratio is time per load over time per pread either way.
#include "Benchmarks/Common/RatioReporter.h"
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Persistence/StoredSample.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
constexpr int kObjectCount = 100000;

struct LoadingFixture
{
    std::string folder;
    std::string path;
    uint64_t fileSize = 0;

    LoadingFixture()
    {
        EnsurePersistenceTestEnvironment();

        char pattern[] = "/tmp/orlen-loading-bench-XXXXXX";
        folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        path = folder + "/objects.assets";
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
    }
    ~LoadingFixture()
    {
        unlink(path.c_str());
        rmdir(folder.c_str());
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
        uint64_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t got = pread(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<uint64_t>(got);
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    close(file);
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.fileSize));
}
} // namespace

BENCHMARK(LoadFileCompletelyOrlen)->Name("LoadObjectsPerSecond/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(PreadWholeFile)->Name("LoadObjectsPerSecond/Peer:pread")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFileCompletelyOrlen)->Name("LoadBytesPerSecond/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(PreadWholeFile)->Name("LoadBytesPerSecond/Peer:pread")->Unit(benchmark::kMillisecond);

ORLEN_BENCHMARK_MAIN()
