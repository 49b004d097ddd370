/*
 * Appends to one byte vector through chained calls; multi-byte numbers are reversed when the
 * builder is swapped, while single bytes, text and padding go in unchanged.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Serialization/Transfer/ByteSwap.h"

// Builds expected streams by hand, in this machine's byte order or the other one.
class ByteBuilder
{
public:
    explicit ByteBuilder(bool swapped) : m_Swapped(swapped) {}

    ByteBuilder& U8(uint8_t value) { m_Bytes.push_back(value); return *this; }
    ByteBuilder& U16(uint16_t value) { return Put(value); }
    ByteBuilder& U32(uint32_t value) { return Put(value); }
    ByteBuilder& I32(int32_t value) { return Put(value); }
    ByteBuilder& I64(int64_t value) { return Put(value); }
    ByteBuilder& U64(uint64_t value) { return Put(value); }
    ByteBuilder& F32(float value) { return Put(value); }
    // Stores neither a length nor the ending zero, so "abc" adds three bytes.
    ByteBuilder& Text(const char* text) { while (*text) m_Bytes.push_back(static_cast<uint8_t>(*text++)); return *this; }
    // Aligns the whole stream, not the last value: 5 bytes grow to 8, and 8 stay 8.
    ByteBuilder& Pad() { while (m_Bytes.size() % 4 != 0) m_Bytes.push_back(0); return *this; }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    template<class T>
    ByteBuilder& Put(T value)
    {
        // On a little-endian machine U16(0x0102) appends 02 01, or 01 02 when swapped.
        if (m_Swapped)
            value = SwapBytes(value);
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_Bytes.insert(m_Bytes.end(), raw, raw + sizeof(T));
        return *this;
    }

    bool m_Swapped;
    std::vector<uint8_t> m_Bytes;
};
