#pragma once
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"

// One light drawn into a deferred loop's light buffer: its matrix, cookie, position, direction and
// colour, its shadow (cached, or drawn now from its job), then its passes over the stencil bits the
// geometry pass left, with the light's volume marked first where that pays.
struct DeferredLightDrawing
{
    RenderLoop* loop = nullptr;
    Orlen::Material* material = nullptr;
    // The lighting material's pass.
    int passIndex = 0;
    bool hdr = false;
    // The deferred shading material takes its blend factors from "_SrcBlend" and "_DstBlend".
    bool setsBlendFactors = false;
    // The camera's lightmap fade vector.
    Vector4f fade;
    const int32_t* layerTable = nullptr;
    bool leftoverReceivesShadows = false;
    // Makes the light buffer (with the target's depth) the render target; called before the first
    // pass and after a shadow map was drawn.
    void (*bindLightBuffer)(void* user) = nullptr;
    void* user = nullptr;
};

void RenderDeferredLight(const DeferredLightDrawing& drawing, const DeferredLightRecord& record);

// The stencil reference and read mask of pass i of a light of lightmapping mode m, with the light's
// layer bits: mode 0 one pass (128), mode 1 one pass (192, read 192), mode 2 two passes (192, then
// 128).
LightPassStencil GetLightPassStencil(int lightmappingMode, int passIndex, int layerMask);
inline int GetLightPassCount(int lightmappingMode) { return lightmappingMode == 2 ? 2 : 1; }
