#pragma once
#include <cstddef>
#include <cstdint>

// Bob Jenkins' SpookyHash V2, 128-bit form. The engine keys its lighting and GI caches with it, so
// the results must stay bit-identical to the published algorithm on every platform.
class SpookyHash
{
public:
    // The two words are both the seed and the result. Messages below 192 bytes take the short path.
    static void Hash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);

    // The short path on its own (any length, but meant for messages below 192 bytes).
    static void Short(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);

    static constexpr size_t kVariableCount = 12;
    static constexpr size_t kBlockSize = kVariableCount * 8;   // 96 bytes per mixing step
    static constexpr size_t kShortLimit = 2 * kBlockSize;      // 192: from here on the block path
    static constexpr uint64_t kConstant = 0xdeadbeefdeadbeefULL;

    // Adds the final (zero-padded) block to the state, then three end-mixing rounds.
    static void End(const uint64_t* data, uint64_t state[kVariableCount]);
};
