/*
 * Collects binary data in a growing vector, where Write applies the byte order and the other
 * methods append bytes unchanged.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/ByteSwap.h"

// Appends values to a byte vector in a chosen byte order; alignment counts from the first byte.
class ByteStreamWriter
{
public:
    explicit ByteStreamWriter(bool swapped) : m_Swapped(swapped) {}

    template<class T>
    void Write(T value)
    {
        if (m_Swapped)
            value = SwapBytes(value);
        WriteBytes(&value, sizeof(T));
    }
    void WriteBytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    }
    // The closing zero is written too, so "abc" takes four bytes and an empty text one.
    void WriteCString(const std::string& text) { WriteBytes(text.c_str(), text.size() + 1); }
    void Align4()
    {
        // A size of 5 gets three zero bytes; a size of 8 gets none.
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }

    uint64_t Size() const { return m_Bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    bool m_Swapped;
    std::vector<uint8_t> m_Bytes;
};
