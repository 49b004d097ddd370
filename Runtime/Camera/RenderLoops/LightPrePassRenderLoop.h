#pragma once
#include "Runtime/Camera/RenderLoops/DeferredLightDrawing.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"

class RenderTexture;
struct RenderLoop;
struct VisibleLight;

// The light pre-pass loop over a camera's opaque list: the "PREPASSBASE" passes write normals and
// stencil bits into "Deferred NormalsSpec", every visible light adds itself to the "Light Buffer",
// and the "PREPASSFINAL" passes draw the objects again reading it. Objects without a pre-pass
// sub-shader come back in `leftovers` for the forward loop. Main thread; the sort runs on workers.
void RenderLightPrePassLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& leftovers,
                            RenderTexture*& outDepthTexture, RenderTexture*& outDepthNormalsTexture,
                            const dynamic_array<VisibleLight>& visibleLights, bool& outDepthResolved);

namespace LightPrePass
{
// Step 1: the normals texture, with the receivers of shadows among the leftovers in the bounds.
RenderTexture* RenderNormalsSpec(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, RenderTexture* target, const int32_t* layerTable,
                                 dynamic_array<RenderObjectData>& leftovers, bool& leftoverReceivesShadows, MinMaxAABB& receiverBounds);
// Step 2: every light into the light buffer (made on the first light; the 16 x 16 "Fake Light
// Buffer" when none drew), which it answers; nothing without the lighting material.
RenderTexture* RenderLighting(RenderLoop& loop, DeferredLights& lights, RenderTexture* target, TextureID depthTextureID, RenderTexture* normals,
                              const Vector4f& fade, const int32_t* layerTable, bool leftoverReceivesShadows);
// One light with the lighting material's pass of the camera's HDR state.
void RenderLight(const DeferredLightDrawing& drawing, const DeferredLightRecord& record);
// Step 3: every pre-pass object's final pass into the target, reading the light buffer (the
// black or white texture without one).
void RenderFinalPass(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, RenderTexture* target, RenderTexture* lightBuffer, bool hdr);
}
