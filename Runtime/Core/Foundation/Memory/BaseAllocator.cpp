/*
 * Gives allocators a default ownership-checked release and a reallocation by copy, both built on
 * their own virtual methods.
 */
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include <algorithm>
#include <cstring>

namespace
{
std::atomic<int> s_NextAllocatorIdentifier{1};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_Identifier(s_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}

bool BaseAllocator::TryDeallocate(void* ptr)
{
    // A subclass whose Deallocate calls TryDeallocate must override this method, or the two would
    // recurse.
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}


void* BaseAllocator::MoveToNewBlock(void* ptr, size_t oldSize, size_t size, int align)
{
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, ptr, std::min(oldSize, size));
    Deallocate(ptr);
    return moved;
}
