#pragma once
#include <cstdint>
#include <cstring>

// A byte stream written in fixed-size blocks; locking a block extends the stream to cover it.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // The writing is finished and the stream is size bytes long.
    virtual bool CompleteWriting(uint64_t size) = 0;
    virtual void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual uint64_t GetCacheBlockSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // Every writer of this engine logs that it has no such address and returns null.
    virtual void* GetAddressOfMemory();
};

// Walks a CacheWriterBase block by block for one object write. A value that ends before the
// block end is stored directly; any other write moves on to the next block through WriteSlow.
class CacheWriterCursor
{
public:
    CacheWriterCursor() = default;
    ~CacheWriterCursor();
    CacheWriterCursor(const CacheWriterCursor&) = delete;
    CacheWriterCursor& operator=(const CacheWriterCursor&) = delete;

    // Locks block 0 and starts at its first byte.
    void InitWrite(CacheWriterBase& writer);
    // Unlocks the current block and returns the writer's CompleteWriting (position).
    bool EndWrite();

    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cur - m_BlockBegin) + static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
    }

    void Write(const void* source, uint64_t size)
    {
        if (size < static_cast<uint64_t>(m_BlockEnd - m_Cur))
        {
            std::memcpy(m_Cur, source, size);
            m_Cur += size;
            return;
        }
        WriteInPieces(source, size);
    }

    template<class T>
    void Write(const T& value)
    {
        // Strictly before the block end: a value that ends exactly there moves on to the next block.
        if (m_Cur + sizeof(T) < m_BlockEnd)
        {
            std::memcpy(m_Cur, &value, sizeof(T));
            m_Cur += sizeof(T);
            return;
        }
        WriteSlow(&value, sizeof(T));
    }

    // At most one block of data; a larger write writes nothing.
    void WriteSlow(const void* source, uint64_t size);
    // Zero bytes up to the next multiple of 4 counted from the block start.
    void Align4()
    {
        const uint8_t zero = 0;
        while (((m_Cur - m_BlockBegin) & 3) != 0)
            Write(zero);
    }

private:
    void WriteInPieces(const void* source, uint64_t size);

    uint8_t* m_Cur = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int32_t m_BlockIndex = -1;
    CacheWriterBase* m_Writer = nullptr;
    uint64_t m_BlockSize = 0;
};
