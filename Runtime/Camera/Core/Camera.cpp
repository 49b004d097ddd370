/*
 * Holds a camera's settings and keeps its matrices, render target and place in the camera registry
 * in step with them. Setters store a value and raise dirty flags instead of computing matrices at
 * once. While the aspect is implicit it is derived from the pixel rectangle, so changes to the
 * viewport or target compute it again. Changes of depth or target also remove the camera from the
 * registry and add it back if it is active. Loading, entering the manager lists and destruction
 * each bring the same state up to date through the Behaviour callbacks.
 */
#include "Runtime/Camera/Core/Camera.h"
#include <algorithm>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{
constexpr float kMinimumNearClip = 0.01f;
constexpr float kMinimumClipSeparation = 0.01f;
const ColorRGBAf kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);

// The cast holds because the handler is registered for the Camera class ID only.
void HandleCameraTransformChanged(Component* receiver, int /*messageIndex*/, MessageData* /*data*/)
{
    static_cast<Camera*>(receiver)->MarkTransformChanged();
}

} // namespace

ORLEN_DEFINE_INTERFACE_SLOT(ICameraRenderSequence)

Camera::Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // A new camera draws to the back buffer until it is given a target.
    InitializeTargetBuffersFromDevice();
}

Camera::~Camera()
{
    // Passing null makes SetRenderLoop run the destroyer on the loop still held.
    SetRenderLoop(nullptr, nullptr);
}

// The old loop is destroyed with the destroyer it came with, so that call must come before the
// fields are overwritten. Passing the loop already held keeps it alive and only replaces the two
// callbacks.
void Camera::SetRenderLoop(RenderLoop* loop, RenderLoopDestroyer destroyer, RenderLoopCleanup cleanup)
{
    if (m_RenderLoop != nullptr && m_RenderLoopDestroyer != nullptr && m_RenderLoop != loop)
        m_RenderLoopDestroyer(m_RenderLoop);
    m_RenderLoop = loop;
    m_RenderLoopDestroyer = destroyer;
    m_RenderLoopCleanup = cleanup;
}

// Without a device both surfaces are null, but the count is still 1, the lowest that
// SetTargetBuffers accepts too.
void Camera::InitializeTargetBuffersFromDevice()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    m_TargetColorBuffers[0] = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    m_TargetDepthBuffer = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
    m_TargetColorBufferCount = 1;
}

void Camera::InitializeClass()
{
    // Data saved under the old field name is read into the present one.
    RegisterFieldRename(kClassName, "is ortho graphic", "orthographic");
    RegisterMessageHandlers();
}

void Camera::RegisterMessageHandlers()
{
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleCameraTransformChanged, kMessageParameterInt);
}

void Camera::CleanupClass()
{
}

void Camera::Reset()
{
    Behaviour::Reset();
    m_ClearFlags = kCameraClearSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_Depth = 0.0f;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderingPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_OpaqueSortMode = 0;
    m_TransparencySortMode = 0;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    m_Orthographic = false;
    m_HDR = false;
    // Any matrix computed from the former values is now stale.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

// The near plane is settled first because the far plane's limit depends on it. A perspective
// camera with near 0.001 and far 0.005 ends with 0.01 and 0.02. An orthographic camera keeps its
// near plane, which may be zero or negative.
void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, int32_t(kRenderingPathUsePlayerSettings), int32_t(kRenderingPathDeferred));
    if (!m_Orthographic && m_NearClip < kMinimumNearClip)
        m_NearClip = kMinimumNearClip;
    if (m_FarClip < m_NearClip + kMinimumClipSeparation)
        m_FarClip = m_NearClip + kMinimumClipSeparation;
}

void Camera::AwakeAfterLoad(int awakeMode)
{
    // Before the camera joins the registry: a damaged target texture reference renders to the
    // screen, said once.
    LetGoOfDamagedReference(*this, m_TargetTexture, "target texture", awakeMode == kAwakeLoadedFromFile, false);
    Behaviour::AwakeAfterLoad(awakeMode);
    // Its depth may have changed with the load.
    if ((awakeMode & 1) == 0 && IsAddedToManager())
        ReAddToRegistry();
    // Loading may have replaced the fields the matrices are built from, so all three are rebuilt
    // when next needed.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    if (m_ImplicitAspect)
        ResetAspect();
}

// The camera lets go of its own resources and its entries in the LOD managers first, and the base
// class cleans up last.
void Camera::CleanupBeforeDestroy()
{
    if (RenderTexture* texture = GetTargetTexture())
        texture->Release();
    CleanupAfterRender();
    m_CommandBuffers.RemoveAll();
    RemoveCameraFromLODManagers(this);
    Behaviour::CleanupBeforeDestroy();
}

void Camera::EnterManagerLists()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Starting from the present position keeps the first UpdateVelocity from measuring a jump from
    // wherever the camera was before.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // Display indices start at 0, so with one display a camera set to display 1 turns itself off.
    if (int(m_TargetDisplay) >= GetCameraDisplayCount())
        SetEnabled(false);
}

void Camera::LeaveManagerLists()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RemoveCamera(*this);
}

// Removing and adding again is how the registry learns of a changed depth or target, so callers
// store the new value first. Callers also check that the camera is in the manager, as this would
// otherwise add one that is not.
void Camera::ReAddToRegistry()
{
    CameraRegistry* registry = GetCameraRegistryPtr();
    if (registry == nullptr)
        return;
    registry->RemoveCamera(*this);
    registry->AddCamera(*this);
}

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture.Resolve();
}

// The world-to-clip matrix contains the projection, so both go stale together; the world-to-camera
// matrix does not depend on it and stays valid.
void Camera::MarkProjectionDirty()
{
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetNearClipPlane(float value)
{
    m_NearClip = value;
    MarkProjectionDirty();
}

void Camera::SetFarClipPlane(float value)
{
    m_FarClip = value;
    MarkProjectionDirty();
}

void Camera::SetFieldOfView(float value)
{
    m_FieldOfView = value;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool value)
{
    m_Orthographic = value;
    MarkProjectionDirty();
}

// An aspect set by hand lasts until ResetAspect is called: with the implicit flag off, changes to
// the viewport or target leave it alone.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    m_ImplicitAspect = false;
}

// A 1920 by 1080 rectangle gives about 1.778, and one without height gives 1 instead of a division
// by zero. The call also makes the aspect implicit again.
void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect();
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    MarkProjectionDirty();
    m_ImplicitAspect = true;
}

void Camera::UpdateImplicitAspect()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (IsAddedToManager())
        ReAddToRegistry();
}

// Null means the screen: the device's back buffer surfaces are used, or null ones when there is no
// device.
void Camera::SetTargetTexture(RenderTexture* texture)
{
    ORLEN_ASSERT_MAIN_THREAD();
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (texture != nullptr)
    {
        // Create comes before the surfaces are read, so that they exist by then.
        texture->Create();
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    }
    else if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    SetTargetBuffers(texture, 1, &color, depth, &texture);
}

// Both arrays must hold at least count elements, and at least one even for a count of 0, because
// the count is raised to 1. Slots past the count are cleared, so no surface of an earlier target
// stays behind.
void Camera::SetTargetBuffers(RenderTexture* texture, int count, RenderSurfaceBase* const* colorBuffers, RenderSurfaceBase* depthBuffer,
                              RenderTexture* const* bufferTextures)
{
    ORLEN_ASSERT_MAIN_THREAD();
    count = std::clamp(count, 1, kMaxTargetBuffers);
    const int instanceID = texture != nullptr ? texture->GetInstanceID() : 0;
    // A texture that is already the target ends the call. With no texture on either side the IDs
    // are both 0, and the surfaces themselves decide whether anything has changed.
    if (instanceID == m_TargetTexture.GetInstanceID())
    {
        if (texture != nullptr)
            return;
        const bool sameBuffers = count == m_TargetColorBufferCount && depthBuffer == m_TargetDepthBuffer &&
                                 std::equal(colorBuffers, colorBuffers + count, m_TargetColorBuffers);
        if (sameBuffers)
            return;
    }
    CameraRegistry* registry = GetCameraRegistryPtr();
    // Both answers are taken before the fields change and before the camera leaves the registry,
    // since either step can alter them.
    const bool wasCurrent = registry != nullptr && registry->GetCurrentCamera() == this;
    const bool wasOnScreen = GetTargetTexture() == nullptr && m_TargetBufferTextures[0] == nullptr;

    m_TargetTexture = PPtr<RenderTexture>(texture);
    for (int i = 0; i < kMaxTargetBuffers; ++i)
    {
        m_TargetColorBuffers[i] = i < count ? colorBuffers[i] : nullptr;
        m_TargetBufferTextures[i] = i < count ? bufferTextures[i] : nullptr;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depthBuffer;

    // Runs after the new target is stored, because the pixel rectangle may depend on it.
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsAddedToManager() && registry != nullptr)
    {
        ReAddToRegistry();
        // The camera becomes current again only if it was current before and both the old and the
        // new target are off screen.
        if (wasCurrent && !wasOnScreen && (texture != nullptr || m_TargetBufferTextures[0] != nullptr))
            registry->SetCurrentCamera(this);
    }
}

// Takes over the other camera's placement, layer and settings. The transform and layer are skipped
// if either camera has no game object. The render loop and command buffers are not copied: a
// shared loop pointer would be destroyed by both cameras.
void Camera::CopyFrom(const Camera& other)
{
    ORLEN_ASSERT_MAIN_THREAD();
    GameObject* gameObject = GetGameObjectPtr();
    const GameObject* otherObject = other.GetGameObjectPtr();
    if (gameObject != nullptr && otherObject != nullptr)
    {
        Transform* transform = gameObject->GetTransformComponent();
        const Transform* otherTransform = otherObject->GetTransformComponent();
        if (transform != nullptr && otherTransform != nullptr)
        {
            transform->SetLocalScale(otherTransform->GetLocalScale());
            transform->SetPosition(otherTransform->GetPosition());
            transform->SetRotation(Normalize(otherTransform->GetRotation()));
        }
        gameObject->SetLayer(int(otherObject->GetLayer()));
    }
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    // The matrices were copied as they are, so their flags must come along: a matrix that is stale
    // in the other camera has to count as stale here too. These lines also follow the transform
    // changes above, which can raise flags of their own.
    m_DirtyWorldToCameraMatrix = other.m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other.m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other.m_DirtyWorldToClipMatrix;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitProjectionMatrix = other.m_ImplicitProjectionMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    m_TargetColorBufferCount = other.m_TargetColorBufferCount;
    std::copy(std::begin(other.m_TargetColorBuffers), std::end(other.m_TargetColorBuffers), m_TargetColorBuffers);
    std::copy(std::begin(other.m_TargetBufferTextures), std::end(other.m_TargetBufferTextures), m_TargetBufferTextures);
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ClearStencilAfterLightingPass = other.m_ClearStencilAfterLightingPass;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoConvergence = other.m_StereoConvergence;
    m_StereoMirrorMode = other.m_StereoMirrorMode;
    m_TargetDisplay = other.m_TargetDisplay;
    m_TargetEye = other.m_TargetEye;
    m_RenderingPath = other.m_RenderingPath;
    std::copy(std::begin(other.m_LayerCullDistances), std::end(other.m_LayerCullDistances), m_LayerCullDistances);
    m_OpaqueSortMode = other.m_OpaqueSortMode;
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_OcclusionCulling = other.m_OcclusionCulling;
}

// Moving 2 units in a frame of 0.02 seconds gives a speed of 100 units per second. Meant to run
// once per frame: a second call finds the last position already updated and sets the velocity to
// zero.
void Camera::UpdateVelocity()
{
    // A frame of zero length has no measurable speed (the inverse would be infinite).
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    m_Velocity = deltaTime > 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f(0.0f, 0.0f, 0.0f);
    m_LastPosition = position;
}

Shader* Camera::GetReplacementShader() const
{
    return m_ReplacementShader.Resolve();
}

// Null removes the replacement; the tag is stored in either case.
void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_ReplacementShader = PPtr<Shader>(shader);
    m_ReplacementTag = tag;
}

// The caller must supply kLayerCount values, one for each layer, as the length is not checked.
void Camera::SetLayerCullDistances(const float* distances)
{
    std::copy(distances, distances + kLayerCount, m_LayerCullDistances);
}

// The cast is unchecked, so it relies on FindMainCamera returning either a Camera or null; null
// passes through and callers must test for it.
Camera* GetMainCamera()
{
    return static_cast<Camera*>(FindMainCamera());
}

void RegisterClassCallbacks_Camera()
{
    RegisterClassCallbacks(Camera::kClassID, &RegisterObjectClass<Camera>, &Camera::InitializeClass, nullptr, &Camera::CleanupClass);
}
