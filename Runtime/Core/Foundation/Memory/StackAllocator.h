#pragma once
#include "Runtime/Core/Foundation/Memory/Alignment.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include <cstdint>

class MemoryManager;

// One engine thread's temporary memory: a buffer used as a stack of blocks, each with a 16-byte
// header (previous top, (size * 2) | freed). Used by its own thread only, without locks; a block
// must be released on the thread that allocated it. Blocks released out of order are only marked;
// their space comes back when everything above them is gone.
//
// What the buffer cannot hold overflows to the manager's TempJobAlloc allocator; the frame step
// after an overflow regrows the buffer so the same load fits next time.
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t bufferSize, const char* name, MemoryManager& manager,
                   LowLevelAllocator& lowLevel = LowLevelAllocator::System());
    ~StackAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* ptr, size_t size, int align) override;
    void Deallocate(void* ptr) override { TryDeallocate(ptr); }
    // False for a pointer that is neither in the buffer nor an overflow block of this stack's
    // overflow allocator (a block of another thread, or of another allocator): nothing is touched.
    bool TryDeallocate(void* ptr) override;
    // The buffer part of Allocate: null when the block does not fit in the buffer (the caller then
    // takes the overflow path). Inline with the release below: they are the temporary hot path.
    void* AllocateInBuffer(size_t size, int align)
    {
        const uintptr_t alignment = static_cast<uintptr_t>(align);
        const uintptr_t freeStart = reinterpret_cast<uintptr_t>(m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Buffer);
        const uintptr_t headerSpace = AlignUp<uintptr_t>(kHeaderSize, alignment);
        const uintptr_t roundedStart = AlignUp(freeStart, alignment);
        const uintptr_t bufferEnd = reinterpret_cast<uintptr_t>(m_Buffer) + m_BufferSize;
        const uintptr_t needed = AlignUp<uintptr_t>(size + headerSpace, alignment);
        if (m_Buffer == nullptr || size >= m_BufferSize || roundedStart >= bufferEnd || needed > bufferEnd - roundedStart)
            return nullptr;
        char* user = reinterpret_cast<char*>(roundedStart + headerSpace);
        Header* header = HeaderOf(user);
        header->previousTop = m_Top;
        header->sizeAndFreed = static_cast<uint32_t>(size * 2);
        m_Top = user;
        AddBytesInUse(static_cast<int64_t>(size));
        AddLiveBlocks(1);
        return user;
    }
    // The buffer part of TryDeallocate: false (nothing done) for a pointer outside the buffer.
    bool DeallocateInBuffer(void* ptr)
    {
        if (!InBuffer(ptr))
            return false;
        Header* header = HeaderOf(ptr);
        const uint32_t sizeAndFreed = header->sizeAndFreed;
        if ((sizeAndFreed & 1) != 0)
            return true; // released twice: the first release already returned it
        header->sizeAndFreed = sizeAndFreed | 1;
        AddBytesInUse(-static_cast<int64_t>(sizeAndFreed >> 1));
        AddLiveBlocks(-1);
        // The top is never a freed block, so only releasing the top moves it, down over every
        // freed block below.
        if (ptr == m_Top)
        {
            char* top = header->previousTop;
            while (top != nullptr && IsFreed(top))
                top = HeaderOf(top)->previousTop;
            m_Top = top;
        }
        return true;
    }
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;
    void FrameMaintenance(bool cleanup) override;
    // Every live block has one header: kept as a product rather than a counter the hot path updates.
    size_t GetBookKeepingMemorySize() const override { return kHeaderSize * static_cast<size_t>(GetNumberOfAllocations()); }

    // Resizes the buffer to exactly size bytes. Only while no block is live: false otherwise.
    bool SetBufferSize(size_t size);

    size_t GetBufferSize() const { return m_BufferSize; }
    size_t GetOverflowBytes() const { return m_OverflowBytes; }
    size_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }
    bool InBuffer(const void* ptr) const
    {
        const char* address = static_cast<const char*>(ptr);
        return address >= m_Buffer && address < m_Buffer + m_BufferSize;
    }

    static constexpr size_t kHeaderSize = 16;

private:
    struct Header
    {
        char* previousTop;
        uint32_t sizeAndFreed;
        uint32_t unused;
    };
    static Header* HeaderOf(const void* ptr)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize);
    }
    static size_t SizeOf(const void* ptr) { return HeaderOf(ptr)->sizeAndFreed >> 1; }
    static bool IsFreed(const void* ptr) { return (HeaderOf(ptr)->sizeAndFreed & 1) != 0; }
    BaseAllocator* OverflowAllocator() const;
    void* AllocateOverflow(size_t size, int align);

    char* m_Buffer = nullptr;
    size_t m_BufferSize = 0;
    char* m_Top = nullptr;
    size_t m_OverflowBytes = 0;
    size_t m_PeakOverflowBytes = 0;
    MemoryManager& m_Manager;
    LowLevelAllocator& m_LowLevel;
};
