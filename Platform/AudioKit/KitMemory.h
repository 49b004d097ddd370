/*
 * Gives containers and single objects two ways onto the same raw allocation functions: an
 * allocator for standard vectors, and New with Delete. Both fix the memory type at compile time,
 * so a block goes back under the type it was taken with. They differ on failure: the allocator
 * throws std::bad_alloc, New returns null.
 */
#pragma once
// Every allocation of the kit goes through the memory callbacks given to FMOD::Memory_Initialize
// (the C heap until then), tagged with the memory type the callbacks are told.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"

namespace audiokit
{
void* Allocate(size_t size, FMOD_MEMORY_TYPE type);
void* Reallocate(void* pointer, size_t size, FMOD_MEMORY_TYPE type);
void Free(void* pointer, FMOD_MEMORY_TYPE type);
void SetMemoryCallbacks(FMOD_MEMORY_ALLOCCALLBACK allocate, FMOD_MEMORY_REALLOCCALLBACK reallocate,
                        FMOD_MEMORY_FREECALLBACK release, FMOD_MEMORY_TYPE typeFlags);

template <class T, FMOD_MEMORY_TYPE Type = FMOD_MEMORY_NORMAL>
struct KitAllocator
{
    using value_type = T;
    KitAllocator() = default;
    template <class U>
    KitAllocator(const KitAllocator<U, Type>&) noexcept
    {
    }
    // Spelled out because std::allocator_traits can rebind by itself only templates whose
    // parameters are all types, and Type is a value.
    template <class U>
    struct rebind
    {
        using other = KitAllocator<U, Type>;
    };
    T* allocate(size_t count)
    {
        void* memory = audiokit::Allocate(count * sizeof(T), Type);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) noexcept { audiokit::Free(pointer, Type); }
    // The allocator holds no state, so one instance can free another's blocks and vectors can hand
    // over their buffers when moved.
    template <class U>
    bool operator==(const KitAllocator<U, Type>&) const noexcept
    {
        return true;
    }
};

template <class T>
using KitVector = std::vector<T, KitAllocator<T>>;
using SampleVector = std::vector<float, KitAllocator<float, FMOD_MEMORY_SAMPLEDATA>>;
using BufferVector = std::vector<float, KitAllocator<float, FMOD_MEMORY_DSP_OUTPUTBUFFER>>;

template <class T, class... Arguments>
T* New(Arguments&&... arguments)
{
    void* memory = Allocate(sizeof(T), FMOD_MEMORY_NORMAL);
    // No constructor runs in this case; callers must check for null.
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Arguments>(arguments)...);
}

template <class T>
void Delete(T* object)
{
    if (object == nullptr)
        return;
    // Takes only objects from New, as the memory goes back as FMOD_MEMORY_NORMAL.
    object->~T();
    Free(object, FMOD_MEMORY_NORMAL);
}
} // namespace audiokit
