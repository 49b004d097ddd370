#pragma once
// Laid-out text kept between frames for the immediate-mode GUI: one entry per (text, font,
// settings) with its mesh, its rectangle and every character's cursor position; entries not asked
// for in five frames go at the next frame start.
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Strings/UTF16String.h"

class Font;
class Mesh;

// TextAnchor values: rows upper, middle, lower; columns left, centre, right.
enum TextAnchor : int32_t
{
    kUpperLeft = 0,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
    kAnyAnchor = 9, // a query that takes an entry of any anchor
};
// An alignment that follows the anchor's column.
inline constexpr int32_t kAlignmentOfAnchor = 3;

struct CachedTextGenerator
{
    Mesh* mesh = nullptr;
    int32_t font = 0; // instance ID
    Rectf textRect;
    int32_t anchor = 0;
    bool pixelCorrect = false;
    float wrapWidth = 0.0f;
    int32_t alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    int32_t fontSize = 0;
    float sizeMultiplier = 1.0f;
    int32_t fontStyle = 0;
    ColorRGBA32 color;
    UTF16String text;
    dynamic_array<Vector2f> cursorPositions{kMemDynamicArray};
    int32_t lastUsedFrame = 0;
};

CachedTextGenerator* GetTextGenerator(const UTF16String& text, Font* font, int anchor, int alignment, bool richText,
                                      bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize,
                                      float lineSpacing, float sizeMultiplier, int fontStyle);
Vector2f GetCursorPosition(const CachedTextGenerator& entry, const Rectf& rect, int index);
int GetCursorIndex(const CachedTextGenerator& entry, const Rectf& rect, const Vector2f& point);
// Deletes the entries not used for more than five frames (the text module's frame-start hook).
void ExpireTextGenerators();
void ReleaseAllTextGenerators();
// How many entries the cache holds.
size_t GetTextGeneratorCount();

// Where text of this height is drawn inside the rectangle for the anchor.
Vector2f GetAlignedTextPosition(const Rectf& rect, float textHeight, int anchor, bool pixelCorrect);
