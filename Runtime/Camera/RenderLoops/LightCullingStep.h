#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

struct CullResults;
struct CullingParameters;
struct ShadowCasterCullRecord;
struct VisibleLight;

// The light step of a camera cull, on the main thread while the scene culling jobs run: the enabled
// lights that can reach the view become the cull's visible lights in five groups (directional with
// the brightest first, on-screen spot, on-screen point, off-screen spot, off-screen point), and the
// lights that will cast shadows get their shadow-caster culling records.
void CullLights(const CullingParameters& parameters, CullResults& results);

// For each visible light in [first, end): a zeroed record when it may cast shadows into the view
// and its light has shadows, else no record.
void AllocateShadowCullRecords(dynamic_array<VisibleLight>& visibleLights, dynamic_array<ShadowCasterCullRecord>& records, int first, int end);
