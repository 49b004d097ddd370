/*
 * Answers script queries about the graphics device from the global capability record, without
 * asking the device itself. Support for a single render texture format also depends on render
 * textures being supported in general.
 */
#include "Runtime/Mono/ScriptBindings/SystemInfoBindings.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

namespace
{
bool SystemInfoRenderTexturesSupported() { return gGraphicsCaps.hasRenderToTexture; }
} // namespace

int32_t SystemInfo_Get_Custom_PropGraphicsShaderLevel() { return gGraphicsCaps.shaderLevel; }

bool SystemInfo_Get_Custom_PropSupportsRenderTextures() { return SystemInfoRenderTexturesSupported(); }

bool SystemInfo_Get_Custom_PropSupportsImageEffects()
{
    return gGraphicsCaps.SupportsImageEffects();
}

bool SystemInfo_Get_Custom_PropSupports3DTextures() { return gGraphicsCaps.has3DTexture; }

bool SystemInfo_Get_Custom_PropSupportsComputeShaders() { return gGraphicsCaps.hasComputeShaders; }

bool SystemInfo_CUSTOM_SupportsRenderTextureFormat(int32_t format)
{
    // The cast turns a negative format into a huge unsigned number, so one comparison guards both
    // ends of the table: -1 becomes 4294967295.
    if (static_cast<uint32_t>(format) >= static_cast<uint32_t>(kRenderTextureFormatCount))
        RaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    return SystemInfoRenderTexturesSupported() && gGraphicsCaps.supportsRenderTextureFormat[format];
}
