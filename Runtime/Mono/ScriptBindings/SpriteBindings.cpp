/*
 * Reads a sprite's geometry, texture and atlas coordinates for scripts. The sprite argument is
 * turned into its native object first, and that step raises for a null or destroyed sprite, so the
 * reads after it can rely on a valid object. Larger values go out through a reference or as a
 * returned vector.
 */
#include "Runtime/Mono/ScriptBindings/SpriteBindings.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

void Sprite_CUSTOM_INTERNAL_get_rect(ScriptingObjectArg<Sprite> self, Rectf& value)
{
    value = self.GetNativeOrThrow()->GetRect();
}

float Sprite_Get_Custom_PropPixelsPerUnit(ScriptingObjectArg<Sprite> self)
{
    return self.GetNativeOrThrow()->GetPixelsToUnits();
}

ScriptingObjectPtr Sprite_Get_Custom_PropTexture(ScriptingObjectArg<Sprite> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetRenderData().texture.Resolve());
}

void Sprite_CUSTOM_INTERNAL_get_textureRect(ScriptingObjectArg<Sprite> self, Rectf& value)
{
    const SpriteRenderData& rd = self.GetNativeOrThrow()->GetRenderData();
    // Both flags are masked and compared with the packed flag alone, so only a sprite packed
    // without a rectangle raises. An unpacked sprite, or one with both flags set, passes.
    if ((rd.settingsRaw & (kSpritePacked | kSpriteRectanglePacked)) == kSpritePacked)
        RaiseOrlenException("Sprite is not rectangle-packed. TextureRect is invalid.");
    value = rd.textureRect;
}

void Sprite_CUSTOM_INTERNAL_get_border(ScriptingObjectArg<Sprite> self, Vector4f& value)
{
    value = self.GetNativeOrThrow()->GetBorder();
}

Vector4f DataUtility_CUSTOM_GetInnerUV(ScriptingObjectArg<Sprite> sprite)
{
    return sprite.GetNativeOrThrow()->GetInnerUV();
}

Vector4f DataUtility_CUSTOM_GetOuterUV(ScriptingObjectArg<Sprite> sprite)
{
    return sprite.GetNativeOrThrow()->GetOuterUV();
}

Vector4f DataUtility_CUSTOM_GetPadding(ScriptingObjectArg<Sprite> sprite)
{
    return sprite.GetNativeOrThrow()->GetPadding();
}

void DataUtility_CUSTOM_Internal_GetMinSize(ScriptingObjectArg<Sprite> sprite, Vector2f& value)
{
    value = sprite.GetNativeOrThrow()->GetMinSize();
}
