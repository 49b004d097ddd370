/*
 * Carries the reads that the cursor's inline path cannot finish: it locks blocks, checks positions
 * against the stream and the object's range, and copies values that span blocks. InitRead must
 * come first and EndRead last; between them one block at a time is locked, and the slow calls
 * return the new position and block end for the cursor to take over. A position is computed from
 * the cursor pointer, block start and block index, so these must stay consistent. The first failed
 * range check sets a mark that lasts until the next InitRead.
 */
#include "Runtime/Serialization/Transfer/CacheReader.h"
#include <algorithm>
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void CacheReaderBlockState::LockBlock(int32_t block) noexcept
{
    m_BlockIndex = block;
    m_Reader->LockCacheBlock(block, &m_BlockBegin, &m_BlockEnd);
    // Cut the block at the end of the allowed range, so that the fast path, which only compares
    // against the block end, cannot read bytes that belong to the next object.
    const uint64_t blockStart = static_cast<uint64_t>(block) * m_BlockSize;
    const uint64_t available = static_cast<uint64_t>(m_BlockEnd - m_BlockBegin);
    // With 256-byte blocks and a range ending at 600, block 2 starts at 512 and keeps 88 bytes; a
    // block wholly past the range becomes empty.
    if (m_RangeEnd < blockStart)
        m_BlockEnd = m_BlockBegin;
    else if (m_RangeEnd - blockStart < available)
        m_BlockEnd = m_BlockBegin + (m_RangeEnd - blockStart);
}

CacheReaderBlockState::Window CacheReaderBlockState::InitRead(CacheReaderBase& reader, uint64_t position, uint64_t size) noexcept
{
    // A lock left by an earlier read must go back to the reader that gave it, so this precedes the
    // change of m_Reader.
    if (m_Reader != nullptr && m_BlockIndex != -1)
        m_Reader->UnlockCacheBlock(m_BlockIndex);
    m_Reader = &reader;
    m_BlockSize = reader.GetCacheBlockSize();
    m_RangeBegin = position;
    m_RangeEnd = position + size;
    m_ReadableEnd = std::min(m_RangeEnd, reader.GetFileLength());
    m_OutOfBounds = 0;
    LockBlock(static_cast<int32_t>(position / m_BlockSize));
    return LockBlockAt(nullptr, position);
}

uint64_t CacheReaderBlockState::EndRead(const uint8_t* cur) noexcept
{
    // Taken before the block fields are cleared, since the position is computed from them. The
    // check with size 0 accepts a cursor standing exactly at the range end.
    const uint64_t position = PositionOf(cur);
    CheckRange(position, 0);
    if (m_BlockIndex != -1)
        m_Reader->UnlockCacheBlock(m_BlockIndex);
    m_BlockIndex = -1;
    m_BlockBegin = m_BlockEnd = nullptr;
    return position;
}

bool CacheReaderBlockState::CheckRange(uint64_t position, uint64_t size) noexcept
{
    if (m_OutOfBounds)
        return false;
    // Written so that a huge size from corrupted data cannot wrap around.
    const uint64_t fileLength = m_Reader->GetFileLength();
    const bool pastFile = size > fileLength || position > fileLength - size;
    // With a range ending at 600, 10 bytes at position 590 pass, while 11 bytes fail because 590
    // exceeds 589.
    const bool pastRange = size > m_RangeEnd || position > m_RangeEnd - size;
    const bool beforeRange = position < m_RangeBegin;
    if (!pastFile && !pastRange && !beforeRange)
        return true;
    ReportCorrupted();
    return false;
}

void CacheReaderBlockState::ReportCorrupted() noexcept
{
    if (m_OutOfBounds)
        return;
    const std::string message = std::string("The file '") + m_Reader->GetPathName() +
                                "' is corrupted! Remove it and launch orlen again!\n[Position out of bounds!]";
    LogMessageSink(message.c_str(), 0, __FILE__, __LINE__, kLogModeFatal, 0, 0, 0);
    m_OutOfBounds = 1;
}

const uint8_t* CacheReaderBlockState::GetResourceImageData(uint64_t offset, uint64_t size) noexcept
{
    const ResourceImage* image = m_ResourceImage;
    if (image == nullptr || image->data == nullptr)
    {
        const std::string message = std::string("Resource image for '") + m_Reader->GetPathName() + "' couldn't be loaded!";
        LogMessageSink(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return nullptr;
    }
    // Written so that a huge size from corrupted data cannot wrap around.
    if (size > image->size || offset > image->size - size)
    {
        ReportCorrupted();
        return nullptr;
    }
    return image->data + offset;
}

const uint8_t* CacheReaderBlockState::ReadResourceImageArray(int32_t& count, uint32_t offset, uint64_t elementSize) noexcept
{
    const uint8_t* data = nullptr;
    // A count of 0 skips the image lookup, so an empty array logs nothing even when the image is
    // not loaded.
    if (count < 0)
        ReportCorrupted();
    else if (count > 0)
        data = GetResourceImageData(offset, static_cast<uint64_t>(count) * elementSize);
    // Cleared on every path, but only after the lookup above has used it; otherwise the next array
    // would also be read as a count and offset.
    m_ResourceImage = nullptr;
    if (data == nullptr)
        count = 0;
    return data;
}

CacheReaderBlockState::Window CacheReaderBlockState::LockBlockAt(uint8_t* cur, uint64_t position) noexcept
{
    CheckRange(position, 0);
    if (m_OutOfBounds)
        return {cur, m_BlockEnd};
    const int32_t block = static_cast<int32_t>(position / m_BlockSize);
    if (block != m_BlockIndex)
    {
        if (m_BlockIndex != -1)
            m_Reader->UnlockCacheBlock(m_BlockIndex);
        LockBlock(block);
    }
    return {m_BlockBegin + (position - static_cast<uint64_t>(m_BlockIndex) * m_BlockSize), m_BlockEnd};
}

CacheReaderBlockState::Window CacheReaderBlockState::ReadSlow(uint8_t* cur, void* destination, uint64_t size) noexcept
{
    const uint64_t position = PositionOf(cur);
    // The common case, a read inside the allowed range that runs over the end of the current full
    // block (records cross block edges all the time): the range checks below would all pass, and
    // the rest of the value lies at the start of the next block.
    if (!m_OutOfBounds && m_BlockBegin != nullptr && cur >= m_BlockBegin && cur <= m_BlockEnd &&
        m_BlockEnd == m_BlockBegin + m_BlockSize && position >= m_RangeBegin && size <= m_ReadableEnd &&
        position <= m_ReadableEnd - size)
    {
        // With 256-byte blocks, 8 bytes at position 250 split into a head of 6 and a rest of 2,
        // and the cursor ends 2 bytes into the next block.
        const uint64_t head = static_cast<uint64_t>(m_BlockEnd - cur);
        if (size <= head)
        {
            std::memcpy(destination, cur, size);
            return {cur + size, m_BlockEnd};
        }
        if (size - head <= m_BlockSize)
        {
            std::memcpy(destination, cur, head);
            // The head is copied before this unlock, while its block is still held. The next block
            // may be cut at the range end but still holds the rest, as m_ReadableEnd was checked
            // above.
            m_Reader->UnlockCacheBlock(m_BlockIndex);
            LockBlock(m_BlockIndex + 1);
            const uint64_t rest = size - head;
            std::memcpy(static_cast<uint8_t*>(destination) + head, m_BlockBegin, rest);
            return {m_BlockBegin + rest, m_BlockEnd};
        }
    }
    if (!CheckRange(position, size))
    {
        std::memset(destination, 0, size);
        return {cur, m_BlockEnd};
    }
    // Needed when the cursor stands outside its locked block, as it does after a direct read in
    // ReadLarge.
    cur = LockBlockAt(cur, position).cur;
    const uint64_t inBlock = std::min<uint64_t>(size, static_cast<uint64_t>(m_BlockEnd - cur));
    std::memcpy(destination, cur, inBlock);
    if (inBlock == size)
        return {cur + size, m_BlockEnd};
    // This relies on size being at most one block: the end position then lies in the very next
    // block, so the rest starts at that block's begin.
    const Window next = LockBlockAt(cur, position + size);
    const uint64_t rest = size - inBlock;
    std::memcpy(static_cast<uint8_t*>(destination) + inBlock, m_BlockBegin, rest);
    return next;
}

CacheReaderBlockState::Window CacheReaderBlockState::ReadLarge(uint8_t* cur, void* destination, uint64_t size) noexcept
{
    uint64_t position = PositionOf(cur);
    if (!CheckRange(position, size))
    {
        std::memset(destination, 0, size);
        return {cur, m_BlockEnd};
    }
    uint8_t* out = static_cast<uint8_t*>(destination);

    // For 700 bytes at position 200 with 256-byte blocks, 56 bytes finish the first block, 512 are
    // read directly, and the last 132 come through ReadSlow.
    const uint64_t intoBlock = position % m_BlockSize;
    if (intoBlock != 0)
    {
        const uint64_t head = std::min(m_BlockSize - intoBlock, size);
        cur = ReadSlow(cur, out, head).cur;
        out += head;
        size -= head;
        position += head;
    }

    if (size == 0)
        return {cur, m_BlockEnd};
    const uint64_t end = std::min(m_Reader->GetFileLength(), position + size);
    const uint64_t wholeBlocks = (end - position) / m_BlockSize;
    if (wholeBlocks > 0)
    {
        const uint64_t bytes = wholeBlocks * m_BlockSize;
        m_Reader->DirectRead(out, position, bytes);
        // The cursor now stands past its block; the position formula still holds and the next
        // slow read relocks.
        cur = m_BlockBegin + (position + bytes - static_cast<uint64_t>(m_BlockIndex) * m_BlockSize);
        out += bytes;
        size -= bytes;
    }

    while (size > 0)
    {
        const uint64_t piece = std::min(size, m_BlockSize);
        cur = ReadSlow(cur, out, piece).cur;
        out += piece;
        size -= piece;
    }
    return {cur, m_BlockEnd};
}
