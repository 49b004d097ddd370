#pragma once
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// The built-in default texture of each dimension (0-5), bound where a property has no texture.
// The texture module sets them when it creates its built-in textures; 0 until then.
TextureID GetDefaultTextureIDForDimension(int32_t dimension);
void SetDefaultTextureIDForDimension(int32_t dimension, TextureID id);
