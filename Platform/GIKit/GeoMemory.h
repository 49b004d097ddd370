#pragma once
#include <cstddef>
#include <cstdint>

namespace Geo
{
// Where the kit's blocks come from. The host installs one; without it the kit takes the C
// library's aligned blocks.
class IMemoryAllocator
{
public:
    virtual ~IMemoryAllocator();
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Free(void* block) = 0;
};

// The C library's aligned blocks.
class AnsiAllocator final : public IMemoryAllocator
{
public:
    void* Allocate(size_t size, size_t alignment) override;
    void Free(void* block) override;
};

// Blocks allocated before a change are freed by the allocator that made them only while it is
// installed: install once before the kit's first allocation and remove after its last.
void SetMemoryAllocator(IMemoryAllocator* allocator);
IMemoryAllocator* GetMemoryAllocator();

// The kit's allocator: aligned blocks (alignment a power of two), null for size 0 or when memory
// runs out. Thread-safe; counts the blocks alive, which tests use to see that nothing leaks.
void* AlignedMalloc(size_t size, size_t alignment);
void AlignedFree(void* block);
int64_t GetLiveAllocationCount();
} // namespace Geo
