#pragma once
// What text layout writes: UI vertices (the same 60 bytes in native lists, the canvas vertex buffer
// and the managed value type), one record per character and one per line.
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

struct UIVertex
{
    Vector3f position;
    Vector3f normal{0.0f, 0.0f, -1.0f};
    ColorRGBA32 color{255, 255, 255, 255};
    Vector2f uv0;
    Vector2f uv1;
    float tangent[4] = {1.0f, 0.0f, 0.0f, -1.0f};
};
static_assert(sizeof(UIVertex) == 60, "the UI vertex is 60 bytes wherever it is stored");

struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth = 0.0f;
};

struct UILineInfo
{
    int32_t startCharIdx = 0;
    int32_t height = 0;
};
