#include <cmath>
#include <limits>
#include <type_traits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontStoredPairs.h"

namespace
{
// An old grid font has at most this many cells (a 256 × 256 grid).
constexpr int64_t kMaxGridFontCells = 65536;

int32_t TruncatedFontSize(float stored)
{
    if (!std::isfinite(stored))
        return 0;
    const float limit = static_cast<float>(std::numeric_limits<int32_t>::max());
    return stored >= limit ? std::numeric_limits<int32_t>::max()
                           : (stored <= -limit ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(stored));
}
} // namespace

namespace
{
// Fonts stored before version 4 could be grid fonts: a texture of equal cells, one a character.
// Their cells become glyph entries here; AwakeAfterLoad scales them to the texture's pixels.
void ReadGridFont(MatchingRead& transfer, Font& font, std::vector<CharacterInfo>& rects, float& pixelScale)
{
    bool gridFont = false;
    transfer.Transfer(gridFont, "m_GridFont");
    if (!gridFont)
        return;
    int32_t countX = 0, countY = 0;
    transfer.Transfer(countX, "m_FontCountX");
    transfer.Transfer(countY, "m_FontCountY");
    std::vector<StoredGridWidth> widths;
    TransferListField(transfer, widths, "m_PerCharacterKerning", 0);
    if (countX <= 0 || countY <= 0 || int64_t(countX) * countY > kMaxGridFontCells)
    {
        ErrorStringObject(Format("Font '%s' has a grid of %d x %d cells; its grid is ignored.", font.GetName(), countX, countY),
                          font.GetInstanceID());
        return;
    }
    pixelScale = -static_cast<float>(countX);
    const int32_t cells = countX * countY;
    for (int32_t i = 0; i < cells; ++i)
    {
        const uint16_t column = static_cast<uint16_t>(i % countX);
        const uint16_t row = static_cast<uint16_t>(i / countX);
        CharacterInfo info;
        info.index = i;
        info.uv = Rectf(float(column) / countX, 1.0f - float(row) / countY - 1.0f / countY, 1.0f / countX, 1.0f / countY);
        info.vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        info.width = 1.0f;
        for (const StoredGridWidth& width : widths)
        {
            if (width.first - font.GetAsciiStartOffset() == i)
                info.width = width.second;
        }
        rects.push_back(info);
    }
}
} // namespace

template<class Kind>
void Font::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    constexpr bool kMatching = std::is_same_v<Kind, MatchingRead>;
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");

    // A dynamic font's glyphs belong to its texture of this run: none are stored or kept.
    if constexpr (Kind::IsWriting())
    {
        std::vector<CharacterInfo> none;
        TransferListField(transfer, IsDynamic() ? none : m_CharacterRects, "m_CharacterRects", 0);
    }
    else
    {
        TransferListField(transfer, m_CharacterRects, "m_CharacterRects", 0);
        if constexpr (Kind::IsReading())
        {
            if (IsDynamic())
                m_CharacterRects.clear();
        }
    }
    transfer.Transfer(m_Texture, "m_Texture", kMetaHideInInspector);

    std::vector<StoredKerningPair> kerning;
    if constexpr (Kind::IsWriting() || Kind::IsTreeBuild())
    {
        for (const auto& [pair, value] : m_KerningValues)
            kerning.emplace_back(pair, value);
    }
    TransferListField(transfer, kerning, "m_KerningValues", kMetaHideInInspector, "map");
    if constexpr (Kind::IsReading())
    {
        m_KerningValues.clear();
        for (const StoredKerningPair& pair : kerning)
            m_KerningValues.emplace(pair.first, pair.second);
    }
    if constexpr (kMatching)
    {
        if (transfer.IsVersion(1))
            m_LineSpacing += 1.0f;
    }

    transfer.Transfer(m_PixelScale, "m_PixelScale", kMetaHideInInspector);
    transfer.Align();
    if constexpr (kMatching)
    {
        if (transfer.IsVersionAtMost(3))
            ReadGridFont(transfer, *this, m_CharacterRects, m_PixelScale);
    }

    transfer.Transfer(m_FontData, "m_FontData", kMetaHideInInspector);
    transfer.Align();
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHideInInspector);
    if constexpr (Kind::IsReading())
        m_FontSize = TruncatedFontSize(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHideInInspector);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHideInInspector);
    TransferListField(transfer, m_FontNames, "m_FontNames", kMetaHideInInspector);
    TransferListField(transfer, m_FallbackFonts, "m_FallbackFonts", kMetaHideInInspector);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Font)
