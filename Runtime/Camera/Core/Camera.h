#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Camera/Core/CommandBufferEventLists.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"

class RenderTexture;
class Camera;
class Shader;
class Texture;
namespace Pipeform { struct GlobalShaderState; }

// Clear flags of a camera.
enum CameraClearFlags : uint32_t
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepthOnly = 3,
    kCameraClearNothing = 4,
};

// Rendering paths; -1 defers to the player settings.
enum RenderingPath : int32_t
{
    kRenderingPathUsePlayerSettings = -1,
    kRenderingPathVertexLit = 0,
    kRenderingPathForward = 1,
    kRenderingPathPrePass = 2,
    kRenderingPathDeferred = 3,
};

// The matrices a render loop saves while it replaces the camera's own for a while.
struct CameraMatrixState
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Matrix4x4f skyboxProjection;
    bool implicitWorldToCamera = true;
    bool implicitProjection = true;
    bool implicitSkyboxProjection = true;
};


// Flags of Camera::Render.
enum CameraRenderFlags : uint32_t
{
    kCameraRenderEvenIfDisabled = 1,
    kCameraRenderSetTargets = 2,
    kCameraRenderPrepareImageFilters = 4,
    kCameraRenderDontRestoreRenderState = 8,
    kCameraRenderUseLastFilterTarget = 0x10,
    kCameraRenderReplacementShader = 0x20,
    kCameraRenderKeepIntermediateRenderers = 0x40,
};

// Flags of a cull request.
enum CullRequestFlags : uint32_t
{
    kCullRequestEvenIfDisabled = 1,
    kCullRequestUseOcclusion = 2,
    kCullRequestLightsAndShadows = 4,
};

// What a render needs of the camera, taken once per render.
struct CameraRenderingParams
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float fieldOfView = 60.0f;
    float aspect = 1.0f;
};

// The input of one cull, built on the stack.
struct CullRequest
{
    Camera* camera = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTagID = -1;
    uint32_t flags = 0;
    CustomCullFunction customCull = nullptr;
    void* customCullData = nullptr;
};

// The camera's full cull and render sequence (scene culling with lights, the render loop, skybox,
// callbacks), which the render-loops library above installs at start-up. Without one the camera
// runs its least cull and render.
class ICameraRenderSequence
{
public:
    virtual ~ICameraRenderSequence() = default;
    virtual void Cull(Camera& camera, const CullRequest& request, CullResults& results) = 0;
    virtual void Render(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState,
                        const CameraRenderingParams* params, uint32_t flags) = 0;
    // Targets, viewport, matrices and the camera's shader inputs without rendering; the explicit
    // renders use it to give the camera they interrupted its inputs back.
    virtual void SetupRender(Camera& camera, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params,
                             uint32_t flags) = 0;
    // Copies a rendered face into the active face of a cube render texture with the blit-copy
    // material (a cube-map render into a render texture).
    virtual void CopyToCubeFace(RenderTexture& source, RenderTexture& cube, int face) = 0;
};
void SetICameraRenderSequence(ICameraRenderSequence* sequence);
ICameraRenderSequence* GetICameraRenderSequence();

// The render loop a camera owns lives in the render-loops library above: it is made on the first
// render and handed to the camera with the function that frees it when the camera goes.
struct RenderLoop;
using RenderLoopDestroyer = void (*)(RenderLoop* loop);
// Gives back what the loop and the lights of the render's cull (null: none) kept for one
// render; run by CleanupAfterRender.
struct CullResults;
using RenderLoopCleanup = void (*)(RenderLoop* loop, const CullResults* results);


// The component through which the scene is seen: the stored viewing settings, the view,
// projection and world-to-clip matrices derived from them and from the transform (cached and
// rebuilt when dirty), the coordinate conversions, and the target surfaces it draws into. While
// enabled and active it is a member of the camera registry, which renders it every frame.
// Main thread only.
class Camera : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(Camera, Behaviour, false)
public:
    static constexpr int16_t kStoredVersion = 2;
    static constexpr int kMaxTargetBuffers = kMaxSupportedRenderTargets;
    static constexpr int kLayerCount = 32;

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    static void InitializeClass();
    static void CleanupClass();
    // "OnTransformChanged" marks the view dirty; needs a dispatch table being built.
    static void RegisterMessageHandlers();

    void Reset() override;
    // Rendering path clamped to -1 ... 3; a perspective near plane of at least 0.01; a far plane at
    // least 0.01 beyond the near one.
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    // Version 2, nineteen fields after the behaviour's, one routine for every kind.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // --- Settings.
    float GetNearClipPlane() const { return m_NearClip; }
    float GetFarClipPlane() const { return m_FarClip; }
    float GetFieldOfView() const { return m_FieldOfView; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetAspect() const { return m_Aspect; }
    float GetDepth() const { return m_Depth; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    int GetStoredRenderingPath() const { return m_RenderingPath; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    int GetTargetEye() const { return m_TargetEye; }
    bool GetHDR() const { return m_HDR; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    bool GetStereoMirrorMode() const { return m_StereoMirrorMode; }
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    int GetOpaqueSortMode() const { return m_OpaqueSortMode; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetOpaqueSortMode(int mode) { m_OpaqueSortMode = mode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    bool IsRendering() const { return m_IsRendering; }
    PPtr<RenderTexture> GetTargetTexturePPtr() const { return m_TargetTexture; }
    RenderTexture* GetTargetTexture() const;
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    RenderSurfaceBase* GetTargetColorBuffer(int index) const { return m_TargetColorBuffers[index]; }
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceBase* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }

    void SetNearClipPlane(float value);
    void SetFarClipPlane(float value);
    void SetFieldOfView(float value);
    void SetOrthographicSize(float value);
    void SetOrthographic(bool value);
    void SetAspect(float aspect);
    void ResetAspect();
    void UpdateImplicitAspect();
    void SetNormalizedViewportRect(const Rectf& rect);
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    // Moves the camera in the registry's depth order.
    void SetDepth(float depth);
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    void SetDepthTextureMode(uint32_t mode) { m_DepthTextureMode = mode; }

    // --- Matrices.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    // A matrix without an oblique near plane (elements 2 and 6 zero) also becomes the skybox's.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void ResetProjectionMatrix();
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    void CalculateProjectionMatrix(Matrix4x4f& out, float nearPlane, float farPlane) const;
    void GetSkyboxProjectionMatrix(Matrix4x4f& out, float nearPlane) const;
    CameraMatrixState GetMatrixState() const;
    void SetMatrixState(const CameraMatrixState& state);
    // The world-to-camera matrix is rebuilt from the transform on next use.
    void MarkTransformChanged();

    // --- Rectangles and conversions.
    Rectf GetPixelRect() const;
    RectInt GetPixelRectInt() const;
    Rectf GetRenderRectangle() const;
    bool IsValidToRender() const;
    Vector3f GetPosition() const;
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* projected = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector2f& point) const;
    float GetFarPlaneWidth() const;
    // (min(far, the quality level's shadow distance), far).
    Vector2f GetShadowCullDistances() const;

    // --- Targets.
    void SetTargetTexture(RenderTexture* texture);
    void SetTargetBuffers(RenderTexture* texture, int count, RenderSurfaceBase* const* colorBuffers,
                          RenderSurfaceBase* depthBuffer, RenderTexture* const* bufferTextures);
    // Takes the other camera's transform, layer and settings; keeps HDR, the skybox projection and
    // the registry membership.
    void CopyFrom(const Camera& other);

    // --- Rendering. Cull and Render run the installed sequence (the render loops') when there is
    // one; otherwise the least one: the cull works off the queued renderers and hands the results
    // the node lists (the scene's, the frame's intermediate renderers and this camera's own), the
    // render sets up the target, viewport and matrices, clears as the flags say and then empties
    // this camera's intermediate renderers unless asked to keep them.
    // Cull with lights and shadows (and occlusion when the camera uses it).
    void Cull(CullResults& results);
    // The same for a replacement shader selected by a tag (empty: none), even when disabled.
    void CustomCull(Shader* replacementShader, const std::string& tag, CullResults& results);
    // Render with the global shader state and the camera's own parameters.
    void Render(CullResults& results, uint32_t flags);
    void Render(CullResults& results, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams* params, uint32_t flags);
    // The least cull and render, run when no full sequence is installed.
    void CullLeast(const CullRequest& request, CullResults& results);
    void RenderLeast(CullResults& results, uint32_t flags);

    // Sets up targets, viewport, matrices and shader inputs as a render would (the installed
    // sequence's, else the least one), drawing nothing.
    void SetupRender(Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params, uint32_t flags);

    // --- Renders on request, in the middle of someone else's frame: they save and restore the
    // device state they disturb. A render of a disabled camera still draws.
    // Culls with the replacement shader and tag (none: null, empty) and renders once, now.
    void StandaloneRender(uint32_t flags, Shader* replacementShader, const std::string& replacementTag);
    // Renders the faces in faceMask (bit i: face i of +X, -X, +Y, -Y, +Z, -Z) from the camera's
    // position into a readable ARGB32/RGB24 Cubemap or a cube RenderTexture; false when refused.
    bool RenderToCubemap(Texture* target, int faceMask, CustomCullFunction cullCallback = nullptr, void* callbackData = nullptr);
    // Whether the registry renders this camera through RenderStereo: only with an active VR device
    // or a stereoscopic screen, neither of which this platform has.
    bool RendersInStereo() const;
    void RenderStereo(uint32_t renderFlags);
    bool IsRenderingStereo() const { return m_IsRenderingStereo; }

    CameraRenderingParams GetRenderingParams() const;
    // The path this camera draws with: the player's for -1; the light pre-pass and deferred paths
    // only where the device supports them for this camera, else forward.
    int GetRenderingPath() const;
    bool CalculateUsingHDR() const;
    bool IsUsingHDR() const { return m_UsingHDR; }
    bool GetForceIntoTexture() const;
    bool GetCompositesOnScreen(bool forceIntoTexture) const;
    int GetIntermediateAntiAliasing() const;
    // Kept by the render loop's image filters as they are added and removed.
    bool HasAfterOpaqueImageFilters() const { return m_HasAfterOpaqueImageFilters; }
    void SetHasAfterOpaqueImageFilters(bool has) { m_HasAfterOpaqueImageFilters = has; }

    // --- State the render sequence keeps on the camera (main thread).
    bool IsCulling() const { return m_IsCulling; }
    void SetIsCulling(bool culling) { m_IsCulling = culling; }
    void SetIsRendering(bool rendering) { m_IsRendering = rendering; }
    void SetUsingHDR(bool hdr) { m_UsingHDR = hdr; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    // The depth and depth-normals textures of the render in progress, taken from the temporary
    // pool by the depth-texture step; CleanupAfterRender gives them back.
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }
    void SetDepthTexture(RenderTexture* texture) { m_DepthTexture = texture; }
    void SetDepthNormalsTexture(RenderTexture* texture) { m_DepthNormalsTexture = texture; }
    RenderTexture* GetTargetBufferTexture(int index) const { return m_TargetBufferTextures[index]; }
    // m_Velocity from the move since the last render over the frame time; remembers the position.
    void UpdateVelocity();
    Shader* GetReplacementShader() const;
    const LabelledString& GetReplacementTag() const { return m_ReplacementTag; }
    void SetReplacementShader(Shader* shader, const std::string& tag);
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float* distances);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    bool GetImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCameraMatrix; }
    void SetOcclusionCulling(bool value) { m_OcclusionCulling = value; }
    // Clears the render rectangle as the clear flags say (colour only when colorOnly).
    void ClearForRenderLoop(bool colorOnly);
    // After a render with its cull (or null): what the render's command buffers, its loop and
    // its depth textures held goes back to the temporary pool.
    void CleanupAfterRender(const CullResults* results = nullptr);
    // Renderers drawn by this camera only; emptied after each of its renders.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // The command buffers of the camera's 23 events, played back by the render loops.
    CommandBufferEventLists& GetCommandBuffers() { return m_CommandBuffers; }
    RenderLoop* GetRenderLoop() const { return m_RenderLoop; }
    // Takes ownership; a loop the camera already holds is freed first.
    void SetRenderLoop(RenderLoop* loop, RenderLoopDestroyer destroyer, RenderLoopCleanup cleanup = nullptr);

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

private:
    void SetupRenderLeast();
    void MarkProjectionDirty();
    void InitializeTargetBuffersFromDevice();
    void ReAddToRegistry();

    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable Matrix4x4f m_SkyboxProjectionMatrix;
    PPtr<RenderTexture> m_TargetTexture;
    RenderSurfaceBase* m_TargetColorBuffers[kMaxTargetBuffers] = {};
    int32_t m_TargetColorBufferCount = 1;
    RenderSurfaceBase* m_TargetDepthBuffer = nullptr;
    RenderTexture* m_TargetBufferTextures[kMaxTargetBuffers] = {};
    RenderTexture* m_CurrentTargetTexture = nullptr;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    uint32_t m_TargetDisplay = 0;
    int32_t m_TargetEye = 3;
    PPtr<Shader> m_ReplacementShader;
    LabelledString m_ReplacementTag;
    uint32_t m_ClearFlags = kCameraClearSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int32_t m_RenderingPath = kRenderingPathUsePlayerSettings;
    float m_LayerCullDistances[kLayerCount] = {};
    float m_Aspect = 1.0f;
    int32_t m_OpaqueSortMode = 0;
    int32_t m_TransparencySortMode = 0;
    uint32_t m_DepthTextureMode = 0;
    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    mutable bool m_DirtySkyboxProjectionMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitSkyboxProjectionMatrix = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    bool m_ClearStencilAfterLightingPass = false;
    bool m_IsRenderingStereo = false;
    IntermediateRenderers m_IntermediateRenderers;
    CommandBufferEventLists m_CommandBuffers{CommandBufferEventLists::kCameraEventCount};
    RenderLoop* m_RenderLoop = nullptr;
    bool m_HasAfterOpaqueImageFilters = false;
    RenderLoopDestroyer m_RenderLoopDestroyer = nullptr;
    RenderLoopCleanup m_RenderLoopCleanup = nullptr;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
    bool m_StereoMirrorMode = false;
};

// Device answers the rendering-path rules read: light pre-pass support (shader level 30, render
// textures with the depth format, packed depth-stencil, depth textures, 450 MB of memory or an
// unknown amount); deferred shading and multisampled render textures, which this platform never has.
bool DeviceSupportsLightPrePass();
bool DeviceSupportsDeferredShading();
bool DeviceMultisamplesRenderTextures();

// The camera (exactly class 20, enabled) of the first game object tagged "MainCamera"; null when none.
Camera* GetMainCamera();

void RegisterClassCallbacks_Camera();
