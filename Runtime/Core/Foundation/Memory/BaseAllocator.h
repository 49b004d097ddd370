#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/PeakCounter.h"

// The interface of every allocator behind the memory manager, with its usage statistics.
// Sizes are bytes; alignments are powers of two (the manager never passes less than 16).
//
// The statistics are written only by the allocator's own serialised path (its mutex, or the one
// thread that owns it) but may be read by any thread for the memory overview, so they are relaxed
// atomics updated with plain load/store pairs.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, int align) = 0;
    virtual void* Reallocate(void* ptr, size_t size, int align) = 0;
    virtual void Deallocate(void* ptr) = 0;
    // Releases the block when this allocator owns it; false (and nothing done) otherwise.
    virtual bool TryDeallocate(void* ptr);
    virtual bool Contains(const void* ptr) const = 0;
    // The requested size of a live block of this allocator.
    virtual size_t GetPtrSize(const void* ptr) const = 0;
    // False when the allocator cannot serve the calling thread (a thread without a stack allocator).
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_BytesInUse.load(std::memory_order_relaxed); }
    virtual size_t GetReservedMemorySize() const { return m_BytesReserved.load(std::memory_order_relaxed); }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakBytesInUse.load(std::memory_order_relaxed); }
    virtual size_t GetBookKeepingMemorySize() const { return m_BookKeepingBytes.load(std::memory_order_relaxed); }
    virtual int GetNumberOfAllocations() const { return m_LiveBlocks.load(std::memory_order_relaxed); }

    virtual void ThreadInitialize(BaseAllocator* threadAllocator) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup) {}

    const char* GetName() const { return m_Name; }

protected:
    // Reallocation by copy: a new block of this allocator gets the smaller of both sizes' bytes
    // and the old block is released. Null, with the old block still valid, when none can be had.
    void* MoveToNewBlock(void* ptr, size_t oldSize, size_t size, int align);
    static bool IsAligned(const void* ptr, int align)
    {
        return (reinterpret_cast<uintptr_t>(ptr) & (static_cast<uintptr_t>(align) - 1)) == 0;
    }

    // Called only from the allocator's serialised path.
    // Inline: these sit on the hot path of every allocator.
    void RegisterBlock(size_t bytesInUse, size_t bookKeeping, size_t reserved)
    {
        AddBytesInUse(static_cast<int64_t>(bytesInUse));
        AddBookKeeping(static_cast<int64_t>(bookKeeping));
        AddReserved(static_cast<int64_t>(reserved));
        AddLiveBlocks(1);
    }
    void UnregisterBlock(size_t bytesInUse, size_t bookKeeping, size_t reserved)
    {
        AddBytesInUse(-static_cast<int64_t>(bytesInUse));
        AddBookKeeping(-static_cast<int64_t>(bookKeeping));
        AddReserved(-static_cast<int64_t>(reserved));
        AddLiveBlocks(-1);
    }
    void AddBytesInUse(int64_t delta)
    {
        // The sum is kept from the add rather than read back, and only a growth can set a peak:
        // a release is a store and nothing more on every block.
        const uint64_t inUse = m_BytesInUse.load(std::memory_order_relaxed) + static_cast<uint64_t>(delta);
        m_BytesInUse.store(inUse, std::memory_order_relaxed);
        if (delta > 0)
            RaisePeak(m_PeakBytesInUse, inUse);
    }
    // For an allocator that keeps more blocks than these counts cover and reads them lock-free.
    const std::atomic<uint64_t>& BytesInUseCounter() const { return m_BytesInUse; }
    std::atomic<uint64_t>& PeakBytesInUseCounter() { return m_PeakBytesInUse; }
    void AddReserved(int64_t delta) { Add(m_BytesReserved, delta); }
    void AddBookKeeping(int64_t delta) { Add(m_BookKeepingBytes, delta); }
    void AddLiveBlocks(int delta)
    {
        m_LiveBlocks.store(m_LiveBlocks.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    }

private:
    static void Add(std::atomic<uint64_t>& field, int64_t delta)
    {
        field.store(field.load(std::memory_order_relaxed) + static_cast<uint64_t>(delta), std::memory_order_relaxed);
    }

    const char* m_Name;
    int m_Identifier;
    std::atomic<int> m_LiveBlocks{0};
    std::atomic<uint64_t> m_BytesInUse{0};
    std::atomic<uint64_t> m_BytesReserved{0};
    std::atomic<uint64_t> m_PeakBytesInUse{0};
    std::atomic<uint64_t> m_BookKeepingBytes{0};
};
