/*
 * Serves each request from the buffer first and hands what does not fit to the overflow allocator,
 * counting those bytes. Release, resize and size queries first decide by address which side owns a
 * pointer, then work on the block header or pass the call on. The peak overflow count lasts until
 * FrameMaintenance finds nothing live and turns it into a larger buffer. The buffer is replaced
 * only while m_Top is null, because headers and callers hold addresses inside it.
 */
#include "Runtime/Core/Foundation/Memory/StackAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include <algorithm>

namespace
{
constexpr size_t kRegrowStep = 1024 * 1024;
}

StackAllocator::StackAllocator(size_t bufferSize, const char* name, MemoryManager& manager, LowLevelAllocator& lowLevel)
    : BaseAllocator(name), m_Manager(manager), m_LowLevel(lowLevel)
{
    m_Buffer = static_cast<char*>(m_LowLevel.Malloc(bufferSize));
    m_BufferSize = m_Buffer != nullptr ? bufferSize : 0; // no buffer: every request overflows
    AddReserved(static_cast<int64_t>(m_BufferSize));
}

StackAllocator::~StackAllocator() { m_LowLevel.Free(m_Buffer, m_BufferSize); }

BaseAllocator* StackAllocator::OverflowAllocator() const { return m_Manager.GetAllocatorForLabel(kMemTempJobAlloc); }

void* StackAllocator::AllocateOverflow(size_t size, int align)
{
    BaseAllocator* overflow = OverflowAllocator();
    if (overflow == nullptr)
        return nullptr;
    void* ptr = overflow->Allocate(size, std::max(align, 16));
    if (ptr != nullptr)
    {
        // Counts the size the overflow allocator reports, not the size requested, so that a
        // release can subtract the same measure.
        m_OverflowBytes += overflow->GetPtrSize(ptr);
        m_PeakOverflowBytes = std::max(m_PeakOverflowBytes, m_OverflowBytes);
    }
    return ptr;
}

void* StackAllocator::Allocate(size_t size, int align)
{
    if (void* ptr = AllocateInBuffer(size, align))
        return ptr;
    return AllocateOverflow(size, align);
}

bool StackAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr || DeallocateInBuffer(ptr))
        return true;
    BaseAllocator* overflow = OverflowAllocator();
    if (overflow == nullptr || !overflow->Contains(ptr))
        return false;
    // The size must be read before the block is released. The clamp keeps the unsigned count from
    // wrapping below zero if the block was never counted here.
    m_OverflowBytes -= std::min(m_OverflowBytes, overflow->GetPtrSize(ptr));
    overflow->Deallocate(ptr);
    return true;
}

void* StackAllocator::Reallocate(void* ptr, size_t size, int align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (!InBuffer(ptr))
    {
        BaseAllocator* overflow = OverflowAllocator();
        if (overflow == nullptr || !overflow->Contains(ptr))
            return nullptr;
        const size_t oldSize = overflow->GetPtrSize(ptr);
        // An overflow block stays in the overflow allocator even if the buffer has room again by
        // now.
        void* resized = overflow->Reallocate(ptr, size, std::max(align, 16));
        if (resized != nullptr)
        {
            m_OverflowBytes = m_OverflowBytes - std::min(m_OverflowBytes, oldSize) + overflow->GetPtrSize(resized);
            m_PeakOverflowBytes = std::max(m_PeakOverflowBytes, m_OverflowBytes);
        }
        return resized;
    }

    const size_t oldSize = SizeOf(ptr);
    const bool aligned = IsAligned(ptr, align);
    const size_t freeBehindTop = m_Top != nullptr ? static_cast<size_t>(m_Buffer + m_BufferSize - (m_Top + SizeOf(m_Top))) : 0;
    // Only the top block can grow in place, since any other has a block above it. With 100 bytes
    // in the top block and 500 free behind it, 599 is resized here and 600 moves.
    if (aligned && (size <= oldSize || ptr == m_Top) && oldSize + freeBehindTop > size)
    {
        // Shrinking the top frees its tail at once, as the next block starts at m_Top plus its
        // size. A lower block's tail stays unusable until the blocks above it are gone.
        HeaderOf(ptr)->sizeAndFreed = static_cast<uint32_t>(size * 2) | (HeaderOf(ptr)->sizeAndFreed & 1);
        AddBytesInUse(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize));
        return ptr;
    }
    return MoveToNewBlock(ptr, oldSize, size, align);
}

bool StackAllocator::Contains(const void* ptr) const
{
    // A null m_Top means no block is live, so no buffer address counts as contained then.
    if (ptr != nullptr && (ptr == m_Top || (m_Top != nullptr && InBuffer(ptr))))
        return true;
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr && overflow->Contains(ptr);
}

size_t StackAllocator::GetPtrSize(const void* ptr) const
{
    if (InBuffer(ptr))
        return SizeOf(ptr);
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr ? overflow->GetPtrSize(ptr) : 0;
}

void StackAllocator::FrameMaintenance(bool)
{
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_PeakOverflowBytes == 0)
        return;
    const size_t target = m_BufferSize + m_PeakOverflowBytes;
    size_t newSize = 1;
    // Doubles up to the first power of two above the step, then adds whole steps: a target of 2.5
    // MiB goes through 1 and 2 MiB to 3 MiB.
    while (newSize < target)
        newSize = newSize <= kRegrowStep ? newSize * 2 : newSize + kRegrowStep;
    char* buffer = static_cast<char*>(m_LowLevel.Malloc(newSize));
    if (buffer == nullptr)
        return; // keep the old buffer and try again at a later frame
    m_LowLevel.Free(m_Buffer, m_BufferSize);
    AddReserved(static_cast<int64_t>(newSize) - static_cast<int64_t>(m_BufferSize));
    m_Buffer = buffer;
    m_BufferSize = newSize;
    m_OverflowBytes = 0;
    m_PeakOverflowBytes = 0;
}

bool StackAllocator::SetBufferSize(size_t size)
{
    if (m_Top != nullptr)
        return false; // live blocks point into the buffer; moving it would leave them dangling
    // A failed resize leaves buffer and size as they were. Size 0 may return null and still
    // succeed; later requests then all overflow.
    char* buffer = static_cast<char*>(m_LowLevel.Realloc(m_Buffer, size, m_BufferSize));
    if (buffer == nullptr && size != 0)
        return false;
    AddReserved(static_cast<int64_t>(size) - static_cast<int64_t>(m_BufferSize));
    m_Buffer = buffer;
    m_BufferSize = buffer != nullptr ? size : 0;
    return true;
}
