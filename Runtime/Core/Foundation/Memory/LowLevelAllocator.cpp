#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include <cstdlib>

void* LowLevelAllocator::Malloc(size_t size) { return malloc(size); }
void* LowLevelAllocator::Calloc(size_t count, size_t size) { return calloc(count, size); }
void* LowLevelAllocator::Realloc(void* ptr, size_t newSize, size_t) { return realloc(ptr, newSize); }
void LowLevelAllocator::Free(void* ptr, size_t) { free(ptr); }

namespace
{
// Constant-initialised, so allocations made by other static constructors can use it, and
// trivially destructible, so it is still whole while the last static destructors release memory.
class SystemLowLevelAllocator final : public LowLevelAllocator
{
public:
    constexpr SystemLowLevelAllocator() = default;
};
constinit SystemLowLevelAllocator s_SystemLowLevelAllocator;
}

LowLevelAllocator& LowLevelAllocator::System() { return s_SystemLowLevelAllocator; }
