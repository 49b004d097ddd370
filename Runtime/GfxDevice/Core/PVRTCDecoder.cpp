#include "Runtime/GfxDevice/Core/PVRTCDecoder.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"

namespace
{
// A colour widened to 5 bits per channel and 4 bits of alpha.
struct PvrColor5554
{
    int r, g, b, a;
};

struct PvrBlock
{
    uint32_t modulation;
    uint32_t color;
};

// Colour B: bits 16-31 of the colour word; colour A: bits 1-15 (bit 0 is the mode bit).
PvrColor5554 UnpackPvrColorB(uint32_t word)
{
    const uint32_t raw = word >> 16;
    if (raw & 0x8000)
        return {int((raw >> 10) & 0x1F), int((raw >> 5) & 0x1F), int(raw & 0x1F), 0xF};
    const int r = (raw >> 8) & 0xF, g = (raw >> 4) & 0xF, b = raw & 0xF;
    return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 1) | (b >> 3), int((raw >> 12) & 0x7) << 1};
}

PvrColor5554 UnpackPvrColorA(uint32_t word)
{
    const uint32_t raw = word & 0xFFFF;
    if (raw & 0x8000)
    {
        const int b = (raw >> 1) & 0xF;
        return {int((raw >> 10) & 0x1F), int((raw >> 5) & 0x1F), (b << 1) | (b >> 3), 0xF};
    }
    const int r = (raw >> 8) & 0xF, g = (raw >> 4) & 0xF, b = (raw >> 1) & 0x7;
    return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 2) | (b >> 1), int((raw >> 12) & 0x7) << 1};
}

// Block index in twiddled order: the low bits of x and y interleaved (y in the lower bit of each
// pair) over the smaller block count, the rest of the longer coordinate above them.
uint32_t PvrTwiddle(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y)
{
    const uint32_t smaller = std::min(blocksX, blocksY);
    uint32_t result = 0;
    uint32_t shift = 0;
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++shift)
    {
        if (y & bit)
            result |= 1u << (2 * shift);
        if (x & bit)
            result |= 1u << (2 * shift + 1);
    }
    const uint32_t longer = blocksX > blocksY ? x : y;
    return result | ((longer >> shift) << (2 * shift));
}

class PvrImage
{
public:
    PvrImage(const uint8_t* source, bool twoBits, int blocksX, int blocksY)
        : m_Source(source), m_TwoBits(twoBits), m_BlocksX(blocksX), m_BlocksY(blocksY), m_BlockWidth(twoBits ? 8 : 4)
    {
    }

    void DecodePixel(int x, int y, uint8_t* out) const
    {
        const int width = m_BlocksX * m_BlockWidth;
        const int height = m_BlocksY * 4;
        // Block colours sit at the block centres: interpolate between the blocks around the pixel.
        const int u = Wrap(x - m_BlockWidth / 2, width);
        const int v = Wrap(y - 2, height);
        const int bx = u / m_BlockWidth, by = v / 4;
        const int fx = u % m_BlockWidth, fy = v % 4;
        const int bx1 = (bx + 1) % m_BlocksX, by1 = (by + 1) % m_BlocksY;
        const PvrBlock p = GetBlock(bx, by);
        const PvrBlock q = GetBlock(bx1, by);
        const PvrBlock r = GetBlock(bx, by1);
        const PvrBlock s = GetBlock(bx1, by1);
        int colorA[4], colorB[4];
        Interpolate(UnpackPvrColorA(p.color), UnpackPvrColorA(q.color), UnpackPvrColorA(r.color), UnpackPvrColorA(s.color), fx, fy, colorA);
        Interpolate(UnpackPvrColorB(p.color), UnpackPvrColorB(q.color), UnpackPvrColorB(r.color), UnpackPvrColorB(s.color), fx, fy, colorB);

        bool punchThrough = false;
        const int weight = GetModulationWeight(x, y, punchThrough);
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<uint8_t>((colorA[c] * 8 + (colorB[c] - colorA[c]) * weight) / 8);
        if (punchThrough)
            out[3] = 0;
    }

private:
    static int Wrap(int value, int size) { return ((value % size) + size) % size; }

    PvrBlock GetBlock(int bx, int by) const
    {
        PvrBlock block;
        const uint8_t* bytes = m_Source + 8 * static_cast<size_t>(PvrTwiddle(uint32_t(m_BlocksX), uint32_t(m_BlocksY), uint32_t(bx), uint32_t(by)));
        block.modulation = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        block.color = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
        return block;
    }

    // Bilinear over the four block colours, then widened to 8 bits: at 4 bpp the sum carries a
    // factor 16 (weights in quarters), at 2 bpp a factor 32 (eighths across, quarters down).
    void Interpolate(PvrColor5554 p, PvrColor5554 q, PvrColor5554 r, PvrColor5554 s, int fx, int fy, int out[4]) const
    {
        const int w = m_BlockWidth;
        const int pc[4] = {p.r, p.g, p.b, p.a}, qc[4] = {q.r, q.g, q.b, q.a}, rc[4] = {r.r, r.g, r.b, r.a}, sc[4] = {s.r, s.g, s.b, s.a};
        for (int c = 0; c < 4; ++c)
        {
            const int sum = pc[c] * (w - fx) * (4 - fy) + qc[c] * fx * (4 - fy) + rc[c] * (w - fx) * fy + sc[c] * fx * fy;
            if (m_TwoBits)
                out[c] = c < 3 ? (sum >> 7) + (sum >> 2) : (sum >> 5) + (sum >> 1);
            else
                out[c] = c < 3 ? (sum >> 6) + (sum >> 1) : (sum >> 4) + sum;
        }
    }

    // The stored modulation of a pixel: for 4 bpp the 2-bit value; for 2 bpp in direct mode the bit,
    // in the interpolated modes the 2-bit value of a stored (checkerboard) pixel, or -1 for a pixel
    // whose value comes from its neighbours. mode: 0 direct or standard, 1 punch-through or both
    // neighbours' directions, 2 horizontal only, 3 vertical only.
    int GetStoredModulation(int x, int y, int& mode) const
    {
        const int width = m_BlocksX * m_BlockWidth;
        const int height = m_BlocksY * 4;
        x = Wrap(x, width);
        y = Wrap(y, height);
        const PvrBlock block = GetBlock(x / m_BlockWidth, y / 4);
        const int i = x % m_BlockWidth, j = y % 4;
        uint32_t bits = block.modulation;
        mode = int(block.color & 1);
        if (!m_TwoBits)
            return int((bits >> (2 * (j * 4 + i))) & 3);
        if (mode == 0)
            return int((bits >> (j * 8 + i)) & 1);
        // Interpolated 2 bpp: bit 0 picks the derivation (bit 20 then chooses vertical over
        // horizontal); the values stored there take their other bit twice.
        if (bits & 1)
        {
            mode = (bits & (1u << 20)) ? 3 : 2;
            bits = (bits & (1u << 21)) ? (bits | (1u << 20)) : (bits & ~(1u << 20));
        }
        bits = (bits & 2) ? (bits | 1u) : (bits & ~1u);
        if (((i ^ j) & 1) != 0)
            return -1;
        const int index = j * 4 + i / 2; // stored pixels in row order, four per row
        return int((bits >> (2 * index)) & 3);
    }

    int GetModulationWeight(int x, int y, bool& punchThrough) const
    {
        static const int kStandard[4] = {0, 3, 5, 8};
        static const int kPunchThrough[4] = {0, 4, 4, 8};
        int mode = 0;
        const int value = GetStoredModulation(x, y, mode);
        if (!m_TwoBits)
        {
            punchThrough = mode == 1 && value == 2;
            return mode == 1 ? kPunchThrough[value] : kStandard[value];
        }
        if (mode == 0)
            return value != 0 ? 8 : 0;
        if (value >= 0)
            return kStandard[value];
        auto neighbour = [&](int dx, int dy) {
            int unused = 0;
            return kStandard[GetStoredModulation(x + dx, y + dy, unused)];
        };
        if (mode == 1)
            return (neighbour(0, -1) + neighbour(0, 1) + neighbour(-1, 0) + neighbour(1, 0) + 2) / 4;
        if (mode == 2)
            return (neighbour(-1, 0) + neighbour(1, 0) + 1) / 2;
        return (neighbour(0, -1) + neighbour(0, 1) + 1) / 2;
    }

    const uint8_t* m_Source;
    bool m_TwoBits;
    int m_BlocksX;
    int m_BlocksY;
    int m_BlockWidth;
};
}

int DecompressPVRTCRect(int format, int width, int height, const uint8_t* source, size_t sourceSize, int x, int y, int rectWidth,
                         int rectHeight, int destinationPitch, uint8_t* destination)
{
    if (!IsPVRTCFormat(format) || width <= 0 || height <= 0 || source == nullptr || destination == nullptr)
        return 0;
    if (x < 0 || y < 0 || rectWidth <= 0 || rectHeight <= 0 || rectWidth > width - x || rectHeight > height - y)
        return 0;
    if (sourceSize < CalculateImageSize(width, height, format))
        return 0;
    const bool twoBits = format <= kTexFormatPVRTC_RGBA2;
    const int blocksX = std::max(2, width / (twoBits ? 8 : 4));
    const int blocksY = std::max(2, height / 4);
    const PvrImage image(source, twoBits, blocksX, blocksY);
    // Each pixel reads only the blocks around it: a rectangle costs its own pixels, not the level's.
    for (int row = 0; row < rectHeight; ++row)
    {
        uint8_t* out = destination + static_cast<size_t>(row) * static_cast<size_t>(destinationPitch) * 4;
        for (int column = 0; column < rectWidth; ++column)
            image.DecodePixel(x + column, y + row, out + 4 * column);
    }
    return 1;
}

int DecompressPVRTC(int format, int width, int height, const uint8_t* source, size_t sourceSize, int destinationPitch, uint8_t* destination)
{
    return DecompressPVRTCRect(format, width, height, source, sourceSize, 0, 0, width, height, destinationPitch, destination);
}

int DecompressPVRTCImage(int format, int width, int height, int depth, const uint8_t* source, size_t sourceSize, int destinationFormat,
                         int destinationPitch, uint8_t* destination)
{
    if (depth != 1 || destinationFormat != kTexFormatRGBA32)
        return 0;
    return DecompressPVRTC(format, width, height, source, sourceSize, destinationPitch, destination);
}
