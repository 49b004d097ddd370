#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Color/Gradient.h"

// How a MinMaxGradient gives its colour: one colour, a gradient over the normalised time, or a
// random pick between two colours or two gradients.
enum MinMaxGradientState : int16_t
{
    kMinMaxGradientConstantColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientTwoColors = 2,
    kMinMaxGradientTwoGradients = 3,
};

// The particle modules' name for a gradient's fast-evaluation table.
using BakedGradient = OptimizedGradient;

// The per-lifetime colour tables of a MinMaxGradient: the max gradient in the first, in state 3
// the min one in the second. Built on the stack for each colour pass.
struct BakedGradientPair
{
    BakedGradient tables[2];
};

// An animated colour of a particle module.
struct MinMaxGradient
{
    // At normalised time t with the 8-bit random value r8.
    ColorRGBA32 Evaluate(float t, uint8_t r8) const;
    void Bake(BakedGradientPair& baked) const;

    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 maxColor = ColorRGBA32(255, 255, 255, 255);
    int16_t minMaxState = kMinMaxGradientConstantColor;
};

// c0 + ((c1 − c0) × f >> 8) per channel, f 0 … 255.
ColorRGBA32 Lerp8(ColorRGBA32 c0, ColorRGBA32 c1, uint32_t f);
// The table's colour at normalised time t; opaque white for a table of fewer than two entries.
ColorRGBA32 EvaluateBaked(const BakedGradient& table, float t);
// Between the second table (min) and the first (max) by r8; a max table of fewer than two
// entries blends the min colour towards opaque white.
ColorRGBA32 EvaluateTwoBaked(const BakedGradientPair& baked, float t, uint8_t r8);
// The colour a module tints with, by the gradient's state, from its baked tables at t with the
// particle's random byte r8.
ColorRGBA32 EvaluateBakedByState(const MinMaxGradient& gradient, const BakedGradientPair& baked, float t, uint8_t r8);
