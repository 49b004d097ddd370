#pragma once
#include <cmath>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

// sRGB transfer curves of one colour component, as shader property values use them.
inline float GammaToLinearComponent(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.2f);
}

inline float LinearToGammaComponent(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 0.41666f) - 0.055f;
    return std::pow(value, 0.45454547f);
}

// A packed sRGB colour's red, green and blue turned linear (alpha as it is), as the halos and
// flares of a linear-colour-space project are drawn.
inline ColorRGBA32 GammaToLinearColor32(ColorRGBA32 color)
{
    const auto channel = [](uint8_t value) { return ColorChannelToByte(GammaToLinearComponent(value / 255.0f)); };
    return ColorRGBA32(channel(color.r), channel(color.g), channel(color.b), color.a);
}
