/*
 * Routes a hash table's storage through the memory manager under a label fixed at compile time,
 * with no state in the allocator itself.
 */
#pragma once
#include <cstddef>
#include <limits>
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// Allocator for the sparsehash tables: labelled memory, with the pre-C++11 member types that
// sparsehash 2.0 still reads from its allocator.
template<class T, MemoryLabel Label>
struct DenseHashAllocator
{
    using value_type = T;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    // Must be spelled out: the standard's automatic rebind handles only type parameters, and Label
    // is a value.
    template<class U> struct rebind { using other = DenseHashAllocator<U, Label>; };

    DenseHashAllocator() noexcept = default;
    template<class U> DenseHashAllocator(const DenseHashAllocator<U, Label>&) noexcept {}

    T* allocate(size_type count)
    {
        void* block = MallocWithLabel(count * sizeof(T), 16, Label, kAllocateOptionNone, __FILE__, __LINE__);
        // Containers expect failure as an exception, not as a null block.
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_type) noexcept { FreeWithLabel(block, Label); }
    size_type max_size() const noexcept { return std::numeric_limits<size_type>::max() / sizeof(T); }

    // Having no state, one instance can free what another with the same Label allocated, even
    // after a rebind to U.
    template<class U> bool operator==(const DenseHashAllocator<U, Label>&) const noexcept { return true; }
    template<class U> bool operator!=(const DenseHashAllocator<U, Label>&) const noexcept { return false; }
};
