/*
 * Hands out short-lived memory by advancing a byte counter in the current block. A release only
 * lowers that block's live count, so space comes back when the whole block is empty. Allocate
 * claims without the mutex and takes it to switch blocks or to record an overflow block. When no
 * block can serve, m_CurrentBlock becomes -1 and requests go to the kMemTempOverflow allocator
 * until a Deallocate empties a block and makes it current again.
 */
#include "Runtime/Core/Foundation/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include <algorithm>
#include <new>

namespace
{
constexpr uint32_t kOverflowBit = 1;
uint32_t BlockIndexOf(uint32_t info) { return (info >> 1) & 0xFF; }
uint32_t ClaimOffsetOf(uint32_t info) { return info >> 9; }
}

// The table is capped at 256 entries because the header keeps the block index in 8 bits. If the
// first block cannot be allocated, m_CurrentBlock stays -1.
ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name,
                                                     MemoryManager& manager, LowLevelAllocator& lowLevel)
    : BaseAllocator(name), m_BlockSize(blockSize), m_MaxBlocks(std::min(maxBlocks, 256)), m_OverflowBlocks(lowLevel),
      m_Manager(manager), m_LowLevel(lowLevel)
{
    void* table = m_LowLevel.Calloc(static_cast<size_t>(m_MaxBlocks), sizeof(Block));
    if (table == nullptr)
    {
        m_MaxBlocks = 0; // everything overflows
        return;
    }
    m_Blocks = static_cast<Block*>(table);
    for (int i = 0; i < m_MaxBlocks; ++i)
        new (&m_Blocks[i]) Block();
    MutexGuard guard(m_Mutex);
    SelectBlockLocked();
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    MutexGuard guard(m_Mutex);
    const int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
        m_LowLevel.Free(m_Blocks[i].memory.load(), static_cast<size_t>(m_BlockSize));
    for (int i = 0; i < m_MaxBlocks; ++i)
        m_Blocks[i].~Block();
    m_LowLevel.Free(m_Blocks, sizeof(Block) * static_cast<size_t>(m_MaxBlocks));
}

// The caller must hold m_Mutex. An empty block is reused before a new one is allocated; false
// means neither was possible and leaves m_CurrentBlock as it was.
bool ThreadsafeLinearAllocator::SelectBlockLocked()
{
    const int current = m_CurrentBlock.load();
    const int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
    {
        if (i != current && m_Blocks[i].liveBlocks.load() == 0)
        {
            m_Blocks[i].used.store(0);
            m_CurrentBlock.store(i);
            return true;
        }
    }
    if (count >= m_MaxBlocks)
        return false;
    char* memory = static_cast<char*>(m_LowLevel.Malloc(static_cast<size_t>(m_BlockSize)));
    if (memory == nullptr)
        return false;
    m_Blocks[count].memory.store(memory);
    m_Blocks[count].used.store(0);
    m_Blocks[count].liveBlocks.store(0);
    // The count is raised after the entry is filled in, because InBlocks reads the table without
    // the mutex and relies on counted blocks having memory.
    m_BlockCount.fetch_add(1);
    m_CurrentBlock.store(count);
    return true;
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t claim)
{
    BaseAllocator* overflow = m_Manager.GetAllocatorForLabel(kMemTempOverflow);
    void* block = overflow != nullptr ? overflow->Allocate(claim, 16) : nullptr;
    if (block != nullptr)
        m_OverflowCount.fetch_add(1);
    return block;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, int align)
{
    const size_t alignment = static_cast<size_t>(align);
    // Covers the header and up to alignment - 1 bytes of padding: size 100 with alignment 16
    // claims 131 bytes. The test below catches sizes so large that the sum wraps round.
    const size_t claim = size + alignment + 15;
    if (claim < size)
        return nullptr;
    char* claimStart = nullptr;
    int blockIndex = 0;
    bool overflow = claim >= static_cast<size_t>(m_BlockSize);
    while (!overflow)
    {
        const int index = m_CurrentBlock.load();
        if (index < 0)
        {
            overflow = true;
            break;
        }
        Block& block = m_Blocks[index];
        // The live count rises before the bytes are claimed; in the other order SelectBlockLocked
        // could take a block with a fresh claim for empty and reset it.
        block.liveBlocks.fetch_add(1);
        const int64_t used = block.used.fetch_add(static_cast<int64_t>(claim)) + static_cast<int64_t>(claim);
        if (used <= m_BlockSize)
        {
            claimStart = block.memory.load() + used - static_cast<int64_t>(claim);
            blockIndex = index;
            break;
        }
        // A failed claim gives back its live count but not its bytes: at 900 used of 1000, a claim
        // of 131 leaves used at 1031, so later claims fail too until a reset. The index is
        // compared again under the mutex because another thread may already have switched blocks;
        // the loop then just retries.
        block.liveBlocks.fetch_sub(1);
        MutexGuard guard(m_Mutex);
        if (m_CurrentBlock.load() == index && !SelectBlockLocked())
        {
            int expected = index;
            m_CurrentBlock.compare_exchange_strong(expected, -1);
            overflow = true;
        }
    }

    if (overflow)
    {
        claimStart = static_cast<char*>(AllocateOverflow(claim));
        if (claimStart == nullptr)
            return nullptr;
    }

    // Rounds claimStart + 16 up to the alignment. A claim of 131 at 0x1083 gives 0x10A0, an offset
    // of 29, and the 100 user bytes end at 0x1104, before the claim ends at 0x1106.
    char* user = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(claimStart) + alignment + 15) & ~(alignment - 1));
    Header* header = HeaderOf(user);
    header->size = size;
    header->info = (overflow ? kOverflowBit : 0) | (static_cast<uint32_t>(blockIndex) << 1) |
                   (static_cast<uint32_t>(user - claimStart) << 9);
    header->marker = kLiveMarker;
    if (overflow)
    {
        MutexGuard guard(m_Mutex);
        if (!m_OverflowBlocks.Set(user))
        {
            m_OverflowCount.fetch_sub(1);
            m_Manager.GetAllocatorForLabel(kMemTempOverflow)->Deallocate(claimStart);
            return nullptr;
        }
    }
    return user;
}

void ThreadsafeLinearAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    Header* header = HeaderOf(ptr);
    if (header->marker != kLiveMarker)
    {
        ErrorString(Format("ThreadsafeLinearAllocator: %p is not a live block of %s (released twice?); it is left alone",
                           ptr, GetName()));
        return;
    }
    // The marker is changed and info is read before the live count drops; after that another
    // thread may reset the block and write over this header.
    header->marker = kReleasedMarker;
    const uint32_t info = header->info;
    if (info & kOverflowBit)
    {
        {
            // The entry is cleared before the memory goes back, since the overflow allocator could
            // hand the same address to another thread, whose new entry would then be lost.
            MutexGuard guard(m_Mutex);
            m_OverflowBlocks.Clear(ptr);
        }
        m_OverflowCount.fetch_sub(1);
        m_Manager.GetAllocatorForLabel(kMemTempOverflow)->Deallocate(static_cast<char*>(ptr) - ClaimOffsetOf(info));
        return;
    }
    const int index = static_cast<int>(BlockIndexOf(info));
    if (m_Blocks[index].liveBlocks.fetch_sub(1) == 1 && m_CurrentBlock.load() < 0)
    {
        // Every block was full; this one is empty now and takes over.
        MutexGuard guard(m_Mutex);
        if (m_CurrentBlock.load() < 0 && m_Blocks[index].liveBlocks.load() == 0)
        {
            m_Blocks[index].used.store(0);
            m_CurrentBlock.store(index);
        }
    }
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* ptr)
{
    if (ptr != nullptr && !Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* ptr, size_t size, int align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    const size_t oldSize = HeaderOf(ptr)->size;
    // A block that stays in place keeps its recorded size: after shrinking 200 to 50, GetPtrSize
    // still reports 200.
    if (oldSize >= size && IsAligned(ptr, align))
        return ptr;
    return MoveToNewBlock(ptr, oldSize, size, align);
}

bool ThreadsafeLinearAllocator::InBlocks(const void* ptr) const
{
    const char* address = static_cast<const char*>(ptr);
    for (int i = 0, count = m_BlockCount.load(); i < count; ++i)
    {
        const char* memory = m_Blocks[i].memory.load();
        if (address >= memory && address < memory + m_BlockSize)
            return true;
    }
    return false;
}

bool ThreadsafeLinearAllocator::Contains(const void* ptr) const
{
    if (ptr == nullptr)
        return false;
    if (InBlocks(ptr))
        return true;
    // The count goes up before Set and down after Clear, so zero means the table holds no entry
    // and the mutex can be skipped.
    if (m_OverflowCount.load() <= 0)
        return false;
    MutexGuard guard(m_Mutex);
    return m_OverflowBlocks.Contains(ptr);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* ptr) const { return HeaderOf(ptr)->size; }

// Counts claimed bytes, including headers, padding and released neighbours, but not overflow.
// Blocks with no live count are skipped because used is only reset on reuse; the minimum removes
// what failed claims added.
size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    for (int i = 0, count = m_BlockCount.load(); i < count; ++i)
        if (m_Blocks[i].liveBlocks.load(std::memory_order_relaxed) > 0)
            total += static_cast<size_t>(std::min<int64_t>(m_Blocks[i].used.load(std::memory_order_relaxed), m_BlockSize));
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return static_cast<size_t>(m_BlockSize) * static_cast<size_t>(m_BlockCount.load());
}

int ThreadsafeLinearAllocator::GetNumberOfAllocations() const
{
    int total = m_OverflowCount.load();
    for (int i = 0, count = m_BlockCount.load(); i < count; ++i)
        total += m_Blocks[i].liveBlocks.load(std::memory_order_relaxed);
    return total;
}
