/*
 * Moves an object's bytes into fixed-size blocks, with at most one block locked at a time.
 * InitWrite must come first; EndWrite reports the final length, and the destructor releases a
 * block that is still locked. Longer writes are cut by WriteInPieces into lengths of one block at
 * most, the most that WriteSlow can place.
 */
#include "Runtime/Serialization/Transfer/CacheWriter.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

CacheWriterCursor::~CacheWriterCursor()
{
    if (m_Writer != nullptr && m_BlockIndex != -1)
        m_Writer->UnlockCacheBlock(m_BlockIndex);
}

void CacheWriterCursor::InitWrite(CacheWriterBase& writer)
{
    m_Writer = &writer;
    m_BlockSize = writer.GetCacheBlockSize();
    m_BlockIndex = 0;
    writer.LockCacheBlock(0, &m_BlockBegin, &m_BlockEnd);
    m_Cur = m_BlockBegin;
}

bool CacheWriterCursor::EndWrite()
{
    // Taken before the reset below, since the position is worked out from the block pointers and
    // index. The index of -1 then keeps the destructor from unlocking twice.
    const uint64_t position = GetPosition();
    m_Writer->UnlockCacheBlock(m_BlockIndex);
    m_BlockIndex = -1;
    m_Cur = m_BlockBegin = m_BlockEnd = nullptr;
    return m_Writer->CompleteWriting(position);
}

void CacheWriterCursor::WriteInPieces(const void* source, uint64_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (size > 0)
    {
        const uint64_t piece = std::min(size, m_BlockSize);
        WriteSlow(in, piece);
        in += piece;
        size -= piece;
    }
}

void CacheWriterCursor::WriteSlow(const void* source, uint64_t size)
{
    if (m_BlockSize < size)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint64_t position = GetPosition();
    const uint64_t fits = std::min(size, static_cast<uint64_t>(m_BlockEnd - m_Cur));
    std::memcpy(m_Cur, in, fits);

    // With 8-byte blocks, 4 bytes at position 6 give fits 2 and target 10: block 1 is locked,
    // m_Cur lands 2 bytes in, and the last copy puts the other 2 bytes at its start.
    const uint64_t target = position + size;
    const uint64_t blockStart = static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
    if (target < blockStart + m_BlockSize)
    {
        m_Cur = m_BlockBegin + (target - blockStart);
    }
    else if (target < blockStart + 2 * m_BlockSize)
    {
        m_Writer->UnlockCacheBlock(m_BlockIndex);
        ++m_BlockIndex;
        m_Writer->LockCacheBlock(m_BlockIndex, &m_BlockBegin, &m_BlockEnd);
        m_Cur = m_BlockBegin + (target - blockStart - m_BlockSize);
    }
    else
    {
        return;
    }
    std::memcpy(m_BlockBegin, in + fits, size - fits);
}
