#include "Runtime/Core/Foundation/Math/Random.h"

#include <ctime>

namespace
{
RandomState g_GlobalRandomState;

// Seeds the global state during static initialisation, before any engine code can draw from it.
// Calendar seconds make two processes started within the same second produce the same sequence.
struct GlobalRandomStateSeeder
{
    GlobalRandomStateSeeder() { SeedRandomState(g_GlobalRandomState, uint32_t(std::time(nullptr))); }
};
GlobalRandomStateSeeder g_GlobalRandomStateSeeder;
}

RandomState& GetGlobalRandomState()
{
    return g_GlobalRandomState;
}

void SeedRandomState(RandomState& state, uint32_t seed)
{
    state.x = seed;
    state.y = state.x * 1812433253u + 1u;
    state.z = state.y * 1812433253u + 1u;
    state.w = state.z * 1812433253u + 1u;
}

uint32_t RandomStepUInt32(RandomState& state)
{
    const uint32_t s = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ s ^ (s >> 8);
    return state.w;
}

float RandomBitsToFloat01(uint32_t raw)
{
    // 1.1920930376e-7 is the float just above 2^-23; with exactly 2^-23 the largest raw value
    // would fall one step short of 1.0.
    return float(raw & 0x007FFFFFu) * 1.1920930376e-7f;
}
