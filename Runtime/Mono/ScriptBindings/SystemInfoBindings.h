#pragma once
#include <cstdint>

// The internal calls of the managed SystemInfo class, from the device's capability record. Main
// thread.

int32_t SystemInfo_Get_Custom_PropGraphicsShaderLevel();
bool SystemInfo_Get_Custom_PropSupportsRenderTextures();
// Render textures, with non-power-of-two ones at least restricted.
bool SystemInfo_Get_Custom_PropSupportsImageEffects();
bool SystemInfo_Get_Custom_PropSupports3DTextures();
bool SystemInfo_Get_Custom_PropSupportsComputeShaders();
// Formats 0 to 21; any other value (negative ones too) raises ArgumentException "Failed
// SupportsRenderTextureFormat; format is not a valid RenderTextureFormat". False for every format
// without render textures.
bool SystemInfo_CUSTOM_SupportsRenderTextureFormat(int32_t format);
