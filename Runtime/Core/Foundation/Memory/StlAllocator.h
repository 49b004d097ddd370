/*
 * Passes container storage through MallocWithLabel and FreeWithLabel, with label and alignment
 * fixed by the type, so the allocator object holds no state.
 */
#pragma once
#include <cstddef>
#include <limits>
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// A standard-library allocator whose storage comes from the memory manager under a fixed label.
template<class T, MemoryLabel Label, int Align = (alignof(T) > 16 ? alignof(T) : 16)>
struct StlAllocator
{
    using value_type = T;
    // Spelled out because the standard's default rebind cannot handle templates with non-type
    // parameters.
    template<class U> struct rebind { using other = StlAllocator<U, Label, Align>; };

    StlAllocator() noexcept = default;
    template<class U> StlAllocator(const StlAllocator<U, Label, Align>&) noexcept {}

    T* allocate(size_t count)
    {
        void* block = MallocWithLabel(count * sizeof(T), Align, Label, kAllocateOptionNone, __FILE__, __LINE__);
        // Containers expect an exception on failure, never null.
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) noexcept { FreeWithLabel(block, Label); }

    // Without state, any instance can free another's blocks.
    template<class U> bool operator==(const StlAllocator<U, Label, Align>&) const noexcept { return true; }
    template<class U> bool operator!=(const StlAllocator<U, Label, Align>&) const noexcept { return false; }
};
