#pragma once
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed Sprite and of OrlenEngine.Sprites.DataUtility. A null or
// destroyed sprite raises NullReferenceException.
void Sprite_CUSTOM_INTERNAL_get_rect(ScriptingObjectArg<Sprite> self, Rectf& value);
float Sprite_Get_Custom_PropPixelsPerUnit(ScriptingObjectArg<Sprite> self);
ScriptingObjectPtr Sprite_Get_Custom_PropTexture(ScriptingObjectArg<Sprite> self);
// A tightly packed sprite has no texture rectangle: raises OrlenException.
void Sprite_CUSTOM_INTERNAL_get_textureRect(ScriptingObjectArg<Sprite> self, Rectf& value);
void Sprite_CUSTOM_INTERNAL_get_border(ScriptingObjectArg<Sprite> self, Vector4f& value);
Vector4f DataUtility_CUSTOM_GetInnerUV(ScriptingObjectArg<Sprite> sprite);
Vector4f DataUtility_CUSTOM_GetOuterUV(ScriptingObjectArg<Sprite> sprite);
Vector4f DataUtility_CUSTOM_GetPadding(ScriptingObjectArg<Sprite> sprite);
void DataUtility_CUSTOM_Internal_GetMinSize(ScriptingObjectArg<Sprite> sprite, Vector2f& value);
