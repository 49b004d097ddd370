#pragma once
#include <cstddef>
#include <cstdint>

namespace Geo
{
// The kit's allocator: aligned blocks (alignment a power of two), null for size 0 or when memory
// runs out. Thread-safe; counts the blocks alive, which tests use to see that nothing leaks.
void* AlignedMalloc(size_t size, size_t alignment);
void AlignedFree(void* block);
int64_t GetLiveAllocationCount();
} // namespace Geo
