#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"

// Per-object light selection for the forward and vertex-lit loops: the main directional light, up
// to the pixel-light limit of per-pixel lights, up to four per-vertex lights, the rest folded
// into spherical harmonics, with cross-fades where the list is cut. Runs on the thread that
// renders the camera, after its light culling.

// Appends one block (with its light pointers) to the buffer; returns its byte offset there.
// The pointers point into results.visibleLights.
size_t BuildForwardLightsBlock(dynamic_array<uint8_t>& buffer, const ForwardLightEntry* entries, int count,
                               const CullResults& results, const VisibleNode& node,
                               const ForwardLightsObjectSettings& settings);
// The block at an offset the build returned.
inline const ForwardLightsBlock& GetForwardLightsBlock(const dynamic_array<uint8_t>& buffer, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
}

// Folds one light into the block's harmonics with a weight, attenuated by distance to the
// object's bounds for spot and point lights.
void AddLightToSH(const VisibleNode& node, const Light& light, ForwardLightsBlock& block, float weight);

// min(count, 8) as SInt32, then that many VisibleLight pointers (unaligned); the light pre-pass
// loop's list for vertex-lit objects.
void AppendVertexLightList(dynamic_array<uint8_t>& buffer, const ForwardLightEntry* entries, int count,
                           const CullResults& results);

// Light probes light a renderer that is not lightmapped when its usage mode is 1 (interpolated) and
// interpolation is allowed, or 2 (one probe) and a single probe is allowed.
bool RendererUsesLightProbes(const BaseRenderer& renderer, bool interpolationAllowed, bool singleProbeAllowed);
