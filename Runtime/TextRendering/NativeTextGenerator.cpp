/*
 * Lays a text out in a box and turns the result into vertices, characters and lines placed around
 * a pivot. Populate scales the sizes and the box, runs a TextMeshGenerator once or, for best fit,
 * repeatedly at different sizes, and takes the results from the last pass. The passes write into
 * the same vertex list, which is afterwards shifted by ComputeTextOffset, flipped vertically and
 * cut to the vertices in use.
 */
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingHelpers.h"

namespace
{
constexpr int kLargestBestFitSize = 500;
constexpr float kExtentsSlack = 0.0001f;

int ScaledSize(int size, float scaleFactor)
{
    // Rounds down, so 33 at a scale of 1.5 becomes 49. The negated comparison also sends NaN to
    // the upper limit.
    const float scaled = std::floor(static_cast<float>(size) * scaleFactor);
    if (!(scaled < static_cast<float>(kLargestBestFitSize)))
        return kLargestBestFitSize;
    return SaturatingTruncateToInt(scaled);
}

// A text taller than its box hangs from the top of the anchor's column.
int UpperAnchorOfColumn(int anchor) { return anchor >= 0 && anchor <= 8 ? anchor % 3 : anchor; }
} // namespace

// Anchors 0 to 8 run row by row from the upper left; others count as 0. The result has y pointing
// down while the pivot counts from the bottom, hence 1 - pivot.y. For a 100 × 40 box, anchor 4,
// pivot (0.5, 0.5) and a free height of 10 it is (50 - 50, 5 - 20) = (0, -15).
Vector2f ComputeTextOffset(Vector2f extents, int anchor, Vector2f pivot, bool pixelCorrect, float freeHeight)
{
    const int column = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    const int row = anchor >= 0 && anchor <= 8 ? anchor / 3 : 0;
    const float hx = column == 0 ? 0.0f : RoundIf(pixelCorrect, column == 1 ? extents.x * 0.5f : extents.x);
    const float hy = row == 0 ? 0.0f : RoundIf(pixelCorrect, row == 1 ? freeHeight * 0.5f : freeHeight);
    return Vector2f{hx - pivot.x * extents.x, hy - (1.0f - pivot.y) * extents.y};
}

void NativeTextGenerator::ResetVertices(size_t count)
{
    // Four vertices for each counted character, with one spare quad.
    vertices.resize_initialized(count * 4 + 4, UIVertex());
}

void NativeTextGenerator::ResizeOutputs(size_t lineCount, size_t characterCount)
{
    lines.resize_initialized(lineCount, UILineInfo());
    characters.resize_initialized(characterCount, UICharInfo());
}

void NativeTextGenerator::Populate(const TextGenerationSettings& settings)
{
    // Stays false when there is no font; the other outputs then keep what an earlier call left in
    // them.
    populated = false;
    if (settings.font == nullptr)
        return;
    Font& font = *settings.font;
    const int column = settings.anchor >= 0 && settings.anchor <= 8 ? settings.anchor % 3 : 0;
    const int alignment = column;

    Vector2f layoutExtents{settings.extents.x * settings.scaleFactor + kExtentsSlack,
                           settings.extents.y * settings.scaleFactor + kExtentsSlack};
    // An unlimited extent lets the text run past the box in that direction.
    if (settings.horizontalOverflow == 1)
        layoutExtents.x = std::numeric_limits<float>::max();
    if (settings.verticalOverflow == 1)
        layoutExtents.y = std::numeric_limits<float>::max();

    const int baseSize = ScaledSize(settings.fontSize, settings.scaleFactor);
    const int minimumSize = ScaledSize(settings.bestFitMinSize, settings.scaleFactor);
    // Taking the larger of the two keeps a maximum set below the minimum from inverting the range.
    const int maximumSize = ScaledSize(std::max(settings.bestFitMinSize, settings.bestFitMaxSize), settings.scaleFactor);
    const int startSize = settings.bestFit ? std::max(std::min(baseSize, maximumSize), minimumSize) : baseSize;

    // Counts UTF-8 bytes, which are never fewer than the UTF-16 units laid out, so the list has
    // room for all of them.
    ResetVertices(settings.text.size());
    const UTF16String text(settings.text.c_str());

    int size = startSize, best = startSize, lower = minimumSize, upper = maximumSize;
    bool finalPass = false;
    float sizeMultiplier = 1.0f;
    for (;;)
    {
        // The font size passed stays startSize in every pass; the size being tried enters through
        // sizeMultiplier, for example 12 / 20 = 0.6.
        TextMeshGenerator generator(text, font, settings.color, startSize, layoutExtents, settings.richText, settings.fontStyle,
                                    settings.scaleFactor, settings.lineSpacing, sizeMultiplier, alignment, 4, true,
                                    settings.allowVerticalOverflowDuringLayout, vertices);
        // Only the search looks at this result; the last pass delivers its output even if the text
        // does not fit.
        const bool fits = generator.Prepare() && generator.Generate();
        if (settings.bestFit && !finalPass)
        {
            // Binary search over the sizes, always ending with a pass at the best one.
            if (fits)
            {
                best = size;
                lower = size;
            }
            else
                upper = size - 1;
            // Happens when the first pass already ran at the minimum size and failed.
            if (upper < lower)
                lower = upper = minimumSize;
            finalPass = upper == lower;
            // Rounding up keeps the next size above lower, so the range shrinks with every pass.
            // With sizes 10 to 20, a start at 20 and 14 as the largest that fits, the passes run
            // at 20, 15, 12, 13, 14 and finally 14 again.
            size = finalPass ? best : lower + static_cast<int>(std::ceil((upper - lower) * 0.5f));
            ResetVertices(settings.text.size());
            sizeMultiplier = startSize != 0 ? static_cast<float>(size) / startSize : 0.0f;
            continue;
        }

        fontSizeUsedForBestFit = size;
        int anchor = settings.anchor;
        // With a line higher than the box the free height can be negative, and a middle or lower
        // anchor would push the text out at the top; anchor 7 becomes 1.
        if (generator.GetCurrentLineHeight() > layoutExtents.y)
            anchor = UpperAnchorOfColumn(anchor);
        const Rectf textRect = generator.GetTextRect();
        // An overflowing text may define its own bounds. Taken for the height, this leaves no free
        // height, so the anchor's row has no effect.
        rectExtentsWidth = settings.horizontalOverflow == 1 && settings.boundsFromText
                               ? textRect.width
                               : settings.extents.x * settings.scaleFactor + kExtentsSlack;
        rectExtentsHeight = settings.verticalOverflow == 1 && settings.boundsFromText
                                ? textRect.height
                                : settings.extents.y * settings.scaleFactor + kExtentsSlack;
        const Vector2f offset = ComputeTextOffset(Vector2f{rectExtentsWidth, rectExtentsHeight}, anchor, settings.pivot, true,
                                                  rectExtentsHeight - textRect.height);
        for (UIVertex& vertex : vertices)
        {
            vertex.position.x += offset.x;
            // Layout has y pointing down, the output has it pointing up; the cursors below need
            // the same shift and flip to stay on their glyphs.
            vertex.position.y = -(vertex.position.y + offset.y);
        }
        const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
        const dynamic_array<float>& widths = generator.GetCharacterWidths();
        ResizeOutputs(generator.GetLineStarts().size(), cursors.size());
        for (size_t i = 0; i < cursors.size(); ++i)
        {
            characters[i].cursorPos = Vector2f{cursors[i].x + offset.x, -(cursors[i].y + offset.y)};
            // There can be more cursors than widths; the extra ones get width 0.
            characters[i].charWidth = i < widths.size() ? widths[i] : 0.0f;
        }
        for (size_t i = 0; i < lines.size(); ++i)
        {
            lines[i].startCharIdx = generator.GetLineStarts()[i];
            lines[i].height = SaturatingTruncateToInt(generator.GetLineHeights()[i]);
        }
        vertexCount = generator.GetVertexCount();
        // Drops the unused tail, so that the list holds exactly vertexCount vertices.
        vertices.resize_initialized(static_cast<size_t>(vertexCount), UIVertex());
        populated = true;
        return;
    }
}
