/*
 * Copies, converts or scales pixels between two images whose layouts may differ.
 * BlitImageFormatConvert looks up both formats, then takes one of three paths: whole rows by
 * memcpy, pixel by pixel conversion, or scaling. The last two pass every pixel through a
 * ConvertedPixel, which ReadPixel fills and WritePixel drains, so no format needs to know another.
 * Scaling finds its source lines with one AxisStepper per axis. CollectBlitSourceLines uses the
 * same steppers and line helpers, so its list matches what ScaleImage reads; a change to the
 * stepping must keep reaching both.
 */
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Color/HalfFloat.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"

namespace
{
// One pixel by channel (red, green, blue, alpha): 8-bit values for packed formats, floats for the
// floating-point ones; both are kept so that either kind of destination takes its own.
struct ConvertedPixel
{
    uint8_t bytes[kImageChannelCount];
    float values[kImageChannelCount];
};

constexpr float kByteToUnit = 0.003921569f;

uint8_t UnitToByte(float value)
{
    // Written so that NaN clamps to 0.
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    // Adding 0.5 before the floor rounds to nearest: 0.5 gives floor(127.5 + 0.5) = 128.
    return static_cast<uint8_t>(std::floor(clamped * 255.0f + 0.5f));
}

// Builds the word byte by byte, so the result depends neither on the host's byte order nor on
// alignment, and a 3-byte pixel never reads into its neighbour. Bytes 11 22 33 (hex) give
// 0x332211.
uint32_t ReadPackedWord(const uint8_t* pixel, uint32_t bytesPerPixel)
{
    uint32_t word = 0;
    for (uint32_t i = 0; i < bytesPerPixel && i < 4; ++i)
        word |= uint32_t(pixel[i]) << (8 * i);
    return word;
}

// The mirror of ReadPackedWord: it touches just the pixel's own bytes, which leaves the next pixel
// of a 3-byte format intact.
void WritePackedWord(uint8_t* pixel, uint32_t bytesPerPixel, uint32_t word)
{
    for (uint32_t i = 0; i < bytesPerPixel && i < 4; ++i)
        pixel[i] = uint8_t(word >> (8 * i));
}

// Distance from bit 0 to the channel's lowest bit: mask 0x07E0 has top bit 10 and bit count 6, so
// 10 + 1 - 6 = 5. An absent channel would give 256, too large to shift by, so callers test the
// mask first.
uint32_t ChannelShift(const ImageFormatInfo& info, int channel)
{
    return uint32_t(info.topBits[channel] + 1 - info.bitCounts[channel]);
}

// Repeats a channel's bits until they fill 8 (5 bits v become v << 3 | v >> 2); wider channels
// keep their top 8.
uint8_t WidenToByte(uint32_t value, uint32_t width)
{
    if (width >= 8)
        return uint8_t(value >> (width - 8));
    // The width must not be 0 or the loop would never end; ReadPixel skips channels with an empty
    // mask. Five bits of value 22 become 22 << 5 | 22 = 726 after two rounds, and 726 >> 2 = 181.
    uint32_t repeated = 0;
    uint32_t bits = 0;
    while (bits < 8)
    {
        repeated = (repeated << width) | value;
        bits += width;
    }
    return uint8_t(repeated >> (bits - 8));
}

// Undoes WidenToByte for widths up to 8: 181 >> 3 gives 22 again. A wider channel gets zeros in
// its low bits, so 255 in 10 bits is 0x3FC.
uint32_t NarrowFromByte(uint8_t value, uint32_t width)
{
    return width <= 8 ? uint32_t(value) >> (8 - width) : uint32_t(value) << (width - 8);
}

// Fills both halves of the result whatever the source's kind, because the caller may write to
// either kind of destination.
void ReadPixel(const ImageFormatInfo& info, const uint8_t* pixel, ConvertedPixel& out)
{
    if (info.IsFloat())
    {
        const bool half = (info.format & kImageFormatHalfChannels) != 0;
        for (int c = 0; c < kImageChannelCount; ++c)
        {
            // Kept when the format lacks the channel, colour and alpha alike.
            float value = 1.0f;
            if (info.masks[c] != 0)
            {
                if (half)
                {
                    uint16_t bits;
                    // Copied with memcpy because the pixel address need not be aligned. The top
                    // bit serves as the component index here, hence the multiplication by the
                    // component's size.
                    std::memcpy(&bits, pixel + info.topBits[c] * 2, sizeof bits);
                    value = HalfToFloat(bits);
                }
                else
                {
                    std::memcpy(&value, pixel + info.topBits[c] * 4, sizeof value);
                }
            }
            // The float is stored unclamped, so values above 1 or below 0 survive between float
            // formats; only the byte is clamped.
            out.values[c] = value;
            out.bytes[c] = UnitToByte(value);
        }
        return;
    }
    const uint32_t word = ReadPackedWord(pixel, info.GetBytesPerPixel());
    for (int c = 0; c < kImageChannelCount; ++c)
    {
        uint8_t byte = c == kImageChannelAlpha ? 255 : 0;
        if (info.masks[c] != 0)
            byte = WidenToByte((word & info.masks[c]) >> ChannelShift(info, c), info.bitCounts[c]);
        out.bytes[c] = byte;
        out.values[c] = byte * kByteToUnit;
    }
}

// Takes the floats for a floating-point destination and the bytes for a packed one. A packed pixel
// is written whole, so bits that belong to no channel become 0.
void WritePixel(const ImageFormatInfo& info, const ConvertedPixel& in, uint8_t* pixel)
{
    if (info.IsFloat())
    {
        const bool half = (info.format & kImageFormatHalfChannels) != 0;
        for (int c = 0; c < kImageChannelCount; ++c)
        {
            // An absent channel has top bit 0xFF, which as a component index would point far
            // outside the pixel.
            if (info.masks[c] == 0)
                continue;
            if (half)
            {
                uint16_t bits;
                FloatToHalfTable::Convert(in.values[c], bits);
                std::memcpy(pixel + info.topBits[c] * 2, &bits, sizeof bits);
            }
            else
            {
                std::memcpy(pixel + info.topBits[c] * 4, &in.values[c], sizeof(float));
            }
        }
        return;
    }
    uint32_t word = 0;
    for (int c = 0; c < kImageChannelCount; ++c)
    {
        if (info.masks[c] != 0)
            word |= (NarrowFromByte(in.bytes[c], info.bitCounts[c]) << ChannelShift(info, c)) & info.masks[c];
    }
    WritePackedWord(pixel, info.GetBytesPerPixel(), word);
}

uint8_t* ImageRowStart(const BlitterImage& image, uint64_t row)
{
    // The row is made signed so that a negative rowBytes walks backwards through memory.
    return image.pixels + int64_t(row) * image.rowBytes;
}

// Source positions along one axis in 16.16 fixed point.
struct AxisStepper
{
    uint64_t start;
    uint64_t step;

    uint64_t PositionOf(uint64_t index) const { return start + index * step; }
};

AxisStepper PointStepper(uint64_t sourceSize, uint64_t destinationSize)
{
    const uint64_t step = (sourceSize << 16) / destinationSize;
    return {step / 2, step};
}

// Downscaling samples the middle of each destination pixel; upscaling puts the first and last
// destination pixels on the first and last source pixels.
AxisStepper BilinearStepper(uint64_t sourceSize, uint64_t destinationSize)
{
    if (destinationSize < sourceSize)
    {
        const uint64_t step = (sourceSize << 16) / destinationSize;
        // The 32768 is half a pixel: it moves the position from pixel edges to pixel centres, so
        // the fraction can weight two neighbours. The step is at least 65536 here, so the unsigned
        // subtraction cannot wrap. From 8 to 2 the positions are 1.5 and 5.5.
        return {step / 2 - 32768, step};
    }
    // A destination of one pixel has no gaps, so 1 stands in to avoid dividing by 0. From 3 to 5
    // the step is 131072 / 4 = 32768, giving positions 0, 0.5, 1, 1.5 and 2. Equal sizes above 1
    // step by exactly 65536.
    const uint64_t gaps = destinationSize > 1 ? destinationSize - 1 : 1;
    return {0, ((sourceSize << 16) - 65536) / gaps};
}

// Goes row by row because the two images may have different rowBytes; bytes between the rows stay
// untouched. The memory of the two images must not overlap, as memcpy requires.
void CopyRows(BlitterImage& destination, const BlitterImage& source, uint64_t width, uint64_t height, uint32_t pixelBytes)
{
    for (uint64_t row = 0; row < height; ++row)
        std::memcpy(ImageRowStart(destination, row), ImageRowStart(source, row), width * pixelBytes);
}

void ConvertRows(BlitterImage& destination, const ImageFormatInfo& to, const BlitterImage& source,
                 const ImageFormatInfo& from, uint64_t width, uint64_t height)
{
    const uint32_t fromBytes = from.GetBytesPerPixel();
    const uint32_t toBytes = to.GetBytesPerPixel();
    ConvertedPixel pixel;
    for (uint64_t row = 0; row < height; ++row)
    {
        const uint8_t* in = ImageRowStart(source, row);
        uint8_t* out = ImageRowStart(destination, row);
        for (uint64_t column = 0; column < width; ++column)
        {
            ReadPixel(from, in + column * fromBytes, pixel);
            WritePixel(to, pixel, out + column * toBytes);
        }
    }
}

// Mixes from a towards b by a fraction of 65536 and keeps both halves of the result in step, so it
// can be blended again or written to either kind. Float sources blend at full precision, packed
// ones in bytes.
void BlendPixels(const ConvertedPixel& a, const ConvertedPixel& b, uint32_t weight16, bool floatSource, ConvertedPixel& out)
{
    if (floatSource)
    {
        const float f = weight16 / 65536.0f;
        for (int c = 0; c < kImageChannelCount; ++c)
        {
            out.values[c] = a.values[c] * (1.0f - f) + b.values[c] * f;
            out.bytes[c] = UnitToByte(out.values[c]);
        }
        return;
    }
    // 8-bit weights: the top byte of the 16-bit fraction.
    const uint32_t g = (weight16 >> 8) & 0xFF;
    for (int c = 0; c < kImageChannelCount; ++c)
    {
        // Weight 0 returns a exactly. The largest weight is 255, so b is never reached fully: from
        // 0 to 255 it gives 255 * 255 >> 8 = 254.
        out.bytes[c] = uint8_t((a.bytes[c] * (256 - g) + b.bytes[c] * g) >> 8);
        out.values[c] = out.bytes[c] * kByteToUnit;
    }
}

// The first and second source lines a scale reads for the destination line at position (16.16).
uint64_t FirstSourceLine(uint64_t position, uint64_t sourceSize) { return std::min(position >> 16, sourceSize - 1); }
// At the last line this returns the same line again, so the edge blends with itself instead of
// reading past the image.
uint64_t SecondSourceLine(uint64_t first, uint64_t sourceSize) { return std::min(first + 1, sourceSize - 1); }

// Needs non-zero sizes on both images: the steppers divide by the destination's, and the clamps
// subtract 1 from the source's. BlitImageFormatConvert checks this beforehand.
void ScaleImage(BlitterImage& destination, const ImageFormatInfo& to, const BlitterImage& source,
                const ImageFormatInfo& from, bool bilinear)
{
    const AxisStepper columns = bilinear ? BilinearStepper(source.width, destination.width)
                                         : PointStepper(source.width, destination.width);
    const AxisStepper rows = bilinear ? BilinearStepper(source.height, destination.height)
                                      : PointStepper(source.height, destination.height);
    const uint32_t fromBytes = from.GetBytesPerPixel();
    const uint32_t toBytes = to.GetBytesPerPixel();
    ConvertedPixel p00, p01, p10, p11, top, bottom, result;
    for (uint64_t y = 0; y < destination.height; ++y)
    {
        const uint64_t rowPosition = rows.PositionOf(y);
        const uint64_t r0 = FirstSourceLine(rowPosition, source.height);
        const uint64_t r1 = SecondSourceLine(r0, source.height);
        const uint8_t* row0 = ImageRowStart(source, r0);
        const uint8_t* row1 = ImageRowStart(source, r1);
        uint8_t* out = ImageRowStart(destination, y);
        for (uint64_t x = 0; x < destination.width; ++x)
        {
            const uint64_t columnPosition = columns.PositionOf(x);
            const uint64_t c0 = FirstSourceLine(columnPosition, source.width);
            if (!bilinear)
            {
                ReadPixel(from, row0 + c0 * fromBytes, result);
            }
            else
            {
                const uint64_t c1 = SecondSourceLine(c0, source.width);
                ReadPixel(from, row0 + c0 * fromBytes, p00);
                ReadPixel(from, row0 + c1 * fromBytes, p01);
                ReadPixel(from, row1 + c0 * fromBytes, p10);
                ReadPixel(from, row1 + c1 * fromBytes, p11);
                // The low 16 bits of a position are the weight of the second line. Each row is
                // blended across first, then the two results down.
                BlendPixels(p00, p01, uint32_t(columnPosition & 0xFFFF), from.IsFloat(), top);
                BlendPixels(p10, p11, uint32_t(columnPosition & 0xFFFF), from.IsFloat(), bottom);
                BlendPixels(top, bottom, uint32_t(rowPosition & 0xFFFF), from.IsFloat(), result);
            }
            WritePixel(to, result, out + x * toBytes);
        }
    }
}
} // namespace

// Replays the stepping of one axis without touching pixels. From 8 to 2, point scaling lists 2 and
// 6, bilinear 1, 2, 5 and 6.
void CollectBlitSourceLines(uint64_t sourceSize, uint64_t destinationSize, int mode, std::vector<uint64_t>& lines)
{
    lines.clear();
    if (sourceSize == 0 || destinationSize == 0)
        return;
    // An equal axis can count as unscaled even when the other axis scales, since the steppers then
    // visit each of its lines anyway.
    const bool scaling = mode != kImageBlitCopy && sourceSize != destinationSize;
    if (!scaling || mode > kImageBlitBilinearScale)
    {
        const uint64_t count = scaling ? sourceSize : std::min(sourceSize, destinationSize);
        for (uint64_t line = 0; line < count; ++line)
            lines.push_back(line);
        return;
    }
    const bool bilinear = mode == kImageBlitBilinearScale;
    const AxisStepper stepper = bilinear ? BilinearStepper(sourceSize, destinationSize) : PointStepper(sourceSize, destinationSize);
    // Positions only grow, so each line is new unless it repeats the last one.
    auto add = [&](uint64_t line) {
        // Comparing with the last entry is enough: a bilinear step may return to the previous
        // first or second line, and both are already listed.
        if (lines.empty() || lines.back() < line)
            lines.push_back(line);
    };
    for (uint64_t index = 0; index < destinationSize; ++index)
    {
        const uint64_t first = FirstSourceLine(stepper.PositionOf(index), sourceSize);
        add(first);
        if (bilinear)
            add(SecondSourceLine(first, sourceSize));
    }
}

void BlitImageFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode)
{
    if (destination.pixels == nullptr || source.pixels == nullptr || destination.width == 0 ||
        destination.height == 0 || source.width == 0 || source.height == 0)
        return;
    const ImageFormatInfo& to = GetImageFormatInfo(destination.format);
    const ImageFormatInfo& from = GetImageFormatInfo(source.format);
    // A format the table does not describe has no pixel layout to read or write.
    if (to.GetBytesPerPixel() == 0 || from.GetBytesPerPixel() == 0)
        return;

    // One differing axis is enough to scale both; the equal one then maps each line to itself.
    const bool sizesDiffer = destination.width != source.width || destination.height != source.height;
    if (mode != kImageBlitCopy && sizesDiffer)
    {
        ScaleImage(destination, to, source, from, mode != kImageBlitPointScale);
        return;
    }
    const uint64_t width = std::min(destination.width, source.width);
    const uint64_t height = std::min(destination.height, source.height);
    // Equal format numbers mean equal layouts, so the bytes can be copied without decoding.
    if (destination.format == source.format)
        CopyRows(destination, source, width, height, from.GetBytesPerPixel());
    else
        ConvertRows(destination, to, source, from, width, height);
}
