#pragma once
#include <cstdint>

namespace plat
{
// A new UUID as its 16 bytes, from the system's generator (random or time-based, as it chooses).
void GenerateUuid(uint8_t out[16]);
}
