#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include "Runtime/Serialization/Transfer/ByteSwap.h"

// Reads the metadata block of a serialised file from memory, in the file's byte order. Every read
// is checked against the end of the block: the first one that does not fit marks the reader
// failed, yields zeros, and every later read fails too, so a parser can read a record and test
// once. Alignment counts from the first byte of the block.
class MetadataReader
{
public:
    MetadataReader(const uint8_t* begin, uint64_t size, bool swapped)
        : m_Begin(begin), m_Size(size), m_Swapped(swapped) {}

    bool Failed() const { return m_Failed; }
    void Fail() { m_Failed = true; }
    bool IsSwapped() const { return m_Swapped; }
    uint64_t GetPosition() const { return m_Position; }
    uint64_t GetRemaining() const { return m_Failed ? 0 : m_Size - m_Position; }

    // True when count records of at least minimumSize bytes each can still follow. A count read
    // from the file is tested with this before anything is reserved for it.
    bool CanHold(uint64_t count, uint64_t minimumSize) const
    {
        return !m_Failed && (minimumSize == 0 || count <= GetRemaining() / minimumSize);
    }

    template<class T>
    T Read()
    {
        T value{};
        ReadBytes(&value, sizeof(T));
        return m_Swapped ? SwapBytes(value) : value;
    }

    // Raw bytes, never swapped.
    void ReadBytes(void* destination, uint64_t size)
    {
        if (m_Failed || size > m_Size - m_Position)
        {
            m_Failed = true;
            std::memset(destination, 0, size);
            return;
        }
        std::memcpy(destination, m_Begin + m_Position, size);
        m_Position += size;
    }

    // The address of the next size bytes, consumed; null (and failed) when they do not fit.
    const uint8_t* Take(uint64_t size)
    {
        if (m_Failed || size > m_Size - m_Position)
        {
            m_Failed = true;
            return nullptr;
        }
        const uint8_t* at = m_Begin + m_Position;
        m_Position += size;
        return at;
    }

    // A NUL-terminated string; one that runs to the end of the block ends there. A string that
    // would start at or past the end is missing and fails the read.
    std::string ReadCString()
    {
        if (m_Failed || m_Position >= m_Size)
        {
            m_Failed = true;
            return std::string();
        }
        const char* start = reinterpret_cast<const char*>(m_Begin + m_Position);
        const uint64_t available = m_Size - m_Position;
        const void* terminator = std::memchr(start, 0, available);
        const uint64_t length = terminator != nullptr ? static_cast<uint64_t>(static_cast<const char*>(terminator) - start) : available;
        m_Position += terminator != nullptr ? length + 1 : length;
        return std::string(start, length);
    }

    void Align4()
    {
        const uint64_t aligned = (m_Position + 3) & ~uint64_t(3);
        if (aligned > m_Size)
            m_Failed = true;
        else
            m_Position = aligned;
    }

    void Skip(uint64_t size)
    {
        if (Take(size) == nullptr)
            m_Failed = true;
    }

private:
    const uint8_t* m_Begin;
    uint64_t m_Size;
    uint64_t m_Position = 0;
    bool m_Swapped;
    bool m_Failed = false;
};
