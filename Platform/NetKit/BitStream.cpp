#include "Platform/NetKit/BitStream.h"
#include <algorithm>

namespace RakNet
{
BitStream::BitStream(const uint8_t* data, size_t length) : m_Data(data, data + length), m_WriteBits(uint32_t(length * 8))
{
}

void BitStream::Reset()
{
    m_Data.clear();
    m_WriteBits = 0;
    m_ReadBits = 0;
}

void BitStream::IgnoreBits(uint32_t bits)
{
    m_ReadBits = std::min(m_WriteBits, m_ReadBits + bits);
}

void BitStream::WriteBits(const uint8_t* source, uint32_t bits)
{
    if (bits == 0)
        return;
    if ((m_WriteBits & 7) == 0 && (bits & 7) == 0)
    {
        Reserve(bits);
        std::memcpy(m_Data.data() + m_WriteBits / 8, source, bits / 8);
        m_WriteBits += bits;
        return;
    }
    // Seven bytes at a time, so that a field shifted by up to seven bits fits one 64-bit word.
    while (bits > 0)
    {
        const uint32_t take = std::min<uint32_t>(56, bits);
        uint8_t chunk[8] = {};
        std::memcpy(chunk, source, (take + 7) / 8);
        uint64_t word;
        std::memcpy(&word, chunk, 8);
        AppendTopBits(__builtin_bswap64(word), take);
        source += 7;
        bits -= take;
    }
}

void BitStream::WriteField(uint32_t value, uint32_t bits)
{
    bits = std::min<uint32_t>(bits, 32);
    if (bits != 0)
        AppendTopBits(uint64_t(value) << (64 - bits), bits);
}

void BitStream::Write(const BitStream& other)
{
    const uint32_t bits = other.GetNumberOfUnreadBits();
    if (bits == 0)
        return;
    if ((other.m_ReadBits & 7) == 0)
    {
        WriteBits(other.m_Data.data() + other.m_ReadBits / 8, bits);
        return;
    }
    BitStream copy = other;
    std::vector<uint8_t> bytes((bits + 7) / 8);
    copy.ReadBits(bytes.data(), bits);
    WriteBits(bytes.data(), bits);
}

bool BitStream::ReadBits(uint8_t* destination, uint32_t bits)
{
    if (bits == 0)
        return true;
    if (GetNumberOfUnreadBits() < bits)
        return false;
    const uint32_t shift = m_ReadBits & 7;
    const uint8_t* in = m_Data.data() + m_ReadBits / 8;
    if (shift == 0 && (bits & 7) == 0)
    {
        std::memcpy(destination, in, bits / 8);
        m_ReadBits += bits;
        return true;
    }
    uint32_t left = bits;
    for (uint32_t i = 0; left > 0; ++i)
    {
        const uint32_t take = std::min<uint32_t>(8, left);
        uint8_t byte = uint8_t(in[i] << shift);
        if (shift != 0 && take > 8 - shift)
            byte = uint8_t(byte | (in[i + 1] >> (8 - shift)));
        destination[i] = uint8_t(byte & uint8_t(0xFF << (8 - take)));
        left -= take;
    }
    m_ReadBits += bits;
    return true;
}

bool BitStream::ReadBit(bool& bit)
{
    uint8_t byte = 0;
    if (!ReadBits(&byte, 1))
        return false;
    bit = byte != 0;
    return true;
}

bool BitStream::ReadField(uint32_t& value, uint32_t bits)
{
    bits = std::min<uint32_t>(bits, 32);
    if (bits == 0)
    {
        value = 0;
        return true;
    }
    uint8_t bytes[4] = {};
    if (!ReadBits(bytes, bits))
        return false;
    const uint32_t aligned = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    value = aligned >> (32 - bits);
    return true;
}

void BitStream::WriteCompressedString(const std::string& text, uint32_t maxLength)
{
    const uint16_t length = uint16_t(std::min<size_t>({text.size(), maxLength, 0xFFFF}));
    Write(length);
    WriteBytes(text.data(), length);
}

bool BitStream::ReadCompressedString(std::string& text, uint32_t maxLength)
{
    const uint32_t start = m_ReadBits;
    uint16_t length = 0;
    if (!Read(length) || length > maxLength || GetNumberOfUnreadBits() < uint32_t(length) * 8)
    {
        m_ReadBits = start;
        return false;
    }
    std::string read(length, '\0');
    ReadBytes(read.data(), length);
    text = std::move(read);
    return true;
}
} // namespace RakNet
