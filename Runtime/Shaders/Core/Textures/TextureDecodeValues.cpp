/*
 * Maps a texture's usage number to its decode vector; only usages 2 and 5 depend on the linear
 * flag, and unlisted usages get (1, 0.01, 0, 0).
 */
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"

Vector4f GetTextureDecodeValues(int lightmapFormat, bool linear)
{
    switch (lightmapFormat)
    {
        case 1:
        case 7: return Vector4f(2.0f, 0.01f, 0.0f, 0.0f);
        case 2:
        case 5: return linear ? Vector4f(34.493244f, 2.2f, 0.0f, 0.0f) : Vector4f(5.0f, 1.0f, 0.0f, 0.0f); // 5^2.2
        case 4: return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
        default: return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}
