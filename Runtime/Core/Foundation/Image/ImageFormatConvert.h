#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Image/BlitterImage.h"

enum ImageBlitMode : int
{
    kImageBlitCopy = 0,           // no scaling: the top-left area both images share
    kImageBlitPointScale = 1,     // scale to the destination's size, nearest source pixel
    kImageBlitBilinearScale = 2,  // scale to the destination's size, blending four source pixels
};

// Writes the source's pixels into the destination through the format table (GetImageFormatInfo).
// Without scaling (mode 0, or equal sizes) it covers the top-left min(widths) × min(heights)
// pixels: rows byte for byte when the formats are equal, else pixel by pixel from the source's
// format to the destination's. Modes 1 and 2 (and above, until a finer resampler exists) scale the
// source to the destination's size when the sizes differ. Nothing happens when either image has
// no pixels, width or height. Keeps no state: any thread, distinct images at once.
//
// Channels convert by name. Packed channels widen to 8 bits by repeating their bits and narrow by
// keeping the top bits; a packed source lacking a colour channel reads 0 there, lacking alpha
// 255. Float channels read byte / 255 from packed ones and write round(clamp(value, 0, 1) · 255);
// a float source lacking a channel reads 1.
void BlitImageFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode);

// The source lines (columns, or rows) that BlitImageFormatConvert in mode reads along one axis of
// sourceSize pixels for a destination of destinationSize, ascending and each once: for callers that
// decode their source on demand. Without scaling (mode 0, or equal sizes) the first min(sizes); a
// mode above 2 reads every line.
void CollectBlitSourceLines(uint64_t sourceSize, uint64_t destinationSize, int mode, std::vector<uint64_t>& lines);
