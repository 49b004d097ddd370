#pragma once
#include "Runtime/Core/Foundation/Math/Vector4.h"

// The decode vector a shader applies to a texture of the given usage (lightmap format); linear
// only when rendering in linear space and the texture is sRGB.
Vector4f GetTextureDecodeValues(int lightmapFormat, bool linear);
