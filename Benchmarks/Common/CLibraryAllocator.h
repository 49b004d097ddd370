#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>

// A standard allocator straight over the C library's malloc and free. The engine replaces the
// global operator new, so a peer's plain `new` and standard containers would allocate from the
// engine's own heap; peers that stand for "the same work without the engine" allocate with this.
template <class T>
struct CLibraryAllocator
{
    using value_type = T;
    CLibraryAllocator() = default;
    template <class U>
    CLibraryAllocator(const CLibraryAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        if (void* block = std::malloc(count * sizeof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, size_t) noexcept { std::free(block); }
    template <class U>
    bool operator==(const CLibraryAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const CLibraryAllocator<U>&) const noexcept
    {
        return false;
    }
};

// An object of the C library's heap: constructed in a malloc block, destroyed and freed by
// DeleteFromCLibrary.
template <class T, class... Args>
T* NewInCLibrary(Args&&... args)
{
    return new (CLibraryAllocator<T>().allocate(1)) T(static_cast<Args&&>(args)...);
}

template <class T>
void DeleteFromCLibrary(T* object)
{
    object->~T();
    std::free(object);
}
