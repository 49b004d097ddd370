#pragma once
#include <cstdint>

// Keyword names interned into indices 0-127; the first 31 are the built-ins, registered first.
namespace ShaderKeyword
{
inline constexpr int kMaxKeywords = 128;
inline constexpr int kBuiltinKeywordCount = 31;

// The index of the name, registering it when new. Past the maximum the name stays unregistered,
// is reported once and maps to the last index.
int Create(const char* name);
// The name of a registered index, or null.
const char* GetName(int index);
int GetRegisteredCount();
void InitBuiltins();
void Cleanup();
}

// A set of keyword indices: keyword i is bit (i mod 64) of word (i div 64).
struct ShaderKeywordSet
{
    uint64_t words[2] = {0, 0};

    void Enable(int index) { words[index / 64] |= uint64_t(1) << (index % 64); }
    void Disable(int index) { words[index / 64] &= ~(uint64_t(1) << (index % 64)); }
    bool IsEnabled(int index) const { return (words[index / 64] >> (index % 64) & 1) != 0; }
    void Reset() { words[0] = words[1] = 0; }
    bool operator==(const ShaderKeywordSet& other) const { return words[0] == other.words[0] && words[1] == other.words[1]; }

    // Splits at spaces, skipping empty pieces, and sets the bit of every piece's keyword.
    static ShaderKeywordSet FromString(const char* text);
    int Count() const;
};
