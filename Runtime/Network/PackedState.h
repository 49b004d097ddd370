#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A state as the value packer keeps it: the values in call order, each in its memory form.
// Appending is the packer's hot path: the room grows by doubling and is reused after clear().
class PackedState
{
public:
    const uint8_t* data() const { return m_Bytes.data(); }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    void clear() { m_Size = 0; }
    void reserve(size_t bytes)
    {
        if (m_Bytes.size() < bytes)
            m_Bytes.resize(bytes);
    }
    void Append(const void* bytes, size_t count)
    {
        if (m_Size + count > m_Bytes.size())
            m_Bytes.resize((m_Size + count) * 2);
        std::memcpy(m_Bytes.data() + m_Size, bytes, count);
        m_Size += count;
    }

    friend bool operator==(const PackedState& a, const PackedState& b)
    {
        return a.m_Size == b.m_Size && (a.m_Size == 0 || std::memcmp(a.data(), b.data(), a.m_Size) == 0);
    }
    friend bool operator!=(const PackedState& a, const PackedState& b) { return !(a == b); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Size = 0;
};
