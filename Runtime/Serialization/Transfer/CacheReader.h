#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Serialization/Transfer/ByteSwap.h"

// A byte stream handed out in fixed-size blocks. Blocks start at multiples of the block size, so
// alignment counted from a block start equals alignment of the stream position.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies size bytes from the absolute position without going through the block cache.
    virtual void DirectRead(void* destination, uint64_t position, uint64_t size) = 0;
    // Makes the block available; the last block may be short.
    virtual void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual uint64_t GetCacheBlockSize() const = 0;
    // Names the source in messages.
    virtual const char* GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // The bytes when they are in memory; the base logs that it has none and returns null.
    virtual void* GetAddressOfMemory();
};

// The bytes a serialised file keeps apart from its objects' data, for the arrays it marks to be read
// from there. Null data: the image is not loaded.
struct ResourceImage
{
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

// Walks a CacheReaderBase block by block for one object read. Reads that stay inside the current
// block are one comparison and one copy; everything else goes through the slow paths, which
// check the allowed range [rangeBegin, rangeEnd) and the stream length first. The first failed
// check logs the corrupted-file message; from then on the cursor logs nothing and every slow
// read yields zero bytes. Every block end is cut at rangeEnd, so the fast path never reads past
// the allowed range either. One thread at a time.
class CacheReaderCursor
{
public:
    CacheReaderCursor() = default;
    ~CacheReaderCursor();
    CacheReaderCursor(const CacheReaderCursor&) = delete;
    CacheReaderCursor& operator=(const CacheReaderCursor&) = delete;

    // Starts a read of [position, position + size).
    void InitRead(CacheReaderBase& reader, uint64_t position, uint64_t size);
    // The final absolute position (range-checked with size 0); unlocks the block.
    uint64_t EndRead();

    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cur - m_BlockBegin) + static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
    }
    bool IsOutOfBounds() const { return m_OutOfBounds != 0; }
    uint64_t GetRangeBegin() const { return m_RangeBegin; }
    uint64_t GetRangeEnd() const { return m_RangeEnd; }
    // Bytes between the position and the end of the allowed range (0 when past it).
    uint64_t GetRemainingInRange() const
    {
        const uint64_t position = GetPosition();
        return position < m_RangeEnd ? m_RangeEnd - position : 0;
    }

    // A stored element count is accepted when that many elements of elementSize bytes fit in the
    // rest of the allowed range. A negative or too large count is refused before anything is
    // allocated for it: it reports the corrupted file like any read past the range would.
    bool AcceptStoredCount(int32_t count, uint64_t elementSize)
    {
        if (count >= 0 && static_cast<uint64_t>(count) * elementSize <= GetRemainingInRange())
            return true;
        CheckRange(GetPosition(), count < 0 ? ~uint64_t(0) : static_cast<uint64_t>(count) * elementSize);
        m_OutOfBounds = 1;
        return false;
    }

    // Sequential read of any size; whole blocks of a large read go straight to DirectRead.
    void Read(void* destination, uint64_t size)
    {
        // Compared as a distance: size may come from corrupted data and be huge.
        if (m_Cur <= m_BlockEnd && size <= static_cast<uint64_t>(m_BlockEnd - m_Cur))
        {
            std::memcpy(destination, m_Cur, size);
            m_Cur += size;
            return;
        }
        // Less than a block cannot hold a whole block for the reader to copy directly.
        if (size < m_BlockSize)
            ReadSlow(destination, size);
        else
            ReadLarge(destination, size);
    }

    // The typed primitive family: inline fast path over ReadSlow.
    template<class T>
    void Read(T& value)
    {
        // Compared as a distance: without a locked block both pointers are null.
        if (m_BlockEnd - m_Cur >= static_cast<std::ptrdiff_t>(sizeof(T)))
        {
            // Stored as a T rather than copied as bytes: a byte copy may alias the cursor's own
            // pointers, which would then be reloaded after every field of a record.
            T read;
            std::memcpy(&read, m_Cur, sizeof(T));
            value = read;
            m_Cur += sizeof(T);
            return;
        }
        ReadSlow(&value, sizeof(T));
    }

    // A stored bool is one byte; any value but 0 reads as true (a bool holding another byte would
    // be undefined).
    void Read(bool& value)
    {
        uint8_t byte = 0;
        Read(byte);
        value = byte != 0;
    }

    template<class T>
    void ReadSwapped(T& value)
    {
        Read(value);
        value = SwapBytes(value);
    }

    // Reads the value at an absolute stream position and leaves the cursor behind it.
    template<class T>
    void ReadAt(T& value, uint64_t position)
    {
        const int64_t offset = static_cast<int64_t>(position - static_cast<uint64_t>(m_BlockIndex) * m_BlockSize);
        if (m_BlockBegin == nullptr)
        {
            // No block is locked (the read is already out of range): nothing to point into.
            ReadSlow(&value, sizeof(T));
            return;
        }
        m_Cur = m_BlockBegin + offset;
        if (offset >= 0 && position >= m_RangeBegin && m_BlockEnd - m_Cur >= static_cast<std::ptrdiff_t>(sizeof(T)))
        {
            std::memcpy(&value, m_Cur, sizeof(T));
            m_Cur += sizeof(T);
            return;
        }
        ReadSlow(&value, sizeof(T));
    }

    // Resource-image mode: the serialised-file reader sets the file's image before the read of an
    // array that the file keeps there; that read then finds an Int32 element count and a UInt32
    // offset instead of the elements, and leaves the mode (ReadResourceImageArray).
    void SetResourceImage(const ResourceImage* image) { m_ResourceImage = image; }
    bool IsInResourceImageMode() const { return m_ResourceImage != nullptr; }
    // Reads the (count, offset) pair, leaves resource-image mode and answers the address of count
    // elements of elementSize bytes in the image; null with count 0 when they cannot be had there.
    const uint8_t* ReadResourceImageArray(int32_t& count, uint64_t elementSize, bool swapped);
    // The address of [offset, offset + size) in the image. Without a loaded image it logs
    // "Resource image for '<path>' couldn't be loaded!", and for a range outside the image the
    // corrupted-file message; both answer null.
    const uint8_t* GetResourceImageData(uint64_t offset, uint64_t size);

    // A read of at most one block that may cross a block boundary.
    void ReadSlow(void* destination, uint64_t size);
    void Skip(uint64_t size);
    // Moves to the next multiple of 4 counted from the block start.
    void Align4()
    {
        const uint64_t offset = static_cast<uint64_t>(m_Cur - m_BlockBegin);
        m_Cur = m_BlockBegin + ((offset + 3) & ~uint64_t(3));
    }
    // Positions the cursor at an absolute position, locking its block.
    void LockBlockAt(uint64_t position);
    // False (and, the first time, the corrupted-file message) when [position, position + size)
    // leaves the stream or the allowed range.
    bool CheckRange(uint64_t position, uint64_t size);

private:
    void ReadLarge(void* destination, uint64_t size);
    // The corrupted-file message, once per cursor; marks the cursor.
    void ReportCorrupted();
    void LockBlock(int32_t block);

    uint8_t* m_Cur = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    CacheReaderBase* m_Reader = nullptr;
    int32_t m_BlockIndex = -1;
    uint64_t m_BlockSize = 0;
    uint64_t m_RangeBegin = 0;
    uint64_t m_RangeEnd = 0;
    uint64_t m_ReadableEnd = 0; // the end of the range or of the stream, whichever comes first
    uint8_t m_OutOfBounds = 0;
    const ResourceImage* m_ResourceImage = nullptr;
};
