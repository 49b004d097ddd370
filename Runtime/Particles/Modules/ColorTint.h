#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

// Per channel (color × (tint + 1)) >> 8: a white tint keeps the colour, a black one clears it.
inline ColorRGBA32 MultiplyByTint(ColorRGBA32 color, ColorRGBA32 tint)
{
    auto channel = [](uint8_t c, uint8_t t) { return uint8_t((uint32_t(c) * (uint32_t(t) + 1u)) >> 8); };
    return ColorRGBA32(channel(color.r, tint.r), channel(color.g, tint.g), channel(color.b, tint.b), channel(color.a, tint.a));
}
