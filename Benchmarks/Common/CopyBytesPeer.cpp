/*
 * Times one memcpy per iteration into a buffer allocated before the loop, and keeps the compiler
 * from dropping a copy that nobody reads.
 */
#include "Benchmarks/Common/CopyBytesPeer.h"
#include <cstring>

void CopyBytesPeer(benchmark::State& state, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> destination(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
