/*
 * Builds, at compile time, a square table of row functions indexed by source and destination
 * format, and picks from it at run time. A conversion looks up both format indices, fetches one
 * function and calls it for each shared row, so no format decision is left inside the pixel loop.
 * Each pixel is widened to four 8-bit channels and then packed into the target layout. A pair
 * without a function gives null or false, which leaves the caller free to take another path.
 */
#include "Runtime/Graphics/Textures/Image/DirectPixelConverters.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"

namespace
{
// A packed pixel layout fixed at compile time: byte channels by their byte index (-1 absent), or
// 16-bit words (read little-endian) with each channel's shift and bit count (0 bits absent).
struct DirectPixelLayout
{
    int bytes;
    bool packedWord;
    int offset[kImageChannelCount];
    int shift[kImageChannelCount];
    int bits[kImageChannelCount];
};

constexpr DirectPixelLayout ByteLayout(int bytes, int red, int green, int blue, int alpha)
{
    return {bytes, false, {red, green, blue, alpha}, {0, 0, 0, 0}, {0, 0, 0, 0}};
}

constexpr DirectPixelLayout WordLayout(int redShift, int redBits, int greenShift, int greenBits, int blueShift, int blueBits,
                                       int alphaShift, int alphaBits)
{
    // A word layout is two bytes wide, and its byte offsets are -1 because only shift and bits are
    // read for it.
    return {2, true, {-1, -1, -1, -1}, {redShift, greenShift, blueShift, alphaShift}, {redBits, greenBits, blueBits, alphaBits}};
}

// In the order of kDirectFormats; they agree with the blitter's format table (a test compares
// every pair with the general conversion).
constexpr uint32_t kDirectFormats[] = {kBlitterFormatAlpha8,   kBlitterFormatARGB4444, kBlitterFormatRGB24,
                                       kBlitterFormatRGBA32,   kBlitterFormatARGB32,   kBlitterFormatRGB565,
                                       kBlitterFormatBGR24,    kBlitterFormatRGBA4444, kBlitterFormatBGRA32,
                                       kBlitterFormatABGR32};
// The position is the format's index, so an entry must sit at the same place as its format in
// kDirectFormats. The assertion below compares only the counts and cannot notice a swapped order.
constexpr DirectPixelLayout kDirectLayouts[] = {
    ByteLayout(1, -1, -1, -1, 0),            // Alpha8
    WordLayout(8, 4, 4, 4, 0, 4, 12, 4),     // ARGB4444
    ByteLayout(3, 0, 1, 2, -1),              // RGB24
    ByteLayout(4, 0, 1, 2, 3),               // RGBA32
    ByteLayout(4, 1, 2, 3, 0),               // ARGB32
    WordLayout(11, 5, 5, 6, 0, 5, 0, 0),     // RGB565
    ByteLayout(3, 2, 1, 0, -1),              // BGR24
    WordLayout(12, 4, 8, 4, 4, 4, 0, 4),     // RGBA4444
    ByteLayout(4, 2, 1, 0, 3),               // BGRA32
    ByteLayout(4, 3, 2, 1, 0),               // ABGR32
};
constexpr size_t kDirectFormatCount = std::size(kDirectFormats);
static_assert(std::size(kDirectLayouts) == kDirectFormatCount);

// Repeats a field's bits until they fill a byte.
template<int Bits>
constexpr uint32_t WidenDirectField(uint32_t value)
{
    // With five bits, 22 becomes (22 << 3) | (22 >> 2) = 181, and the maximum 31 becomes 255.
    // Fields under four bits are doubled first: a 1-bit 1 grows to 3, then 15, then 255.
    if constexpr (Bits >= 8)
        return value;
    else if constexpr (Bits * 2 >= 8)
        return (value << (8 - Bits)) | (value >> (2 * Bits - 8));
    else
        return WidenDirectField<Bits * 2>((value << Bits) | value);
}

// The layout is a template argument, so the tests on it are settled at compile time. This needs
// DirectPixelLayout to keep public members of plain types.
template<DirectPixelLayout Layout, int Channel>
inline uint32_t ReadDirectChannel(const uint8_t* pixel)
{
    constexpr uint32_t kAbsent = Channel == kImageChannelAlpha ? 255u : 0u;
    if constexpr (Layout.packedWord)
    {
        if constexpr (Layout.bits[Channel] == 0)
            return kAbsent;
        else
        {
            // Assembled byte by byte, so the result does not depend on the machine's byte order or
            // on the pixel's alignment.
            const uint32_t word = uint32_t(pixel[0]) | (uint32_t(pixel[1]) << 8);
            return WidenDirectField<Layout.bits[Channel]>((word >> Layout.shift[Channel]) & ((1u << Layout.bits[Channel]) - 1));
        }
    }
    else if constexpr (Layout.offset[Channel] < 0)
        return kAbsent;
    else
        return pixel[Layout.offset[Channel]];
}

// Keeps the top bits: 200 for a six-bit field at shift 5 becomes 50, then 1600. The value must not
// exceed 255, or its extra bits would spill past the field.
template<DirectPixelLayout Layout, int Channel>
inline uint32_t PackDirectChannel(uint32_t value)
{
    if constexpr (Layout.bits[Channel] == 0)
        return 0;
    else
        return (value >> (8 - Layout.bits[Channel])) << Layout.shift[Channel];
}

template<DirectPixelLayout Layout, int Channel>
inline void WriteDirectByte(uint8_t* pixel, uint32_t value)
{
    // An absent channel compiles to nothing, so RGB24 and BGR24 targets drop alpha and Alpha8
    // drops the colours.
    if constexpr (Layout.offset[Channel] >= 0)
        pixel[Layout.offset[Channel]] = uint8_t(value);
}

template<DirectPixelLayout From, DirectPixelLayout To>
inline void ConvertDirectPixel(const uint8_t* source, uint8_t* destination)
{
    const uint32_t red = ReadDirectChannel<From, kImageChannelRed>(source);
    const uint32_t green = ReadDirectChannel<From, kImageChannelGreen>(source);
    const uint32_t blue = ReadDirectChannel<From, kImageChannelBlue>(source);
    const uint32_t alpha = ReadDirectChannel<From, kImageChannelAlpha>(source);
    if constexpr (To.packedWord)
    {
        const uint32_t word = PackDirectChannel<To, kImageChannelRed>(red) | PackDirectChannel<To, kImageChannelGreen>(green) |
                              PackDirectChannel<To, kImageChannelBlue>(blue) | PackDirectChannel<To, kImageChannelAlpha>(alpha);
        destination[0] = uint8_t(word);
        destination[1] = uint8_t(word >> 8);
    }
    else
    {
        WriteDirectByte<To, kImageChannelRed>(destination, red);
        WriteDirectByte<To, kImageChannelGreen>(destination, green);
        WriteDirectByte<To, kImageChannelBlue>(destination, blue);
        WriteDirectByte<To, kImageChannelAlpha>(destination, alpha);
    }
}

// Runs of a fixed pixel count need no loop epilogue, which the default optimisation level asks
// for before it vectorises; the rest of the row goes pixel by pixel.
constexpr uint64_t kDirectPixelRun = 16;

// The two rows must not overlap, which __restrict promises the compiler. A width of 35 takes two
// runs of 16 and then three single pixels.
template<DirectPixelLayout From, DirectPixelLayout To>
void ConvertDirectRow(const uint8_t* __restrict in, uint8_t* __restrict out, uint64_t width)
{
    uint64_t x = 0;
    for (; x + kDirectPixelRun <= width; x += kDirectPixelRun)
    {
        const uint8_t* __restrict source = in + x * From.bytes;
        uint8_t* __restrict destination = out + x * To.bytes;
        for (uint64_t i = 0; i < kDirectPixelRun; ++i)
            ConvertDirectPixel<From, To>(source + i * From.bytes, destination + i * To.bytes);
    }
    for (; x < width; ++x)
        ConvertDirectPixel<From, To>(in + x * From.bytes, out + x * To.bytes);
}

template<size_t Index>
void ConvertDirectRowAt(const uint8_t* in, uint8_t* out, uint64_t width)
{
    // The pair is coded as from * 10 + to: index 23 is RGB24 (2) to RGBA32 (3).
    ConvertDirectRow<kDirectLayouts[Index / kDirectFormatCount], kDirectLayouts[Index % kDirectFormatCount]>(in, out, width);
}

template<size_t... Index>
constexpr std::array<DirectPixelRowConverter, sizeof...(Index)> MakeDirectConverterTable(std::index_sequence<Index...>)
{
    // The diagonal, indices 0, 11, 22 and so on, stays null, so equal formats get no converter.
    return {{(Index / kDirectFormatCount != Index % kDirectFormatCount ? &ConvertDirectRowAt<Index> : nullptr)...}};
}

constexpr auto kDirectConverters = MakeDirectConverterTable(std::make_index_sequence<kDirectFormatCount * kDirectFormatCount>());

int FindDirectFormatIndex(uint32_t format)
{
    for (size_t i = 0; i < kDirectFormatCount; ++i)
    {
        if (kDirectFormats[i] == format)
            return int(i);
    }
    return -1;
}
} // namespace

DirectPixelRowConverter FindDirectPixelRowConverter(uint32_t fromFormat, uint32_t toFormat)
{
    const int from = FindDirectFormatIndex(fromFormat);
    const int to = FindDirectFormatIndex(toFormat);
    // Tested before the casts, since -1 as size_t would index far outside the table.
    if (from < 0 || to < 0)
        return nullptr;
    return kDirectConverters[size_t(from) * kDirectFormatCount + size_t(to)];
}

bool ConvertImageDirect(BlitterImage& destination, const BlitterImage& source)
{
    const DirectPixelRowConverter convert = FindDirectPixelRowConverter(source.format, destination.format);
    if (convert == nullptr)
        return false;
    // The smaller extents keep the loop inside both images; destination pixels beyond them are
    // left as they were.
    const uint64_t width = std::min(destination.width, source.width);
    const uint64_t height = std::min(destination.height, source.height);
    for (uint64_t row = 0; row < height; ++row)
        convert(source.pixels + int64_t(row) * source.rowBytes, destination.pixels + int64_t(row) * destination.rowBytes, width);
    return true;
}
