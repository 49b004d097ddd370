#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// The bytes of the realtime GI's precomputed data files, as the offline precompute leaves them
// (native byte order, no padding), for tests and sample scenes.

// Appends the values' bytes as they lie in memory (native byte order, no padding).
template<class T>
void AppendGIDataValues(std::vector<uint8_t>& out, const T* values, size_t count)
{
    const size_t at = out.size();
    out.resize(at + count * sizeof(T));
    if (count != 0)
        std::memcpy(out.data() + at, values, count * sizeof(T));
}

struct GIDataBlockBytes
{
    int16_t type = 0;
    int16_t secondWord = 0;
    std::vector<uint8_t> bytes;
};

// A kit object (iws, rsc, taw, rpc): magic 0xAD105174, the version, the fixed header, then each
// block as its two words, its length and its bytes.
std::vector<uint8_t> MakeGIKitObjectFile(int32_t version, const std::vector<uint8_t>& header, const std::vector<GIDataBlockBytes>& blocks);
// vis: the length, then the bytes.
std::vector<uint8_t> MakeGIVisibilityFile(const std::vector<uint8_t>& bytes);
// rnt and ecm: the width, the height, then width × height values of 4 bytes.
std::vector<uint8_t> MakeGITexelFile(int32_t width, int32_t height, const std::vector<uint32_t>& values);
