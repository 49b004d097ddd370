/*
 * Compares SHA-1 digests, written as lowercase hex, with published values, and checks that feeding
 * a text in pieces gives the same digest as feeding it whole.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "Platform/Shell/Sha1.h"

namespace
{
std::string Sha1Hex(const std::string& text)
{
    uint8_t digest[plat::kSha1DigestLength];
    plat::ComputeSha1(text.data(), text.size(), digest);
    std::string hex;
    // Two hex digits and the terminating NUL.
    char pair[3];
    for (uint8_t byte : digest)
    {
        // The padding keeps leading zeros: the last byte of the empty text's digest must give
        // "09", not "9".
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

TEST(Sha1, DigestsMatchTheStandardVectors)
{
    struct Case { const char* text; const char* digest; };
    // The 56-byte text needs a second 64-byte block, since the padding byte and 8-byte length
    // bring it to 65.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sha1Hex(c.text), c.digest) << c.text;
}

TEST(Sha1, PiecesGiveTheDigestOfTheWhole)
{
    const std::string text = "The quick brown fox jumps over the lazy dog";
    plat::Sha1 sha1;
    sha1.Update(text.data(), 10);
    // An empty piece in the middle must leave the digest unchanged.
    sha1.Update(text.data() + 10, 0);
    sha1.Update(text.data() + 10, text.size() - 10);
    uint8_t pieces[plat::kSha1DigestLength];
    sha1.Final(pieces);
    uint8_t whole[plat::kSha1DigestLength];
    plat::ComputeSha1(text.data(), text.size(), whole);
    EXPECT_EQ(std::memcmp(pieces, whole, sizeof(whole)), 0);
    EXPECT_EQ(Sha1Hex(text), "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12");
}
}
