/*
 * Keeps a stream in fixed-size heap blocks: locking a block past the end adds blocks, and
 * completing a write sizes the list to the final length.
 */
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label), m_Blocks(label)
{
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlockList(0);
    m_Blocks.clear_dealloc();
}

void BlockMemoryCacheWriter::ResizeBlockList(uint64_t count)
{
    while (m_Blocks.size() > count)
    {
        ORLEN_FREE(m_Label, m_Blocks.back());
        m_Blocks.pop_back();
    }
    if (m_Blocks.size() < count && m_Blocks.capacity() < count)
        m_Blocks.reserve(std::max<uint64_t>(count, m_Blocks.capacity() * 2));
    while (m_Blocks.size() < count)
        m_Blocks.push_back(static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(m_Label, kBlockSize, kBlockAlignment)));
}

bool BlockMemoryCacheWriter::CompleteWriting(uint64_t length)
{
    m_Length = length;
    // The extra block covers the end position itself: length 255 keeps one block, length 256 keeps
    // two.
    ResizeBlockList(length / kBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    const uint64_t needed = static_cast<uint64_t>(block) + 1;
    // Guarded because ResizeBlockList also shrinks the list: locking block 0 again must not free
    // the later blocks.
    if (m_Blocks.size() < needed)
        ResizeBlockList(needed);
    *begin = m_Blocks[static_cast<uint64_t>(block)];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}
