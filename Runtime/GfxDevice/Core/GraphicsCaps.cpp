/*
 * Defines the global capability record and the conservative defaults it holds until a device
 * raises them; fields not assigned here keep their in-class initialisers.
 */
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

GraphicsCaps gGraphicsCaps;
GraphicsCapsGL* gGraphicsCapsGL = nullptr;

GraphicsCaps::GraphicsCaps()
{
    shaderLevel = 20;
    alwaysPresentVertexChannels = 4;
    videoMemoryMB = 16.0f;
    usesOpenGLConventions = false;
    maxAnisoLevel = 1;
    maxTexUnits = 8;
    maxTexCoords = 1;
    maxTexImageUnits = 1;
    maxTextureSize = 256;
    maxCubeMapSize = 64;
    maxRenderTextureSize = 128;
    maxMRTs = 1;
    // Formats above 21 stay false until a device enables them.
    for (int format = 0; format <= 21; ++format)
        supportsTextureFormat[format] = true;
    supportsRenderTextureFormat[kRTFormatDefault] = true;
    supportsRenderTextureFormat[kRTFormatDefaultHDR] = true;
    // Bit n stands for n samples, so 1 << 1 allows single-sampled targets only, for linear and
    // sRGB alike.
    for (uint32_t(&table)[kRenderTextureFormatCount] : renderTextureSampleCounts)
    {
        for (uint32_t& mask : table)
            mask = 1u << 1;
    }
    for (uint32_t& mask : depthBufferSampleCounts)
        mask = 1u << 1;
    clearRespectsViewport = true;
    hasShadows = true;
    shadowSupportLevel = 1;
    usesDesktopShadowPath = true;
    supportsShadowCascades = true;
    hasShadowCollectorPass = true;
    for (int32_t& value : perFormatValues)
        value = -1;
    gl = GraphicsCapsGL();
}
