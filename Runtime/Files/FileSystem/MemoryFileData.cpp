/*
 * Holds the bytes of a memory file in one of two layouts: a list of fixed-size blocks that get
 * memory on first use, or one contiguous buffer that can belong to a caller. In the block layout,
 * Read and Write cut a request into per-block spans through VisitBlockSpans; in the single buffer
 * they copy once, and Grow replaces the buffer when it is too small. Lock keeps m_Mutex held until
 * the matching Unlock, so the two must be paired on one thread.
 */
#include "Runtime/Files/FileSystem/MemoryFileData.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
// Walks the bytes [offset, offset + size) block by block: visit(blockIndex, offsetInBlock,
// chunkBytes, bytesBefore) for each span that lies within one block. Returns size.
template <class Visit>
uint64_t VisitBlockSpans(uint64_t offset, uint64_t size, uint64_t blockSize, Visit visit)
{
    uint64_t copied = 0;
    while (copied < size)
    {
        // With 8192-byte blocks, 500 bytes at offset 8000 give two visits: block 0 at 8000 for 192
        // bytes, then block 1 at 0 for 308 bytes with 192 already passed.
        const uint64_t position = offset + copied;
        const uint64_t inBlock = position % blockSize;
        const uint64_t chunk = std::min(blockSize - inBlock, size - copied);
        visit(position / blockSize, inBlock, chunk, copied);
        copied += chunk;
    }
    return copied;
}
}

// --- MultiBlocksMemoryFileData ---

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : MemoryFileData(label)
    , m_BlockSize(blockSize)
{
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
        if (block != nullptr)
            ORLEN_FREE(m_Label, block);
}

// Blocks have the full block size even when the file ends inside them, and the zeroing lets Write
// fill just a part of a new one.
uint8_t* MultiBlocksMemoryFileData::AllocateZeroedBlock()
{
    uint8_t* block = static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(m_Label, m_BlockSize, 16));
    std::memset(block, 0, m_BlockSize);
    return block;
}

void MultiBlocksMemoryFileData::Lock(void** data)
{
    m_Mutex.Lock();
    if (m_Size == 0)
        *data = nullptr;
    else if (m_Size > m_BlockSize)
    {
        // Blocks are separate allocations, so a longer file is joined into a temporary copy. Bytes
        // changed in that copy do not reach the blocks, whereas the branch below hands out the
        // file's own storage.
        void* copy = ORLEN_MALLOC_ALIGNED(m_Label, m_Size, 16);
        // Read takes m_Mutex a second time, which works because the mutex is recursive.
        Read(0, m_Size, copy);
        *data = copy;
    }
    else
    {
        // A file of at most one block is its first block; make sure it exists.
        if (m_Blocks.empty())
            m_Blocks.push_back(nullptr);
        if (m_Blocks[0] == nullptr)
            m_Blocks[0] = AllocateZeroedBlock();
        *data = m_Blocks[0];
    }
}

void MultiBlocksMemoryFileData::Unlock(void* data)
{
    // A pointer other than the first block is the joined copy made by Lock and is freed here; the
    // first block stays with the file. The caller must hand back the very pointer Lock gave.
    if (data != nullptr && (m_Blocks.empty() || data != m_Blocks[0]))
        ORLEN_FREE(m_Label, data);
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t offset, uint64_t size, void* destination)
{
    MutexGuard guard(m_Mutex);
    if (offset >= m_Size)
        return 0;
    // The check above keeps this subtraction from wrapping. A read over the end is shortened: in a
    // 100-byte file, 50 bytes at offset 80 become 20.
    size = std::min(size, m_Size - offset);
    uint8_t* out = static_cast<uint8_t*>(destination);
    auto readSpan = [&](uint64_t blockIndex, uint64_t inBlock, uint64_t chunk, uint64_t bytesBefore) {
        // Blocks never written - also those past the list after the size was raised - read as zero.
        const uint8_t* block = blockIndex < m_Blocks.size() ? m_Blocks[blockIndex] : nullptr;
        if (block != nullptr)
            std::memcpy(out + bytesBefore, block + inBlock, chunk);
        else
            std::memset(out + bytesBefore, 0, chunk);
    };
    return VisitBlockSpans(offset, size, m_BlockSize, readSpan);
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t offset, uint64_t size, const void* source)
{
    MutexGuard guard(m_Mutex);
    // An empty write leaves even the size alone, wherever its offset lies. The range test must
    // come before offset + size is formed below.
    if (size == 0 || !FitsInMemoryFile(offset, size))
        return 0;
    // The list must reach the last block touched. With 8192-byte blocks a write ending at 8100
    // needs one entry; one ending at exactly 8192 asks for two, and this write leaves the second
    // as it is.
    const uint64_t neededEntries = (offset + size) / m_BlockSize + 1;
    if (m_Blocks.size() < neededEntries)
        m_Blocks.resize(neededEntries, nullptr);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    auto writeSpan = [&](uint64_t blockIndex, uint64_t inBlock, uint64_t chunk, uint64_t bytesBefore) {
        // Taken by reference so that a new block is stored in the list and not just in a local
        // pointer.
        uint8_t*& block = m_Blocks[blockIndex];
        if (block == nullptr)
            block = AllocateZeroedBlock();
        std::memcpy(block + inBlock, in + bytesBefore, chunk);
    };
    const uint64_t written = VisitBlockSpans(offset, size, m_BlockSize, writeSpan);
    // Overwriting bytes inside the file must not shorten it.
    m_Size = std::max(m_Size, offset + written);
    return written;
}

bool MultiBlocksMemoryFileData::SetSize(uint64_t size)
{
    if (size > kMaxMemoryFileSize)
        return false;
    MutexGuard guard(m_Mutex);
    // Rounds up: with 8192-byte blocks, 8192 bytes keep one block, 8193 keep two and 0 keeps none.
    // Raising the size adds no entries, since Read takes blocks past the list as zero.
    const uint64_t keptBlocks = size / m_BlockSize + (size % m_BlockSize != 0 ? 1 : 0);
    if (keptBlocks < m_Blocks.size())
    {
        for (size_t i = static_cast<size_t>(keptBlocks); i < m_Blocks.size(); ++i)
            if (m_Blocks[i] != nullptr)
                ORLEN_FREE(m_Label, m_Blocks[i]);
        m_Blocks.resize(static_cast<size_t>(keptBlocks));
    }
    // Bytes cut off inside the last kept block must not come back if the file grows again.
    if (size < m_Size && size % m_BlockSize != 0 && !m_Blocks.empty() && m_Blocks.back() != nullptr)
    {
        const uint64_t inBlock = size % m_BlockSize;
        std::memset(m_Blocks.back() + inBlock, 0, m_BlockSize - inBlock);
    }
    m_Size = size;
    return true;
}

uint64_t MultiBlocksMemoryFileData::GetSize()
{
    MutexGuard guard(m_Mutex);
    return m_Size;
}

size_t MultiBlocksMemoryFileData::GetAllocatedBlockCount()
{
    MutexGuard guard(m_Mutex);
    // Null entries are skipped, so raising the size through SetSize adds nothing to this count.
    return static_cast<size_t>(std::count_if(m_Blocks.begin(), m_Blocks.end(), [](uint8_t* block) { return block != nullptr; }));
}

// --- SingleBlockMemoryFileData ---

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemoryLabel label, void* data, uint64_t size, bool takeOwnership)
    : MemoryFileData(label)
{
    if (data != nullptr && size != 0)
    {
        // The buffer counts as full from the start: its bytes are already the file's contents.
        m_Data = static_cast<uint8_t*>(data);
        m_Length = size;
        m_Capacity = size;
        m_OwnsData = takeOwnership;
    }
    else if (size != 0)
    {
        // m_Length stays 0, for this is room and not content: a size of 5 MiB reserves 1 MiB. If
        // the allocation fails, the capacity stays 0 and a later Write or SetSize tries again.
        Grow(std::min(size, kMaxInitialReservation));
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_OwnsData && m_Data != nullptr)
        ORLEN_FREE(m_Label, m_Data);
}

// Moves the contents into a new buffer, allocated before the old one is let go so that failure
// leaves the file whole. Bytes past m_Length are left unset, which is why Write and SetSize clear
// any gap they open. The capacity must be at least m_Length.
bool SingleBlockMemoryFileData::Grow(uint64_t capacity)
{
    uint8_t* grown = static_cast<uint8_t*>(MallocWithLabel(capacity, 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (grown == nullptr)
        return false;
    if (m_Length != 0)
        std::memcpy(grown, m_Data, m_Length);
    // SetSize can bring a caller's buffer here. It is left to the caller, and from then on the
    // file owns its bytes and Write may grow them.
    if (m_OwnsData && m_Data != nullptr)
        ORLEN_FREE(m_Label, m_Data);
    m_Data = grown;
    m_Capacity = capacity;
    m_OwnsData = true;
    return true;
}

void SingleBlockMemoryFileData::Lock(void** data)
{
    // The caller gets the buffer itself, not a copy. Holding the mutex keeps other threads from
    // replacing it through Grow in the meantime.
    m_Mutex.Lock();
    *data = m_Length != 0 ? m_Data : nullptr;
}

void SingleBlockMemoryFileData::Unlock(void* data)
{
    m_Mutex.Unlock();
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t offset, uint64_t size, void* destination)
{
    MutexGuard guard(m_Mutex);
    // An empty read may come with no buffer at all.
    if (offset >= m_Length || size == 0)
        return 0;
    const uint64_t count = std::min(size, m_Length - offset);
    std::memcpy(destination, m_Data + offset, count);
    return count;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t offset, uint64_t size, const void* source)
{
    MutexGuard guard(m_Mutex);
    if (size == 0 || !FitsInMemoryFile(offset, size))
        return 0;
    if (!m_OwnsData)
    {
        // A caller's buffer keeps its size: the write is cut at its end.
        if (offset >= m_Capacity)
            return 0;
        // In a 100-byte buffer, 20 bytes at offset 90 become 10, and the return value says so. The
        // end then stays within the capacity, so Write does not reach Grow for a borrowed buffer.
        size = std::min(size, m_Capacity - offset);
    }
    // An owned buffer normally doubles, so that repeated appends do not copy it each time: from
    // capacity 100, an end of 150 gives 200 and an end of 500 gives 500.
    const uint64_t end = offset + size;
    // Out of memory, the write fails: the caller reports it rather than writing through null.
    if (end > m_Capacity && !Grow(std::max(std::min(m_Capacity * 2, kMaxMemoryFileSize), end)))
        return 0;
    // Bytes between the old end and the write's start would otherwise be whatever the buffer held.
    if (offset > m_Length)
        std::memset(m_Data + m_Length, 0, offset - m_Length);
    std::memcpy(m_Data + offset, source, size);
    m_Length = std::max(m_Length, end);
    return size;
}

bool SingleBlockMemoryFileData::SetSize(uint64_t size)
{
    if (size > kMaxMemoryFileSize)
        return false;
    MutexGuard guard(m_Mutex);
    if (size > m_Capacity && !Grow(size))
        return false;
    // Shrinking keeps the buffer and its old bytes, so they are cleared here when the size rises
    // again.
    if (size > m_Length)
        std::memset(m_Data + m_Length, 0, size - m_Length);
    m_Length = size;
    return true;
}

uint64_t SingleBlockMemoryFileData::GetSize()
{
    MutexGuard guard(m_Mutex);
    return m_Length;
}

uint64_t SingleBlockMemoryFileData::GetCapacity()
{
    MutexGuard guard(m_Mutex);
    return m_Capacity;
}
