#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Image/BlitterImage.h"

// Converts one row of width pixels between two packed formats whose layouts are known when the
// code is compiled, so that each pair's loop is straight-line per pixel and the compiler can
// vectorise it. The results are those of the general conversion (widening by repeating bits,
// narrowing by keeping the top bits, an absent colour channel 0, absent alpha 255).
using DirectPixelRowConverter = void (*)(const uint8_t* in, uint8_t* out, uint64_t width);

// The converter for a pair of blitter formats: every ordered pair of two different formats among
// Alpha8, ARGB4444, RGB24, RGBA32, ARGB32, RGB565, BGR24, RGBA4444, BGRA32 and ABGR32; null for
// any other pair (equal formats, RG16, floating-point formats).
DirectPixelRowConverter FindDirectPixelRowConverter(uint32_t fromFormat, uint32_t toFormat);

// Converts the top-left area both images share with the pair's converter; false (nothing
// written) when the pair has none.
bool ConvertImageDirect(BlitterImage& destination, const BlitterImage& source);
