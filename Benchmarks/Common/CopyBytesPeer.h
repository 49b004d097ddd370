#pragma once
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

// The memcpy peer of the figures that move bytes: each iteration copies all of them into a buffer
// of the same size; the bytes per second are those copied.
void CopyBytesPeer(benchmark::State& state, const std::vector<uint8_t>& bytes);
