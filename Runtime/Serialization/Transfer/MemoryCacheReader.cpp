#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include <algorithm>
#include <cstring>

void MemoryCacheReader::DirectRead(void* destination, uint64_t position, uint64_t size)
{
    std::memcpy(destination, m_Data + position, size);
}

void MemoryCacheReader::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    const uint64_t start = static_cast<uint64_t>(block) * kBlockSize;
    uint8_t* data = const_cast<uint8_t*>(m_Data);
    if (start < m_Size)
    {
        *begin = data + start;
        *end = *begin + std::min(kBlockSize, m_Size - start);
    }
    else
    {
        // A block at or past the end is empty.
        *begin = *end = data + m_Size;
    }
    ++m_LockCount;
}

void MemoryCacherReadBlocks::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    const uint64_t start = static_cast<uint64_t>(block) * m_BlockSize;
    if (start >= m_Length)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(m_BlockSize, m_Length - start);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, uint64_t position, uint64_t size)
{
    if (size == 0)
        return;
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint64_t first = position / m_BlockSize;
    const uint64_t last = (position + size - 1) / m_BlockSize;
    for (uint64_t block = first; block <= last; ++block)
    {
        uint8_t* begin;
        uint8_t* end;
        LockCacheBlock(static_cast<int32_t>(block), &begin, &end);
        const uint64_t blockStart = block * m_BlockSize;
        const uint64_t from = std::max(position, blockStart);
        const uint64_t to = std::min(position + size, blockStart + static_cast<uint64_t>(end - begin));
        if (to > from)
            std::memcpy(out + (from - position), begin + (from - blockStart), to - from);
        UnlockCacheBlock(static_cast<int32_t>(block));
    }
}
