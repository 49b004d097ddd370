/*
 * Renders a culled camera from start to finish. CameraRender sends the script messages, draws the
 * depth textures, sets up targets and shader inputs, runs the render loop, applies image filters
 * and then cleans up. CameraSetupRender serves the main image and the depth passes alike, with
 * flags choosing whether it prepares filters or binds targets, so the main set-up has to come
 * after the depth passes. The current target texture on the camera and the shader state carry the
 * result of one step to the next.
 */
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Camera/RenderLoops/DeferredMaterials.h"
#include <cmath>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/SkyboxComponent.h"
#include "Runtime/Camera/RenderLoops/CameraRenderHooks.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/RenderLoops/CameraRenderSteps.h"
#include "Runtime/Camera/Core/GUILayer.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementDrawing.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/FlareLayer.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/BuiltinShaderTime.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

ORLEN_DEFINE_HOOK_SLOT(CameraDebugOverlayDraw, CameraDebugOverlayDraw)

namespace
{

// The interned keyword indices and property names the camera writes, made on first use.
struct CameraRenderNames
{
    int softParticlesKeyword = ShaderKeyword::kSoftParticlesOn;
    int hdrKeyword = ShaderKeyword::kHDROn;
    int gammaKeyword = ShaderKeyword::Create("ORLEN_COLORSPACE_GAMMA");
    int32_t reflection = FastPropertyName::Init("_Reflection");
    int32_t depthTexture = FastPropertyName::Init("_CameraDepthTexture");
    int32_t depthNormalsTexture = FastPropertyName::Init("_CameraDepthNormalsTexture");
    int worldSpaceCameraPos = GetBuiltinVectorID("_WorldSpaceCameraPos");
    int projectionParams = GetBuiltinVectorID("_ProjectionParams");
    int screenParams = GetBuiltinVectorID("_ScreenParams");
    int zBufferParams = GetBuiltinVectorID("_ZBufferParams");
    int orthoParams = GetBuiltinVectorID("orlen_OrthoParams");
    int lightShadowBias = GetBuiltinVectorID("orlen_LightShadowBias");
    int worldToCamera = BuiltinMatrix("_WorldToCamera");
    int cameraToWorld = BuiltinMatrix("_CameraToWorld");
    int cameraProjection = BuiltinMatrix("orlen_CameraProjection");
    int cameraInvProjection = BuiltinMatrix("orlen_CameraInvProjection");

    // The ID stays -1 for a name the device does not know, and the setters below then skip the
    // write.
    static int BuiltinMatrix(const char* name)
    {
        int id = -1;
        FindBuiltinMatrix(name, &id);
        return id;
    }
};

// A function-local static, so the names are looked up at the first render and not during static
// initialisation.
const CameraRenderNames& GetCameraRenderNames()
{
    static const CameraRenderNames names;
    return names;
}

void SetBuiltinVectorIfKnown(BuiltinParamBlock& block, int id, const Vector4f& value)
{
    if (id >= 0)
        block.GetVector(id) = value;
}

void SetBuiltinMatrixIfKnown(BuiltinParamBlock& block, int id, const Matrix4x4f& value)
{
    if (id >= 0)
        block.GetMatrix(id) = value;
}

void SetKeyword(ShaderKeywordSet& keywords, int index, bool enabled)
{
    if (enabled)
        keywords.Enable(index);
    else
        keywords.Disable(index);
}

bool IsDeferredPath(int path)
{
    return path == kRenderingPathPrePass || path == kRenderingPathDeferred;
}

// Asked again at several points of a render, since scripts that run in between may disable the
// camera.
bool IsEnabledForRender(const Camera& camera, uint32_t flags)
{
    return (flags & kCameraRenderEvenIfDisabled) != 0 || camera.GetEnabled();
}

// The sequence the cameras call once it is installed.
class CameraRenderSequence final : public ICameraRenderSequence
{
public:
    void Cull(Camera& camera, const CullRequest& request, CullResults& results) override { CameraCull(camera, request, results); }
    void Render(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams* params,
                uint32_t flags) override
    {
        CameraRender(camera, results, shaderState, params, flags);
    }
    void SetupRender(Camera& camera, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params,
                     uint32_t flags) override
    {
        CameraSetupRender(camera, shaderState, params, flags);
    }
    void CopyToCubeFace(RenderTexture& source, RenderTexture& cube, int face) override
    {
        // The face is already the active target.
        if (Orlen::Material* blitCopy = ImageFilters::GetBlitCopyMaterial())
            ImageFilters::BlitMaterial(&source, &cube, blitCopy, -1, false, face);
    }
};
CameraRenderSequence gCameraRenderSequence;
} // namespace

void InstallCameraRenderSequence()
{
    SetICameraRenderSequence(&gCameraRenderSequence);
}

void UninstallCameraRenderSequence()
{
    // A sequence installed by someone else stays in place; the deferred materials are released
    // either way.
    if (GetICameraRenderSequence() == &gCameraRenderSequence)
        SetICameraRenderSequence(nullptr);
    ReleaseDeferredMaterials();
}

void CameraRender(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams* params,
                  uint32_t flags)
{
    // Results whose cull stopped early are refused here, before anything on the camera changes.
    if (!camera.IsValidToRender() || !results.cullingDone)
        return;
    if (camera.IsRendering())
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                            "(Camera.CopyFrom) if you wish to do this.",
                            camera.GetInstanceID());
        return;
    }
    // Without graphics (batch mode) there is nothing to draw into.
    GfxDevice* devicePointer = GetGfxDeviceUnchecked();
    if (devicePointer == nullptr)
        return;
    GfxDevice& device = *devicePointer;
    if (!device.IsInsideFrame())
        device.BeginFrame();
    // From here to the matching reset below there is no early return. Adding one would leave the
    // flag set, and each later render of this camera would stop at the warning above.
    camera.SetIsRendering(true);
    camera.UpdateVelocity();
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(&camera);
    GetCallbackListRegistry().beforeCameraRender.Invoke(camera);
    // The replacement flag silences the script messages, here and after the loop, and also the GUI
    // layer.
    if ((flags & kCameraRenderReplacementShader) == 0)
    {
        if (GameObject* gameObject = camera.GetGameObjectPtr())
            gameObject->DispatchMessage(kOnPreRender);
        if (ICameraScriptEvents* events = GetICameraScriptEvents())
            events->FireOnPreRender(camera);
    }
    // Read after the pre-render scripts, so a camera they moved is drawn from its new place.
    // Parameters given by the caller win over the camera's.
    const CameraRenderingParams ownParams = params != nullptr ? *params : camera.GetRenderingParams();
    // Must come before the main set-up: the depth passes bind their own textures and set the
    // camera up with no flags, and the next line then sets it up for the main image.
    CameraUpdateDepthTextures(camera, results, shaderState);
    CameraSetupRender(camera, shaderState, ownParams, flags | kCameraRenderPrepareImageFilters);
    CameraDoRender(camera, results, nullptr, nullptr, flags);

    if (IsEnabledForRender(camera, flags))
    {
        // The flares are part of the image the after-everything filters process.
        if (results.replacementShader == nullptr && HasEnabledFlareLayer(camera))
            GetFlareManager().RenderFlares();
        if (results.replacementShader == nullptr)
            if (CameraRegistry* registry = GetCameraRegistryPtr())
                registry->InvokeOnRenderObject();
        // Takes the image from the filters' intermediate textures to the camera's own target; the
        // GUI and the last command buffers below come after it.
        RenderImageFilters(GetCameraRenderLoop(camera), camera.GetTargetTexture(), false);
    }
    // The intermediate texture is no longer the current target; what follows works on the camera's
    // own.
    camera.SetCurrentTargetTexture(camera.GetTargetTexture());
    camera.SetIsRendering(false);
    if (IsEnabledForRender(camera, flags))
    {
        if ((flags & kCameraRenderReplacementShader) == 0)
            if (GUILayer* layer = FindEnabledGUILayer(camera))
                layer->RenderGUILayer();
        ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventAfterEverything, shaderState);
    }

    // The cull's jobs have to end before the intermediate renderers and the results they belong to
    // are cleared.
    results.WaitForJobs();
    if ((flags & kCameraRenderKeepIntermediateRenderers) == 0)
        camera.GetIntermediateRenderers().ClearFrom(0);
    camera.CleanupAfterRender(&results);
}

// With flags of 0, as the depth passes use it, this neither prepares filters nor binds a target,
// but it still sets the HDR and gamma keywords, the camera's current target, the matrices and the
// shader inputs.
void CameraSetupRender(Camera& camera, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params, uint32_t flags)
{
    const CameraRenderNames& names = GetCameraRenderNames();
    GfxDevice& device = GetGfxDevice();
    const bool usingHDR = camera.CalculateUsingHDR();
    camera.SetUsingHDR(usingHDR);
    SetKeyword(shaderState.keywords, names.hdrKeyword, usingHDR);
    SetKeyword(shaderState.keywords, names.gammaKeyword, GetActiveColorSpace() != kLinearColorSpace);

    // A camera with image filters draws into their first intermediate target (or, continuing,
    // into their last output); otherwise into its own target unless it composites on screen.
    const bool forceIntoTexture = camera.GetForceIntoTexture();
    ImageFilters& filters = GetCameraRenderLoop(camera).imageFilters;
    // Comes before the first or last filter target is asked for, since preparing is what sets up
    // the filter chain for this render.
    if ((flags & kCameraRenderPrepareImageFilters) != 0)
        filters.Prepare(forceIntoTexture, usingHDR, camera.GetIntermediateAntiAliasing());
    camera.SetCurrentTargetTexture(nullptr);
    if (!camera.GetCompositesOnScreen(forceIntoTexture))
    {
        RenderTexture* current = nullptr;
        if ((flags & kCameraRenderUseLastFilterTarget) != 0)
            current = filters.GetLastTarget();
        else
        {
            current = filters.GetFirstTarget();
            const uint32_t clear = camera.GetClearFlags();
            // A camera that clears depth only, or nothing, draws over what its target already
            // shows, so that image is copied into the intermediate texture first.
            if (current != nullptr && camera.GetTargetTexture() != nullptr && (clear == kCameraClearDepthOnly || clear == kCameraClearNothing))
                ImageFilters::Blit(camera.GetTargetTexture(), current);
        }
        // Without an intermediate texture the camera draws straight into its own target, which may
        // be null.
        camera.SetCurrentTargetTexture(current != nullptr ? current : camera.GetTargetTexture());
    }

    // Without this flag the bound target stays as it is. The depth passes depend on that, because
    // their texture is already active when they call this.
    if ((flags & kCameraRenderSetTargets) != 0)
    {
        RenderTexture* current = camera.GetCurrentTargetTexture();
        // The surfaces are fetched next, so the texture has to be created by then.
        if (current != nullptr && !current->IsCreated())
            current->Create();
        RenderSurfaceBase* firstColor = nullptr;
        if (current != nullptr)
        {
            RenderTargetSetup setup;
            setup.colorCount = 1;
            setup.color[0] = current->GetColorSurface();
            setup.depth = current->GetDepthSurface();
            setup.mipLevel = 0;
            setup.cubeFace = -1;
            setup.flags = 1;
            if (setup.color[0] != nullptr)
                device.SetRenderTargets(setup);
            firstColor = setup.color[0];
        }
        else
        {
            RenderTargetSetup setup;
            // With no current texture, the camera's own colour and depth buffers are bound,
            // several colours at once if it has them.
            setup.colorCount = camera.GetTargetColorBufferCount();
            for (int i = 0; i < setup.colorCount; ++i)
                setup.color[i] = camera.GetTargetColorBuffer(i);
            setup.depth = camera.GetTargetDepthBuffer();
            if (setup.color[0] != nullptr)
                device.SetRenderTargets(setup);
            // Records the texture behind the first colour buffer, so later steps find the current
            // target in the same place as in the other branch.
            camera.SetCurrentTargetTexture(camera.GetTargetBufferTexture(0));
            firstColor = setup.color[0];
        }
        const bool onBackBuffer = firstColor != nullptr && firstColor->backBuffer != 0;
        if (camera.GetTargetDisplay() == 0)
        {
            // On the back buffer the camera covers its pixel rectangle on the screen; in a texture
            // it uses the render rectangle instead.
            const Rectf rect = onBackBuffer ? camera.GetPixelRect() : camera.GetRenderRectangle();
            device.SetViewport(AdjustDeviceRectNoOp(device, RectfToRectIntRounded(rect)));
        }
    }
    // Both matrices go to the device before the shader inputs, because those update the clip
    // planes from the device and ask it whether the projection is inverted.
    device.SetProjectionMatrix(params.projection);
    device.SetViewMatrix(params.worldToCamera);
    SetCameraShaderInputs(camera, shaderState, params);
}

void SetCameraShaderInputs(Camera& camera, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params)
{
    const CameraRenderNames& names = GetCameraRenderNames();
    GfxDevice& device = GetGfxDevice();
    BuiltinParamBlock& block = device.GetBuiltinParamValues();
    SetGlobalShaderTime(-1.0f);
    SetBuiltinVectorIfKnown(block, names.worldSpaceCameraPos, Vector4f(params.position.x, params.position.y, params.position.z, 0.0f));

    // The view matrix looks along -z. Negating its z row makes depth positive in front of the
    // camera: a point at view z = -5 comes out at 5.
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f worldToCamera = flipZ * params.worldToCamera;
    Matrix4x4f cameraToWorld;
    InvertMatrix4x4General3D(worldToCamera, cameraToWorld);
    SetBuiltinMatrixIfKnown(block, names.worldToCamera, worldToCamera);
    SetBuiltinMatrixIfKnown(block, names.cameraToWorld, cameraToWorld);

    // Elements 12 to 14 are the translation of this column-major matrix. With them zeroed, just
    // the rotation remains, so the reflection lookup does not depend on the camera's position.
    Matrix4x4f reflection = worldToCamera;
    reflection[12] = reflection[13] = reflection[14] = 0.0f;
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    if (shaderState.properties != nullptr)
        shaderState.properties->SetMatrix(names.reflection, reflection * flipY);
    UpdateCameraClipPlanes(device);

    const float nearPlane = camera.GetProjectionNear();
    const float farPlane = camera.GetProjectionFar();
    // A far plane of 0 gives 1 here, which avoids a division by zero; with far = 100 the value is
    // 0.01.
    const float inverseFar = farPlane != 0.0f ? 1.0f / farPlane : 1.0f;
    SetBuiltinVectorIfKnown(block, names.projectionParams,
                            Vector4f(device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, nearPlane, farPlane, inverseFar));

    const Rectf pixelRect = camera.GetPixelRect();
    const float w = pixelRect.width;
    const float h = pixelRect.height;
    // The last two hold one plus the size of a pixel: an 800 by 400 rectangle gives (800, 400,
    // 1.00125, 1.0025).
    SetBuiltinVectorIfKnown(block, names.screenParams, Vector4f(w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h));

    // Factors that turn a depth value d back into distance. Near 0.5 and far 100 give z = 200 and
    // the vector (-199, 200, -1.99, 2). Then 1 / (-1.99 d + 2) is 0.5 at d = 0 and 100 at d = 1,
    // the near and far planes.
    const float z = nearPlane != 0.0f ? farPlane / nearPlane : farPlane;
    SetBuiltinVectorIfKnown(block, names.zBufferParams, Vector4f(1.0f - z, z, (1.0f - z) * inverseFar, z * inverseFar));

    const Matrix4x4f& p = params.projection;
    // Decided from the bottom row of the matrix, 0 0 0 1 for an orthographic projection, and not
    // from the camera's setting, so a custom projection is classed by what it does.
    const bool orthographic = p[3] == 0.0f && p[7] == 0.0f && p[11] == 0.0f && p[15] == 1.0f;
    const float size = camera.GetOrthographicSize();
    // Half the width and half the height of an orthographic view: size 5 with aspect 2 gives 10
    // and 5.
    SetBuiltinVectorIfKnown(block, names.orthoParams, Vector4f(size * camera.GetAspect(), size, 0.0f, orthographic ? 1.0f : 0.0f));

    Matrix4x4f inverseProjection;
    // A perspective matrix has a bottom row other than 0 0 0 1, so it needs the full inverse and
    // not the one used for the view matrix.
    InvertMatrix4x4Full(p, inverseProjection);
    SetBuiltinMatrixIfKnown(block, names.cameraProjection, p);
    SetBuiltinMatrixIfKnown(block, names.cameraInvProjection, inverseProjection);
}

namespace
{
}

// Runs the given function in place of the standard render loop, then the steps that follow either
// of them. CameraRender passes no function.
void CameraDoRender(Camera& camera, CullResults& results, CameraRenderFunction function, void* userData, uint32_t flags)
{
    if (!camera.IsValidToRender())
        return;
    if (function != nullptr)
        function(camera, results, flags, userData);
    else
        RunCameraRenderLoop(camera, results.cullingParameters.renderingPath, results, GetCameraRenderLoop(camera).cameraShadowCache, false);
    if ((flags & kCameraRenderReplacementShader) == 0)
    {
        if (GameObject* gameObject = camera.GetGameObjectPtr())
            gameObject->DispatchMessage(kOnPostRender);
        if (ICameraScriptEvents* events = GetICameraScriptEvents())
            events->FireOnPostRender(camera);
        if (CameraDebugOverlayDraw draw = GetCameraDebugOverlayDraw())
            draw();
    }
    if ((flags & kCameraRenderEvenIfDisabled) != 0 || camera.GetEnabled())
        if (RealtimeGIUpdater* realtimeGI = GetRealtimeGIUpdater())
            realtimeGI->UpdateRealtimeGIForCamera(camera);
    // Undoes the winding of the last mirrored object, so that it does not carry over to whatever
    // is drawn next.
    GetGfxDevice().SetMirroredTransform(false);
    Shader::FinalizePendingShaders();
}

namespace
{
constexpr int kDepthRenderTextureFormat = 1;
constexpr int kARGB32RenderTextureFormat = 0;
constexpr int kPointFilter = 0;
constexpr const char* kDepthNormalsShaderName = "Hidden/Camera-DepthNormalTexture";

// A camera-sized texture of the pool in place of the one the camera held, made the target.
RenderTexture* TakeDepthTarget(RenderTexture* held, int depthFormat, int colorFormat, const char* name)
{
    TempTexturePool* pool = GetTempTexturePool();
    if (pool == nullptr)
        return nullptr;
    pool->ReleaseTemporary(held);
    RenderTexture* texture = pool->GetTemporary(-1, -1, depthFormat, colorFormat, 0, 1, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(kPointFilter);
    // Made active at once, so the callers' clear and draws go into it.
    RenderTexture::SetActive(texture);
    return texture;
}

void SetDepthTextureProperty(Pipeform::GlobalShaderState& shaderState, int32_t name, const RenderTexture& texture)
{
    const TextureInfo info = texture.GetTextureInfo();
    if (shaderState.properties != nullptr)
        shaderState.properties->SetTexture(name, &info);
}

// The depth of the cull's visible objects with their shadow-caster passes.
void RenderDepthTexture(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState)
{
    RenderTexture* texture = TakeDepthTarget(camera.GetDepthTexture(), 2, kDepthRenderTextureFormat, "Camera DepthTexture");
    camera.SetDepthTexture(texture);
    if (texture == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Depth starts at 1, the far end, so pixels that no caster covers read as farthest away.
    device.Clear(7, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
    // Flags of 0 leave the depth texture bound while the camera's matrices and shader inputs are
    // set for the draws.
    CameraSetupRender(camera, shaderState, camera.GetRenderingParams(), 0);
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventBeforeDepthTexture, shaderState);
    // The caster passes draw the camera's own depth: no light's shadow bias.
    SetBuiltinVectorIfKnown(device.GetBuiltinParamValues(), GetCameraRenderNames().lightShadowBias, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    DrawNodesShadowCasterDepth(results.visibleNodes, ReplacementShaderRef{results.replacementShader, results.replacementTagID}, false,
                               shaderState);
    device.SetMirroredTransform(false);
    // Set before the after-depth command buffers run, so they can already sample the new texture.
    SetDepthTextureProperty(shaderState, GetCameraRenderNames().depthTexture, *texture);
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventAfterDepthTexture, shaderState);
}

// View-space normals and depth, drawn with the depth-normals shader picked by "RenderType".
void RenderDepthNormalsTexture(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState)
{
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kDepthNormalsShaderName) : nullptr;
    // Returns before the pool is touched, so the camera keeps the texture it held.
    if (shader == nullptr || !shader->IsSupported())
        return;
    RenderTexture* texture = TakeDepthTarget(camera.GetDepthNormalsTexture(), 1, kARGB32RenderTextureFormat, "Camera DepthNormalsTexture");
    camera.SetDepthNormalsTexture(texture);
    if (texture == nullptr)
        return;
    ClearCurrentTarget(7, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0, nullptr);
    const CameraRenderingParams params = camera.GetRenderingParams();
    // As in the depth pass, no flags: the target taken above stays bound.
    CameraSetupRender(camera, shaderState, params, 0);
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventBeforeDepthNormalsTexture, shaderState);
    DrawNodesWithReplacementShader(results.visibleNodes, shader, "RenderType", shaderState);
    GetGfxDevice().SetMirroredTransform(false);
    SetDepthTextureProperty(shaderState, GetCameraRenderNames().depthNormalsTexture, *texture);
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventAfterDepthNormalsTexture, shaderState);
}
} // namespace

// Works out which textures this render needs, draws them and returns the mask: bit 1 for depth,
// bit 2 for depth with normals. It returns 0 when neither is wanted or they cannot be drawn.
uint32_t CameraUpdateDepthTextures(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState)
{
    const CameraRenderNames& names = GetCameraRenderNames();
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    // Switched off first on every call, so the choice made for one camera does not carry over to
    // the next.
    global.keywords.Disable(names.softParticlesKeyword);
    const bool softParticles = !camera.GetOrthographic() && GetQualitySoftParticles();
    const bool deferred = IsDeferredPath(camera.GetRenderingPath());
    // On the deferred paths the keyword does not wait for bit 1, which may be taken out of the
    // mask further down.
    if (softParticles && deferred)
        global.keywords.Enable(names.softParticlesKeyword);

    const GraphicsCaps& caps = gGraphicsCaps;
    uint32_t mode = camera.GetDepthTextureMode();
    const bool nativeDepthTextures = caps.hasDepthTexture;
    // The deferred paths change the mask according to the hardware. A requested mask of 3 ends as
    // 0 with native depth textures (bit 1 and then bit 2 removed) and as 1 without them, where the
    // separate depth pass is still drawn.
    if (!nativeDepthTextures && deferred)
        mode |= 1;
    bool needsShadowDepth = false;
    // A replacement shader without a caster pass must not cause a depth texture to be drawn for
    // shadows, because that texture is drawn with caster passes.
    const bool replacementWithoutShadows = results.replacementShader != nullptr && results.replacementShader->GetShadowCasterPass() == nullptr;
    if (!replacementWithoutShadows && !deferred && caps.hasShadowCollectorPass && results.directionalLightsCastShadows != 0)
    {
        const Matrix4x4f& projection = camera.GetProjectionMatrix();
        // Elements 2 and 6 are the x and y terms of the projection's depth row. An oblique near
        // plane makes them non-zero, and depth then no longer follows from view z alone, so such a
        // projection does not ask for shadow depth.
        needsShadowDepth = caps.hasShadows && GetQualityShadowDistance() > 0.0f && projection[2] == 0.0f && projection[6] == 0.0f;
        if (needsShadowDepth)
            mode |= 1;
    }
    if (nativeDepthTextures && deferred)
        mode &= ~1u;
    if (deferred)
        mode &= ~2u;
    if (mode == 0 || !caps.supportsRenderTextureFormat[kDepthRenderTextureFormat] || !camera.IsValidToRender())
        return 0;
    if (!RenderTexturesSupported())
        return 0;
    // In force for the texture draws alone. The early returns all lie above this line, so the
    // reset at the end is reached every time.
    SetShadowsServeDepthTexture(needsShadowDepth);
    // Outside the deferred paths, soft particles need the depth texture, so the keyword goes on
    // just when that texture is to be drawn.
    if ((mode & 1) != 0 && softParticles)
        global.keywords.Enable(names.softParticlesKeyword);
    if ((mode & 1) != 0)
        RenderDepthTexture(camera, results, shaderState);
    if ((mode & 2) != 0)
        RenderDepthNormalsTexture(camera, results, shaderState);
    // The OpenGL devices draw on into the camera's own target afterwards.
    if ((mode & 3) != 0 && IsOpenGLRenderer(GetGfxDevice().GetRenderer()))
        RenderTexture::SetActive(camera.GetCurrentTargetTexture());
    SetShadowsServeDepthTexture(false);
    return mode;
}

Orlen::Material* CameraGetSkyboxMaterial(const Camera& camera)
{
    // A skybox component on the camera wins over the scene's skybox; the result may be null when
    // neither has a material.
    if (Orlen::Material* own = GetCameraSkyboxComponentMaterial(camera))
        return own;
    return GetLightingSceneInputs().GetSkyboxMaterial();
}

void CameraRenderSkybox(Camera& camera)
{
    // Other clear modes draw no sky. The command buffers around the sky are skipped with it, also
    // when no material is found.
    if (camera.GetClearFlags() != kCameraClearSkybox)
        return;
    if (Orlen::Material* material = CameraGetSkyboxMaterial(camera))
    {
        Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
        ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventBeforeSkybox, context);
        RenderSkybox(material, camera);
        ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventAfterSkybox, context);
    }
}

// Draws the sky as a clear, whatever the camera's clear flags say and without running command
// buffers. It sets the device's matrices itself and does not put the old ones back, so a caller
// that goes on drawing must set its own.
void CameraClearWithSkybox(bool clearDepth, Camera* camera)
{
    if (camera == nullptr)
        return;
    Orlen::Material* material = CameraGetSkyboxMaterial(*camera);
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f projection;
    camera->GetSkyboxProjectionMatrix(projection, camera->GetNearClipPlane());
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    // Follows both matrices, since the clip planes are updated from what the device holds at that
    // moment.
    UpdateCameraClipPlanes(device);
    if (clearDepth)
        device.Clear(2 | 4, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    RenderSkybox(material, *camera);
}
