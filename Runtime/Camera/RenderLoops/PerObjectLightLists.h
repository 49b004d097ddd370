#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

class Light;
struct CullResults;
struct VisibleLight;
struct VisibleNode;

// Whether a visible node needs a light list on a deferred path (2 light pre-pass, 3 deferred
// shading): when one of its materials (the default one for an empty slot) is transparent (queue
// above 2500) or has a shader without the path's pass. Such renderers are drawn by the forward loop.
bool NodeNeedsLightListForDeferredPath(const VisibleNode& node, int renderingPath);

// 1 / (1 + 25 d² / r²) of a local light (0 for a light of no range away from its position), ×16 for a directional light with shadows, then +1000 for an
// important light and -1000 for a not-important one.
float ComputePerObjectLightImportance(const VisibleLight& light, int shadowType, const Vector3f& nodeCenter);

// Builds, on worker jobs, every visible node's importance-ordered list of the lights that touch it
// into results.perObjectLights and results.perObjectLightOffsets (one entry longer than the visible
// nodes). Returns at once without visible nodes or visible lights. Readers wait on the handle.
JobGroupHandle ScheduleForwardLightsJob(JobGroupHandle& handle, int renderingPath, CullResults& results);
