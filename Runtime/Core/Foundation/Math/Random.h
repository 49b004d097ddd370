#pragma once

#include <cstdint>

// xorshift128 generator state. The process-wide one behind the scripting random calls is seeded
// from the clock once at start-up and afterwards only advanced; it belongs to the main thread.
struct RandomState
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t w = 0;
};

RandomState& GetGlobalRandomState();

// Fills the state from a 32-bit seed: x = seed, and each further word = previous × 1812433253 + 1.
void SeedRandomState(RandomState& state, uint32_t seed);

// One xorshift128 step; returns the new w.
uint32_t RandomStepUInt32(RandomState& state);

// The low 23 bits of a raw value scaled to [0, 1]: 0 gives 0.0 and 0x7FFFFF exactly 1.0.
float RandomBitsToFloat01(uint32_t raw);
