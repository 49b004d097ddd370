#include "Platform/GIKit/GeoMemory.h"
#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<int64_t> gLiveAllocations{0};
}

namespace Geo
{
void* AlignedMalloc(size_t size, size_t alignment)
{
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (rounded < size)
        return nullptr;
    void* block = std::aligned_alloc(alignment < sizeof(void*) ? sizeof(void*) : alignment, rounded);
    if (block != nullptr)
        ++gLiveAllocations;
    return block;
}

void AlignedFree(void* block)
{
    if (block == nullptr)
        return;
    --gLiveAllocations;
    std::free(block);
}

int64_t GetLiveAllocationCount()
{
    return gLiveAllocations.load();
}
} // namespace Geo
