#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Lighting/ShadowMapJob.h"

class RenderTexture;
namespace Pipeform
{
struct GlobalShaderState;
}

// Drawing a shadow-map job's casters into its "Shadowmap" render texture, on the main thread when
// a render loop is about to light the scene with the job's light: once per cube face (point light),
// once per cascade tile (directional light) or once (spot light), with the casters' shadow-caster
// passes, sorted by draw state and batched.

// One caster part to draw, with its sort key: bit 63 two-sided, 62-32 the material's state key
// (low 31 bits), 31-16 the mesh pool identifier (low 16 bits), 13-0 int(depth × 16383) of the
// caster's centre under the camera's culling clip matrix, clamped to 0 … 1.
struct ShadowCasterKey
{
    uint64_t key = 0;
    int32_t casterIndex = 0;
    int64_t partIndex = 0;
};
uint64_t MakeShadowCasterKey(bool twoSided, uint32_t materialStateKey, int meshPoolID, float depth);
// Whether the second of two consecutive parts keeps the first's draw state: the keys' upper 32 bits
// and the property blocks equal, the LOD fades in one class.
bool SameShadowCasterState(uint64_t keyA, uint32_t blockA, float fadeA, uint64_t keyB, uint32_t blockB, float fadeB);

// The job's shadow map, drawn; null (and the pass context unchanged) when no render texture could
// be made. On return the pass context's property sheet holds the last tile's or face's
// "_ShadowProjectionParams".
RenderTexture* RenderShadowMap(ShadowMapJobHeader& job, Pipeform::GlobalShaderState& passContext);
// Draws the parts of every caster whose mask has the index's bit.
void RenderShadowCasters(int index, const ShadowCullData& cullData, Pipeform::GlobalShaderState& passContext,
                         const dynamic_array<ShadowCasterData>& casters, const dynamic_array<ShadowCasterPart>& parts,
                         const dynamic_array<ShadowCasterRenderer>& renderers);
