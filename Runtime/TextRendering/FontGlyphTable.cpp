#include <algorithm>
#include <cstdint>
#include <limits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextRenderingHelpers.h"

namespace
{
uint32_t CurrentFrame() { return static_cast<uint32_t>(CurrentTextFrame()); }

// The sorted list's order: index (unsigned), then size, then style.
bool GlyphKeyLess(const CharacterInfo& entry, uint32_t index, int size, int style)
{
    if (static_cast<uint32_t>(entry.index) != index)
        return static_cast<uint32_t>(entry.index) < index;
    if (entry.size != size)
        return entry.size < size;
    return entry.style < style;
}

template<class List>
auto LowerBoundGlyph(List& list, uint32_t index, int size, int style)
{
    return std::lower_bound(list.begin(), list.end(), 0, [&](const CharacterInfo& entry, int) {
        return GlyphKeyLess(entry, index, size, style);
    });
}

bool IsTableKey(int index, int size, int style)
{
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(Font::kGlyphTableSize) && size == 0 && style == 0;
}
} // namespace

int Font::CharacterToIndex(int character) const
{
    int converted = character;
    if (m_ConvertCase == 1 || m_ConvertCase == 2)
    {
        converted = static_cast<int8_t>(character & 0xFF);
        if (m_ConvertCase == 2 && converted >= 'A' && converted <= 'Z')
            converted += 'a' - 'A';
        else if (m_ConvertCase == 1 && converted >= 'a' && converted <= 'z')
            converted -= 'a' - 'A';
    }
    // A start offset read from a file can put the difference beyond the integer range: no glyph.
    const int64_t index = int64_t(converted) - m_AsciiStartOffset;
    return index >= std::numeric_limits<int>::min() && index <= std::numeric_limits<int>::max() ? static_cast<int>(index) : -1;
}

void Font::NormalizeSizeAndStyle(int& size, int& style) const
{
    if (size == m_FontSize)
        size = 0;
    else if (size > kMaxDynamicFontSize)
        size = kMaxDynamicFontSize;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

const CharacterInfo* Font::FindCharacterInfo(int index, int size, int style) const
{
    if (IsTableKey(index, size, style))
        return &m_GlyphTable[index];
    auto found = LowerBoundGlyph(m_SortedGlyphs, static_cast<uint32_t>(index), size, style);
    if (found == m_SortedGlyphs.end() || found->index != index || found->size != size || found->style != style)
        return nullptr;
    return &*found;
}

CharacterInfo* Font::FindCharacterInfo(int index, int size, int style)
{
    return const_cast<CharacterInfo*>(static_cast<const Font&>(*this).FindCharacterInfo(index, size, style));
}

bool Font::GetCharacterInfo(int character, int size, int style, Rectf& uv, Rectf& vert, bool& flipped) const
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacterInfo(CharacterToIndex(character), size, style);
    if (info == nullptr)
    {
        uv = Rectf();
        vert = Rectf();
        flipped = false;
        return false;
    }
    uv = info->uv;
    vert = info->vert;
    flipped = info->flipped;
    return info->index != -1;
}

float Font::GetCharacterWidth(int character, int size, int style) const
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacterInfo(CharacterToIndex(character), size, style);
    return info != nullptr ? info->width * m_Kerning : 0.0f;
}

bool Font::HasCharacterInTexture(int character, int size, int style)
{
    NormalizeSizeAndStyle(size, style);
    const int index = CharacterToIndex(character);
    CharacterInfo* info = FindCharacterInfo(index, size, style);
    if (info == nullptr)
        return false;
    // A table slot counts when it has an advance; on a dynamic font also once an entry was put
    // there that no face could draw (advance 0), so such characters are not packed again by every
    // request.
    if (IsTableKey(index, size, style) && info->width == 0.0f && !(IsDynamic() && info->index != -1))
        return false;
    info->lastUsedInFrame = CurrentFrame();
    return true;
}

bool Font::HasCharacter(int character)
{
    if (IsDynamic())
        return character >= 32;
    return HasCharacterInTexture(character, 0, 0);
}

void Font::CacheCharacterTables()
{
    m_SortedGlyphs.clear();
    std::fill(std::begin(m_GlyphTable), std::end(m_GlyphTable), CharacterInfo());
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        if (m_CharacterRects[i].index == -1)
            m_CharacterRects[i].index = static_cast<int32_t>(i);
        InsertCharacterInfo(m_CharacterRects[i]);
    }
}

void Font::InsertCharacterInfo(const CharacterInfo& info)
{
    if (IsTableKey(info.index, info.size, info.style))
    {
        m_GlyphTable[info.index] = info;
        return;
    }
    auto at = LowerBoundGlyph(m_SortedGlyphs, static_cast<uint32_t>(info.index), info.size, info.style);
    if (at != m_SortedGlyphs.end() && at->index == info.index && at->size == info.size && at->style == info.style)
        return;
    m_SortedGlyphs.insert(at, info);
}

void Font::AddCharacterInfo(const Rectf& uv, const Rectf& vert, int character, bool flipped, int size, int style,
                            float advance)
{
    CharacterInfo info;
    info.index = character - m_AsciiStartOffset;
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedInFrame = CurrentFrame();
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    InsertCharacterInfo(info);
}

void Font::CollectCharactersUsedThisFrame(const uint16_t* characters, int count, std::vector<uint16_t>& outCharacters,
                                          std::vector<int>& outSizes, std::vector<int>& outStyles) const
{
    const uint32_t frame = CurrentFrame();
    outCharacters.assign(characters, characters + count);
    outSizes.assign(static_cast<size_t>(count), -1);
    outStyles.assign(static_cast<size_t>(count), -1);
    auto addUsed = [&](const CharacterInfo& info) {
        if (info.index == -1 || info.lastUsedInFrame != frame)
            return;
        outCharacters.push_back(static_cast<uint16_t>(info.index + m_AsciiStartOffset));
        outSizes.push_back(info.size);
        outStyles.push_back(info.style);
    };
    for (const CharacterInfo& info : m_GlyphTable)
        addUsed(info);
    for (const CharacterInfo& info : m_SortedGlyphs)
        addUsed(info);
}
