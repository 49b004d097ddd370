#pragma once
#include "Runtime/Camera/RenderLoops/DeferredLightDrawing.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class RenderTexture;
struct ReflectionProbe;
struct RenderLoop;
struct VisibleLight;

// The deferred shading loop over a camera's opaque list: objects with a deferred sub-shader are
// drawn once into four G-buffer textures, reflection probes accumulate into a reflections texture
// added to the light buffer, every light adds its share, and a final pass resolves the light
// buffer into the target (in HDR the target is the light buffer). The rest come back in
// `leftovers` for the forward loop. Outputs stay empty without the deferred shading material.
void DoDeferredShadingLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& leftovers,
                           RenderTexture*& outDepthTexture, RenderTexture*& outDepthNormalsTexture,
                           const dynamic_array<VisibleLight>& visibleLights, bool& outDepthResolved);

namespace DeferredShading
{
// The four G-buffer textures; in HDR the fourth is the target.
struct GBuffer
{
    RenderTexture* textures[4] = {};
};
void RenderGBuffer(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, RenderTexture* target, const int32_t* layerTable,
                   dynamic_array<RenderObjectData>& leftovers, bool& leftoverReceivesShadows, MinMaxAABB& receiverBox, GBuffer& out, bool hdr);
RenderTexture* RenderReflections(RenderLoop& loop, RenderTexture* target);
void ComposeReflections(RenderLoop& loop, RenderTexture* reflections, RenderTexture* lightBuffer);
void RenderLighting(RenderLoop& loop, DeferredLights& lights, RenderTexture* target, const GBuffer& gbuffer, const Vector4f& fade,
                    const int32_t* layerTable, bool leftoverReceivesShadows);
// One light with the deferred material's pass 0, its blend factors by the camera's HDR state.
void RenderLight(const DeferredLightDrawing& drawing, const DeferredLightRecord& record);
void RenderFinalPass(RenderLoop& loop, RenderTexture* target, RenderTexture* lightBuffer);

// The G-buffer formats: target 2 (normals) and 3 (light buffer) take ARGB2101010 where the device
// renders it; the reflections take ARGBHalf in HDR where it can, else the same choice.
int GetGBufferFormat(int target);
int GetReflectionsFormat(bool hdr);
}

// Probes by importance ascending, for equal importance the larger box first; a missing probe
// counts as importance 1 and size 0.
bool ReflectionProbeLess(const ReflectionProbe* a, const ReflectionProbe* b);
