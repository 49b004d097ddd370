#pragma once
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// What shader properties read of a texture object: until the texture classes exist, their owners
// describe a texture with this record.
struct TextureInfo
{
    TextureID textureID = 0;
    int32_t dimension = kTexDim2D;   // 1 "1D", 2 "2D", 3 "3D", 4 cube map
    float texelSizeX = 1.0f;         // 1 / width
    float texelSizeY = 1.0f;         // 1 / height
    int32_t glWidth = 1;
    int32_t glHeight = 1;
    int32_t lightmapFormat = 0;      // the texture's usage
    int32_t colorSpace = 0;          // 1 when the texture holds sRGB data
};
