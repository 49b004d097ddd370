/*
 * Maps a blitter format number to its pixel layout by indexing one constant table. An entry's
 * position is its number, so inserting or reordering entries renumbers formats. Bit counts and top
 * bits are derived from the masks at compile time, which lets static initialisers elsewhere use
 * the table. Numbers 12 to 15 hold empty descriptions with a pixel size of 0 bytes, for which
 * BlitImageFormatConvert copies nothing.
 */
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"

namespace
{
// Packed masks are the channel's bits in the little-endian pixel word; float masks 1, 2, 4, 8 pick
// the first to fourth component.
constexpr ImageFormatInfo kImageFormatTable[kBlitterFormatCount] = {
    ImageFormatInfo(),
    ImageFormatInfo(8, 0, 0, 0, 0xFF, kImageFormatIntegerChannels),                                     // Alpha8
    ImageFormatInfo(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kImageFormatIntegerChannels),                   // ARGB4444
    ImageFormatInfo(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, kImageFormatIntegerChannels),                  // RGB24
    ImageFormatInfo(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, kImageFormatIntegerChannels),   // RGBA32
    ImageFormatInfo(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, kImageFormatIntegerChannels),   // ARGB32
    ImageFormatInfo(16, 0xF800, 0x07E0, 0x001F, 0, kImageFormatIntegerChannels),                        // RGB565
    ImageFormatInfo(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kImageFormatIntegerChannels),                  // BGR24
    ImageFormatInfo(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kImageFormatIntegerChannels),                   // RGBA4444
    ImageFormatInfo(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, kImageFormatIntegerChannels),   // BGRA32
    ImageFormatInfo(16, 0xFF00, 0x00FF, 0, 0, kImageFormatIntegerChannels),                             // RG16
    ImageFormatInfo(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, kImageFormatIntegerChannels),   // ABGR32
    ImageFormatInfo(),
    ImageFormatInfo(),
    ImageFormatInfo(),
    ImageFormatInfo(),
    ImageFormatInfo(32, 1, 0, 0, 0, kImageFormatFloatChannels),                                         // RFloat
    ImageFormatInfo(64, 1, 2, 0, 0, kImageFormatFloatChannels),                                         // RGFloat
    ImageFormatInfo(96, 1, 2, 4, 0, kImageFormatFloatChannels),                                         // RGBFloat
    ImageFormatInfo(128, 1, 2, 4, 8, kImageFormatFloatChannels),                                        // RGBAFloat
    ImageFormatInfo(128, 2, 4, 8, 1, kImageFormatFloatChannels),                                        // ARGBFloat
    ImageFormatInfo(16, 1, 0, 0, 0, kImageFormatHalfChannels),                                          // RHalf
    ImageFormatInfo(32, 1, 2, 0, 0, kImageFormatHalfChannels),                                          // RGHalf
    ImageFormatInfo(64, 1, 2, 4, 8, kImageFormatHalfChannels),                                          // RGBAHalf
};
} // namespace

// The reference points into the constant table, so it stays valid for the whole run and may be
// read from any thread. For example, ARGBFloat (number 20) gives red mask 2 and so top bit 1,
// which places red 1 * 4 = 4 bytes into the pixel, after alpha.
const ImageFormatInfo& GetImageFormatInfo(uint32_t format)
{
    // A number past the end gets the kBlitterFormatNone entry instead of a read outside the table,
    // so callers need no error path.
    return kImageFormatTable[format < kBlitterFormatCount ? format : kBlitterFormatNone];
}
