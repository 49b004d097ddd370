#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"

// A lens-flare asset as the drawing reads it: its elements, its texture and how the texture is
// laid out. This program registers no flare asset class, so lights' flares never resolve; a
// process that has flare assets hands them over through SetFlareResolver.
class Flare
{
public:
    // The stored reference's type name.
    static constexpr const char* kClassName = "Flare";

    struct Element
    {
        int32_t imageIndex = 0;
        float position = 0.0f; // along the line from the light (0) through the screen centre (1)
        float size = 0.0f;
        ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
        bool useLightColor = false;
        bool rotate = false;
        bool zoom = false;
        bool fade = false;
    };

    std::vector<Element> elements;
    int32_t textureID = 0; // the texture's instance ID
    // 0 and 1 are the two fixed layouts; n >= 2 a grid of (n - 1) x (n - 1) cells.
    int32_t textureLayout = 0;
    bool useFog = false;
    // Half a texel of the texture, found at the first draw.
    Vector2f halfTexel{-1.0f, -1.0f};
};

using FlareResolver = Flare* (*)(int32_t instanceID);
void SetFlareResolver(FlareResolver resolver);
FlareResolver GetFlareResolver();
