#pragma once
#include <atomic>
#include <cstdint>

// Raises a recorded peak to inUse: a load and, only on a new high, a store. Counters are written
// without read-modify-write; two threads racing to raise it leave the lower of two figures that
// were both true a moment apart.
inline void RaisePeak(std::atomic<uint64_t>& peak, uint64_t inUse)
{
    if (inUse > peak.load(std::memory_order_relaxed))
        peak.store(inUse, std::memory_order_relaxed);
}
