#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Image/ImageFormatInfo.h"

// The blitter's format numbers: indexes into its table of descriptions. 0 describes no format;
// 16 to 23 are the floating-point formats, every lower number a packed-integer one.
enum BlitterFormat : uint32_t
{
    kBlitterFormatNone = 0,
    kBlitterFormatAlpha8 = 1,
    kBlitterFormatARGB4444 = 2,
    kBlitterFormatRGB24 = 3,
    kBlitterFormatRGBA32 = 4,
    kBlitterFormatARGB32 = 5,
    kBlitterFormatRGB565 = 6,
    kBlitterFormatBGR24 = 7,
    kBlitterFormatRGBA4444 = 8,
    kBlitterFormatBGRA32 = 9,
    kBlitterFormatRG16 = 10,
    kBlitterFormatABGR32 = 11,
    // 12 to 15 describe nothing (all zero), like 0.
    kBlitterFormatRFloat = 16,
    kBlitterFormatRGFloat = 17,
    kBlitterFormatRGBFloat = 18,
    kBlitterFormatRGBAFloat = 19,
    kBlitterFormatARGBFloat = 20,
    kBlitterFormatRHalf = 21,
    kBlitterFormatRGHalf = 22,
    kBlitterFormatRGBAHalf = 23,
    kBlitterFormatCount = 24,
};

// The description of a blitter format from the process-wide table, which is constant: filled
// before any code runs and only read afterwards, from any thread. Numbers outside the table read
// as the all-zero description of number 0.
const ImageFormatInfo& GetImageFormatInfo(uint32_t format);
