/*
 * Takes a camera from culling to a finished image. Cull fills a CullResults and Render consumes
 * it; both hand over to the installed ICameraRenderSequence, or to CullLeast and RenderLeast when
 * there is none. The least form binds targets, clears, calls the render callbacks and cleans up,
 * but draws no scene geometry itself. m_IsCulling and m_IsRendering guard against re-entry, and
 * results.cullingDone ties the two halves together. The remaining methods choose path, HDR and
 * intermediate textures from settings, device capabilities and the projection.
 */
#include "Runtime/Camera/Core/Camera.h"
#include <cmath>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/CullResultsLOD.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

// The camera's cull and render entry points (the full sequence or the least form), its clears,
// and what it decides about the render path, HDR and intermediate textures.

namespace
{
// Clear flags to device clear bits: skybox and solid colour clear everything, depth only keeps
// the colour, nothing clears nothing.
uint32_t DeviceClearBitsForCameraFlags(uint32_t flags)
{
    switch (flags)
    {
    // Bit 1 is the colour, which 7 has and 6 lacks. A flag value not listed here clears
    // everything.
    case kCameraClearDepthOnly: return 6;
    case kCameraClearNothing: return 0;
    default: return 7;
    }
}

// The background colour is authored in sRGB; a linear project clears with its linear value.
float SRGBChannelToLinear(float c)
{
    // The sRGB curve is a straight line near black and a power above it: 0.5 becomes about 0.214.
    // Values over 1, possible in an HDR colour, use a plain 2.2 power, so 2 becomes about 4.59;
    // both powers give 1 at 1.
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.2f);
}

// Alpha is not a colour intensity and is copied unchanged.
ColorRGBAf BackgroundColorToLinear(const ColorRGBAf& c)
{
    return ColorRGBAf(SRGBChannelToLinear(c.r), SRGBChannelToLinear(c.g), SRGBChannelToLinear(c.b), c.a);
}

} // namespace

void Camera::Cull(CullResults& results)
{
    ORLEN_ASSERT_MAIN_THREAD();
    CullRequest request;
    request.camera = this;
    request.flags = kCullRequestLightsAndShadows | (m_OcclusionCulling ? kCullRequestUseOcclusion : 0u);
    if (ICameraRenderSequence* sequence = GetICameraRenderSequence())
        sequence->Cull(*this, request, results);
    else
        CullLeast(request, results);
}

// Differs from Cull in also working for a disabled camera and in carrying a replacement shader for
// the sequence to use. The least form ignores the request.
void Camera::CustomCull(Shader* replacementShader, const std::string& tag, CullResults& results)
{
    ORLEN_ASSERT_MAIN_THREAD();
    CullRequest request;
    request.camera = this;
    request.flags = kCullRequestEvenIfDisabled | kCullRequestLightsAndShadows | (m_OcclusionCulling ? kCullRequestUseOcclusion : 0u);
    request.replacementShader = replacementShader;
    // The tag only means something together with a shader.
    if (replacementShader != nullptr)
        request.replacementTagID = tag.empty() ? -1 : ShaderTagToID(tag.c_str());
    if (ICameraRenderSequence* sequence = GetICameraRenderSequence())
        sequence->Cull(*this, request, results);
    else
        CullLeast(request, results);
}

// Renders with the global shader state and no overriding parameters.
void Camera::Render(CullResults& results, uint32_t flags)
{
    Render(results, Pipeform::GetGlobalShaderState(), nullptr, flags);
}

// The results must come from a cull of this camera. Shader state and parameters reach only an
// installed sequence.
void Camera::Render(CullResults& results, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams* params, uint32_t flags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (ICameraRenderSequence* sequence = GetICameraRenderSequence())
        sequence->Render(*this, results, shaderState, params, flags);
    else
        RenderLeast(results, flags);
}

// Collects the scene's nodes and their LOD data, with no test against the view or occlusion. Each
// early return leaves cullingDone unset by this call.
void Camera::CullLeast(const CullRequest& request, CullResults& results)
{
    ORLEN_ASSERT_MAIN_THREAD();
    (void)request;
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    // Set after the early returns, so that the single exit at the end is enough to clear it.
    m_IsCulling = true;
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(this);
    // Queued renderer changes and then bounds are applied before the node lists are taken, so that
    // the lists describe the present scene.
    ProcessPendingRendererUpdates(false);
    RendererSceneRegistry& sceneRegistry = GetRendererSceneRegistry();
    sceneRegistry.ApplyPendingBoundsUpdates();
    SetSceneNodeLists(results.cullingParameters, &m_IntermediateRenderers);
    // Sized from the node lists, so it has to follow the call that fills them.
    AllocateVisibleIndexLists(results, results.cullingParameters.nodeLists);
    LODParameters& lodParameters = results.cullingParameters.lodParameters;
    lodParameters.isOrthographic = m_Orthographic ? 1 : 0;
    lodParameters.cameraPosition = GetPosition();
    lodParameters.fieldOfView = m_FieldOfView;
    lodParameters.orthoSize = m_OrthographicSize;
    // LOD selection works with the height on screen, here the camera's own rectangle in whole
    // pixels.
    lodParameters.cameraPixelHeight = static_cast<int32_t>(GetPixelRect().height);
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager, no time passes for the LOD computation.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const double now = time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
    ComputeCullResultsLODData(results, this, deltaTime, now);
    // RenderLeast refuses results that lack this mark.
    results.cullingDone = true;
    m_IsCulling = false;
}

// The early returns come before m_IsRendering is set, so a refused call does not disturb a render
// already running on this camera.
void Camera::RenderLeast(CullResults& results, uint32_t flags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (!IsValidToRender() || !results.cullingDone)
        return;
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                            "(Camera.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // Opens a frame when the caller has not; it is not ended here.
    if (!device->IsInsideFrame())
        device->BeginFrame();
    m_IsRendering = true;

    UpdateVelocity();

    // Set again because another camera may have become current since the cull.
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(this);
    // Runs before the targets and matrices are set up, so a change a callback makes to the camera
    // still counts for this render.
    GetCallbackListRegistry().beforeCameraRender.Invoke(*this);
    // Without the flag, the targets, viewport and matrices the caller has set on the device stay
    // in place.
    if ((flags & kCameraRenderSetTargets) != 0)
        SetupRenderLeast();
    ClearForRenderLoop(false);
    // Scripts draw their own geometry after the camera's loop.
    if ((flags & kCameraRenderEvenIfDisabled) != 0 || GetEnabled())
    {
        if (CameraRegistry* registry = GetCameraRegistryPtr())
            registry->InvokeOnRenderObject();
    }

    // Back to the camera's own target, so that GetRenderRectangle gives the viewport's rectangle
    // again outside a render.
    m_CurrentTargetTexture = GetTargetTexture();
    m_IsRendering = false;
    // Jobs on these results must be finished before the intermediate renderers are deleted below.
    results.WaitForJobs();
    if ((flags & kCameraRenderKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.ClearFrom(0);
    CleanupAfterRender(&results);
}

// Binds the target texture if there is one, else the camera's separate colour and depth buffers,
// and then sets viewport and matrices to match. The viewport comes after the target because its
// size depends on it.
void Camera::SetupRenderLeast()
{
    GfxDevice& device = GetGfxDevice();
    m_CurrentTargetTexture = GetTargetTexture();
    bool onBackBuffer = false;
    if (m_CurrentTargetTexture != nullptr)
    {
        RenderTexture::SetActive(m_CurrentTargetTexture);
    }
    else
    {
        RenderTargetSetup setup;
        setup.colorCount = m_TargetColorBufferCount;
        for (int i = 0; i < m_TargetColorBufferCount; ++i)
            setup.color[i] = m_TargetColorBuffers[i];
        setup.depth = m_TargetDepthBuffer;
        // With no first colour surface, the device keeps the targets it has.
        if (setup.color[0] != nullptr)
            device.SetRenderTargets(setup);
        m_CurrentTargetTexture = m_TargetBufferTextures[0];
        // Decides the rectangle below: on the back buffer the viewport applies directly, elsewhere
        // GetRenderRectangle looks at the current target texture.
        onBackBuffer = m_TargetColorBuffers[0] != nullptr && m_TargetColorBuffers[0]->backBuffer != 0;
    }
    if (m_TargetDisplay == 0)
    {
        const Rectf rect = onBackBuffer ? GetPixelRect() : GetRenderRectangle();
        device.SetViewport(AdjustDeviceRectNoOp(device, RectfToRectIntRounded(rect)));
    }
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    UpdateCameraClipPlanes(device);
}

// With colorOnly, depth and stencil are left alone. For a camera that clears only depth this
// leaves 6 & 1 = 0, so nothing is cleared at all.
void Camera::ClearForRenderLoop(bool colorOnly)
{
    uint32_t bits = DeviceClearBitsForCameraFlags(m_ClearFlags);
    if (colorOnly)
        bits &= 1;
    if (bits == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const RectInt area = AdjustDeviceRectNoOp(device, RectfToRectIntRounded(GetRenderRectangle()));
    // Clears ignore the viewport: the scissor keeps them inside this camera's rectangle.
    device.SetScissorRect(area);
    const ColorRGBAf color = GetActiveColorSpace() == kLinearColorSpace ? BackgroundColorToLinear(m_BackGroundColor) : m_BackGroundColor;
    // Depth is cleared to 1, the far end, and stencil to 0.
    device.Clear(bits, color, 1.0f, 0);
    // Left on, the scissor would also cut off later drawing.
    device.DisableScissor();
}

void Camera::CleanupAfterRender(const CullResults* results)
{
    // The render loop's own cleanup gets the results first, while the depth textures released
    // below still exist.
    if (m_RenderLoop != nullptr && m_RenderLoopCleanup != nullptr)
        m_RenderLoopCleanup(m_RenderLoop, results);
    if (TempTexturePool* pool = GetTempTexturePool())
    {
        pool->ReleaseTemporary(m_DepthTexture);
        pool->ReleaseTemporary(m_DepthNormalsTexture);
    }
    // The pool may hand these textures to someone else from now on, so the camera must not keep
    // pointing to them.
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
    m_CommandBuffers.ReleaseTemporaryTextures();
}

// Takes copies, so later changes to the camera do not reach the returned values.
CameraRenderingParams Camera::GetRenderingParams() const
{
    CameraRenderingParams params;
    params.worldToCamera = GetWorldToCameraMatrix();
    params.projection = GetProjectionMatrix();
    params.position = GetPosition();
    params.fieldOfView = m_FieldOfView;
    params.aspect = m_Aspect;
    return params;
}

// Resolves the player setting first, then checks the two deferred paths against device and camera.
// Other paths are returned as they are.
int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderingPathUsePlayerSettings)
        path = GetPlayerRenderingPath();
    if (path != kRenderingPathPrePass && path != kRenderingPathDeferred)
        return path;
    const bool supported = path == kRenderingPathPrePass ? DeviceSupportsLightPrePass() : DeviceSupportsDeferredShading();
    const Matrix4x4f& projection = GetProjectionMatrix();
    // Non-zero entries here mean a tilted near plane, for which the deferred paths are not used.
    const bool obliqueNearPlane = projection[2] != 0.0f || projection[6] != 0.0f;
    if (supported && !m_Orthographic && gGraphicsCaps.hasRenderToTexture && !obliqueNearPlane)
        return path;
    return kRenderingPathForward;
}

// Each test can only turn HDR off: the camera's own switch, the format, the path with its
// anti-aliasing, and last the device's support for HDR with deferred shading.
bool Camera::CalculateUsingHDR() const
{
    if (!m_HDR)
        return false;
    const int hdrFormat = GetGfxDeviceUnchecked() != nullptr ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : 2;
    // The range is tested before the format is used as an index, so a negative or too large format
    // simply means no HDR.
    if (hdrFormat < 0 || hdrFormat >= kRenderTextureFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[hdrFormat])
        return false;
    const int path = GetRenderingPath();
    // Outside the two deferred paths, HDR needs anti-aliasing to be off in the quality settings.
    const bool pathAllows = path == kRenderingPathPrePass || path == kRenderingPathDeferred || GetQualityAntiAliasing() == 0;
    if (!pathAllows)
        return false;
    return path != kRenderingPathDeferred || gGraphicsCaps.hasHDRWithDeferredShading;
}

// The deferred paths need a texture in any case. Otherwise image filters ask for one, unless
// multisampling is available on the screen alone and the quality settings ask for 2 samples or
// more, which keeps the camera on the screen.
bool Camera::GetForceIntoTexture() const
{
    const int path = GetRenderingPath();
    if (path == kRenderingPathPrePass || path == kRenderingPathDeferred)
        return true;
    if (gGraphicsCaps.hasMultiSample && !DeviceMultisamplesRenderTextures() && GetQualityAntiAliasing() >= 2)
        return false;
    return HasAfterOpaqueImageFilters();
}

// True only for a camera drawing straight to the back buffer, with no intermediate or target
// texture.
bool Camera::GetCompositesOnScreen(bool forceIntoTexture) const
{
    if (forceIntoTexture || GetTargetTexture() != nullptr)
        return false;
    const RenderSurfaceBase* first = m_TargetColorBuffers[0];
    if (first == nullptr || first->backBuffer == 0)
        return false;
    const bool screenOnlyMultisample = GetQualityAntiAliasing() >= 2 && gGraphicsCaps.hasMultiSample && !DeviceMultisamplesRenderTextures();
    // A camera that clears only depth or nothing keeps the image already on the screen, so it has
    // to draw on top of it.
    return screenOnlyMultisample || (m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor);
}

// 1 stands for no multisampling and is also the answer for a camera without a target texture.
int Camera::GetIntermediateAntiAliasing() const
{
    // The filters' intermediates match a multisampled target texture; the deferred paths resolve
    // before the filters run.
    const RenderTexture* target = GetTargetTexture();
    const int path = GetRenderingPath();
    if (target != nullptr && gGraphicsCaps.hasMultiSample && path != kRenderingPathPrePass && path != kRenderingPathDeferred)
        return target->GetAntiAliasing();
    return 1;
}

bool DeviceSupportsLightPrePass() { return gGraphicsCaps.hasPrePassRenderLoop; }

bool DeviceSupportsDeferredShading() { return gGraphicsCaps.hasDeferredRenderLoop; }

// Being constantly false, it leaves the screen-only tests in GetForceIntoTexture and
// GetCompositesOnScreen to the device's multisampling and the quality level.
bool DeviceMultisamplesRenderTextures()
{
    return false;
}
