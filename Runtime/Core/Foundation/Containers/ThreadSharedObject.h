#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// Base of reference-counted data shared between threads. The count starts at 1 for the creator.
// Objects are made with ORLEN_NEW under some label and released under that same label: the object
// does not remember it, so every Release names it.
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }

    // Drops one reference with a full barrier; the thread that drops the last one destroys the
    // object and frees it under label. The object must not be touched after this call.
    void Release(MemoryLabel label)
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        {
            // The allocation starts at the most-derived object, which need not be this base.
            void* allocation = dynamic_cast<void*>(this);
            this->~ThreadSharedObject();
            FreeWithLabel(allocation, label);
        }
    }

    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
};
