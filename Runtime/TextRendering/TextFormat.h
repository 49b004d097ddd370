#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// One rich-text tag as the markup parser records it.
struct TextFormatChange
{
    enum Flags : int32_t
    {
        kBold = 1,
        kItalic = 2,
        kColor = 4,
        kSize = 8,
        kMaterial = 16,
        kQuad = 32,
        kClosing = 0x8000,
    };

    int32_t startIndex = 0; // where the tag's "<" is
    int32_t length = 0;     // characters the tag occupies
    int32_t reserved = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;
    int32_t material = 0;
    float x = 0.0f, y = 0.0f;
    float width = 1.0f, height = 1.0f;
    int32_t flags = 0;
};

// The format in force at a point of the text.
struct TextFormat
{
    int32_t style = 0; // bit 0 bold, bit 1 italic
    ColorRGBA32 color;
    int32_t size = 0; // 0: the font size in use
    int32_t material = 0;
    float unused[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// The formats of the open tags over a base entry; the top is the current format.
class TextFormatStack
{
public:
    TextFormatStack(int32_t style, ColorRGBA32 color, int32_t size, int32_t material = 0)
    {
        TextFormat base;
        base.style = style;
        base.color = color;
        base.size = size;
        base.material = material;
        m_Formats.push_back(base);
    }

    // A closing record pops the top (never the base); any other pushes a changed copy of it.
    void Apply(const TextFormatChange& change)
    {
        if ((change.flags & TextFormatChange::kClosing) != 0)
        {
            if (m_Formats.size() > 1)
                m_Formats.pop_back();
            return;
        }
        TextFormat format = m_Formats.back();
        if ((change.flags & TextFormatChange::kBold) != 0)
            format.style |= 1;
        if ((change.flags & TextFormatChange::kItalic) != 0)
            format.style |= 2;
        if ((change.flags & TextFormatChange::kColor) != 0)
            format.color = change.color;
        if ((change.flags & TextFormatChange::kSize) != 0)
            format.size = change.size;
        if ((change.flags & TextFormatChange::kMaterial) != 0)
            format.material = change.material;
        m_Formats.push_back(format);
    }
    const TextFormat& Top() const { return m_Formats.back(); }

private:
    dynamic_array<TextFormat> m_Formats{kMemFont};
};
