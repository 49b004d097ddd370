#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// kCRC32Tables[0] is the one-byte table; kCRC32Tables[k][b] is the CRC of byte b followed by k
// zero bytes, so eight bytes are folded in one step of eight independent lookups.
using CRC32Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CRC32Tables MakeCRC32Tables()
{
    CRC32Tables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        tables[0][byte] = value;
    }
    for (size_t slice = 1; slice < 8; ++slice)
        for (uint32_t byte = 0; byte < 256; ++byte)
        {
            const uint32_t previous = tables[slice - 1][byte];
            tables[slice][byte] = (previous >> 8) ^ tables[0][previous & 0xFFu];
        }
    return tables;
}

constexpr CRC32Tables kCRC32Tables = MakeCRC32Tables();

uint32_t CRC32UpdateBytewise(uint32_t crc, const uint8_t* data, size_t length)
{
    for (size_t index = 0; index < length; ++index)
        crc = kCRC32Tables[0][(crc ^ data[index]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

uint32_t CRC32UpdateSliced(uint32_t crc, const uint8_t* data, size_t length)
{
    while (length >= 8)
    {
        uint32_t low, high;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + 4, 4);
        // The tables are built for little-endian word order.
        low ^= crc;
        crc = kCRC32Tables[7][low & 0xFFu] ^ kCRC32Tables[6][(low >> 8) & 0xFFu] ^
              kCRC32Tables[5][(low >> 16) & 0xFFu] ^ kCRC32Tables[4][low >> 24] ^
              kCRC32Tables[3][high & 0xFFu] ^ kCRC32Tables[2][(high >> 8) & 0xFFu] ^
              kCRC32Tables[1][(high >> 16) & 0xFFu] ^ kCRC32Tables[0][high >> 24];
        data += 8;
        length -= 8;
    }
    return CRC32UpdateBytewise(crc, data, length);
}

#if defined(__x86_64__)
#define ORLEN_CRC32_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

ORLEN_CRC32_FOLDING_TARGET inline __m128i LoadCRC32Block(const uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// value's two halves carried forward by the distance constants hold, plus the next block.
ORLEN_CRC32_FOLDING_TARGET inline __m128i FoldCRC32Block(__m128i value, __m128i constants, __m128i next)
{
    const __m128i lowProduct = _mm_clmulepi64_si128(value, constants, 0x00);
    const __m128i highProduct = _mm_clmulepi64_si128(value, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(highProduct, lowProduct), next);
}

// Carry-less multiplication folds 64 bytes at a time; the constants are x^k mod P for the
// reflected polynomial at the fold distances 512+64/512, 128+64/128 and 64 bits, then Barrett's
// reduction (P and floor(x^64 / P)) brings the last 64 bits down to the 32-bit remainder.
// length is a multiple of 16 and at least 64.
ORLEN_CRC32_FOLDING_TARGET uint32_t CRC32UpdateFolded(uint32_t crc, const uint8_t* data, size_t length)
{
    const __m128i foldBy4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i foldBy1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i foldTo32 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32Mask = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(LoadCRC32Block(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = LoadCRC32Block(data + 16);
    __m128i x3 = LoadCRC32Block(data + 32);
    __m128i x4 = LoadCRC32Block(data + 48);
    data += 64;
    length -= 64;
    while (length >= 64)
    {
        x1 = FoldCRC32Block(x1, foldBy4, LoadCRC32Block(data));
        x2 = FoldCRC32Block(x2, foldBy4, LoadCRC32Block(data + 16));
        x3 = FoldCRC32Block(x3, foldBy4, LoadCRC32Block(data + 32));
        x4 = FoldCRC32Block(x4, foldBy4, LoadCRC32Block(data + 48));
        data += 64;
        length -= 64;
    }

    x1 = FoldCRC32Block(x1, foldBy1, x2);
    x1 = FoldCRC32Block(x1, foldBy1, x3);
    x1 = FoldCRC32Block(x1, foldBy1, x4);
    while (length >= 16)
    {
        x1 = FoldCRC32Block(x1, foldBy1, LoadCRC32Block(data));
        data += 16;
        length -= 16;
    }

    // 128 bits to 64.
    __m128i x2r = _mm_clmulepi64_si128(x1, foldBy1, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2r);
    x2r = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, low32Mask);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, foldTo32, 0x00), x2r);

    // Barrett reduction to 32 bits.
    x2r = _mm_and_si128(x1, low32Mask);
    x2r = _mm_clmulepi64_si128(x2r, barrett, 0x10);
    x2r = _mm_and_si128(x2r, low32Mask);
    x2r = _mm_clmulepi64_si128(x2r, barrett, 0x00);
    x1 = _mm_xor_si128(x1, x2r);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFoldCRC32()
{
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}
#undef ORLEN_CRC32_FOLDING_TARGET
#endif
}

uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t length)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
#if defined(__x86_64__)
    if (length >= 64 && CanFoldCRC32())
    {
        const size_t folded = length & ~size_t(15);
        crc = CRC32UpdateFolded(crc, data, folded);
        data += folded;
        length -= folded;
    }
#endif
    return CRC32UpdateSliced(crc, data, length);
}
