/*
 * Manages the life of a font asset: construction, defaults, fix-up after loading, changes of names
 * and data, and building a dynamic font from nothing. A convert case of -2 makes a font dynamic,
 * and only then does this code load faces and rebuild the texture. AwakeAfterLoad converts old
 * glyph entries first, then refreshes the lookups, then does the dynamic work. CreateDynamicFont
 * ends with the same pair of steps, LoadFontData and then ResetCachedTexture.
 */
#include "Runtime/TextRendering/Font.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : TextRendering::Font(label, mode), m_FaceMap(new TextRenderingPrivate::FontFaceMap)
{
    ResetPacker();
}

Font::~Font()
{
    // The faces are reached through the map, so they are closed before it is deleted.
    ReleaseFaces();
    delete m_FaceMap;
}

void Font::InitializeClass() { TextRenderingPrivate::InitializeFreeType(); }
void Font::CleanupClass() { TextRenderingPrivate::CleanupFreeType(); }

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

void Font::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // An old grid font: its cells become pixels of the texture it names.
    if (m_PixelScale < 0.0f)
    {
        Texture* texture = PPtr<Texture>(GetTexture()).Resolve();
        // With a stored scale of -16 and a texture 256 wide, scale is 0.0625: a cell becomes 16 by
        // -16 pixels and an advance of 0.5 becomes 8. Without a texture of known width, scale is 1
        // and advances keep their value.
        const float scale = texture != nullptr && texture->GetDataWidth() > 0
                                ? -m_PixelScale / static_cast<float>(texture->GetDataWidth())
                                : 1.0f;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
            info.width /= scale;
        }
        m_LineSpacing /= scale;
        // The stored scale is now positive, so a later awake does not convert the entries a second
        // time.
        m_PixelScale = scale;
    }
    // Comes after the conversion because the lookups hold glyph entries of their own, not
    // references to these.
    CacheCharacterTables();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        LoadFontData();
        ResetCachedTexture();
        // For a dynamic font, mode 0 sends this notice and also drops the cached layouts below.
        // With bit 0 set only the notice is sent, and any other mode only drops the layouts.
        if (awakeMode == 0 || (awakeMode & 1) != 0)
            InvokeTextureRebuilt();
    }
    if ((awakeMode & 1) == 0)
        OnFontTexturesRebuilt();
}

int Font::GetTexture() const
{
    if (Texture* texture = m_Texture.Resolve())
        return texture->GetInstanceID();
    if (Orlen::Material* material = m_DefaultMaterial.Resolve())
    {
        if (Texture* texture = material->GetTexture(FastPropertyName::Init("_MainTex")))
            return texture->GetInstanceID();
    }
    return 0;
}

Texture2D* Font::GetTexture2D() const { return dynamic_cast<Texture2D*>(m_Texture.Resolve()); }

void Font::SetCharacterRects(std::vector<CharacterInfo> rects)
{
    m_CharacterRects = std::move(rects);
    CacheCharacterTables();
}

void Font::SetFontData(const void* data, size_t size)
{
    m_FontData.resize_uninitialized(size);
    // With size 0 nothing is copied, so data may then be null.
    if (size != 0)
        std::memcpy(m_FontData.data(), data, size);
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorString("Font.names can only be set for dynamic fonts.");
        return;
    }
    // An unchanged list keeps the current texture.
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    ResetCachedTexture();
}

Font* Font::CreateDynamicFont(const std::vector<std::string>& names, int size)
{
    Font* font = static_cast<Font*>(CreateObjectOfClass(kClassID, 0, kMemFont, kCreateObjectDefault));
    Texture2D* texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemFont, kCreateObjectDefault));
    Orlen::Material* material = static_cast<Orlen::Material*>(CreateObjectOfClass(Orlen::Material::kClassID, 0, kMemFont, kCreateObjectDefault));
    ResetAndAwake(*font);
    ResetAndAwake(*texture);
    ResetAndAwake(*material);
    if (!names.empty())
    {
        font->SetName(names.front().c_str());
        texture->SetName(names.front().c_str());
        material->SetName(names.front().c_str());
    }
    // Must precede SetFontNames, which rejects a font that is not dynamic.
    font->m_ConvertCase = kDynamicFontConvertCase;
    font->SetFontNames(names);
    font->m_Texture = PPtr<Texture>(texture);
    font->m_DefaultMaterial = PPtr<Orlen::Material>(material);
    font->m_FontSize = std::min(size, kMaxDynamicFontSize);
    font->LoadFontData();
    // SetFontNames may already have reset the texture, but that was before the font had its
    // texture and size.
    font->ResetCachedTexture();
    material->SetShader(static_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::kClassID, "Font.shader")));
    material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
    return font;
}

void RegisterClassCallbacks_Font()
{
    RegisterClassCallbacks(Font::kClassID, &RegisterObjectClass<Font>, &Font::InitializeClass, nullptr, &Font::CleanupClass);
}
