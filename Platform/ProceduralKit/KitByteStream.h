/*
 * Appends integers, floats and length-prefixed strings to a growing byte vector, and reads the
 * same encoding back from a borrowed block of memory. Each read goes through one bounds check that
 * moves the cursor, or on failure drops the remainder. Failed reads yield zero, empty or null, so
 * a caller can read a run of fields and test for failure once at the end. The block must outlive
 * the reader and the pointers it hands out.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian fields of the kit's packages and linked data. The reader checks every size
// against what is left and stays failed after the first short read.
class KitByteWriter
{
public:
    void U32(uint32_t value)
    {
        // Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void String(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    }
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    }
    std::vector<uint8_t>& Result() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

class KitByteReader
{
public:
    KitByteReader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Left(data != nullptr ? size : 0) {}

    bool Ok() const { return m_Ok; }
    // Also true after a failure, which empties the remainder, so check Ok as well.
    bool AtEnd() const { return m_Left == 0; }
    size_t Left() const { return m_Left; }

    uint32_t U32()
    {
        if (!Take(4))
            return 0;
        // Take has already moved the cursor, so the field lies just behind it.
        const uint8_t* p = m_Data - 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // A count of records of at least minimumBytes each, refused when the rest cannot hold them.
    uint32_t Count(uint32_t limit, size_t minimumBytes)
    {
        // Dividing avoids overflow in count * minimumBytes: with 10 bytes left and 4-byte records,
        // 10 / 4 = 2, so a count of 3 fails.
        const uint32_t count = U32();
        if (count > limit || (minimumBytes > 0 && count > m_Left / minimumBytes))
            Fail();
        return m_Ok ? count : 0;
    }
    std::string String(uint32_t limit)
    {
        const uint32_t length = Count(limit, 1);
        if (!Take(length))
            return std::string();
        return std::string(reinterpret_cast<const char*>(m_Data - length), length);
    }
    const uint8_t* Bytes(size_t size) { return Take(size) ? m_Data - size : nullptr; }
    void Fail()
    {
        m_Ok = false;
        m_Left = 0;
    }

private:
    bool Take(size_t size)
    {
        if (!m_Ok || size > m_Left)
        {
            Fail();
            return false;
        }
        m_Data += size;
        m_Left -= size;
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Left;
    bool m_Ok = true;
};
