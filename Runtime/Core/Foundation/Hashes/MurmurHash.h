#pragma once
#include <cstdint>

// Austin Appleby's MurmurHash64A (64-bit keys) and MurmurHash2A (32-bit keys), as published.
// Stored caches depend on the exact values, so both read their blocks little-endian.
uint64_t MurmurHash64A(const void* data, int32_t length, uint64_t seed);
uint32_t MurmurHash2A(const void* data, int32_t length, uint32_t seed);

// The fixed seeds of the engine's uses.
inline constexpr uint64_t kParticleCollisionCacheHashSeed = 0xdeadbeef186726feULL; // 12-byte cell coordinates
inline constexpr uint32_t kScriptCacheHashSeed = 0xd00dd00du;                      // managed class full names
inline constexpr uint32_t kShaderKeywordSetHashSeed = 0x9747b28cu;                 // keyword sets (Int32 arrays)
