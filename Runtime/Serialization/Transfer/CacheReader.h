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

// The part of one object read that changes only at block ends and on range checks: the reader,
// the locked block, the allowed range [rangeBegin, rangeEnd) and the out-of-bounds mark. The read
// position lives in the CacheReaderCursor over it. Holds the lock of its block until the read
// ends or it is destroyed.
class CacheReaderBlockState
{
public:
    CacheReaderBlockState() = default;
    ~CacheReaderBlockState()
    {
        if (m_Reader != nullptr && m_BlockIndex != -1)
            m_Reader->UnlockCacheBlock(m_BlockIndex);
    }
    CacheReaderBlockState(const CacheReaderBlockState&) = delete;
    CacheReaderBlockState& operator=(const CacheReaderBlockState&) = delete;

private:
    friend class CacheReaderCursor;

    // The new read position and the end of the bytes the fast path may read from it.
    struct Window
    {
        uint8_t* cur;
        uint8_t* end;
    };

    uint64_t PositionOf(const uint8_t* cur) const
    {
        return static_cast<uint64_t>(cur - m_BlockBegin) + static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
    }
    // Declared noexcept (a failure to build a message ends the program): without an unwinding
    // path from them, the transfer around an inlined cursor needs no destructor call that would
    // take its address.
    Window InitRead(CacheReaderBase& reader, uint64_t position, uint64_t size) noexcept;
    uint64_t EndRead(const uint8_t* cur) noexcept;
    Window ReadSlow(uint8_t* cur, void* destination, uint64_t size) noexcept;
    Window ReadLarge(uint8_t* cur, void* destination, uint64_t size) noexcept;
    Window LockBlockAt(uint8_t* cur, uint64_t position) noexcept;
    bool CheckRange(uint64_t position, uint64_t size) noexcept;
    void ReportCorrupted() noexcept;
    void LockBlock(int32_t block) noexcept;
    const uint8_t* ReadResourceImageArray(int32_t& count, uint32_t offset, uint64_t elementSize) noexcept;
    const uint8_t* GetResourceImageData(uint64_t offset, uint64_t size) noexcept;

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

// Walks a CacheReaderBase block by block for one object read. Reads that stay inside the current
// block are one comparison and one copy; everything else goes through the slow paths, which
// check the allowed range [rangeBegin, rangeEnd) and the stream length first. The first failed
// check logs the corrupted-file message; from then on the cursor logs nothing and every slow
// read yields zero bytes. Every block end is cut at rangeEnd, so the fast path never reads past
// the allowed range either. One thread at a time.
//
// The cursor itself is only the read position and the block end, over a CacheReaderBlockState.
// The slow paths are out of line on the state and hand the two pointers back by value, so no
// call takes the cursor's address: where the whole read is inlined over a state held apart (see
// LoadValueFromMemory), the position stays in a register across a record's fields instead of
// being stored back after every field. A default-constructed cursor keeps its state itself.
class CacheReaderCursor
{
public:
    CacheReaderCursor() : m_State(&m_OwnState) {}
    // Reads through a state the caller holds apart; it must outlive the cursor.
    explicit CacheReaderCursor(CacheReaderBlockState& state) : m_State(&state) {}
    CacheReaderCursor(const CacheReaderCursor&) = delete;
    CacheReaderCursor& operator=(const CacheReaderCursor&) = delete;

    // Starts a read of [position, position + size).
    void InitRead(CacheReaderBase& reader, uint64_t position, uint64_t size) { Take(m_State->InitRead(reader, position, size)); }
    // The final absolute position (range-checked with size 0); unlocks the block.
    uint64_t EndRead()
    {
        const uint64_t position = m_State->EndRead(m_Cur);
        m_Cur = m_BlockEnd = nullptr;
        return position;
    }

    uint64_t GetPosition() const { return m_State->PositionOf(m_Cur); }
    bool IsOutOfBounds() const { return m_State->m_OutOfBounds != 0; }
    uint64_t GetRangeBegin() const { return m_State->m_RangeBegin; }
    uint64_t GetRangeEnd() const { return m_State->m_RangeEnd; }
    // Bytes between the position and the end of the allowed range (0 when past it).
    uint64_t GetRemainingInRange() const
    {
        const uint64_t position = GetPosition();
        return position < m_State->m_RangeEnd ? m_State->m_RangeEnd - position : 0;
    }

    // A stored element count is accepted when that many elements of elementSize bytes fit in the
    // rest of the allowed range. A negative or too large count is refused before anything is
    // allocated for it: it reports the corrupted file like any read past the range would.
    bool AcceptStoredCount(int32_t count, uint64_t elementSize)
    {
        if (count >= 0 && static_cast<uint64_t>(count) * elementSize <= GetRemainingInRange())
            return true;
        CheckRange(GetPosition(), count < 0 ? ~uint64_t(0) : static_cast<uint64_t>(count) * elementSize);
        m_State->m_OutOfBounds = 1;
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
        if (size < m_State->m_BlockSize)
            ReadSlow(destination, size);
        else
            Take(m_State->ReadLarge(m_Cur, destination, size));
    }

    // The typed primitive family: inline fast path over ReadSlow.
    template<class T>
    void Read(T& value)
    {
        // Compared as addresses (the new position against the block end, which also serves as the
        // next field's position): without a locked block both pointers are null, and after a
        // direct read of whole blocks the position lies past the block end.
        if (reinterpret_cast<uintptr_t>(m_Cur) + sizeof(T) <= reinterpret_cast<uintptr_t>(m_BlockEnd)) [[likely]]
        {
            // Stored as a T rather than copied as bytes: a byte copy may alias the cursor's own
            // pointers, which would then be reloaded after every field of a record where the
            // cursor is in memory. A value no register holds (a 12-byte vector) is copied straight,
            // since a temporary of it would go through the stack.
            if constexpr ((sizeof(T) & (sizeof(T) - 1)) == 0)
            {
                T read;
                std::memcpy(&read, m_Cur, sizeof(T));
                value = read;
            }
            else
            {
                std::memcpy(&value, m_Cur, sizeof(T));
            }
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
        const CacheReaderBlockState& state = *m_State;
        const int64_t offset = static_cast<int64_t>(position - static_cast<uint64_t>(state.m_BlockIndex) * state.m_BlockSize);
        if (state.m_BlockBegin == nullptr)
        {
            // No block is locked (the read is already out of range): nothing to point into.
            ReadSlow(&value, sizeof(T));
            return;
        }
        m_Cur = state.m_BlockBegin + offset;
        if (offset >= 0 && position >= state.m_RangeBegin && m_BlockEnd - m_Cur >= static_cast<std::ptrdiff_t>(sizeof(T)))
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
    void SetResourceImage(const ResourceImage* image) { m_State->m_ResourceImage = image; }
    bool IsInResourceImageMode() const { return m_State->m_ResourceImage != nullptr; }
    // Reads the (count, offset) pair, leaves resource-image mode and answers the address of count
    // elements of elementSize bytes in the image; null with count 0 when they cannot be had there.
    const uint8_t* ReadResourceImageArray(int32_t& count, uint64_t elementSize, bool swapped)
    {
        uint32_t offset = 0;
        if (swapped)
        {
            ReadSwapped(count);
            ReadSwapped(offset);
        }
        else
        {
            Read(count);
            Read(offset);
        }
        return m_State->ReadResourceImageArray(count, offset, elementSize);
    }
    // The address of [offset, offset + size) in the image. Without a loaded image it logs
    // "Resource image for '<path>' couldn't be loaded!", and for a range outside the image the
    // corrupted-file message; both answer null.
    const uint8_t* GetResourceImageData(uint64_t offset, uint64_t size) { return m_State->GetResourceImageData(offset, size); }

    // A read of at most one block that may cross a block boundary.
    void ReadSlow(void* destination, uint64_t size) { Take(m_State->ReadSlow(m_Cur, destination, size)); }
    void Skip(uint64_t size)
    {
        m_Cur += size;
        if (m_Cur > m_BlockEnd)
            LockBlockAt(GetPosition());
    }
    // Moves to the next multiple of 4 counted from the block start.
    void Align4()
    {
        uint8_t* blockBegin = m_State->m_BlockBegin;
        const uint64_t offset = static_cast<uint64_t>(m_Cur - blockBegin);
        m_Cur = blockBegin + ((offset + 3) & ~uint64_t(3));
    }
    // Positions the cursor at an absolute position, locking its block.
    void LockBlockAt(uint64_t position) { Take(m_State->LockBlockAt(m_Cur, position)); }
    // False (and, the first time, the corrupted-file message) when [position, position + size)
    // leaves the stream or the allowed range.
    bool CheckRange(uint64_t position, uint64_t size) { return m_State->CheckRange(position, size); }

private:
    // Taken member by member: a copy of the whole pair makes the compiler keep it in memory.
    void Take(CacheReaderBlockState::Window window)
    {
        m_Cur = window.cur;
        m_BlockEnd = window.end;
    }

    uint8_t* m_Cur = nullptr;
    uint8_t* m_BlockEnd = nullptr; // the state's block end, where the fast path can keep it
    CacheReaderBlockState* m_State;
    CacheReaderBlockState m_OwnState; // unused when the state is held apart
};
