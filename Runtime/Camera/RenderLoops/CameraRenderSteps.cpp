#include "Runtime/Camera/RenderLoops/CameraRenderSteps.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/LightCullingStep.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightLists.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/Renderers/CullResults.h"

void CullCameraLights(Camera& camera, const CullingParameters& parameters, CullResults& results)
{
    ShadowCullData& view = results.shadowCullData;
    view.cameraPosition = camera.GetPosition();
    view.nearClip = camera.GetNearClipPlane();
    view.farClip = camera.GetFarClipPlane();
    view.cullingMask = camera.GetCullingMask();
    view.worldToClip = camera.GetWorldToClipMatrix();
    view.cameraForward = camera.GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
    view.cameraForward = NormalizeSafe(view.cameraForward);
    view.shadowDistance = camera.GetShadowCullDistances().x;
    const Rectf pixels = camera.GetPixelRect();
    view.viewport[0] = pixels.x;
    view.viewport[1] = pixels.y;
    view.viewport[2] = pixels.width;
    view.viewport[3] = pixels.height;
    CullLights(parameters, results);
}

void ComputeCameraPerObjectLightLists(Camera& camera, CullResults& results)
{
    (void)camera;
    ScheduleForwardLightsJob(results.forwardLightsJob, results.cullingParameters.renderingPath, results);
}

void RunCameraRenderLoop(Camera& camera, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool clearFirst)
{
    // The opaque loop clears the target itself.
    (void)clearFirst;
    DoRenderLoop(GetCameraRenderLoop(camera), renderingPath, results, shadowCache, false);
}
