#pragma once
#include "Runtime/Lighting/ShadowMapJob.h"

// A directional light's shadow cascades, fitted on the shadow-map job's worker: one orthographic
// light camera per slice of the viewing frustum, snapped to its texels, packed into the map as a
// grid of tiles, and the cascades each caster may reach.

// The directional part of the job's worker: the grid, every cascade (close fit around the casters'
// hull, stable fit around the slice's sphere), the casters' cascade masks, the atlas matrices (an
// unfitted cascade takes the lowest fitted one's).
void FitDirectionalShadowCascades(ShadowMapJobHeader& job);
// Clears in each caster's mask the cascades it cannot reach: by the cascades' spheres under stable
// fit, by each cascade's caster volume with more than one cascade.
void CullShadowCastersPerCascade(dynamic_array<ShadowCasterData>& casters, const ShadowCascade* cascades, int cascadeCount,
                                 const Quaternionf& lightRotation, const Vector3f& lightDirection, const ShadowCullData& cullData);
