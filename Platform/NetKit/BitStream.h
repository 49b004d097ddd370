#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace RakNet
{
// A stream written and read in bits. Bits fill each byte from its most significant bit; values
// are copied as they lie in memory (no byte swapping), so a byte-aligned 32-bit integer takes its
// four little-endian bytes. Reads past the end fail and leave the destination untouched.
class BitStream
{
public:
    BitStream() = default;
    // A copy of the bytes, read from the start.
    BitStream(const uint8_t* data, size_t length);

    // Empties the stream (write and read positions at 0).
    void Reset();
    // The read position back to the start.
    void ResetReadPointer() { m_ReadBits = 0; }
    void SetReadOffset(uint32_t bit) { m_ReadBits = bit; }
    uint32_t GetReadOffset() const { return m_ReadBits; }
    // Moves the read position on by bits (at most to the end).
    void IgnoreBits(uint32_t bits);
    void IgnoreBytes(uint32_t bytes) { IgnoreBits(bytes * 8); }

    // The first `bits` bits of the source, its first byte's top bit first.
    void WriteBits(const uint8_t* source, uint32_t bits);
    void WriteBit(bool bit) { AppendTopBits(bit ? uint64_t(1) << 63 : 0, 1); }
    // The low `bits` bits of the value (at most 32), the most significant of them first.
    void WriteField(uint32_t value, uint32_t bits);
    void WriteBytes(const void* source, size_t length) { WriteBits(static_cast<const uint8_t*>(source), uint32_t(length * 8)); }
    template<class T>
    void Write(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if constexpr (std::is_same_v<T, bool>)
            WriteBit(value);
        else if constexpr (sizeof(T) <= 7)
        {
            // The value's bytes in stream order in the top of one word.
            uint64_t word = 0;
            std::memcpy(&word, &value, sizeof(T));
            AppendTopBits(__builtin_bswap64(word), uint32_t(sizeof(T) * 8));
        }
        else
            WriteBytes(&value, sizeof(T));
    }
    // Appends the other stream's bits from its read position on.
    void Write(const BitStream& other);

    // Reads bits into the destination in WriteBits' layout (a partial last byte keeps its top bits).
    bool ReadBits(uint8_t* destination, uint32_t bits);
    bool ReadBit(bool& bit);
    bool ReadField(uint32_t& value, uint32_t bits);
    bool ReadBytes(void* destination, size_t length) { return ReadBits(static_cast<uint8_t*>(destination), uint32_t(length * 8)); }
    template<class T>
    bool Read(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if constexpr (std::is_same_v<T, bool>)
            return ReadBit(value);
        else
        {
            T read;
            if (!ReadBytes(&read, sizeof(T)))
                return false;
            value = read;
            return true;
        }
    }

    // The kit's string form: a 16-bit length, then the bytes. Writing cuts the text at maxLength
    // characters; reading fails on a length above maxLength or past the end.
    void WriteCompressedString(const std::string& text, uint32_t maxLength = 4096);
    bool ReadCompressedString(std::string& text, uint32_t maxLength);

    const uint8_t* GetData() const { return m_Data.data(); }
    uint8_t* GetData() { return m_Data.data(); }
    uint32_t GetNumberOfBitsUsed() const { return m_WriteBits; }
    uint32_t GetNumberOfBytesUsed() const { return (m_WriteBits + 7) / 8; }
    uint32_t GetNumberOfUnreadBits() const { return m_WriteBits > m_ReadBits ? m_WriteBits - m_ReadBits : 0; }

private:
    // Room for the bits and eight bytes more: a field is merged into the bytes with one 64-bit
    // load and store.
    void Reserve(uint32_t bits)
    {
        const size_t needed = (size_t(m_WriteBits) + bits + 7) / 8 + 8;
        if (m_Data.size() < needed)
            m_Data.resize(needed > m_Data.size() * 2 ? needed : m_Data.size() * 2, 0);
    }
    // The top `count` bits of the word (at most 57) after the written bits. The bytes past the
    // write position are zero, so the field is ORed into place.
    __attribute__((always_inline)) void AppendTopBits(uint64_t bits, uint32_t count)
    {
        Reserve(count);
        uint8_t* out = m_Data.data() + m_WriteBits / 8;
        uint64_t word;
        std::memcpy(&word, out, 8);
        word = __builtin_bswap64(word) | ((bits & (~uint64_t(0) << (64 - count))) >> (m_WriteBits & 7));
        word = __builtin_bswap64(word);
        std::memcpy(out, &word, 8);
        m_WriteBits += count;
    }

    std::vector<uint8_t> m_Data;
    uint32_t m_WriteBits = 0;
    uint32_t m_ReadBits = 0;
};
} // namespace RakNet
