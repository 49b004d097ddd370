#include <algorithm>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/TextGeneratorCache.h"

namespace
{
constexpr uint32_t kLargestFontTextureSize = 4096;
constexpr float kGrowWhenUsedShareAbove = 0.8f;
// Requests nested through the rebuilt notices; only the outermost one tells scripts.
int gTextureRebuildNesting = 0;

uint32_t NextPowerOfTwoAtLeast(uint32_t value)
{
    uint32_t power = 1;
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}

bool UpdatesThroughImage() { return gGraphicsCaps.updateFontTexturesThroughImage; }

// The device's largest texture, at most 4096.
uint32_t FontTextureSizeLimit()
{
    const int deviceLimit = gGraphicsCaps.maxTextureSize;
    return deviceLimit > 0 ? std::min(static_cast<uint32_t>(deviceLimit), kLargestFontTextureSize) : kLargestFontTextureSize;
}

// Writes 8-bit rows at (x, y) of the texture: straight to the device, or into its pixel copy that
// the request uploads whole.
void WriteAlphaRect(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int rows)
{
    if (UpdatesThroughImage())
    {
        ImageReference image;
        if (texture.GetWriteImageReference(image, 0, 0))
            image.BlitImageAt(ImageReference(width, rows, width, kTexFormatAlpha8, const_cast<uint8_t*>(pixels)), x, y);
    }
    else if (IsGfxDeviceCreated())
    {
        GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, static_cast<size_t>(width) * rows, 0, x, y,
                                              width, rows, kTexFormatAlpha8, texture.GetActiveTextureColorSpace());
    }
}

bool Overlaps(const Font::PackedRect& a, const Font::PackedRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The glyph's bitmap as stored: a wide glyph turned a quarter (rows wide, width tall), otherwise
// its rows without padding.
const uint8_t* StoreGlyphBitmap(const uint8_t* bitmap, TextRenderingPrivate::GlyphBitmap& glyph, bool& flipped,
                                std::vector<uint8_t>& storage)
{
    flipped = glyph.width > glyph.rows;
    if (flipped)
    {
        const int width = glyph.width, rows = glyph.rows;
        if (bitmap != nullptr)
        {
            storage.assign(static_cast<size_t>(width) * rows, 0);
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < width; ++i)
                    storage[static_cast<size_t>(width - 1 - i) * rows + (rows - 1 - j)] = bitmap[static_cast<size_t>(j) * glyph.pitch + i];
        }
        glyph.width = rows;
        glyph.rows = width;
        glyph.pitch = rows;
        return bitmap != nullptr ? storage.data() : nullptr;
    }
    if (bitmap != nullptr && glyph.pitch > glyph.width)
    {
        storage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
        for (int j = 0; j < glyph.rows; ++j)
            std::copy_n(bitmap + static_cast<size_t>(j) * glyph.pitch, glyph.width, storage.data() + static_cast<size_t>(j) * glyph.width);
        glyph.pitch = glyph.width;
        return storage.data();
    }
    return bitmap;
}
} // namespace

void Font::ResetPacker()
{
    m_FreePositions.clear();
    m_PlacedRects.clear();
    m_CurrentFreePosition = m_FreePositions.insert(FreePosition{0, 0}).first;
}

bool Font::IsRectFree(const PackedRect& rect) const
{
    const int64_t page = m_PageSize;
    if (rect.x < 0 || rect.y < 0 || int64_t(rect.x) + rect.width > page || int64_t(rect.y) + rect.height > page)
        return false;
    return std::none_of(m_PlacedRects.begin(), m_PlacedRects.end(), [&](const PackedRect& placed) { return Overlaps(rect, placed); });
}

// Finds a free position for the rectangle on the current page, pushes it left and up against its
// neighbours and records it; false when the page has no room.
bool Font::PlaceRectangle(PackedRect& rect)
{
    auto search = [&](std::set<FreePosition>::iterator from) {
        for (auto candidate = from; candidate != m_FreePositions.end(); ++candidate)
        {
            rect.x = candidate->x;
            rect.y = candidate->y;
            if (IsRectFree(rect))
                return candidate;
        }
        return m_FreePositions.end();
    };
    auto found = search(m_CurrentFreePosition);
    if (found == m_FreePositions.end() && m_CurrentFreePosition != m_FreePositions.begin())
        found = search(m_FreePositions.begin());
    if (found == m_FreePositions.end())
        return false;
    for (PackedRect moved = rect; --moved.x > 0 && IsRectFree(moved);)
        rect = moved;
    for (PackedRect moved = rect; --moved.y > 0 && IsRectFree(moved);)
        rect = moved;
    m_PlacedRects.push_back(rect);
    m_CurrentFreePosition = std::next(found);
    m_FreePositions.erase(found);
    m_FreePositions.insert(FreePosition{rect.x + rect.width, rect.y});
    m_FreePositions.insert(FreePosition{rect.x, rect.y + rect.height});
    return true;
}

bool Font::AddCharacterToTexture(int character, int size, float /*renderMultiplier*/, int style)
{
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
        return false;
    TextRenderingPrivate::GlyphBitmap glyph;
    const uint8_t* rendered = TextRenderingPrivate::RenderGlyphBitmap(*this, static_cast<uint32_t>(character), size,
                                                                      static_cast<uint32_t>(style) | m_DefaultStyle, glyph);
    if (rendered == nullptr && glyph.width * glyph.rows != 0)
    {
        glyph.width = glyph.rows = 0;
        glyph.advance = 0.0f;
    }
    bool flipped = false;
    std::vector<uint8_t> storage;
    const uint8_t* bitmap = StoreGlyphBitmap(rendered, glyph, flipped, storage);

    const int padding = m_CharacterPadding;
    const Rectf vert(glyph.vert.x - padding, glyph.vert.y + padding, glyph.vert.width + 2 * padding,
                     glyph.vert.height - 2 * padding);
    PackedRect rect{0, 0, glyph.width + m_CharacterSpacing + 2 * padding, glyph.rows + m_CharacterSpacing + 2 * padding};
    for (;;)
    {
        if (PlaceRectangle(rect))
            break;
        const uint32_t pageCount = (m_TexHeight / m_PageSize) * (m_TexWidth / m_PageSize);
        if (m_CurrentPage + 1 >= pageCount)
            return false;
        ++m_CurrentPage;
        ResetPacker();
    }
    const uint32_t pageStart = m_CurrentPage * m_PageSize;
    const int x = rect.x + static_cast<int>(pageStart % m_TexWidth);
    const int y = rect.y + static_cast<int>(m_PageSize * (pageStart / m_TexWidth));
    if (bitmap != nullptr)
        WriteAlphaRect(*texture, bitmap, x + padding, y + padding, glyph.width, glyph.rows);
    const float width = static_cast<float>(m_TexWidth), height = static_cast<float>(m_TexHeight);
    const Rectf uv(x / width, (y + glyph.rows + 2 * padding) / height, (glyph.width + 2 * padding) / width,
                   -(glyph.rows + 2 * padding) / height);
    AddCharacterInfo(uv, vert, character, flipped, size, style, glyph.advance);
    return true;
}

bool Font::RequestCharactersInTexture(const uint16_t* characters, int count, int size, float renderMultiplier, int style,
                                      const std::vector<TextFormatChange>& formats)
{
    if (!IsDynamic())
        return true;
    if (m_Texture.Resolve() == nullptr && !ResetCachedTexture())
        return false;
    int largestSize = 0;
    bool textureChanged = false;
    bool rebuilt = false;
    std::vector<uint16_t> usedCharacters;
    std::vector<int> usedSizes, usedStyles;
    const uint16_t* text = characters;
    int textCount = count;
    for (bool restart = true; restart;)
    {
        restart = false;
        TextFormatStack stack(style, ColorRGBA32(255, 255, 255, 255), size);
        size_t nextFormat = 0;
        for (int e = 0; e < textCount;)
        {
            while (nextFormat < formats.size() && formats[nextFormat].startIndex <= e && e < textCount)
            {
                stack.Apply(formats[nextFormat]);
                e += formats[nextFormat].length;
                ++nextFormat;
            }
            if (e >= textCount)
                break;
            int glyphSize = stack.Top().size;
            int glyphStyle = stack.Top().style;
            if (rebuilt && usedSizes[e] != -1)
            {
                glyphSize = usedSizes[e];
                glyphStyle = usedStyles[e];
            }
            if (glyphSize == m_FontSize)
                glyphSize = 0;
            else if (glyphSize > kMaxDynamicFontSize)
                glyphSize = kMaxDynamicFontSize;
            largestSize = std::max(largestSize, glyphSize);
            const uint16_t character = text[e];
            if (character < 32 || HasCharacterInTexture(character, glyphSize, glyphStyle))
            {
                ++e;
                continue;
            }
            if (AddCharacterToTexture(character, glyphSize, renderMultiplier, glyphStyle))
            {
                textureChanged = true;
                ++e;
                continue;
            }
            // The texture is full: start again with only what this frame uses, in a larger texture
            // when that fills most of it, or when a second try fails.
            if (!rebuilt)
            {
                CollectCharactersUsedThisFrame(text, textCount, usedCharacters, usedSizes, usedStyles);
                rebuilt = true;
                text = usedCharacters.data();
                textCount = static_cast<int>(usedCharacters.size());
                if (textCount > kGrowWhenUsedShareAbove * m_CharacterRects.size())
                    GrowTexture(largestSize);
            }
            else
                GrowTexture(largestSize);
            if (!ResetCachedTexture())
                return false;
            restart = true;
            break;
        }
    }
    if (UpdatesThroughImage() && textureChanged)
    {
        if (Texture2D* texture = GetTexture2D())
            texture->RebuildMipMapAndUpload();
    }
    if (rebuilt)
    {
        ++gTextureRebuildNesting;
        OnFontTexturesRebuilt();
        --gTextureRebuildNesting;
        if (gTextureRebuildNesting == 0)
            InvokeTextureRebuilt();
    }
    return true;
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    CacheCharacterTables();
    const uint32_t limit = FontTextureSizeLimit();
    if (m_TexWidth > limit || m_TexHeight > limit)
    {
        ErrorString(Format("Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a "
                           "single texture (max size %i). Try using less text or a smaller font size.",
                           GetName(), static_cast<int>(limit)));
        m_TexWidth = m_TexHeight = limit;
        return false;
    }
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
        return false;
    if (UpdatesThroughImage())
        texture->SetIsReadable(true);
    else
        texture->MarkScriptUnreadable();
    const int width = static_cast<int>(m_TexWidth), height = static_cast<int>(m_TexHeight);
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height || !texture->IsUploaded())
    {
        if (!texture->InitTexture(width, height, static_cast<TextureFormat>(kTexFormatAlpha8), 0, 1, -1, 0))
            return false;
        texture->RebuildMipMapAndUpload();
    }
    const std::vector<uint8_t> zeros(static_cast<size_t>(width) * height, 0);
    WriteAlphaRect(*texture, zeros.data(), 0, 0, width, height);
    if (UpdatesThroughImage())
        texture->RebuildMipMapAndUpload();
    ResetPacker();
    m_CurrentPage = 0;
    m_PageSize = std::min(m_TexWidth, std::max(m_PageSize, NextPowerOfTwoAtLeast(static_cast<uint32_t>(std::max(0, m_FontSize)) * 8)));
    return true;
}

void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth >= m_TexHeight)
        m_TexHeight *= 2;
    else
        m_TexWidth *= 2;
    m_PageSize = std::min(m_TexWidth, std::max(m_PageSize, NextPowerOfTwoAtLeast(static_cast<uint32_t>(std::max(0, largestSize)) * 4)));
}

void Font::InvokeTextureRebuilt()
{
    if (!IsScriptingRuntimeRunning())
        return;
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr || manager->GetCommonClasses().fontInvokeTextureRebuilt.IsNull())
        return;
    InvokeStaticWithObjectArgument(manager->GetCommonClasses().fontInvokeTextureRebuilt, this);
}

void OnFontTexturesRebuilt() { ReleaseAllTextGenerators(); }

void RebuildAllFontTextures()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    CollectLiveObjectsOfClass(Font::kClassID, fonts, false);
    for (Object* font : fonts)
        static_cast<Font*>(font)->ResetCachedTexture();
    OnFontTexturesRebuilt();
}
