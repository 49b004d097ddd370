/*
 * Serialises a PngTestImage into the bytes of a complete PNG: signature, IHDR, PLTE and tRNS when
 * they are not empty, one IDAT, IEND. The fields go in unchecked, so palette sizes, row lengths
 * and depth have to agree with each other in the test that fills them.
 */
#include "Runtime/Graphics/Textures/Tests/PngTestImages.h"
#include <zlib.h>
#include <cstring>

namespace
{
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    AppendBigEndian(out, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so those two are joined in one
    // buffer first.
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    AppendBigEndian(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}
} // namespace

std::vector<uint8_t> WritePngTestImage(const PngTestImage& image)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    AppendBigEndian(header, uint32_t(image.width));
    AppendBigEndian(header, uint32_t(image.height));
    header.insert(header.end(), {uint8_t(image.bitDepth), uint8_t(image.colorType), 0, 0, 0});
    AppendChunk(out, "IHDR", header);
    if (!image.palette.empty())
        AppendChunk(out, "PLTE", image.palette);
    if (!image.transparency.empty())
        AppendChunk(out, "tRNS", image.transparency);
    std::vector<uint8_t> raw;
    for (const std::vector<uint8_t>& row : image.rows)
    {
        // Filter type 0: the row's bytes are stored as they are.
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // compress takes compressedSize as the buffer's capacity and overwrites it with the length
    // written, to which the buffer is then cut.
    uLongf compressedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> compressed(compressedSize);
    compress(compressed.data(), &compressedSize, raw.data(), uLong(raw.size()));
    compressed.resize(compressedSize);
    AppendChunk(out, "IDAT", compressed);
    AppendChunk(out, "IEND", {});
    return out;
}
