#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A 128-bit hash value: two 64-bit words, zero when constructed. Serialised as its sixteen bytes
// in memory order, so the word layout here is part of the stored format.
struct Hash128
{
    union
    {
        uint64_t u64[2];
        uint8_t bytes[16];
    };

    Hash128() : u64{0, 0} {}
    Hash128(uint64_t word0, uint64_t word1) : u64{word0, word1} {}

    // Folds further data into a running hash: SpookyHash V2 with the current value as the seed.
    void Append(const void* data, size_t length);
    template<class T>
    void AppendValue(const T& value) { Append(&value, sizeof(value)); }

    bool IsValid() const { return u64[0] != 0 || u64[1] != 0; }
    bool operator==(const Hash128& other) const { return u64[0] == other.u64[0] && u64[1] == other.u64[1]; }
    bool operator!=(const Hash128& other) const { return !(*this == other); }
    bool operator<(const Hash128& other) const
    {
        return u64[0] != other.u64[0] ? u64[0] < other.u64[0] : u64[1] < other.u64[1];
    }
};

static_assert(sizeof(Hash128) == 16, "Hash128 is stored as exactly sixteen bytes");

// 32 lower-case hex digits, two per byte in memory order.
std::string Hash128ToString(const Hash128& hash);
