/*
 * Culls the scene for one camera and leaves the result ready for rendering. Scripts hear of the
 * cull first and may still disable the camera; then the culling parameters are built from the
 * camera, culling groups are updated, pending renderer changes are applied, and node lists, LOD
 * data and replacement shader are filled in before the scene cull itself. The done flag is set
 * last, so a cull that returned early is not marked as done by this code.
 */
#include <cmath>
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderHooks.h"
#include "Runtime/Camera/RenderLoops/CameraRenderSteps.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/CullResultsLOD.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

ORLEN_DEFINE_HOOK_SLOT(CullingGroupStep, CameraCullingGroupStep)

namespace
{

// Clears the culling flag on every way out of the cull core.
class CameraCullingScope
{
public:
    explicit CameraCullingScope(Camera& camera) : m_Camera(camera) { m_Camera.SetIsCulling(true); }
    ~CameraCullingScope() { m_Camera.SetIsCulling(false); }
    CameraCullingScope(const CameraCullingScope&) = delete;
    CameraCullingScope& operator=(const CameraCullingScope&) = delete;

private:
    Camera& m_Camera;
};
} // namespace

ORLEN_DEFINE_INTERFACE_SLOT(ICameraScriptEvents)
ORLEN_DEFINE_INTERFACE_SLOT(RealtimeGIUpdater)

void PrepareCameraCullingParameters(const Camera& camera, const CullRequest& request, int renderingPath, CullingParameters& parameters)
{
    // This system has no occlusion data: the index lists are the plain node lists.
    parameters.worldToClipMatrix = camera.GetWorldToClipMatrix();
    // The position serves both as the origin of the layer distances and as the LOD camera
    // position.
    const Vector3f position = camera.GetPosition();
    parameters.layerCullOrigin = position;

    Plane planes[6];
    ExtractProjectionPlanes(parameters.worldToClipMatrix, planes);
    const float nearClip = camera.GetNearClipPlane();
    const float farClip = camera.GetFarClipPlane();
    // Chosen so that base plus far clip gives back the far plane's own distance; the layer
    // distances below are added to the same base.
    float layerBase = planes[5].m_Distance - farClip;
    if (camera.GetImplicitWorldToCameraMatrix())
    {
        // The camera's own near and far planes are exact where the projection's may be oblique.
        Vector3f z = camera.GetCameraToWorldMatrix().GetAxisZ();
        const float length = Magnitude(z);
        // A degenerate camera axis becomes a zero normal here instead of causing a division by
        // almost zero.
        z = length > 1e-5f ? z * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
        planes[4] = Plane(-z, Dot(z, position) - nearClip);
        // The camera looks along -z. At position (0, 0, 10) with z = (0, 0, 1) and far 100, the
        // distance is -10 + 100 = 90, so points down to z = -90 pass, which is 100 in front of the
        // camera.
        planes[5] = Plane(z, -Dot(z, position) + farClip);
        layerBase = -Dot(z, position);
    }

    LODParameters& lod = parameters.lodParameters;
    lod.isOrthographic = camera.GetOrthographic() ? 1 : 0;
    lod.cameraPosition = position;
    lod.fieldOfView = camera.GetFieldOfView();
    lod.orthoSize = camera.GetOrthographicSize();
    lod.cameraPixelHeight = static_cast<int32_t>(camera.GetPixelRect().height);
    SetCullingPlanes(parameters, planes, 6);
    parameters.layerCullMode = kLayerCullNone;
    parameters.cullingMask = camera.GetCullingMask();

    const float* distances = camera.GetLayerCullDistances();
    if (camera.GetLayerCullSpherical())
    {
        // Copied as they are, zeros included; the planar branch below puts the far clip in place
        // of a zero.
        for (int i = 0; i < Camera::kLayerCount; ++i)
            parameters.layerCullDistances[i] = distances[i];
        parameters.layerCullMode = kLayerCullSpherical;
    }
    else
    {
        // Turns a distance in front of the camera into a plane distance. With the base of -10 from
        // the example above, a layer distance of 30 gives 20, which cuts at z = -20, 30 in front;
        // a zero gives 90, the far plane itself.
        for (int i = 0; i < Camera::kLayerCount; ++i)
            parameters.layerCullDistances[i] = layerBase + (distances[i] != 0.0f ? distances[i] : farClip);
        parameters.layerCullMode = kLayerCullPlanar;
    }

    parameters.customCullFunction = request.customCull;
    parameters.customCullUserData = request.customCullData;
    parameters.cullLights = (request.flags & kCullRequestLightsAndShadows) != 0 ? 1 : 0;
    parameters.isForwardPath = renderingPath == kRenderingPathForward ? 1 : 0;
    parameters.renderingPath = renderingPath;
}

void CameraCull(Camera& camera, const CullRequest& request, CullResults& results)
{
    if (camera.IsCulling())
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", camera.GetInstanceID());
        return;
    }
    if (!camera.IsValidToRender())
        return;

    // The guard already covers "OnPreCull": a script culling the same camera from it would
    // otherwise start a cull that sends "OnPreCull" again, without end.
    CameraCullingScope culling(camera);
    // Scripts run before any parameter is read, so what they change on the camera counts for this
    // cull.
    if (GameObject* gameObject = camera.GetGameObjectPtr())
        gameObject->DispatchMessage(kOnPreCull);
    if (ICameraScriptEvents* events = GetICameraScriptEvents())
        events->FireOnPreCull(camera);
    // The scripts above may have disabled the camera or its game object.
    const GameObject* gameObject = camera.GetGameObjectPtr();
    const bool live = gameObject != nullptr && gameObject->IsActive() && camera.GetEnabled();
    if (!live && (request.flags & kCullRequestEvenIfDisabled) == 0)
        return;

    // Filled in place inside the results, because the render loop later takes the rendering path
    // from there.
    CullingParameters& parameters = results.cullingParameters;
    PrepareCameraCullingParameters(camera, request, camera.GetRenderingPath(), parameters);
    if (CullingGroupStep step = GetCameraCullingGroupStep())
        step(parameters, camera.GetInstanceID(), JobGroupHandle());

    ProcessPendingRendererUpdates(false);
    // Renderer and bounds changes have to be applied before the node lists are taken, or the cull
    // would test old bounds.
    GetRendererSceneRegistry().ApplyPendingBoundsUpdates();

    SetSceneNodeLists(parameters, &camera.GetIntermediateRenderers());
    // Needs the node lists of the line above, from which the index lists are allocated.
    AllocateVisibleIndexLists(results, parameters.nodeLists);
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the LOD step gets zero for both times.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const double now = time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
    ComputeCullResultsLODData(results, &camera, deltaTime, now);

    // A replacement shader in the request wins over the camera's own. An empty camera tag becomes
    // -1, not a tag lookup.
    if (request.replacementShader != nullptr)
    {
        results.replacementShader = request.replacementShader;
        results.replacementTagID = request.replacementTagID;
    }
    else if (Shader* shader = camera.GetReplacementShader())
    {
        results.replacementShader = shader;
        const LabelledString& tag = camera.GetReplacementTag();
        results.replacementTagID = tag.empty() ? -1 : ShaderTagToID(tag.c_str());
    }

    // The scene cull runs on the worker threads; without them (batch mode) its jobs run here.
    CameraCullLightSteps lightSteps(camera);
    FinishSceneCull(parameters, camera, results, &lightSteps);
    // CameraRender refuses results in which this is not set.
    results.cullingDone = true;
}
