#include "Runtime/Camera/RenderLoops/CameraRenderSteps.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Graphics/Renderers/CullResults.h"

void CullCameraLights(Camera& camera, const CullingParameters& parameters, CullResults& results)
{
    // No light sources reach the cull yet: the visible light list stays empty.
    (void)camera;
    (void)parameters;
    results.visibleLights.resize_uninitialized(0);
}

void ComputeCameraPerObjectLightLists(Camera& camera, CullResults& results)
{
    (void)camera;
    (void)results;
}

void RunCameraRenderLoop(Camera& camera, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool clearFirst)
{
    // Every path draws with the forward loop on this platform; until its object lists are in, the
    // loop is the clear of the camera's target and the skybox behind everything.
    (void)renderingPath;
    (void)results;
    (void)shadowCache;
    (void)clearFirst;
    camera.ClearForRenderLoop(false);
    CameraRenderSkybox(camera);
}
