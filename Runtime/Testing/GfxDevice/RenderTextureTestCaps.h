#pragma once
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

// The capabilities of a device that renders into textures, for tests on the null and recording
// devices (whose default capability record has no render textures): render textures of every
// format up to 4096 pixels, non-power-of-two sizes, cube maps and mip maps. Restores the record it
// found when it goes.
class ScopedRenderTextureCaps
{
public:
    ScopedRenderTextureCaps() : m_Saved(gGraphicsCaps)
    {
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.npotRenderTextures = 1;
        gGraphicsCaps.hasRenderToCubemap = true;
        gGraphicsCaps.hasRenderTargetMipMaps = true;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
    }
    ~ScopedRenderTextureCaps() { gGraphicsCaps = m_Saved; }
    ScopedRenderTextureCaps(const ScopedRenderTextureCaps&) = delete;
    ScopedRenderTextureCaps& operator=(const ScopedRenderTextureCaps&) = delete;

private:
    GraphicsCaps m_Saved;
};
