#pragma once
#include <cstddef>

// Where every allocator of the memory manager gets its system memory. The default instance is the
// C library heap; tests hand a manager (or a single allocator) their own instance to refuse or
// count system memory, so exhaustion is exercised without exhausting the machine.
//
// Blocks it returns must be at least 8-byte aligned (the heap headers rely on it). The old size
// passed to Realloc and Free is informational; the C library backing ignores it.
class LowLevelAllocator
{
public:
    constexpr LowLevelAllocator() = default;

    virtual void* Malloc(size_t size);
    virtual void* Calloc(size_t count, size_t size);
    virtual void* Realloc(void* ptr, size_t newSize, size_t oldSize);
    virtual void Free(void* ptr, size_t oldSize);

    // The C library backing; usable from the first static constructor on.
    static LowLevelAllocator& System();

protected:
    // Trivial and not virtual on purpose: the system instance must never be destroyed, since
    // blocks are still released through it while the process exits. Never deleted through a base.
    ~LowLevelAllocator() = default;
};
