#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The header of a heap block served straight from system memory. The 64-bit word just before the
// user pointer holds (requested size * 2) | padded. When the system block had to be padded to reach
// the alignment, the padding bytes are 0xAA and the padding length (32-bit) sits just before the
// header word. System blocks are at least 8-byte aligned, so a padding is 0 or at least 8 bytes.
namespace HeapBlockHeader
{
constexpr size_t kHeaderSize = 8;

// System bytes needed for a block of size bytes at this alignment.
inline size_t SystemSizeFor(size_t size, int align) { return size + static_cast<size_t>(align - 1) + kHeaderSize; }

inline size_t PaddingFor(const void* raw, int align)
{
    return static_cast<size_t>(align - 1) & (0 - (reinterpret_cast<uintptr_t>(raw) + kHeaderSize));
}

// Writes padding and header into the system block raw; returns the user pointer.
inline void* Write(void* raw, size_t size, int align)
{
    unsigned char* bytes = static_cast<unsigned char*>(raw);
    const size_t padding = PaddingFor(raw, align);
    uint64_t word = static_cast<uint64_t>(size) * 2;
    if (padding == 8)
    {
        // The usual case (a 16-byte alignment over a 16-byte aligned system block): four bytes of
        // 0xAA and the length, as one little-endian word.
        static_assert(std::endian::native == std::endian::little, "the header words are written little-endian");
        const uint64_t lead = 0xAAAAAAAAull | (uint64_t(8) << 32);
        memcpy(bytes, &lead, sizeof(lead));
        word |= 1;
    }
    else if (padding != 0)
    {
        memset(bytes, 0xAA, padding);
        const uint32_t padding32 = static_cast<uint32_t>(padding);
        memcpy(bytes + padding - sizeof(padding32), &padding32, sizeof(padding32));
        word |= 1;
    }
    memcpy(bytes + padding, &word, sizeof(word));
    return bytes + padding + kHeaderSize;
}

inline uint64_t Word(const void* user)
{
    uint64_t word;
    memcpy(&word, static_cast<const unsigned char*>(user) - kHeaderSize, sizeof(word));
    return word;
}

inline void WriteWord(void* user, uint64_t word) { memcpy(static_cast<unsigned char*>(user) - kHeaderSize, &word, sizeof(word)); }

inline size_t RequestedSize(const void* user) { return static_cast<size_t>(Word(user) / 2); }

inline size_t Padding(const void* user)
{
    if ((Word(user) & 1) == 0)
        return 0;
    uint32_t padding;
    memcpy(&padding, static_cast<const unsigned char*>(user) - kHeaderSize - sizeof(padding), sizeof(padding));
    return padding;
}

inline void* SystemBlock(void* user) { return static_cast<unsigned char*>(user) - kHeaderSize - Padding(user); }
}
