/*
 * Computes two hashes, each in one pass over the input: whole words are mixed into a running
 * state, the leftover bytes form a partial word, and shift-multiply steps finish the result. The
 * 32-bit hash sends blocks, tail and length through one mixing helper, while the 64-bit hash folds
 * the length into its starting state.
 */
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include "Runtime/Core/Foundation/Hashes/HashBlockLoads.h"

namespace
{
constexpr uint32_t kMurmur2Multiplier = 0x5bd1e995u;
constexpr int kMurmur2Shift = 24;

inline void Murmur2Mix(uint32_t& h, uint32_t k)
{
    k *= kMurmur2Multiplier;
    k ^= k >> kMurmur2Shift;
    k *= kMurmur2Multiplier;
    h *= kMurmur2Multiplier;
    h ^= k;
}
}

uint64_t MurmurHash64A(const void* data, int32_t length, uint64_t seed)
{
    constexpr uint64_t m = 0xc6a4a7935bd1e995ULL;
    constexpr int r = 47;

    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The published code multiplies the int length by m, sign-extending it.
    uint64_t h = seed ^ (static_cast<uint64_t>(static_cast<int64_t>(length)) * m);

    const int32_t blockCount = length / 8;
    for (int32_t i = 0; i < blockCount; ++i, p += 8)
    {
        uint64_t k = LoadLittleEndian64(p);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    // This equals the bytes left after the block loop. Length 13 leaves 5, so the cases fall from
    // p[4] down to p[0] and multiply once; a multiple of eight skips that multiply.
    switch (length & 7)
    {
    case 7: h ^= static_cast<uint64_t>(p[6]) << 48; [[fallthrough]];
    case 6: h ^= static_cast<uint64_t>(p[5]) << 40; [[fallthrough]];
    case 5: h ^= static_cast<uint64_t>(p[4]) << 32; [[fallthrough]];
    case 4: h ^= static_cast<uint64_t>(p[3]) << 24; [[fallthrough]];
    case 3: h ^= static_cast<uint64_t>(p[2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<uint64_t>(p[1]) << 8; [[fallthrough]];
    case 1:
        h ^= static_cast<uint64_t>(p[0]);
        h *= m;
        break;
    default:
        break;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

uint32_t MurmurHash2A(const void* data, int32_t length, uint32_t seed)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    const uint32_t lengthWord = static_cast<uint32_t>(length);
    uint32_t h = seed;

    int32_t left = length;
    for (; left >= 4; left -= 4, p += 4)
        Murmur2Mix(h, LoadLittleEndian32(p));

    uint32_t tail = 0;
    switch (left)
    {
    case 3: tail ^= static_cast<uint32_t>(p[2]) << 16; [[fallthrough]];
    case 2: tail ^= static_cast<uint32_t>(p[1]) << 8; [[fallthrough]];
    case 1: tail ^= p[0]; break;
    default: break;
    }
    // The tail is mixed even when it is zero. Mixing the length next separates keys that differ
    // only in trailing zero bytes.
    Murmur2Mix(h, tail);
    Murmur2Mix(h, lengthWord);

    h ^= h >> 13;
    h *= kMurmur2Multiplier;
    h ^= h >> 15;
    return h;
}
