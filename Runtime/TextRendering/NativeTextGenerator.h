#pragma once
// The native record of the scripting API's text generator: a text laid out inside a rectangle
// placed by a pivot, optionally at the largest size that fits, as vertices, characters and lines.
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/TextRendering/TextGeneratorTypes.h"

class Font;

struct TextGenerationSettings
{
    std::string text; // UTF-8
    Font* font = nullptr;
    ColorRGBA32 color{255, 255, 255, 255};
    int fontSize = 0;
    int fontStyle = 0;
    bool richText = false;
    bool bestFit = false;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    int bestFitMinSize = 0;
    int bestFitMaxSize = 0;
    int verticalOverflow = 0;   // 1: the text may overflow vertically
    int horizontalOverflow = 0; // 1: the text may overflow horizontally
    bool boundsFromText = false;
    int anchor = 0;
    Vector2f extents;
    Vector2f pivot;
    bool allowVerticalOverflowDuringLayout = false;
};

struct NativeTextGenerator
{
    dynamic_array<UIVertex> vertices{kMemDynamicArray};
    dynamic_array<UICharInfo> characters{kMemDynamicArray};
    dynamic_array<UILineInfo> lines{kMemDynamicArray};
    bool populated = false;
    float rectExtentsWidth = 0.0f;
    float rectExtentsHeight = 0.0f;
    int32_t vertexCount = 0;
    int32_t fontSizeUsedForBestFit = 0;

    void Populate(const TextGenerationSettings& settings);
    // count × 4 + 4 vertices, new ones the default vertex.
    void ResetVertices(size_t count);
    void ResizeOutputs(size_t lineCount, size_t characterCount);
};

// The offset that puts the pivot at the origin, the text block placed inside by the anchor.
Vector2f ComputeTextOffset(Vector2f extents, int anchor, Vector2f pivot, bool pixelCorrect, float freeHeight);
