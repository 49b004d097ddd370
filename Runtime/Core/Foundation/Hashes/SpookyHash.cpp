/*
 * Hashes a byte range into 128 bits, with the caller's two words read as the seed and overwritten
 * with the result. Messages under kShortLimit run through a four-word state; longer ones spread
 * the seed over twelve words and absorb 96-byte blocks. Both routes load words through memcpy, so
 * the input needs no alignment, and both end with rounds that only stir the state. Rotation counts
 * and statement order are part of the result: changing either alters the hashes produced.
 */
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"
#include "Runtime/Core/Foundation/Hashes/HashBlockLoads.h"
#include <cstring>

namespace
{
// k must stay within 1..63, since 0 would shift right by the full 64 bits, which is undefined. The
// counts used here run from 5 to 63.
inline uint64_t Rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Row i adds message word i, then spreads it to words i + 2 and i + 11, modulo 12. Later rows read
// what earlier ones wrote (row 0 changes s[2] and s[11]), so the rows cannot be reordered.
inline void Mix(const uint64_t* data, uint64_t* s)
{
    s[0] += data[0];   s[2] ^= s[10];  s[11] ^= s[0];  s[0] = Rotate(s[0], 11);   s[11] += s[1];
    s[1] += data[1];   s[3] ^= s[11];  s[0] ^= s[1];   s[1] = Rotate(s[1], 32);   s[0] += s[2];
    s[2] += data[2];   s[4] ^= s[0];   s[1] ^= s[2];   s[2] = Rotate(s[2], 43);   s[1] += s[3];
    s[3] += data[3];   s[5] ^= s[1];   s[2] ^= s[3];   s[3] = Rotate(s[3], 31);   s[2] += s[4];
    s[4] += data[4];   s[6] ^= s[2];   s[3] ^= s[4];   s[4] = Rotate(s[4], 17);   s[3] += s[5];
    s[5] += data[5];   s[7] ^= s[3];   s[4] ^= s[5];   s[5] = Rotate(s[5], 28);   s[4] += s[6];
    s[6] += data[6];   s[8] ^= s[4];   s[5] ^= s[6];   s[6] = Rotate(s[6], 39);   s[5] += s[7];
    s[7] += data[7];   s[9] ^= s[5];   s[6] ^= s[7];   s[7] = Rotate(s[7], 57);   s[6] += s[8];
    s[8] += data[8];   s[10] ^= s[6];  s[7] ^= s[8];   s[8] = Rotate(s[8], 55);   s[7] += s[9];
    s[9] += data[9];   s[11] ^= s[7];  s[8] ^= s[9];   s[9] = Rotate(s[9], 54);   s[8] += s[10];
    s[10] += data[10]; s[0] ^= s[8];   s[9] ^= s[10];  s[10] = Rotate(s[10], 22); s[9] += s[11];
    s[11] += data[11]; s[1] ^= s[9];   s[10] ^= s[11]; s[11] = Rotate(s[11], 46); s[10] += s[0];
}

// Takes no message words; End runs it three times, each pass continuing from the state the last
// one left.
inline void EndPartial(uint64_t* h)
{
    h[11] += h[1];  h[2] ^= h[11];  h[1] = Rotate(h[1], 44);
    h[0] += h[2];   h[3] ^= h[0];   h[2] = Rotate(h[2], 15);
    h[1] += h[3];   h[4] ^= h[1];   h[3] = Rotate(h[3], 34);
    h[2] += h[4];   h[5] ^= h[2];   h[4] = Rotate(h[4], 21);
    h[3] += h[5];   h[6] ^= h[3];   h[5] = Rotate(h[5], 38);
    h[4] += h[6];   h[7] ^= h[4];   h[6] = Rotate(h[6], 33);
    h[5] += h[7];   h[8] ^= h[5];   h[7] = Rotate(h[7], 10);
    h[6] += h[8];   h[9] ^= h[6];   h[8] = Rotate(h[8], 13);
    h[7] += h[9];   h[10] ^= h[7];  h[9] = Rotate(h[9], 38);
    h[8] += h[10];  h[11] ^= h[8];  h[10] = Rotate(h[10], 53);
    h[9] += h[11];  h[0] ^= h[9];   h[11] = Rotate(h[11], 42);
    h[10] += h[0];  h[1] ^= h[10];  h[0] = Rotate(h[0], 54);
}

inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h2 = Rotate(h2, 50); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 52); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 30); h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 41); h1 += h2; h3 ^= h1;
    h2 = Rotate(h2, 54); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 48); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 38); h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 37); h1 += h2; h3 ^= h1;
    h2 = Rotate(h2, 62); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 34); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 5);  h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 36); h1 += h2; h3 ^= h1;
}

// The last two steps update h0 and then h1, the two words that Short returns.
inline void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h3 ^= h2; h2 = Rotate(h2, 15); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 52); h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 26); h1 += h0;
    h2 ^= h1; h1 = Rotate(h1, 51); h2 += h1;
    h3 ^= h2; h2 = Rotate(h2, 28); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 9);  h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 47); h1 += h0;
    h2 ^= h1; h1 = Rotate(h1, 54); h2 += h1;
    h3 ^= h2; h2 = Rotate(h2, 32); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 25); h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 63); h1 += h0;
}
}

void SpookyHash::Short(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    const uint8_t* p = static_cast<const uint8_t*>(message);
    size_t remainder = length % 32;
    uint64_t a = *hash1;
    uint64_t b = *hash2;
    uint64_t c = kConstant;
    uint64_t d = kConstant;

    if (length > 15)
    {
        const uint8_t* end = p + (length / 32) * 32;
        // Lengths 16 to 31 skip this loop, because length / 32 is zero, and go straight to the
        // 16-byte step below.
        for (; p < end; p += 32)
        {
            c += LoadLittleEndian64(p);
            d += LoadLittleEndian64(p + 8);
            ShortMix(a, b, c, d);
            // The second half of the block goes in after the mix, so it is stirred by the next
            // ShortMix or by ShortEnd.
            a += LoadLittleEndian64(p + 16);
            b += LoadLittleEndian64(p + 24);
        }
        if (remainder >= 16)
        {
            c += LoadLittleEndian64(p);
            d += LoadLittleEndian64(p + 8);
            ShortMix(a, b, c, d);
            p += 16;
            remainder -= 16;
        }
    }

    // The last 0..15 bytes, with the message length in the top byte of d.
    d += static_cast<uint64_t>(length) << 56;
    // Tail bytes 0..7 go into c and 8..14 into d. p[14] is shifted by 48 at most, which keeps d's
    // top byte for the length. A 60-byte message takes one 32-byte pass and one 16-byte step, then
    // enters at case 12.
    switch (remainder)
    {
    case 15: d += static_cast<uint64_t>(p[14]) << 48; [[fallthrough]];
    case 14: d += static_cast<uint64_t>(p[13]) << 40; [[fallthrough]];
    case 13: d += static_cast<uint64_t>(p[12]) << 32; [[fallthrough]];
    case 12:
        // This load covers p[8] to p[11], so cases 13 to 15 add only the bytes above them.
        d += LoadLittleEndian32(p + 8);
        c += LoadLittleEndian64(p);
        break;
    case 11: d += static_cast<uint64_t>(p[10]) << 16; [[fallthrough]];
    case 10: d += static_cast<uint64_t>(p[9]) << 8; [[fallthrough]];
    case 9: d += static_cast<uint64_t>(p[8]); [[fallthrough]];
    case 8:
        c += LoadLittleEndian64(p);
        break;
    case 7: c += static_cast<uint64_t>(p[6]) << 48; [[fallthrough]];
    case 6: c += static_cast<uint64_t>(p[5]) << 40; [[fallthrough]];
    case 5: c += static_cast<uint64_t>(p[4]) << 32; [[fallthrough]];
    case 4:
        c += LoadLittleEndian32(p);
        break;
    case 3: c += static_cast<uint64_t>(p[2]) << 16; [[fallthrough]];
    case 2: c += static_cast<uint64_t>(p[1]) << 8; [[fallthrough]];
    case 1:
        c += static_cast<uint64_t>(p[0]);
        break;
    case 0:
        // Reached for length 0 and for multiples of 16; p is not read here.
        c += kConstant;
        d += kConstant;
        break;
    }
    ShortEnd(a, b, c, d);
    *hash1 = a;
    *hash2 = b;
}

void SpookyHash::End(const uint64_t* data, uint64_t state[kVariableCount])
{
    for (size_t i = 0; i < kVariableCount; ++i)
        state[i] += data[i];
    EndPartial(state);
    EndPartial(state);
    EndPartial(state);
}

void SpookyHash::Hash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    if (length < kShortLimit)
    {
        Short(message, length, hash1, hash2);
        return;
    }

    uint64_t state[kVariableCount];
    // Lays down seed word 1, seed word 2 and the constant four times over.
    for (size_t i = 0; i < kVariableCount; i += 3)
    {
        state[i] = *hash1;
        state[i + 1] = *hash2;
        state[i + 2] = kConstant;
    }

    const uint8_t* p = static_cast<const uint8_t*>(message);
    // Marks the end of the whole blocks: 500 bytes give five blocks, 480 bytes, and leave 20 for
    // the tail.
    const uint8_t* end = p + (length / kBlockSize) * kBlockSize;
    uint64_t block[kVariableCount];
    for (; p < end; p += kBlockSize)
    {
        std::memcpy(block, p, kBlockSize);
        Mix(block, state);
    }

    // The final partial block: zero-padded, its byte count in the last byte.
    const size_t remainder = length - static_cast<size_t>(end - static_cast<const uint8_t*>(message));
    // Reuses block, whose old contents the copy and the fill overwrite completely. The remainder
    // is at most 95, so the count stored at index 95 never replaces a message byte.
    uint8_t* tail = reinterpret_cast<uint8_t*>(block);
    std::memcpy(tail, end, remainder);
    std::memset(tail + remainder, 0, kBlockSize - remainder);
    tail[kBlockSize - 1] = static_cast<uint8_t>(remainder);
    End(block, state);

    *hash1 = state[0];
    *hash2 = state[1];
}
