#pragma once
#include <cstdint>

// Colour in floating point: linear or gamma values as the caller holds them, usually 0 … 1 but
// not clamped (HDR colours and light intensities go above 1).
struct ColorRGBAf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    constexpr bool operator==(const ColorRGBAf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const ColorRGBAf& o) const { return !(*this == o); }
    // Every channel, alpha too, times k.
    constexpr ColorRGBAf operator*(float k) const { return ColorRGBAf(r * k, g * k, b * k, a * k); }
};

// Colour in four bytes r, g, b, a in that memory order. Read as one little-endian 32-bit word its
// low byte is r; stored data and the gradient's packed arithmetic depend on that order.
struct ColorRGBA32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    static constexpr ColorRGBA32 FromUInt32(uint32_t rgba)
    {
        return ColorRGBA32(uint8_t(rgba), uint8_t(rgba >> 8), uint8_t(rgba >> 16), uint8_t(rgba >> 24));
    }

    // The four bytes as the little-endian word r | g << 8 | b << 16 | a << 24.
    constexpr uint32_t AsUInt32() const
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }

    constexpr bool operator==(const ColorRGBA32& o) const { return AsUInt32() == o.AsUInt32(); }
    constexpr bool operator!=(const ColorRGBA32& o) const { return !(*this == o); }
};

static_assert(sizeof(ColorRGBAf) == 16, "ColorRGBAf is four packed floats");
static_assert(sizeof(ColorRGBA32) == 4, "ColorRGBA32 is four packed bytes");

// A float channel as a byte: clamped to 0 … 1 and rounded half up; NaN gives 0.
constexpr uint8_t ColorChannelToByte(float value)
{
    const float clamped = !(value > 0.0f) ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

constexpr ColorRGBA32 ToColorRGBA32(const ColorRGBAf& color)
{
    return ColorRGBA32(ColorChannelToByte(color.r), ColorChannelToByte(color.g), ColorChannelToByte(color.b), ColorChannelToByte(color.a));
}
