// Hash throughput: the engine's SpookyHash V2 and MurmurHash64A against xxHash, and its CRC-32
// against zlib's, on the same buffers in the same run.
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include <cstdint>
#include <string>
#include <vector>
#include <xxhash.h>
#include <zlib.h>

namespace
{
// Registers pairs of benchmarks at start-up, one for the engine's hash and one for a library's,
// and runs both through the same timing loop over one shared pseudo-random buffer. The adapters
// give the hashes one signature, so each side is called through a function pointer of the same
// type. A length may not exceed the buffer, whose 65,536 bytes equal the longest one registered.
const std::vector<uint8_t>& TestBuffer()
{
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> bytes(1 << 16);
        uint32_t state = 0x12345678u;
        for (uint8_t& byte : bytes)
        {
            // A linear congruential step that wraps at 32 bits. The top byte is taken because the
            // low bits of such a generator repeat after short periods.
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
        return bytes;
    }();
    return buffer;
}

template<class HashOnce>
void RunHash(benchmark::State& state, size_t length, HashOnce hashOnce)
{
    const uint8_t* data = TestBuffer().data();
    for (auto _ : state)
        benchmark::DoNotOptimize(hashOnce(data, length));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(length));
}

void RegisterPair(const std::string& figure, size_t length, const char* peer,
                  uint64_t (*orlen)(const uint8_t*, size_t), uint64_t (*other)(const uint8_t*, size_t))
{
    // The lambdas run after this function has returned, so they capture the length and the
    // function pointer by value.
    benchmark::RegisterBenchmark((figure + "/Orlen").c_str(), [=](benchmark::State& state) { RunHash(state, length, orlen); });
    benchmark::RegisterBenchmark((figure + "/Peer:" + peer).c_str(), [=](benchmark::State& state) { RunHash(state, length, other); });
}

uint64_t Spooky(const uint8_t* data, size_t length)
{
    // The two words are seeds on the way in and the hash on the way out. Folding them with XOR
    // uses both halves, as the XXH3 adapter does.
    uint64_t hash1 = 0, hash2 = 0;
    SpookyHash::Hash128(data, length, &hash1, &hash2);
    return hash1 ^ hash2;
}

uint64_t Xxh3Of128(const uint8_t* data, size_t length)
{
    const XXH128_hash_t hash = XXH3_128bits(data, length);
    return hash.low64 ^ hash.high64;
}

uint64_t Murmur64A(const uint8_t* data, size_t length)
{
    return MurmurHash64A(data, static_cast<int32_t>(length), kParticleCollisionCacheHashSeed);
}

uint64_t Xxh64(const uint8_t* data, size_t length) { return XXH64(data, length, kParticleCollisionCacheHashSeed); }

uint64_t OrlenCRC32(const uint8_t* data, size_t length) { return CRC32End(CRC32Update(CRC32Begin(), data, length)); }

uint64_t ZlibCRC32(const uint8_t* data, size_t length)
{
    return crc32(0L, data, static_cast<uInt>(length));
}

// Initialising this constant does the registering before main starts. It adds nine pairs: two for
// each of three lengths, the 12-byte key and two CRC lengths. The first is named
// SpookyHash128_16B/Orlen and SpookyHash128_16B/Peer:XXH3_128.
const bool s_Registered = [] {
    for (size_t length : {size_t(16), size_t(256), size_t(4096)})
    {
        const std::string suffix = std::to_string(length) + "B";
        RegisterPair("SpookyHash128_" + suffix, length, "XXH3_128", Spooky, Xxh3Of128);
        RegisterPair("MurmurHash64A_" + suffix, length, "XXH64", Murmur64A, Xxh64);
    }
    RegisterPair("MurmurHash64A_CellKey12B", 12, "XXH64", Murmur64A, Xxh64);
    for (size_t length : {size_t(256), size_t(65536)})
        RegisterPair("CRC32_" + std::to_string(length) + "B", length, "zlib", OrlenCRC32, ZlibCRC32);
    return true;
}();
}

ORLEN_BENCHMARK_MAIN();
