#pragma once
#include <cstdint>

class Camera;
class ShadowMapCache;
struct CullResults;
struct CullingParameters;

// The steps of the camera's sequence that the render loop's own code provides: the light culling,
// the per-object light lists and the render loop itself. Until that code is in, the loop step
// clears the target and draws the skybox, and the light steps leave the lists empty.

// Finds the visible lights of the cull (with the shadow culling record of the results).
void CullCameraLights(Camera& camera, const CullingParameters& parameters, CullResults& results);
// Fills the per-object light lists of the visible nodes.
void ComputeCameraPerObjectLightLists(Camera& camera, CullResults& results);
// The path's render loop over the visible objects.
void RunCameraRenderLoop(Camera& camera, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool clearFirst);
