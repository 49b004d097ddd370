/*
 * Lays a UTF-16 string out into quads, cursor positions, line records and one triangle list per
 * material. Prepare must run first: it parses the tags, requests the glyphs and sets the character
 * limit. Generate then walks the text once with a pen, and the handler for each character writes
 * one quad, visible or degenerate. Character n therefore owns the vertices from 4 * n, and
 * finished characters can be moved by index range when a line is wrapped, aligned or set on its
 * baseline. Lines end in BreakLine when a character passes the width, and in EndLine at a line
 * feed, an overflowing tab or the end of the text. GetTextRect reads the totals left behind.
 */
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/RichText.h"

namespace
{
constexpr uint16_t kTab = 9;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kSpace = 32;
constexpr int kLargestLayoutSize = 500;

// floor(value + 0.5), computed as the layout has always computed it.
int NearestInteger(float value)
{
    // Truncation goes towards zero, so a negative value is first moved down by almost one: -2.3
    // becomes -1.8, then about -2.8, and gives -2.
    float shifted = value + 0.5f;
    if (shifted < 0.0f)
        shifted -= 0.99999994f;
    return SaturatingTruncateToInt(shifted);
}
} // namespace

// Size 0 means the font's own size, and the multiplier is already included in m_FontSize. Members
// are initialised in the order the class declares them, so m_FontSize must be declared before
// m_FormatStack, which reads it. The vertices are written in the caller's array, which must
// outlive the generator.
TextMeshGenerator::TextMeshGenerator(const UTF16String& text, Font& font, ColorRGBA32 color, int fontSize, Vector2f extents,
                                     bool richText, int fontStyle, float scaleFactor, float lineSpacing,
                                     float sizeMultiplier, int alignment, int tabSize, bool pixelCorrect,
                                     bool allowVerticalOverflow, dynamic_array<UIVertex>& vertices)
    : m_Vertices(vertices), m_Font(font),
      m_FontSize(NearestInteger(static_cast<float>(fontSize != 0 ? fontSize : font.GetFontSize()) * sizeMultiplier)),
      m_ScaleFactor(scaleFactor), m_Text(text), m_Alignment(alignment), m_Extents(extents), m_RichText(richText),
      m_PixelCorrect(pixelCorrect), m_FontStyle(fontStyle), m_TabSize(tabSize), m_LineSpacing(lineSpacing),
      m_SizeMultiplier(sizeMultiplier), m_AllowVerticalOverflow(allowVerticalOverflow),
      m_FormatStack(fontStyle, color, m_FontSize, 0)
{
    for (dynamic_array<uint16_t>& indices : m_Indices)
        indices = dynamic_array<uint16_t>(kMemDynamicArray);
}

float TextMeshGenerator::Round(float value) const { return m_PixelCorrect ? std::floor(value + 0.5f) : value; }

float TextMeshGenerator::LineHeightForSize(int size) const
{
    // Line spacing scales with size: size 32 in a font of size 16 with spacing 18 gives 36, before
    // the line spacing factor. A zero size on either side falls back to the font's own spacing.
    const int fontOwnSize = m_Font.GetFontSize();
    const float height = size != 0 && fontOwnSize != 0
                             ? static_cast<float>(std::min(size, kLargestLayoutSize)) * m_Font.GetLineSpacing() / fontOwnSize
                             : m_Font.GetLineSpacing();
    return Round(height * m_LineSpacing);
}

// How far a line of this height moves down so that its glyphs sit on its baseline.
float TextMeshGenerator::LineOffset(float lineHeight) const
{
    // A font that is not dynamic moves down by whatever the line has beyond the default height.
    if (!m_Font.IsDynamic())
        return lineHeight - m_DefaultLineHeight;
    if (m_Font.GetFontSize() == 0)
        return 0.0f;
    // Works back from the line height to a font size by undoing the line spacing factor; the tests
    // avoid dividing by zero.
    const float size =
        m_LineSpacing != 0.0f && m_Font.GetLineSpacing() != 0.0f ? m_Font.ScaleByLineSpacing(lineHeight / m_LineSpacing) : 0.0f;
    // The shift is the ascent gained over the font's own size: ascent 14, own size 16 and line
    // size 32 give 14 * (2 - 1) = 14.
    return Round(m_Font.GetAscent() * (size / m_Font.GetFontSize() - 1.0f));
}

bool TextMeshGenerator::Prepare()
{
    // Without rich text the change list stays empty and tags are laid out as ordinary characters.
    if (m_RichText)
        ParseRichText(m_Text.GetText(), m_Text.GetLength(), m_FormatChanges);
    m_MaterialCount = 1;
    int smallestSize = std::numeric_limits<int>::max();
    for (TextFormatChange& change : m_FormatChanges)
    {
        if ((change.flags & TextFormatChange::kSize) != 0)
        {
            // A size of 0 in a tag means the base size. m_FontSize already includes the size
            // multiplier, so only the scale factor is applied to it; an explicit 20 with
            // multiplier 1.5 and scale 1 becomes 30.
            change.size = change.size != 0 ? SaturatingTruncateToInt(change.size * m_ScaleFactor * m_SizeMultiplier)
                                           : SaturatingTruncateToInt(m_FontSize * m_ScaleFactor);
            smallestSize = std::min(smallestSize, change.size);
        }
        if ((change.flags & (TextFormatChange::kMaterial | TextFormatChange::kQuad)) != 0)
        {
            // A material out of range falls back to 0, which keeps it a valid index into
            // m_Indices. The count is the highest material plus one, so tags using 0 and 2 give 3.
            if (change.material < 0 || change.material >= kMaxMaterials)
            {
                ErrorString(Format("Only %d materials are allowed per TextMesh.", kMaxMaterials));
                change.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }
    // The default line height comes from the smallest size in use, because a line's height only
    // grows from there. Starting from a larger size would hold lines of small text too far apart.
    smallestSize = std::min(smallestSize, m_FontSize);

    {
        // Immediate destruction waits while the font may rebuild its texture and tell its listeners.
        DisallowImmediateDestroyScope noImmediateDestroy;
        const float renderMultiplier = static_cast<float>(NearestInteger(m_SizeMultiplier));
        const uint16_t space = kSpace;
        // The space is requested by itself because the tab width below needs its advance even when
        // the text has none.
        m_Font.RequestCharactersInTexture(&space, 1, m_FontSize, renderMultiplier, m_FontStyle, {});
        // The tag sizes must be scaled by now, so that the font is asked for the same sizes
        // InsertCharacter looks up later.
        const std::vector<TextFormatChange> changes = m_FormatChanges;
        m_Font.RequestCharactersInTexture(m_Text.GetText(), m_Text.GetLength(), m_FontSize, renderMultiplier, m_FontStyle,
                                          changes);
    }

    float spaceAdvance = m_Font.GetCharacterWidth(kSpace, m_FontSize, m_FontStyle);
    // A font whose space has no width still gets usable tab stops.
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    // m_TabSize changes from a number of spaces to a width: 4 spaces of 6.5 give 26. A second
    // Prepare on the same object would multiply it again.
    m_TabSize = SaturatingTruncateToInt(spaceAdvance * m_TabSize);

    const int fontOwnSize = m_Font.GetFontSize();
    const float defaultHeight = smallestSize != 0 && fontOwnSize != 0
                                    ? std::min(smallestSize, kLargestLayoutSize) * m_Font.GetLineSpacing() / fontOwnSize
                                    : m_Font.GetLineSpacing();
    m_DefaultLineHeight = Round(defaultHeight * m_LineSpacing);
    m_CurrentLineHeight = m_DefaultLineHeight;
    m_CharacterHeights.clear();
    m_Pen = Vector3f();

    // Four vertices are held back for the end of the text. The signed arithmetic lets a buffer of
    // fewer than four vertices go negative and be clamped to 0 characters.
    const int64_t capacity = (static_cast<int64_t>(m_Vertices.size()) - 4) / 4;
    m_CharacterLimit = static_cast<int>(std::clamp<int64_t>(capacity, 0, m_Text.GetLength()));
    // Indices are 16 bits wide, so vertex numbers must stay below 65536: 16382 characters need
    // 65532 vertices, one more reaches the bound and the text is cut.
    if (static_cast<int64_t>(m_CharacterLimit) * 4 + 4 >= 65536)
    {
        ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
        m_CharacterLimit = kMaxCharacters;
    }
    // One more than the characters, for the position after the last one.
    m_CursorPositions.resize_initialized(m_CharacterLimit + 1, Vector2f());
    m_CharacterWidths.resize_initialized(m_CharacterLimit + 1, 0.0f);
    m_VertexWrite = 0;
    m_Fits = m_DefaultLineHeight <= m_Extents.y;
    return m_Fits;
}

bool TextMeshGenerator::Generate()
{
    // The round at m_CharacterLimit handles no character; it closes the last line as a line feed
    // would.
    for (m_Index = 0; m_Index <= m_CharacterLimit; ++m_Index)
    {
        // This can move m_Index past tags, so it comes before the index is used for the cursor or
        // the character.
        ApplyFormatChanges();
        bool lineEnded = true;
        // Taken before the handler moves the pen, so it is the left edge of the character.
        // Wrapping and alignment move it later with the quad.
        m_CursorPositions[m_Index] = Vector2f{m_Pen.x, m_Pen.y};
        if (m_Index < m_CharacterLimit)
        {
            const uint16_t character = m_Text.GetText()[m_Index];
            if (character == kTab)
            {
                if (!InsertTab())
                    return false;
            }
            else if (character == kSpace)
                InsertSpace();
            else if (character == kLineFeed)
                lineEnded = NewLine();
            else if (!InsertCharacter(character))
                return false;
        }
        else
            lineEnded = NewLine();
        if (!lineEnded)
        {
            // After the last line no further line is needed, so a missing one counts against the
            // fit only when text is left.
            m_Fits = m_Fits && m_Index == m_CharacterLimit;
            if (!m_AllowVerticalOverflow)
                return m_Fits;
        }
    }
    return m_Fits;
}

void TextMeshGenerator::ApplyFormatChanges()
{
    // A loop, because tags can follow one another directly: both tags of "<b><i>" apply before the
    // next character.
    while (m_NextFormatChange < m_FormatChanges.size())
    {
        const TextFormatChange& change = m_FormatChanges[m_NextFormatChange];
        if (m_Index < change.startIndex)
            break;
        m_Index += change.length;
        if (m_Index > m_CharacterLimit)
        {
            // The tag reaches past the limit. The index stops at the limit so that Generate still
            // closes the last line, and EndLine reads the height stored there.
            m_Index = m_CharacterLimit;
            // Every character index up to the limit keeps one height.
            while (m_CharacterHeights.size() < static_cast<size_t>(m_CharacterLimit) + 1)
                m_CharacterHeights.push_back(m_CurrentLineHeight);
            return;
        }
        // Tag characters draw nothing but still get a quad and a height each, which keeps vertex 4
        // * n and height n in step with character n.
        for (int32_t i = 0; i < change.length; ++i)
        {
            WriteDegenerateQuad();
            m_CharacterHeights.push_back(m_CurrentLineHeight);
        }
        m_FormatStack.Apply(change);
        if ((change.flags & (TextFormatChange::kQuad | TextFormatChange::kClosing)) == TextFormatChange::kQuad)
            WriteImageQuad(change);
        ++m_NextFormatChange;
    }
    // Adds the height of the character about to be handled, so on return the list holds exactly
    // m_Index + 1 heights.
    m_CharacterHeights.push_back(LineHeightForSize(CurrentFormat().size));
}

// The last of the tag's degenerate quads becomes the image: as tall as the ascent at the current
// size, as wide as the texture rectangle's aspect makes it.
void TextMeshGenerator::WriteImageQuad(const TextFormatChange& change)
{
    const float ascent = m_Font.GetAscent();
    const int fontOwnSize = m_Font.GetFontSize();
    const int size = CurrentFormat().size != 0 ? CurrentFormat().size : fontOwnSize;
    const float scaledAscent = fontOwnSize != 0 ? static_cast<float>(size) / fontOwnSize * ascent : ascent;
    // A texture rectangle 0.5 wide and 0.25 high with a scaled ascent of 20 gives an image 40
    // wide.
    const float quadWidth = change.height != 0.0f ? scaledAscent * (change.width / change.height) : 0.0f;
    // m_Index is already past the tag: for a tag over characters 0 to 9 it is 10, and the quad
    // starts at vertex 36.
    const int first = 4 * (m_Index - 1);
    if (first < 0 || first + 4 > static_cast<int>(m_Vertices.size()))
        return;
    UIVertex* quad = &m_Vertices[first];
    // The bottom edge lies one unscaled ascent below the pen, and a larger image grows upwards
    // from there.
    const float top = m_Pen.y + ascent - scaledAscent, bottom = m_Pen.y + ascent;
    const Vector3f positions[4] = {{m_Pen.x, top, m_Pen.z},
                                   {m_Pen.x + quadWidth, top, m_Pen.z},
                                   {m_Pen.x + quadWidth, bottom, m_Pen.z},
                                   {m_Pen.x, bottom, m_Pen.z}};
    // Texture y runs up while layout y runs down, so the top corners take the larger y.
    const Vector2f uvs[4] = {{change.x, change.y + change.height},
                             {change.x + change.width, change.y + change.height},
                             {change.x + change.width, change.y},
                             {change.x, change.y}};
    for (int v = 0; v < 4; ++v)
    {
        quad[v].position = positions[v];
        quad[v].uv0 = uvs[v];
        quad[v].color = CurrentFormat().color;
    }
    m_Pen.x += Round(quadWidth);
    m_LineWidth = m_Pen.x;
    m_CurrentLineHeight = std::max(m_CurrentLineHeight, quadWidth);
    // Only this quad gets triangles; the tag's other quads stay invisible.
    AppendTriangles(first, CurrentFormat().material);
}

bool TextMeshGenerator::InsertCharacter(uint16_t character)
{
    const int n = m_Index;
    const TextFormat& format = CurrentFormat();
    Rectf vert, uv;
    bool flipped = false;
    m_Font.GetCharacterInfo(character, format.size, format.style, uv, vert, flipped);
    const float advance = Round(m_Font.GetCharacterWidth(character, format.size, format.style));
    m_CharacterWidths[n] = advance;
    // Position and size are rounded separately, so a glyph keeps the same pixel size wherever its
    // line puts it.
    vert = Rectf(Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height));

    // Pairs are looked up by whole characters, as the table stores them.
    const Font::KerningValues& kerning = m_Font.GetKerningValues();
    // -1 means that no character has been placed yet.
    if (!kerning.empty() && m_PreviousCharacter != -1)
    {
        auto pair = kerning.find({static_cast<uint16_t>(m_PreviousCharacter), character});
        if (pair != kerning.end())
        {
            float amount = pair->second;
            // Kerning is stored for the font's own size: -2 at size 16 becomes -4 at size 32. The
            // pen, line and word widths all take it, so they stay in step.
            if (m_Font.GetFontSize() != 0)
                amount = Round(amount * m_FontSize / m_Font.GetFontSize());
            m_Pen.x += amount;
            m_LineWidth += amount;
            m_WordWidth += amount;
        }
    }

    if (m_VertexWrite + 4 <= static_cast<int>(m_Vertices.size()))
    {
        UIVertex* quad = &m_Vertices[m_VertexWrite];
        // Glyph rectangles measure y upwards from the pen, the layout measures it downwards, hence
        // the subtraction.
        const float left = m_Pen.x + vert.x, right = left + vert.width;
        const float top = m_Pen.y - vert.y, bottom = m_Pen.y - (vert.y + vert.height);
        quad[0].position = Vector3f{left, top, m_Pen.z};
        quad[1].position = Vector3f{right, top, m_Pen.z};
        quad[2].position = Vector3f{right, bottom, m_Pen.z};
        quad[3].position = Vector3f{left, bottom, m_Pen.z};
        quad[1].uv0 = Vector2f{uv.x + uv.width, uv.y + uv.height};
        quad[3].uv0 = Vector2f{uv.x, uv.y};
        // A glyph stored turned in the texture swaps its other two corners.
        quad[flipped ? 2 : 0].uv0 = Vector2f{uv.x, uv.y + uv.height};
        quad[flipped ? 0 : 2].uv0 = Vector2f{uv.x + uv.width, uv.y};
        for (int v = 0; v < 4; ++v)
            quad[v].color = format.color;
        m_VertexWrite += 4;
    }
    // 4 * n is the quad just written, since every earlier index wrote exactly one.
    AppendTriangles(4 * n, format.material);
    m_CurrentLineHeight = std::max(m_CurrentLineHeight, m_CharacterHeights[n]);

    // The quad is written before this test because BreakLine moves finished quads to the next
    // line. The advance is added afterwards, to the pen BreakLine has moved. A width of 0 or less
    // turns wrapping off.
    if (m_Extents.x > 0.0f && m_Pen.x + advance > m_Extents.x && !BreakLine())
        return false;

    m_Pen.x += advance;
    m_WordWidth += advance;
    m_LineWidth += advance;
    // A visible character ends the run of spaces, which therefore no longer counts as trailing.
    m_TrailingWhitespaceCount = 0;
    m_TrailingWhitespaceWidth = 0.0f;
    m_PreviousCharacter = character;
    return true;
}

// The character at the index does not fit the width: the line ends before its word (or before it
// when the line has no break point), or, when the next line would not fit the height either and the
// text may not overflow, the layout stops there.
bool TextMeshGenerator::BreakLine()
{
    const int n = m_Index;
    // The line has no break point, so the current character alone becomes the word to move, and
    // the line ends at the pen.
    if (m_WordStart == m_LineStart)
    {
        m_WordStart = n;
        m_WordWidth = 0.0f;
        m_WhitespaceStartX = m_WordStartX = m_Pen.x;
    }
    // When the overflowing character is the first of its line, nothing stands before it and its
    // own height is used.
    float oldHeight = m_WordStart > m_LineStart ? MaxHeight(m_LineStart, m_WordStart - 1) : m_CharacterHeights[m_LineStart];
    const float newHeight = std::max(m_DefaultLineHeight, MaxHeight(m_WordStart, n));
    bool truncate = false;
    // Both the closing line and the one the word would start must fit: 20 + 20 + 20 passes a
    // height of 50.
    if (m_Pen.y + oldHeight + newHeight > m_Extents.y)
    {
        m_Fits = false;
        if (!m_AllowVerticalOverflow)
        {
            // On truncation the part of the word already placed stays on this line, so its heights
            // count too.
            if (n > m_WordStart)
                oldHeight = std::max(oldHeight, MaxHeight(m_WordStart, n - 1));
            truncate = true;
        }
    }
    const float offset = LineOffset(oldHeight);
    const int lineEnd = truncate ? n : m_WordStart;
    if (offset != 0.0f)
        OffsetCharacters(m_LineStart, lineEnd - m_LineStart, 0.0f, offset, true);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(oldHeight);

    if (truncate)
    {
        // The character that did not fit is taken out, its triangles with its quad.
        m_VertexWrite -= 4;
        dynamic_array<uint16_t>& indices = m_Indices[std::clamp(CurrentFormat().material, 0, kMaxMaterials - 1)];
        indices.resize_uninitialized(indices.size() >= 6 ? indices.size() - 6 : 0);
        // Trailing spaces are left out of count and width, so the visible text is what gets
        // aligned.
        AlignLine(m_LineStart, n - m_LineStart - m_TrailingWhitespaceCount, m_Pen.x - m_TrailingWhitespaceWidth);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_Pen.x);
        m_Pen.y += oldHeight;
        return false;
    }
    // Aligned by the width up to the spaces before the word, so they do not push a centred or
    // right-aligned line aside.
    AlignLine(m_LineStart, m_WordStart - m_LineStart, m_WhitespaceStartX);
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordStartX);
    m_Pen.y += oldHeight;
    // Carries the word, the current character included, to the start of the next line. With the
    // word at x 80 and the pen at 104, the word lands at 0 and the pen at 24.
    OffsetCharacters(m_WordStart, n - m_WordStart + 1, -m_WordStartX, oldHeight, true);
    m_Pen.x -= m_WordStartX;
    m_LineWidth = m_WordWidth;
    // The word now starts its line, so if it overflows again there is no break point and it is
    // split.
    m_LineStart = m_WordStart;
    m_WordStartX = 0.0f;
    return true;
}

void TextMeshGenerator::InsertSpace()
{
    // A space never breaks the line, even past the width; the next visible character does.
    WriteDegenerateQuad();
    const TextFormat& format = CurrentFormat();
    const float advance = m_Font.GetCharacterWidth(kSpace, format.size, format.style);
    m_CharacterWidths[m_Index] = advance;
    // Only the first space of a run records where the whitespace begins, which is the width
    // BreakLine aligns by.
    if (m_TrailingWhitespaceWidth == 0.0f)
        m_WhitespaceStartX = m_Pen.x;
    m_TrailingWhitespaceWidth += advance;
    m_LineWidth += advance;
    ++m_TrailingWhitespaceCount;
    // The next character may start a new line, which makes this the break point.
    m_WordStart = m_Index + 1;
    m_WordWidth = 0.0f;
    m_Pen.x += advance;
    m_WordStartX = m_Pen.x;
}

bool TextMeshGenerator::InsertTab()
{
    if (m_TrailingWhitespaceWidth == 0.0f)
        m_WhitespaceStartX = m_Pen.x;
    m_TrailingWhitespaceCount = 0;
    m_TrailingWhitespaceWidth = 0.0f;
    const float tabWidth = static_cast<float>(m_TabSize);
    // The stop after the pen, strictly: with tab width 32 the pen goes from 40 to 64 and from 64
    // to 96.
    const float nextStop = tabWidth > 0.0f ? tabWidth * (std::floor(m_Pen.x / tabWidth) + 1.0f) : m_Pen.x;
    if (m_Extents.x > 0.0f && nextStop > m_Extents.x)
    {
        // The tab ends its line and adds nothing to the next.
        WriteDegenerateQuad();
        m_CharacterWidths[m_Index] = 0.0f;
        if (!EndLine(m_LineWidth, true))
        {
            m_Fits = false;
            if (!m_AllowVerticalOverflow)
                return false;
            // EndLine leaves the line state alone when it fails, so overflowing text has to start
            // the next line here.
            ResetLine();
        }
        return true;
    }
    m_Pen.x = nextStop;
    m_LineWidth = nextStop;
    WriteDegenerateQuad();
    m_WordStart = m_Index + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_Pen.x;
    return true;
}

bool TextMeshGenerator::NewLine()
{
    // At the end of the text this uses the four vertices that Prepare held back.
    WriteDegenerateQuad();
    m_CharacterWidths[m_Index] = 0.0f;
    if (!EndLine(m_LineWidth, false))
    {
        // Still returns false after the reset, so Generate records that the text did not fit and
        // goes on.
        if (m_AllowVerticalOverflow)
            ResetLine();
        return false;
    }
    return true;
}

// Closes the line that ends with the current character: aligned, set on its baseline, recorded;
// false, with the line state left as it is, when the next line does not fit the height.
bool TextMeshGenerator::EndLine(float width, bool moveCursors)
{
    // The character that ends the line belongs to it. moveCursors governs only the baseline shift
    // below; AlignLine moves the cursors in either case.
    const int count = m_Index - m_LineStart + 1;
    AlignLine(m_LineStart, count, width);
    const float offset = LineOffset(m_CurrentLineHeight);
    if (offset != 0.0f)
        OffsetCharacters(m_LineStart, count, 0.0f, offset, moveCursors);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_CurrentLineHeight);
    m_MaxLineWidth = std::max(m_MaxLineWidth, width);
    m_Pen.y += m_CurrentLineHeight;
    // The pen has moved down already, so the text height includes this line even on failure. The
    // height of the ending character stands in for the unknown next line.
    if (m_Pen.y + m_CharacterHeights[m_Index] > m_Extents.y)
        return false;
    ResetLine();
    return true;
}

void TextMeshGenerator::ResetLine()
{
    m_Pen.x = 0.0f;
    m_LineWidth = 0.0f;
    m_TrailingWhitespaceCount = 0;
    m_TrailingWhitespaceWidth = 0.0f;
    m_CurrentLineHeight = m_DefaultLineHeight;
    // Must run while m_Index is still on the character that ends the line. The pen's y is left
    // alone.
    m_LineStart = m_WordStart = m_Index + 1;
}

void TextMeshGenerator::AlignLine(int first, int count, float width)
{
    // Lines are placed around x = 0: a centred line of width 100 runs from -50 to 50, and a
    // right-aligned one ends at 0. Any other alignment leaves it starting at 0.
    float dx = 0.0f;
    if (m_Alignment == 1)
        dx = -Round(width * 0.5f);
    else if (m_Alignment == 2)
        dx = -width;
    if (dx != 0.0f)
        OffsetCharacters(first, count, dx, 0.0f, true);
}

void TextMeshGenerator::OffsetCharacters(int first, int count, float dx, float dy, bool moveCursors)
{
    if (count <= 0 || first < 0)
        return;
    // Characters 5 to 7 are vertices 20 to 31. The bound keeps the move to vertices written so
    // far.
    const int lastVertex = std::min<int>(4 * (first + count), m_VertexWrite);
    for (int v = 4 * first; v < lastVertex; ++v)
    {
        m_Vertices[v].position.x += dx;
        m_Vertices[v].position.y += dy;
    }
    if (!moveCursors)
        return;
    const int lastCursor = std::min<int>(first + count, static_cast<int>(m_CursorPositions.size()));
    for (int i = first; i < lastCursor; ++i)
    {
        m_CursorPositions[i].x += dx;
        m_CursorPositions[i].y += dy;
    }
}

void TextMeshGenerator::WriteDegenerateQuad()
{
    if (m_VertexWrite + 4 > static_cast<int>(m_Vertices.size()))
        return;
    // All four corners sit on the pen, so the quad has no area; it only keeps later characters at
    // vertex 4 * n.
    for (int v = 0; v < 4; ++v)
    {
        m_Vertices[m_VertexWrite + v].position = m_Pen;
        m_Vertices[m_VertexWrite + v].color = CurrentFormat().color;
        m_Vertices[m_VertexWrite + v].uv0 = Vector2f();
    }
    m_VertexWrite += 4;
}

void TextMeshGenerator::AppendTriangles(int firstVertex, int material)
{
    dynamic_array<uint16_t>& indices = m_Indices[std::clamp(material, 0, kMaxMaterials - 1)];
    const uint16_t base = static_cast<uint16_t>(firstVertex);
    // Two triangles share the diagonal between corners 0 and 2: base 8 gives 9, 10, 8 and 10, 11,
    // 8. The limit set in Prepare keeps these within 16 bits.
    for (uint16_t corner : {1, 2, 0, 2, 3, 0})
        indices.push_back(static_cast<uint16_t>(base + corner));
}

float TextMeshGenerator::MaxHeight(int first, int last) const
{
    float height = 0.0f;
    // Both ends are included; an empty range gives 0.
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(m_CharacterHeights.size()); ++i)
        height = std::max(height, m_CharacterHeights[i]);
    return height;
}

Rectf TextMeshGenerator::GetTextRect() const
{
    const float width = Round(m_MaxLineWidth);
    // The rectangle uses the same x = 0 reference as AlignLine, and its height is the sum of the
    // closed lines, so it is complete only after Generate. A centred width of 100 starts at -50.
    switch (m_Alignment)
    {
        case 0: return Rectf(0.0f, 0.0f, width, m_Pen.y);
        case 1: return Rectf(-Round(m_MaxLineWidth * 0.5f), 0.0f, width, m_Pen.y);
        case 2: return Rectf(-width, 0.0f, width, m_Pen.y);
        default: return Rectf(0.0f, 0.0f, 0.0f, m_Pen.y);
    }
}
