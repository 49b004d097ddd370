/*
 * Grows one byte array as blocks are locked, hands out pointers into it, and trims it when writing
 * completes.
 */
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"
#include <algorithm>

void MemoryCacheWriter::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    const uint64_t needed = (static_cast<uint64_t>(block) + 1) * kBlockSize;
    if (needed > m_Target->size())
    {
        // Doubling spares a reallocation per block: with capacity 512, block 2 needs 768 bytes and
        // reserves 1024. Growth may move the data, so block pointers are computed after it.
        if (needed > m_Target->capacity())
            m_Target->reserve(std::max(needed, m_Target->capacity() * 2));
        m_Target->resize_uninitialized(needed);
    }
    *begin = m_Target->data() + static_cast<uint64_t>(block) * kBlockSize;
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::CompleteWriting(uint64_t size)
{
    m_Target->resize_uninitialized(size);
    if (m_Target->owns_data() && m_Target->capacity() != size)
    {
        // Shrink to exactly the written length.
        dynamic_array<uint8_t> exact(m_Target->get_label());
        exact.assign(m_Target->begin(), m_Target->end());
        m_Target->swap(exact);
    }
    return true;
}
