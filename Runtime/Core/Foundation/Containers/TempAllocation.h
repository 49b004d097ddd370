#pragma once
#include <cstddef>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// Scratch memory for one scope, from the calling thread's temporary allocator (label TempAlloc):
// freed when the holder goes out of scope, on the thread that made it. The elements are raw
// memory: nothing is constructed or destroyed.
template<class T>
class TempAllocation
{
public:
    TempAllocation() = default;
    explicit TempAllocation(size_t count)
    {
        if (count != 0)
            m_Pointer = static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T), kMemTempAlloc,
                                                        kAllocateOptionNone, __FILE__, __LINE__));
    }
    ~TempAllocation()
    {
        if (m_Pointer != nullptr)
            FreeWithLabel(m_Pointer, kMemTempAlloc);
    }
    TempAllocation(const TempAllocation&) = delete;
    TempAllocation& operator=(const TempAllocation&) = delete;

    T* get() const { return m_Pointer; }
    operator T*() const { return m_Pointer; }

private:
    T* m_Pointer = nullptr;
};
