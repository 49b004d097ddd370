#pragma once
#include <cstdint>
#include "Runtime/Graphics/Renderers/CullResults.h"

class Camera;
class ShadowMapCache;

// The steps of the camera's sequence that the render loop's own code provides: the light steps of
// its cull and the render loop itself.

// The cull's light steps for one camera: the visible lights with the camera's shadow culling
// record, and the per-object light lists of the visible nodes.
class CameraCullLightSteps final : public ISceneCullLightSteps
{
public:
    explicit CameraCullLightSteps(Camera& camera) : m_Camera(camera) {}
    void CullLights(const CullingParameters& parameters, CullResults& results) override;
    JobGroupHandle ScheduleForwardLights(CullResults& results) override;

private:
    Camera& m_Camera;
};

// The path's render loop over the visible objects.
void RunCameraRenderLoop(Camera& camera, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool clearFirst);
