#pragma once
#include <cstdint>

// Rounding to alignments, which are powers of two (the callers' allocators and rings only use those).

template<class T>
constexpr T AlignUp(T value, T alignment)
{
    return (value + (alignment - 1)) & ~(alignment - 1);
}

template<class T>
constexpr T AlignDown(T value, T alignment)
{
    return value & ~(alignment - 1);
}

inline void* AlignPointerUp(const void* pointer, uintptr_t alignment)
{
    return reinterpret_cast<void*>(AlignUp(reinterpret_cast<uintptr_t>(pointer), alignment));
}
