#pragma once
// Lays out one UTF-16 string in one font: a quad of four vertices per character, the triangles of
// visible glyphs in up to eight index lists (one per material), a cursor position and width per
// character, a start and height per line, with rich-text markup, word wrapping, tab stops,
// kerning and alignment. Its y grows downward, line by line. Built on the stack for one layout.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/TextRendering/TextFormat.h"
#include "Runtime/TextRendering/TextGeneratorTypes.h"

class Font;

class TextMeshGenerator
{
public:
    static constexpr int kMaxMaterials = 8;
    // Every vertex index of a layout fits 16 bits.
    static constexpr int kMaxCharacters = 16382;

    // fontSize 0 lays out at the font's own size; the vertex list's size bounds the characters laid out.
    TextMeshGenerator(const UTF16String& text, Font& font, ColorRGBA32 color, int fontSize, Vector2f extents, bool richText,
                      int fontStyle, float scaleFactor, float lineSpacing, float sizeMultiplier, int alignment, int tabSize,
                      bool pixelCorrect, bool allowVerticalOverflow, dynamic_array<UIVertex>& vertices);

    // Parses the markup, puts the characters into the font texture and sets up the layout; whether
    // one line of the default height fits the height.
    bool Prepare();
    // Lays out every character; whether the text fitted.
    bool Generate();
    Rectf GetTextRect() const;

    int GetFontSize() const { return m_FontSize; }
    int GetCharacterLimit() const { return m_CharacterLimit; }
    int GetMaterialCount() const { return m_MaterialCount; }
    // Vertices written, from the start of the vertex list.
    int GetVertexCount() const { return m_VertexWrite; }
    const dynamic_array<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    dynamic_array<uint16_t>& GetIndices(int material) { return m_Indices[material]; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const dynamic_array<float>& GetCharacterWidths() const { return m_CharacterWidths; }
    const dynamic_array<int32_t>& GetLineStarts() const { return m_LineStarts; }
    const dynamic_array<float>& GetLineHeights() const { return m_LineHeights; }
    const std::vector<TextFormatChange>& GetFormatChanges() const { return m_FormatChanges; }
    float GetMaxLineWidth() const { return m_MaxLineWidth; }
    float GetPenY() const { return m_Pen.y; }
    float GetCurrentLineHeight() const { return m_CurrentLineHeight; }
    float GetDefaultLineHeight() const { return m_DefaultLineHeight; }
    int GetTabWidth() const { return m_TabSize; }
    bool Fits() const { return m_Fits; }

private:
    float Round(float value) const;
    float LineHeightForSize(int size) const;
    float LineOffset(float lineHeight) const;
    const TextFormat& CurrentFormat() const { return m_FormatStack.Top(); }

    void ApplyFormatChanges();
    void WriteImageQuad(const TextFormatChange& change);
    bool InsertCharacter(uint16_t character);
    bool BreakLine();
    void InsertSpace();
    bool InsertTab();
    bool NewLine();
    void ResetLine();
    bool EndLine(float width, bool moveCursors);
    void AlignLine(int first, int count, float width);
    void OffsetCharacters(int first, int count, float dx, float dy, bool moveCursors);
    void WriteDegenerateQuad();
    void AppendTriangles(int firstVertex, int material);
    float MaxHeight(int first, int last) const;

    std::vector<TextFormatChange> m_FormatChanges;
    dynamic_array<uint16_t> m_Indices[kMaxMaterials];
    dynamic_array<UIVertex>& m_Vertices;

    Font& m_Font;
    int m_FontSize;
    float m_ScaleFactor;
    UTF16String m_Text;
    int m_Alignment;
    Vector2f m_Extents;
    bool m_RichText;
    bool m_PixelCorrect;
    int m_FontStyle;
    int m_TabSize;
    float m_LineSpacing;
    float m_SizeMultiplier;
    bool m_AllowVerticalOverflow;

    size_t m_NextFormatChange = 0;
    int m_Index = 0;
    int m_PreviousCharacter = -1;
    int m_WordStart = 0;
    int m_LineStart = 0;
    int m_CharacterLimit = 0;
    int m_MaterialCount = 0;
    float m_CurrentLineHeight = 0.0f;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_WhitespaceStartX = 0.0f;
    float m_WordStartX = 0.0f;
    int m_TrailingWhitespaceCount = 0;
    float m_TrailingWhitespaceWidth = 0.0f;
    float m_MaxLineWidth = 0.0f;
    Vector3f m_Pen;
    TextFormatStack m_FormatStack;
    float m_DefaultLineHeight = 0.0f;

    dynamic_array<float> m_CharacterHeights{kMemDynamicArray};
    bool m_Fits = true;
    dynamic_array<Vector2f> m_CursorPositions{kMemDynamicArray};
    dynamic_array<int32_t> m_LineStarts{kMemDynamicArray};
    dynamic_array<float> m_LineHeights{kMemDynamicArray};
    dynamic_array<float> m_CharacterWidths{kMemDynamicArray};
    int m_VertexWrite = 0;
};
