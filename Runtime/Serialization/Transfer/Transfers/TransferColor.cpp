/*
 * Converts a float colour into a four-byte colour, each channel on its own.
 */
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"

namespace
{
uint8_t ChannelToByte(float value)
{
    if (!(value >= 0.0f)) // also catches NaN
        return 0;
    if (value > 1.0f)
        return 255;
    const float scaled = value * 255.0f;
    // The bounds above cap the sum at 255.5, so the cast fits; 0.5 becomes 128.
    const float rounded = scaled + 0.5f;
    return static_cast<uint8_t>(rounded);
}
} // namespace

ColorRGBA32 ColorRGBA32FromColorRGBAf(const ColorRGBAf& color)
{
    return ColorRGBA32(ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b), ChannelToByte(color.a));
}
