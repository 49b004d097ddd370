#pragma once
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Foundation/Memory/Tlsf.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include <cstdint>

// A heap of TLSF pools (one system block of the pool block size each) plus individual large blocks
// for requests the pools cannot take. It serves the memory manager before initialisation and after
// shutdown ("ALLOC_FALLBACK"), so it must work from the first static constructor on.
//
// Requests whose rounded size is below the size threshold use the small pool list, the others the
// large pool list. A pool goes back to the system as soon as its last block is released.
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(uint32_t poolBlockSize, size_t sizeThreshold, bool useLocking, const char* name,
                         LowLevelAllocator& lowLevel = LowLevelAllocator::System());
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int align) override;
    // Null when no block can be had; the old block then stays valid.
    void* Reallocate(void* ptr, size_t size, int align) override;
    void Deallocate(void* ptr) override { TryDeallocate(ptr); }
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;
    bool CheckIntegrity() override;

    // For tests and the overview: pools currently held in both lists, and live large blocks.
    int GetPoolCount() const;
    int GetLargeBlockCount() const;

private:
    struct Pool
    {
        Pool* next;
        Pool* previous;
        TlsfHandle tlsf;
        char* memory;
        uint32_t size;
        uint32_t liveBlocks;
    };
    struct LargeBlock
    {
        LargeBlock* next;
        void* systemBlock;
        void* user;
        size_t systemSize;
        size_t size;
    };
    // A circular list with a sentinel, front first.
    struct PoolList
    {
        Pool sentinel{};
        PoolList() { sentinel.next = sentinel.previous = &sentinel; }
        Pool* Front() { return sentinel.next; }
        Pool* Back() { return sentinel.previous; }
        bool IsEmpty() const { return sentinel.next == &sentinel; }
    };

    // Holds the mutex when locking is on (or the caller is not the main thread, for queries).
    class OptionalLock;

    static void Unlink(Pool* pool);
    static void PushFront(PoolList& list, Pool* pool);
    void* AllocateFromPool(Pool* pool, size_t rounded, int align);
    Pool* CreatePool(PoolList& list, size_t size);
    void* AllocateLargeBlock(size_t size, int align);
    Pool* FindPool(const void* ptr) const;
    const LargeBlock* FindLargeBlock(const void* ptr) const;
    void ReleasePoolBlock(Pool* pool, void* ptr);

    uint32_t m_BlockSize;
    size_t m_SizeThreshold;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    LargeBlock* m_LargeBlocks = nullptr;
    LowLevelAllocator& m_LowLevel;
};
