/*
 * Binds the cull's two light steps to one camera and starts the render loop for it. The light cull
 * leaves its findings in the cull results, from which the forward light lists are then scheduled.
 */
#include "Runtime/Camera/RenderLoops/CameraRenderSteps.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/LightCullingStep.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightLists.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"

void CameraCullLightSteps::CullLights(const CullingParameters& parameters, CullResults& results)
{
    // The shadow record is filled before the lights are culled, from the replacement shader and
    // tag already in the results. The "::" below picks the free function; without it the method
    // would call itself.
    SetupShadowCullData(m_Camera, m_Camera.GetPosition(), results.replacementShader, results.replacementTagID, parameters, results.shadowCullData);
    ::CullLights(parameters, results);
}

JobGroupHandle CameraCullLightSteps::ScheduleForwardLights(CullResults& results)
{
    return ScheduleForwardLightsJob(results.forwardLightsJob, results.cullingParameters.renderingPath, results);
}

void RunCameraRenderLoop(Camera& camera, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool clearFirst)
{
    // The opaque loop clears the target itself.
    (void)clearFirst;
    DoRenderLoop(GetCameraRenderLoop(camera), renderingPath, results, shadowCache, false);
}
