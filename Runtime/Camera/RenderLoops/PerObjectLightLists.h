#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

class Light;
struct CullResults;
struct VisibleLight;
struct VisibleNode;

// Whether a visible node needs a list for a deferred path: lit by the deferred passes unless a
// material is transparent or lacks the path's pass. The deferred paths install it with their loops;
// without it every node needs a list.
using DeferredLightListNeed = bool (*)(const VisibleNode& node, int renderingPath);
void SetDeferredLightListNeed(DeferredLightListNeed need);

// The scene's two lightmap-data flags (the lighting library installs them; both clear without).
using LightmapDataFlagsQuery = void (*)(bool& hasLightmapDataA, bool& hasLightmapDataB);
void SetLightmapDataFlagsQuery(LightmapDataFlagsQuery query);

// 1 / (1 + 25 d² / r²) of a local light, ×16 for a directional light with shadows, then +1000 for an
// important light and -1000 for a not-important one.
float ComputePerObjectLightImportance(const VisibleLight& light, int shadowType, const Vector3f& nodeCenter);

// Builds, on worker jobs, every visible node's importance-ordered list of the lights that touch it
// into results.perObjectLights and results.perObjectLightOffsets (one entry longer than the visible
// nodes). Returns at once without visible nodes or visible lights. Readers wait on the handle.
JobGroupHandle ScheduleForwardLightsJob(JobGroupHandle& handle, int renderingPath, CullResults& results);
