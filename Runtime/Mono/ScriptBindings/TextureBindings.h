#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/DisplayBindings.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed Texture, Texture2D and Texture3D. A null or destroyed `this`
// raises NullReferenceException. The pixel calls of Texture2D marked "gated" first require a
// readable texture and otherwise raise OrlenException "Texture '%s' is not readable, ...".
// Creation that the texture refuses destroys the new object and raises OrlenException "Failed to
// create texture because of invalid parameters." (the texture has logged why). Main thread.

int Texture_CUSTOM_Internal_GetWidth(ScriptingObjectArg<Texture> texture);
int Texture_CUSTOM_Internal_GetHeight(ScriptingObjectArg<Texture> texture);
void Texture_Set_Custom_PropFilterMode(ScriptingObjectArg<Texture> self, int mode);
void Texture_Set_Custom_PropAnisoLevel(ScriptingObjectArg<Texture> self, int level);
void Texture_Set_Custom_PropWrapMode(ScriptingObjectArg<Texture> self, int mode);
void Texture_CUSTOM_INTERNAL_get_texelSize(ScriptingObjectArg<Texture> self, Vector2f& value);
int Texture_CUSTOM_GetNativeTextureID(ScriptingObjectArg<Texture> self);

// Mip maps ask for the full chain; linear false stores the sRGB colour space.
void Texture2D_CUSTOM_Internal_Create(ScriptingObjectPtr wrapper, int width, int height, int format, bool mipmap,
                                      bool linear, intptr_t nativeTexture);
// The store's format, else the stored one (ARGB32 when unset); not gated.
int Texture2D_Get_Custom_PropFormat(ScriptingObjectArg<Texture2D> self);
ScriptingObjectPtr Texture2D_Get_Custom_PropWhiteTexture();
// Gated.
void Texture2D_CUSTOM_INTERNAL_CALL_SetPixel(ScriptingObjectArg<Texture2D> self, int x, int y, const ColorRGBAf& colour);
// Gated.
ColorRGBAf Texture2D_CUSTOM_GetPixelBilinear(ScriptingObjectArg<Texture2D> self, float u, float v);
// Gated; a null array counts as no colours.
void Texture2D_CUSTOM_SetPixels(ScriptingObjectArg<Texture2D> self, int x, int y, int blockWidth, int blockHeight,
                                ScriptingArrayPtr colours, int mipLevel);
// Gated; a mip outside the data's chain logs "SetPixels32 failed: invalid miplevel, ...".
void Texture2D_CUSTOM_SetAllPixels32(ScriptingObjectArg<Texture2D> self, ScriptingArrayPtr colours, int mipLevel);
// Gated; a new array of blockWidth × blockHeight colours.
ScriptingArrayPtr Texture2D_CUSTOM_GetPixels(ScriptingObjectArg<Texture2D> self, int x, int y, int blockWidth,
                                             int blockHeight, int mipLevel);
// Gated; null for a mip outside the data's chain, else a new array of the level's size, at least
// one block each way.
ScriptingArrayPtr Texture2D_CUSTOM_GetPixels32(ScriptingObjectArg<Texture2D> self, int mipLevel);
// Gated.
void Texture2D_CUSTOM_Apply(ScriptingObjectArg<Texture2D> self, bool updateMipmaps, bool makeNoLongerReadable);
// Not gated: the texture refuses an unreadable one itself.
bool Texture2D_CUSTOM_Resize(ScriptingObjectArg<Texture2D> self, int width, int height, int format, bool hasMipMap);
// Gated; the rectangle's fields are truncated to integers.
void Texture2D_CUSTOM_INTERNAL_CALL_ReadPixels(ScriptingObjectArg<Texture2D> self, const Rectf& source, int destX,
                                               int destY, bool recalculateMipMaps);

void Texture3D_CUSTOM_Internal_Create(ScriptingObjectPtr wrapper, int width, int height, int depth, int format, bool mipmap);
// Not gated (volumes keep their pixels).
void Texture3D_CUSTOM_SetPixels(ScriptingObjectArg<Texture3D> self, ScriptingArrayPtr colours, int mipLevel);
void Texture3D_CUSTOM_Apply(ScriptingObjectArg<Texture3D> self, bool updateMipmaps);

// The managed RenderTexture. Scripts create render textures lazily: their surfaces come at first
// use. Depth arguments are bits (0 none, up to 16 the 16-bit buffer, else the 4-byte one).
void RenderTexture_CUSTOM_Internal_CreateRenderTexture(ScriptingObjectPtr wrapper);
// From the temporary pool, created lazily; null when the pool refuses the request.
ScriptingObjectPtr RenderTexture_CUSTOM_GetTemporary(int width, int height, int depthBuffer, int format, int readWrite, int antiAliasing);
void RenderTexture_CUSTOM_ReleaseTemporary(ScriptingObjectArg<RenderTexture> texture);
int RenderTexture_CUSTOM_Internal_GetWidth(ScriptingObjectArg<RenderTexture> texture);
int RenderTexture_CUSTOM_Internal_GetHeight(ScriptingObjectArg<RenderTexture> texture);
void RenderTexture_CUSTOM_Internal_SetWidth(ScriptingObjectArg<RenderTexture> texture, int width);
void RenderTexture_CUSTOM_Internal_SetHeight(ScriptingObjectArg<RenderTexture> texture, int height);
void RenderTexture_CUSTOM_Internal_SetSRGBReadWrite(ScriptingObjectArg<RenderTexture> texture, bool sRGB);
void RenderTexture_Set_Custom_PropDepth(ScriptingObjectArg<RenderTexture> self, int depthBits);
int RenderTexture_Get_Custom_PropFormat(ScriptingObjectArg<RenderTexture> self);
void RenderTexture_Set_Custom_PropFormat(ScriptingObjectArg<RenderTexture> self, int format);
void RenderTexture_CUSTOM_INTERNAL_CALL_DiscardContents(ScriptingObjectArg<RenderTexture> self);
void RenderTexture_CUSTOM_INTERNAL_CALL_MarkRestoreExpected(ScriptingObjectArg<RenderTexture> self);
// Created first when needed; (0, null) for a null texture.
void RenderTexture_CUSTOM_GetColorBuffer(ScriptingObjectArg<RenderTexture> self, ScriptingRenderBuffer* buffer);
void RenderTexture_CUSTOM_GetDepthBuffer(ScriptingObjectArg<RenderTexture> self, ScriptingRenderBuffer* buffer);
// Null binds the back buffer.
void RenderTexture_Set_Custom_PropActive(ScriptingObjectArg<RenderTexture> texture);
