#pragma once
#include <cstdint>
#include <vector>

// PNG files written chunk by chunk for the decoder's tests: the layouts the engine's encoder never
// writes (palettes, transparency chunks, 16-bit grey). Rows are given top row first, each without
// its filter byte.
struct PngTestImage
{
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = 2;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> palette;      // PLTE: RGB triples
    std::vector<uint8_t> transparency; // tRNS
};

std::vector<uint8_t> WritePngTestImage(const PngTestImage& image);
