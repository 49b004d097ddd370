#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/TextRendering/Font.h"

// The managed CharacterInfo (56 bytes): the native glyph's fields up to its style, the rotation
// flag, and the font's ascent, which the native glyph does not keep.
struct ScriptingCharacterInfo
{
    int32_t index = 0;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    int32_t size = 0;
    int32_t style = 0;
    bool flipped = false;
    int32_t ascent = 0;
};
static_assert(sizeof(ScriptingCharacterInfo) == 56, "the managed CharacterInfo is 56 bytes");

// The internal calls of the managed Font. A receiver whose font is gone raises
// NullReferenceException with the empty message. Main thread.
ScriptingArrayPtr Font_CUSTOM_GetOSInstalledFontNames();
void Font_CUSTOM_Internal_CreateFont(ScriptingObjectPtr wrapper, ScriptingStringPtr name);
void Font_CUSTOM_Internal_CreateDynamicFont(ScriptingObjectPtr wrapper, ScriptingArrayPtr names, int32_t size);
ScriptingObjectPtr Font_Get_Custom_PropMaterial(ScriptingObjectArg<Font> self);
void Font_Set_Custom_PropMaterial(ScriptingObjectArg<Font> self, ScriptingObjectPtr material);
bool Font_CUSTOM_HasCharacter(ScriptingObjectArg<Font> self, uint16_t character);
ScriptingArrayPtr Font_Get_Custom_PropFontNames(ScriptingObjectArg<Font> self);
void Font_Set_Custom_PropFontNames(ScriptingObjectArg<Font> self, ScriptingArrayPtr names);
ScriptingArrayPtr Font_Get_Custom_PropCharacterInfo(ScriptingObjectArg<Font> self);
void Font_Set_Custom_PropCharacterInfo(ScriptingObjectArg<Font> self, ScriptingArrayPtr infos);
void Font_CUSTOM_RequestCharactersInTexture(ScriptingObjectArg<Font> self, ScriptingStringPtr characters, int32_t size, int32_t style);
bool Font_CUSTOM_GetCharacterInfo(ScriptingObjectArg<Font> self, uint16_t character, ScriptingCharacterInfo& info, int32_t size,
                                  int32_t style);
bool Font_Get_Custom_PropDynamic(ScriptingObjectArg<Font> self);
int32_t Font_Get_Custom_PropAscent(ScriptingObjectArg<Font> self);
int32_t Font_Get_Custom_PropLineHeight(ScriptingObjectArg<Font> self);
int32_t Font_Get_Custom_PropFontSize(ScriptingObjectArg<Font> self);
