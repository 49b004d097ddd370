// The realtime GI's containers and stream:
// - the difference of two sets of 100,000 keys (a tenth of them changed), added and removed
//   found in one walk, against std::set_difference run both ways over the same keys as sorted
//   pairs of 64-bit words;
// - reading a 64 MiB file 4 bytes at a time through OrlenGeoStream (a 4 KiB window over an engine
//   file) against fread from a FILE with a 4 KiB buffer.
#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileTypes.h"
#include "Runtime/GI/OrlenGeoStream.h"
#include "Runtime/GI/SortedGuidSet.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
// Two pairs of benchmarks run over fixtures held in function-local statics, so the first call of
// Sets() or Stream() pays for the set-up before its timed loop and later calls reuse the same
// data. Both sides of a pair read one fixture: the keys exist as SortedGuidSet and as vectors of
// word pairs copied from them, and the stream file is opened afresh in each iteration.
// DoNotOptimize keeps the results alive, so the compiler cannot drop the measured work.
constexpr int kKeyCount = 100000;
constexpr uint64_t kStreamBytes = 64ull << 20;

struct GuidSets
{
    GuidSets() : have(kMemDefault), want(kMemDefault)
    {
        // The fixed seed repeats the same sequence from run to run. 10,000 of the 100,000 keys are
        // replaced, so about 10,000 are added and 10,000 removed.
        std::mt19937_64 random(11);
        for (int i = 0; i < kKeyCount; ++i)
        {
            const Hash128 key(random(), random());
            have.Append(key);
            // Every tenth key of the scene's wanted set is another one.
            want.Append(i % 10 == 0 ? Hash128(random(), random()) : key);
        }
        // Sorting comes before the copies below: std::set_difference needs ascending pairs, and
        // these take over the sets' order, so that order has to be by u64[0] and then by u64[1].
        have.Sort();
        want.Sort();
        for (const Hash128& key : have)
            havePairs.emplace_back(key.u64[0], key.u64[1]);
        for (const Hash128& key : want)
            wantPairs.emplace_back(key.u64[0], key.u64[1]);
    }
    SortedGuidSet have;
    SortedGuidSet want;
    std::vector<std::pair<uint64_t, uint64_t>> havePairs;
    std::vector<std::pair<uint64_t, uint64_t>> wantPairs;
};

GuidSets& Sets()
{
    static GuidSets sets;
    return sets;
}

void GuidDifferenceOrlen(benchmark::State& state)
{
    GuidSets& sets = Sets();
    SortedGuidDifference<Hash128, Hash128> out(kMemDefault);
    // Neither side of the difference can hold more than the 100,000 keys of its source set, so
    // room for that many is made before timing.
    out.added.reserve(kKeyCount);
    out.removed.reserve(kKeyCount);
    int changes = 0;
    for (auto _ : state)
    {
        out.added.clear();
        out.removed.clear();
        changes = SortedGuidDifferenceOf(sets.have, sets.want, out);
        benchmark::DoNotOptimize(changes);
    }
    state.counters["changes"] = double(changes);
}

void SetDifferencePeer(benchmark::State& state)
{
    GuidSets& sets = Sets();
    std::vector<std::pair<uint64_t, uint64_t>> added, removed;
    added.reserve(kKeyCount);
    removed.reserve(kKeyCount);
    for (auto _ : state)
    {
        added.clear();
        removed.clear();
        // Wanted minus held gives the added keys, and the next call swaps the ranges for the
        // removed ones. clear() keeps the reserved capacity, so the inserts do not allocate.
        std::set_difference(sets.wantPairs.begin(), sets.wantPairs.end(), sets.havePairs.begin(), sets.havePairs.end(), std::back_inserter(added));
        std::set_difference(sets.havePairs.begin(), sets.havePairs.end(), sets.wantPairs.begin(), sets.wantPairs.end(), std::back_inserter(removed));
        benchmark::DoNotOptimize(added.data());
        benchmark::DoNotOptimize(removed.data());
    }
}

struct StreamFile
{
    StreamFile()
    {
        EnsurePersistenceTestEnvironment();
        path = folder.Join("stream.bin");
        // A block is 65,536 words of 4 bytes, or 256 KiB, and 256 blocks make the 64 MiB. When the
        // file cannot be opened nothing is written, and the benchmarks skip once their own open
        // fails.
        std::vector<uint32_t> block(1 << 16);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = uint32_t(i * 2654435761u);
        if (FILE* file = std::fopen(path.c_str(), "wb"))
        {
            for (uint64_t written = 0; written < kStreamBytes; written += block.size() * sizeof(uint32_t))
                std::fwrite(block.data(), sizeof(uint32_t), block.size(), file);
            std::fclose(file);
        }
    }
    TemporaryFolder folder{"gi-bench"};
    std::string path;
};

StreamFile& Stream()
{
    static StreamFile file;
    return file;
}

void StreamReadsOrlen(benchmark::State& state)
{
    StreamFile& file = Stream();
    uint64_t sum = 0;
    for (auto _ : state)
    {
        FileAccessor accessor;
        if (!accessor.Open(file.path.c_str(), kFileOpenRead, 0))
        {
            state.SkipWithError("could not open the stream file");
            return;
        }
        // A new accessor and stream start again at the first byte, so opening and closing are
        // timed here as they are on the fread side.
        OrlenGeoStream stream(accessor);
        uint32_t value = 0;
        // 64 MiB / 4 is 16,777,216 reads per iteration.
        for (uint64_t i = 0; i < kStreamBytes / 4; ++i)
        {
            stream.Read(&value, 4, 1);
            sum += value;
        }
        accessor.Close();
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStreamBytes));
}

void FreadPeer(benchmark::State& state)
{
    StreamFile& file = Stream();
    uint64_t sum = 0;
    for (auto _ : state)
    {
        FILE* stream = std::fopen(file.path.c_str(), "rb");
        if (stream == nullptr)
        {
            state.SkipWithError("could not open the stream file");
            return;
        }
        // setvbuf has to follow the open and precede the first read. With a null buffer the C
        // library provides the 4096 bytes itself.
        std::setvbuf(stream, nullptr, _IOFBF, 4096);
        uint32_t value = 0;
        for (uint64_t i = 0; i < kStreamBytes / 4; ++i)
        {
            if (std::fread(&value, 4, 1, stream) == 1)
                sum += value;
        }
        std::fclose(stream);
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStreamBytes));
}
} // namespace

BENCHMARK(GuidDifferenceOrlen)->Name("SortedGuidDifference100k/Orlen");
BENCHMARK(SetDifferencePeer)->Name("SortedGuidDifference100k/Peer:std::set_difference both ways on sorted word pairs");
BENCHMARK(StreamReadsOrlen)->Name("GeoStream4ByteReads64MiB/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(FreadPeer)->Name("GeoStream4ByteReads64MiB/Peer:fread with a 4 KiB buffer")->Unit(benchmark::kMillisecond);

ORLEN_BENCHMARK_MAIN();
