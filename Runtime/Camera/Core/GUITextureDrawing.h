#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"

class Texture;
namespace Orlen
{
class Material;
}
namespace Pipeform
{
class PropertySheet;
}

// Flat textured rectangles in screen pixels, drawn through the device's dynamic vertex buffer:
// one quad, or with any border nine cells whose borders keep their pixel size. The caller sets up
// the pixel projection. Main thread.

// The material when none is given: "Internal-GUITexture.shader" of the built-in resources, made
// on first use and kept for the process.
Orlen::Material* GetGUITextureMaterial();

// sourceRect in texture coordinates; borders in pixels (left, right, top, bottom). A null texture
// reports "DrawGUITexture: texture is null".
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top, int bottom,
                    ColorRGBA32 colour, Orlen::Material* material);
// The whole texture: source rectangle (0, 0, 1, 1).
void DrawTextureFullSourceRect(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom, ColorRGBA32 colour,
                               Orlen::Material* material);
// "_MainTex" = texture, with a scale that samples only the data area of a texture padded to a
// power of two on the device.
void SetGUITextureProperty(Pipeform::PropertySheet& sheet, Texture* texture);
