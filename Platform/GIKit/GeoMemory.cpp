/*
 * Hands out the kit's aligned blocks through a replaceable allocator and counts the ones alive.
 * Allocation and freeing both look up the current allocator at the moment of the call, falling
 * back to the C library's when none is set, and both adjust one shared atomic count.
 */
#include "Platform/GIKit/GeoMemory.h"
#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<int64_t> gLiveAllocations{0};
Geo::AnsiAllocator gDefaultAllocator;
std::atomic<Geo::IMemoryAllocator*> gAllocator{nullptr};

Geo::IMemoryAllocator& CurrentAllocator()
{
    Geo::IMemoryAllocator* allocator = gAllocator.load();
    return allocator != nullptr ? *allocator : gDefaultAllocator;
}
} // namespace

namespace Geo
{
IMemoryAllocator::~IMemoryAllocator() = default;

void* AnsiAllocator::Allocate(size_t size, size_t alignment)
{
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    // For a size near the top of size_t the sum above wraps and gives a value below the request;
    // that answers null instead of a short block.
    if (rounded < size)
        return nullptr;
    return std::aligned_alloc(alignment < sizeof(void*) ? sizeof(void*) : alignment, rounded);
}

void AnsiAllocator::Free(void* block)
{
    std::free(block);
}

void SetMemoryAllocator(IMemoryAllocator* allocator)
{
    gAllocator.store(allocator);
}

IMemoryAllocator* GetMemoryAllocator()
{
    return gAllocator.load();
}

void* AlignedMalloc(size_t size, size_t alignment)
{
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    void* block = CurrentAllocator().Allocate(size, alignment);
    // Only successful allocations count, matching AlignedFree, which ignores null.
    if (block != nullptr)
        ++gLiveAllocations;
    return block;
}

void AlignedFree(void* block)
{
    if (block == nullptr)
        return;
    --gLiveAllocations;
    CurrentAllocator().Free(block);
}

int64_t GetLiveAllocationCount()
{
    return gLiveAllocations.load();
}
} // namespace Geo
