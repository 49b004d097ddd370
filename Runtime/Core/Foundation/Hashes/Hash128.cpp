/*
 * Folds data into the two hash words in place and renders the sixteen bytes as text, so byte 0xab
 * becomes 'a' then 'b'.
 */
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"

void Hash128::Append(const void* data, size_t length)
{
    SpookyHash::Hash128(data, length, &u64[0], &u64[1]);
}

std::string Hash128ToString(const Hash128& hash)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = kDigits[hash.bytes[i] >> 4];
        text[2 * i + 1] = kDigits[hash.bytes[i] & 0xF];
    }
    return text;
}
