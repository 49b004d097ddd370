/*
 * Carries font requests from scripts to native Font objects and turns the answers into managed
 * arrays, strings and structs. Creation calls make a native font and bind it to the wrapper the
 * script already holds; the instance calls then reach the font through that wrapper and raise when
 * it is gone. Names and glyph records are copied element by element in both directions, so a
 * script that edits an array it received changes nothing until it passes the array to a setter.
 * Ascent and line height are cut to whole numbers on the way out.
 */
#include "Runtime/Mono/ScriptBindings/FontBindings.h"
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/TextFormat.h"

namespace
{
// Builds a new managed array of the same length and order on each call; an empty vector gives an
// array of length 0.
ScriptingArrayPtr NewStringArray(const std::vector<std::string>& strings)
{
    ScriptingArrayPtr array = NewScriptingArray(GetCommonScriptingClasses().systemString, static_cast<int>(strings.size()));
    for (size_t i = 0; i < strings.size(); ++i)
        SetScriptingArrayStringElement(array, static_cast<int>(i), NewScriptingString(strings[i].c_str()));
    return array;
}

// The inverse of NewStringArray: the names become UTF-8 strings owned by the vector, so the font
// code never works on the managed array itself.
std::vector<std::string> ReadStringArray(ScriptingArrayPtr array)
{
    std::vector<std::string> strings;
    const int count = GetScriptingArrayLength(array);
    strings.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        strings.push_back(ScriptingStringToUtf8(GetScriptingArrayStringElement(array, i)));
    return strings;
}

// The cast drops the fraction towards zero, so 14.9 becomes 14 and -3.7 becomes -3. The ascent
// property and both glyph queries go through here, which keeps their values equal for one font.
int32_t TruncatedAscent(const Font& font) { return static_cast<int32_t>(font.GetAscent()); }
} // namespace

ScriptingArrayPtr Font_CUSTOM_GetOSInstalledFontNames()
{
    std::vector<std::string> names;
    TextRenderingPrivate::GetOSInstalledFontNames(names);
    return NewStringArray(names);
}

// Binding comes last, so the wrapper is attached only to a font that has been reset, awoken and
// named. The cast relies on the class ID passed to the creation call being that of Font.
void Font_CUSTOM_Internal_CreateFont(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    auto* font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->AwakeAfterLoad(kAwakeCreatedFromCode);
    font->SetName(ScriptingStringToUtf8(name).c_str());
    BindScriptingWrapper(wrapper, *font);
}

void Font_CUSTOM_Internal_CreateDynamicFont(ScriptingObjectPtr wrapper, ScriptingArrayPtr names, int32_t size)
{
    Font* font = Font::CreateDynamicFont(ReadStringArray(names), size);
    // Creation can yield no font. The wrapper then stays unbound, and instance calls on it raise
    // instead of working on a missing font.
    if (font != nullptr)
        BindScriptingWrapper(wrapper, *font);
}

ScriptingObjectPtr Font_Get_Custom_PropMaterial(ScriptingObjectArg<Font> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetDefaultMaterial().Resolve());
}

void Font_Set_Custom_PropMaterial(ScriptingObjectArg<Font> self, ScriptingObjectPtr material)
{
    // The material is passed on as a reference built from its instance ID, not as a native
    // pointer. The getter resolves that reference again each time it is read.
    self.GetNativeOrThrow()->SetDefaultMaterial(PPtr<Orlen::Material>(GetInstanceIDFromScriptingWrapper(material)));
}

// Asks about the font as a whole, not about what is in its texture, which is the test
// GetCharacterInfo makes. The argument is one UTF-16 unit, so a character that needs a surrogate
// pair cannot be asked for.
bool Font_CUSTOM_HasCharacter(ScriptingObjectArg<Font> self, uint16_t character)
{
    return self.GetNativeOrThrow()->HasCharacter(character);
}

ScriptingArrayPtr Font_Get_Custom_PropFontNames(ScriptingObjectArg<Font> self)
{
    return NewStringArray(self.GetNativeOrThrow()->GetFontNames());
}

void Font_Set_Custom_PropFontNames(ScriptingObjectArg<Font> self, ScriptingArrayPtr names)
{
    self.GetNativeOrThrow()->SetFontNames(ReadStringArray(names));
}

ScriptingArrayPtr Font_Get_Custom_PropCharacterInfo(ScriptingObjectArg<Font> self)
{
    const Font& font = *self.GetNativeOrThrow();
    const std::vector<CharacterInfo>& rects = font.GetCharacterRects();
    ScriptingArrayPtr array =
        NewScriptingArray(GetCommonScriptingClasses().characterInfo, sizeof(ScriptingCharacterInfo), static_cast<int>(rects.size()));
    // The ascent belongs to the font and not to a glyph, so it is computed once and the same
    // number goes into every element.
    const int32_t ascent = TruncatedAscent(font);
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const CharacterInfo& native = rects[i];
        // The array stores the structs inline, so fields are written straight into its memory. The
        // size given here must match the one used to create the array, because it sets the
        // distance between elements.
        auto* element = static_cast<ScriptingCharacterInfo*>(GetScriptingArrayElementPtr(array, static_cast<int>(i), sizeof(ScriptingCharacterInfo)));
        element->index = native.index;
        element->uv = native.uv;
        element->vert = native.vert;
        element->width = native.width;
        element->size = native.size;
        element->style = native.style;
        element->flipped = native.flipped;
        element->ascent = ascent;
    }
    return array;
}

// Replaces the font's whole glyph list, so glyphs absent from the array are gone afterwards. The
// ascent of each element is not read: changing it in a script and setting the array back has no
// effect on the font.
void Font_Set_Custom_PropCharacterInfo(ScriptingObjectArg<Font> self, ScriptingArrayPtr infos)
{
    Font& font = *self.GetNativeOrThrow();
    const int count = GetScriptingArrayLength(infos);
    std::vector<CharacterInfo> rects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const auto* element = static_cast<const ScriptingCharacterInfo*>(GetScriptingArrayElementPtr(infos, i, sizeof(ScriptingCharacterInfo)));
        CharacterInfo& native = rects[static_cast<size_t>(i)];
        native.index = element->index;
        native.uv = element->uv;
        native.vert = element->vert;
        native.width = element->width;
        native.size = element->size;
        native.style = element->style;
        native.flipped = element->flipped;
    }
    font.SetCharacterRects(std::move(rects));
    // Must follow SetCharacterRects, so that the tables are made from the new glyphs and not from
    // the old ones.
    font.CacheCharacterTables();
}

void Font_CUSTOM_RequestCharactersInTexture(ScriptingObjectArg<Font> self, ScriptingStringPtr characters, int32_t size, int32_t style)
{
    Font& font = *self.GetNativeOrThrow();
    // With no format changes, the single size and style given apply to the whole string.
    const std::vector<TextFormatChange> noFormats;
    font.RequestCharactersInTexture(GetScriptingStringChars(characters), GetScriptingStringLength(characters), size, 1.0f, style,
                                    noFormats);
}

bool Font_CUSTOM_GetCharacterInfo(ScriptingObjectArg<Font> self, uint16_t character, ScriptingCharacterInfo& info, int32_t size,
                                  int32_t style)
{
    Font& font = *self.GetNativeOrThrow();
    // A glyph that is not in the texture at this exact size and style gives false and leaves the
    // caller's struct untouched. A dynamic font may need RequestCharactersInTexture first, with
    // the same size and style.
    if (!font.HasCharacterInTexture(character, size, style))
        return false;
    // Index, size and style repeat the request; the rectangles, rotation flag, width and ascent
    // come from the font.
    info.index = character;
    info.size = size;
    info.style = style;
    font.GetCharacterInfo(character, size, style, info.uv, info.vert, info.flipped);
    info.width = font.GetCharacterWidth(character, size, style);
    info.ascent = TruncatedAscent(font);
    return true;
}

bool Font_Get_Custom_PropDynamic(ScriptingObjectArg<Font> self) { return self.GetNativeOrThrow()->IsDynamic(); }
int32_t Font_Get_Custom_PropAscent(ScriptingObjectArg<Font> self) { return TruncatedAscent(*self.GetNativeOrThrow()); }
int32_t Font_Get_Custom_PropLineHeight(ScriptingObjectArg<Font> self)
{
    // Cut towards zero like the ascent: a spacing of 18.75 is reported as 18.
    return static_cast<int32_t>(self.GetNativeOrThrow()->GetLineSpacing());
}
int32_t Font_Get_Custom_PropFontSize(ScriptingObjectArg<Font> self) { return self.GetNativeOrThrow()->GetFontSize(); }
