/*
 * Keeps a camera's lens, viewport, targets and cached matrices, and runs its culling and
 * rendering. Setters store a value and raise dirty flags, and the matrix getters rebuild on
 * demand, unless a matrix was set explicitly. A frame goes through Cull and then Render with the
 * same CullResults: both hand over to the ICameraRenderSequence when there is one, or take the
 * built-in least path, which renders nothing until the results are marked as culled. The pixel
 * rectangle comes from the current target and drives the implicit aspect, the screen conversions,
 * the device viewport and the clear area, so a change of target or viewport has to refresh the
 * aspect. The camera registry is told again whenever depth or target changes while the camera is
 * listed.
 */
#include "Runtime/Camera/Camera.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/CameraPlatform.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Camera/RenderingProjectSettings.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResultsLOD.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/LeastFormTextures.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Shaders/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Pipeform/ShaderTags.h"

namespace
{

// A viewport this thin or thinner, as a fraction of the target, counts as empty in
// IsValidToRender.
constexpr float kViewportEpsilon = 1e-5f;
constexpr float kSizeEpsilon = 1e-6f;
// Applies to perspective cameras alone: an orthographic near plane may lie at or behind the
// camera.
constexpr float kMinimumNearClip = 0.01f;
constexpr float kMinimumClipSeparation = 0.01f;
constexpr float kViewportToCameraEpsilon = 1e-7f;
// How far beyond the near plane ScreenPointToRay puts the second point that gives a perspective
// ray its direction. It does not limit the ray's length.
constexpr float kRayFarDistance = 1000.0f;
const ColorRGBAf kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);

// Clear flags to device clear bits: skybox and solid colour clear everything, depth only keeps
// the colour, nothing clears nothing.
uint32_t DeviceClearBitsForCameraFlags(uint32_t flags)
{
    // Bit 1 is the colour, which ClearForRenderLoop relies on when it masks with 1 for a
    // colour-only clear. The value 6 holds the remaining bits and 7 holds them all, so an unknown
    // flag value clears everything.
    switch (flags)
    {
    case kCameraClearDepthOnly: return 6;
    case kCameraClearNothing: return 0;
    default: return 7;
    }
}

// The background colour is authored in sRGB; a linear project clears with its linear value.
float SRGBChannelToLinear(float c)
{
    // The straight segment near black also takes negative input, so the powers below see positive
    // values. For example 0.5 becomes ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214.
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    // From 1 upwards a plain power takes over. It gives exactly 1 at 1, so over-bright colours
    // carry on from the end of the curve above.
    return std::pow(c, 2.2f);
}

// Alpha is passed through as it is, since the sRGB curve applies to the colour channels alone.
ColorRGBAf BackgroundColorToLinear(const ColorRGBAf& c)
{
    return ColorRGBAf(SRGBChannelToLinear(c.r), SRGBChannelToLinear(c.g), SRGBChannelToLinear(c.b), c.a);
}

// The cast holds because RegisterMessageHandlers registers this handler under the camera's own
// class ID.
void HandleCameraTransformChanged(Component* receiver, int /*messageIndex*/, MessageData* /*data*/)
{
    static_cast<Camera*>(receiver)->MarkTransformChanged();
}

// Intersects two rectangles. The far edges are computed from the unclamped input, so cutting the
// left side also shortens the width: x -200 with width 800 inside 0 to 800 gives x 0 and width
// 600. Rectangles that do not meet give a size of zero, not a negative one.
Rectf ClampRectToRect(const Rectf& rect, const Rectf& bounds)
{
    Rectf out;
    out.x = std::max(rect.x, bounds.x);
    out.y = std::max(rect.y, bounds.y);
    out.width = std::max(0.0f, std::min(rect.x + rect.width, bounds.x + bounds.width) - out.x);
    out.height = std::max(0.0f, std::min(rect.y + rect.height, bounds.y + bounds.height) - out.y);
    return out;
}
} // namespace

// Cull, CustomCull and Render look in this slot each time they are called, and fall back to
// CullLeast and RenderLeast while it is empty.
ORLEN_DEFINE_INTERFACE_SLOT(ICameraRenderSequence)


Camera::Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // Gives a new camera the back buffer as its target, so GetPixelRect has a surface to measure
    // before a target is set.
    InitializeTargetBuffersFromDevice();
}

Camera::~Camera()
{
    // Passing no loop makes SetRenderLoop destroy the one still held, through the destroyer it
    // came with.
    SetRenderLoop(nullptr, nullptr);
}

// The camera owns the loop it is given and frees it through the matching destroyer, without
// needing to know the loop's type.
void Camera::SetRenderLoop(RenderLoop* loop, RenderLoopDestroyer destroyer, RenderLoopCleanup cleanup)
{
    // The old loop has to go before its destroyer is overwritten below. Passing the loop already
    // held keeps it alive and just replaces the two functions.
    if (m_RenderLoop != nullptr && m_RenderLoopDestroyer != nullptr && m_RenderLoop != loop)
        m_RenderLoopDestroyer(m_RenderLoop);
    m_RenderLoop = loop;
    m_RenderLoopDestroyer = destroyer;
    m_RenderLoopCleanup = cleanup;
}

void Camera::InitializeTargetBuffersFromDevice()
{
    // Without a device both surfaces are null, and GetPixelRect then falls back to the screen
    // size.
    GfxDevice* device = GetGfxDeviceUnchecked();
    m_TargetColorBuffers[0] = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    m_TargetDepthBuffer = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
    m_TargetColorBufferCount = 1;
}

void Camera::InitializeClass()
{
    RegisterFieldRename(kClassName, "is ortho graphic", "orthographic");
    RegisterMessageHandlers();
}

void Camera::RegisterMessageHandlers()
{
    // Without this message the cached view matrix would keep the old pose after the object moves,
    // because GetWorldToCameraMatrix looks at the dirty flag and not at the transform.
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
    // The lens fields above were written directly and not through their setters, so the flags have
    // to be raised here.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, int32_t(kRenderingPathUsePlayerSettings), int32_t(kRenderingPathDeferred));
    // Near is settled before far, because far is measured from it. A perspective camera with near
    // 0 and far 0 ends with near 0.01 and far 0.02.
    if (!m_Orthographic && m_NearClip < kMinimumNearClip)
        m_NearClip = kMinimumNearClip;
    if (m_FarClip < m_NearClip + kMinimumClipSeparation)
        m_FarClip = m_NearClip + kMinimumClipSeparation;
}

void Camera::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // Its depth may have changed with the load.
    if ((awakeMode & 1) == 0 && IsAddedToManager())
        ReAddToRegistry();
    // Loading fills the fields without going through the setters, so whatever was cached may
    // describe the old values.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    // The loaded viewport may have another shape. An aspect set by hand is kept.
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::CleanupBeforeDestroy()
{
    if (RenderTexture* texture = GetTargetTexture())
        texture->Release();
    CleanupAfterRender();
    // Takes this camera out of the LOD managers while its pointer is still valid. The base class
    // cleanup comes last.
    RemoveCameraFromLODManagers(this);
    Behaviour::CleanupBeforeDestroy();
}

void Camera::EnterManagerLists()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->AddCamera(*this);
    // The target or screen may have changed size while the camera was not listed.
    if (m_ImplicitAspect)
        ResetAspect();
    // Velocity is measured from the last position. Starting from the present one keeps a move made
    // while the camera was not listed from showing up as a sudden speed.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // Displays count from zero, so with one display a camera aimed at display 1 switches itself
    // off.
    if (int(m_TargetDisplay) >= GetCameraDisplayCount())
        SetEnabled(false);
}

void Camera::LeaveManagerLists()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RemoveCamera(*this);
}

// Removing and adding again lets the registry place the camera by its present depth and target.
// Call it after those fields have changed, and only for a camera that is already listed, since it
// would add one that is not.
void Camera::ReAddToRegistry()
{
    CameraRegistry* registry = GetCameraRegistryPtr();
    if (registry == nullptr)
        return;
    registry->RemoveCamera(*this);
    registry->AddCamera(*this);
}

// Null means that no texture is set or that it can't be resolved. Callers then use the target
// buffers or the screen.
RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture.Resolve();
}

// The clip matrix is built from the projection, so both flags go up together. With an explicit
// projection the first flag has no effect until ResetProjectionMatrix makes the matrix implicit
// again.
void Camera::MarkProjectionDirty()
{
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetNearClipPlane(float value)
{
    // The value is stored as given, without the limits of CheckConsistency. IsValidToRender later
    // turns away a near plane that is not in front of the far one.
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

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    // From here on, changes of viewport or target leave the aspect alone, until ResetAspect is
    // called.
    m_ImplicitAspect = false;
}

void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect();
    // A viewport covering the left half of an 800 by 600 target gives 400 / 600, about 0.67. An
    // empty one gives 1, which avoids a division by zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    MarkProjectionDirty();
    // Calling this also hands the aspect back to the camera: it follows the viewport and target
    // again.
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
    // The registry has to place the camera again under its new depth. An unlisted camera is placed
    // when it enters the lists.
    if (IsAddedToManager())
        ReAddToRegistry();
}

// Raises flags and computes nothing, so many moves between two reads cost one rebuild.
void Camera::MarkTransformChanged()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // An explicit matrix is returned untouched even while the dirty flag is up. The flag then
    // waits for ResetWorldToCameraMatrix.
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        Matrix4x4f worldToLocal;
        if (const GameObject* gameObject = GetGameObjectPtr())
        {
            if (const Transform* transform = gameObject->GetTransformComponent())
                worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        }
        // The object looks along its positive z, while view space looks along negative z. A point
        // 5 units ahead has local z 5 and view z -5. The object's scale is left out, so scaling it
        // does not distort the picture.
        Matrix4x4f flipZ;
        flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        m_WorldToCameraMatrix = flipZ * worldToLocal;
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

void Camera::CalculateProjectionMatrix(Matrix4x4f& out, float nearPlane, float farPlane) const
{
    // The orthographic size is half the height of the view. Size 5 with aspect 2 spans -10 to 10
    // across and -5 to 5 upwards.
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize, m_OrthographicSize,
                     nearPlane, farPlane);
    else
        out.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    // Works like the view matrix: rebuilt from the lens fields while implicit, otherwise returned
    // as it was set.
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        CalculateProjectionMatrix(m_ProjectionMatrix, m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // Just this one flag is tested, so whatever changes the view or the projection has to raise it
    // as well as its own. The product applies the view first and then the projection.
    if (m_DirtyWorldToClipMatrix)
    {
        m_WorldToClipMatrix = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    // Inverting the view matrix, and not reading the transform, makes this follow a matrix set by
    // SetWorldToCameraMatrix too.
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    // Moving the object no longer affects the view until ResetWorldToCameraMatrix is called.
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
    // Matrices are stored by columns, so elements 2 and 6 are the x and y terms of the depth row.
    // When either is set the near plane is oblique, and the skybox keeps the projection it had
    // before.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        m_SkyboxProjectionMatrix = matrix;
        m_ImplicitSkyboxProjectionMatrix = false;
    }
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// Drops the explicit skybox projection as well, since SetProjectionMatrix may have set it along
// with the main one.
void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    m_ImplicitSkyboxProjectionMatrix = true;
    m_DirtyProjectionMatrix = true;
    m_DirtySkyboxProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjectionMatrix)
        return m_NearClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    // These terms are zero in a plain centred projection. If one is set, the matrix is off-centre,
    // skewed or oblique, and the near field is used in place of a derived distance.
    if (m[4] != 0.0f || m[8] != 0.0f || m[1] != 0.0f || m[9] != 0.0f || m[2] != 0.0f || m[6] != 0.0f)
        return m_NearClip;
    // The near plane is the sum of the last and third rows, and its offset over the length of its
    // normal is the distance. A perspective matrix with near 1 and far 3 has -2, -1, -3 and 0 in
    // elements 10, 11, 14 and 15: 3 / 3 gives 1.
    return -(m[15] + m[14]) / Magnitude(Vector3f(m[3] + m[2], m[7] + m[6], m[11] + m[10]));
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix)
        return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    if (m[4] != 0.0f || m[8] != 0.0f || m[1] != 0.0f || m[9] != 0.0f || m[2] != 0.0f || m[6] != 0.0f)
        return m_FarClip;
    // The far plane is the last row minus the third. The same near 1, far 3 matrix gives (0 + 3) /
    // |-1 + 2|, which is 3.
    return (m[15] - m[14]) / Magnitude(Vector3f(m[3] - m[2], m[7] - m[6], m[11] - m[10]));
}

void Camera::GetSkyboxProjectionMatrix(Matrix4x4f& out, float nearPlane) const
{
    if (m_ImplicitSkyboxProjectionMatrix)
    {
        // The stored copy uses the camera's own near plane, while the caller's matrix is built
        // separately with the near plane it asked for.
        if (m_DirtySkyboxProjectionMatrix)
        {
            CalculateProjectionMatrix(m_SkyboxProjectionMatrix, m_NearClip, m_FarClip);
            m_DirtySkyboxProjectionMatrix = false;
        }
        CalculateProjectionMatrix(out, nearPlane, m_FarClip);
        return;
    }
    // Recovers the frustum edges from the explicit matrix. Element 0 is 2 * near / width and
    // element 8 is (right + left) / width, so c is the width at the near plane and c * d / 2 its
    // right edge. Elements 5 and 9 give the same vertically.
    const Matrix4x4f& s = m_SkyboxProjectionMatrix;
    // Scales the edges to the requested near plane so that the viewing angles stay the same. With
    // near 0.3, element 0 at 1 and element 8 at 0, the edges are -0.3 and 0.3; asking for near 0.6
    // doubles them.
    const float k = nearPlane / m_NearClip;
    const float c = 2.0f * m_NearClip / s[0];
    const float a = 2.0f * m_NearClip / s[5];
    const float d = s[8] + 1.0f;
    const float e = s[9] + 1.0f;
    const float left = k * c * (d / 2.0f - 1.0f);
    const float right = k * c * d / 2.0f;
    const float bottom = k * a * (e / 2.0f - 1.0f);
    const float top = k * a * e / 2.0f;
    out.SetFrustum(left, right, top, bottom, nearPlane, m_FarClip);
}

// Copies the stored matrices without refreshing them, so an implicit one may be out of date. That
// does no harm when the state goes back through SetMatrixState, which has implicit matrices
// rebuilt.
CameraMatrixState Camera::GetMatrixState() const
{
    CameraMatrixState state;
    state.worldToCamera = m_WorldToCameraMatrix;
    state.projection = m_ProjectionMatrix;
    state.skyboxProjection = m_SkyboxProjectionMatrix;
    state.implicitWorldToCamera = m_ImplicitWorldToCameraMatrix;
    state.implicitProjection = m_ImplicitProjectionMatrix;
    state.implicitSkyboxProjection = m_ImplicitSkyboxProjectionMatrix;
    return state;
}

void Camera::SetMatrixState(const CameraMatrixState& state)
{
    m_WorldToCameraMatrix = state.worldToCamera;
    m_ProjectionMatrix = state.projection;
    m_SkyboxProjectionMatrix = state.skyboxProjection;
    m_ImplicitWorldToCameraMatrix = state.implicitWorldToCamera;
    m_ImplicitProjectionMatrix = state.implicitProjection;
    m_ImplicitSkyboxProjectionMatrix = state.implicitSkyboxProjection;
    // Implicit matrices are rebuilt from the present transform and lens, while explicit ones are
    // used exactly as restored. The clip matrix is not part of the state and has to be computed
    // again.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = m_DirtySkyboxProjectionMatrix = true;
}

Rectf Camera::GetPixelRect() const
{
    float width = 0.0f;
    float height = 0.0f;
    // The size comes from the target texture, then from the first colour buffer, and from the
    // screen when there is neither.
    if (const RenderTexture* texture = GetTargetTexture())
    {
        width = float(texture->GetWidth());
        height = float(texture->GetHeight());
    }
    else if (m_TargetColorBuffers[0] != nullptr)
    {
        width = float(m_TargetColorBuffers[0]->width);
        height = float(m_TargetColorBuffers[0]->height);
    }
    else
    {
        width = float(GetCameraScreenWidth());
        height = float(GetCameraScreenHeight());
    }
    // The viewport is a fraction of the target and may reach past it. A viewport with x 0.5 and
    // width 1 on a target 800 wide starts at 400 and is cut to a width of 400.
    const Rectf& v = m_NormalizedViewPortRect;
    return ClampRectToRect(Rectf(v.x * width, v.y * height, v.width * width, v.height * height), Rectf(0.0f, 0.0f, width, height));
}

RectInt Camera::GetPixelRectInt() const
{
    return RectfToRectIntRounded(GetPixelRect());
}

Rectf Camera::GetRenderRectangle() const
{
    // The viewport applies to the camera's own target. Any other texture being rendered to is
    // covered whole.
    if (m_CurrentTargetTexture == nullptr || m_CurrentTargetTexture == GetTargetTexture())
        return GetPixelRect();
    return Rectf(0.0f, 0.0f, float(m_CurrentTargetTexture->GetWidth()), float(m_CurrentTargetTexture->GetHeight()));
}

bool Camera::IsValidToRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    if (v.width <= kViewportEpsilon || v.height <= kViewportEpsilon)
        return false;
    // The viewport lies wholly outside the target, so clamping it in GetPixelRect would leave
    // nothing.
    if (v.x >= 1.0f || v.x + v.width <= 0.0f || v.y >= 1.0f || v.y + v.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // The sign of the size does not matter, but a size near zero would give a projection without
    // extent. The near plane is not tested, as it may be zero or negative here.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= kSizeEpsilon;
    // A perspective projection needs a near plane in front of the eye and an angle that isn't
    // zero.
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= kSizeEpsilon;
}

Vector3f Camera::GetPosition() const
{
    if (const GameObject* gameObject = GetGameObjectPtr())
    {
        if (const Transform* transform = gameObject->GetTransformComponent())
            return transform->GetPosition();
    }
    return Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* projected) const
{
    Vector3f screen;
    const bool ok = ProjectWorldToScreen(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), GetPixelRectInt(), screen);
    if (projected != nullptr)
        *projected = ok;
    return screen;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    const Vector3f screen = WorldToScreenPoint(point);
    return ScreenToViewportPoint(screen);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect();
    // With a rectangle from x 400 and a width of 400, screen x 600 becomes 0.5. The depth in z is
    // passed on unchanged.
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

// The z of the point is a depth in front of the camera in world units: ScreenPointToRay passes the
// near distance here in its own calls, and GetFarPlaneWidth the far one.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(GetWorldToClipMatrix(), clipToWorld);
    Vector3f world;
    UnprojectScreenToWorld(point, GetCameraToWorldMatrix(), clipToWorld, GetPixelRectInt(), world);
    return world;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect();
    return ScreenToWorldPoint(Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    Matrix4x4f m;
    InvertMatrix4x4Full(GetProjectionMatrix(), m);
    // Viewport 0 to 1 becomes clip space -1 to 1, so the centre 0.5 maps to 0.
    const float a = 2.0f * point.x - 1.0f;
    const float b = 2.0f * point.y - 1.0f;
    const float d = 2.0f * (point.z - m_NearClip) / m_FarClip - 1.0f;
    // The last row of the inverse gives the perspective divisor for x and y. Close to zero there
    // is no finite answer, and the point falls back to the view axis. In both cases z is returned
    // as it came in.
    const float w = m[15] + a * m[3] + b * m[7] + d * m[11];
    if (std::fabs(w) <= kViewportToCameraEpsilon)
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f((m[12] + a * m[0] + b * m[4] + d * m[8]) / w, (m[13] + a * m[1] + b * m[5] + d * m[9]) / w, point.z);
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    // Returned when the point can't be unprojected, so callers get a usable ray with a unit
    // direction.
    const Ray fallback(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(GetWorldToClipMatrix(), clipToWorld);
    const RectInt viewport = GetPixelRectInt();
    Vector3f nearPoint;
    if (!UnprojectScreenToWorld(Vector3f(point.x, point.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint))
        return fallback;
    // Orthographic rays are parallel: each starts at its own point on the near plane and takes the
    // camera's direction. The z axis of view space points backwards, hence the minus sign.
    if (m_Orthographic)
        return Ray(nearPoint, -Normalize(cameraToWorld.GetAxisZ()));
    // In perspective the direction differs for each pixel, so it is taken between two depths under
    // the same pixel.
    Vector3f farPoint;
    if (!UnprojectScreenToWorld(Vector3f(point.x, point.y, m_NearClip + kRayFarDistance), cameraToWorld, clipToWorld, viewport, farPoint))
        return fallback;
    return Ray(nearPoint, Normalize(farPoint - nearPoint));
}

float Camera::GetFarPlaneWidth() const
{
    const Rectf rect = GetPixelRect();
    // Both points share the same y and depth, so their distance is the width alone, in world
    // units. It is the width seen through the viewport, not through the whole target.
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}

Vector2f Camera::GetShadowCullDistances() const
{
    // Shadows never reach past the far plane: with a quality distance of 150, a far plane at 100
    // gives 100 and one at 1000 gives 150.
    return Vector2f(std::min(m_FarClip, GetQualityShadowDistance()), m_FarClip);
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    ORLEN_ASSERT_MAIN_THREAD();
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (texture != nullptr)
    {
        // The texture is created first, so that the surfaces asked for next belong to a created
        // texture.
        texture->Create();
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    }
    else if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    // The single pointers serve as arrays of one element. A null texture here marks the first
    // buffer as having no texture behind it.
    SetTargetBuffers(texture, 1, &color, depth, &texture);
}

void Camera::SetTargetBuffers(RenderTexture* texture, int count, RenderSurfaceBase* const* colorBuffers, RenderSurfaceBase* depthBuffer,
                              RenderTexture* const* bufferTextures)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // At least one colour buffer is read, so both arrays need an entry even when the count passed
    // in is zero.
    count = std::clamp(count, 1, kMaxTargetBuffers);
    const int instanceID = texture != nullptr ? texture->GetInstanceID() : 0;
    // A texture is recognised by its ID alone. Without a texture the ID does not tell one set of
    // buffers from another, so the buffers themselves are compared.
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
    // Both answers have to be taken before the targets are overwritten and the camera is put into
    // the registry again.
    const bool wasCurrent = registry != nullptr && registry->GetCurrentCamera() == this;
    const bool wasOnScreen = GetTargetTexture() == nullptr && m_TargetBufferTextures[0] == nullptr;

    m_TargetTexture = PPtr<RenderTexture>(texture);
    for (int i = 0; i < kMaxTargetBuffers; ++i)
    {
        // Slots past the count are cleared, so no pointer from an earlier, longer set stays
        // behind.
        m_TargetColorBuffers[i] = i < count ? colorBuffers[i] : nullptr;
        m_TargetBufferTextures[i] = i < count ? bufferTextures[i] : nullptr;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depthBuffer;

    // Must follow the assignments above, because the pixel rectangle is measured on the new
    // target.
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsAddedToManager() && registry != nullptr)
    {
        ReAddToRegistry();
        // A current camera that goes from one off-screen target to another is made current again
        // after being listed anew. Moves to or from the screen leave the choice to the registry.
        if (wasCurrent && !wasOnScreen && (texture != nullptr || m_TargetBufferTextures[0] != nullptr))
            registry->SetCurrentCamera(this);
    }
}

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
            // Scale is copied as the local value, but position and rotation in world space, so the
            // two objects may have different parents. The rotation is normalised to keep rounding
            // errors out of the copy.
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
    // Matrices, dirty flags and implicit flags are copied as one set. A clean flag without its
    // matrix would make the getters return this camera's old one.
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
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

void Camera::CustomCull(Shader* replacementShader, const std::string& tag, CullResults& results)
{
    ORLEN_ASSERT_MAIN_THREAD();
    CullRequest request;
    request.camera = this;
    // Differs from Cull by asking for the work even when the camera is disabled, and by carrying
    // the replacement shader.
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

// Renders with the global shader state and without overriding parameters.
void Camera::Render(CullResults& results, uint32_t flags)
{
    Render(results, Pipeform::GetGlobalShaderState(), nullptr, flags);
}

void Camera::Render(CullResults& results, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams* params, uint32_t flags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (ICameraRenderSequence* sequence = GetICameraRenderSequence())
        sequence->Render(*this, results, shaderState, params, flags);
    else
        RenderLeast(results, flags);
}

void Camera::CullLeast(const CullRequest& request, CullResults& results)
{
    ORLEN_ASSERT_MAIN_THREAD();
    (void)request;
    // Guards against culling started again from inside a cull, which would refill the results and
    // node lists while they are in use.
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    // Leaves cullingDone as it was, so fresh results stay unculled and RenderLeast refuses them.
    if (!IsValidToRender())
        return;
    m_IsCulling = true;
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(this);
    // Pending renderer changes and bounds have to be applied before the node lists are taken, or
    // the cull would work on old data.
    ProcessPendingRendererUpdates(false);
    RendererSceneRegistry& sceneRegistry = GetRendererSceneRegistry();
    sceneRegistry.ApplyPendingBoundsUpdates();
    SetSceneNodeLists(results.cullingParameters, &m_IntermediateRenderers);
    // Sized from the node lists set on the line before, so the two calls can't be swapped.
    AllocateVisibleIndexLists(results, results.cullingParameters.nodeLists);
    // These have to be complete before ComputeCullResultsLODData runs below.
    LODParameters& lodParameters = results.cullingParameters.lodParameters;
    lodParameters.isOrthographic = m_Orthographic ? 1 : 0;
    lodParameters.cameraPosition = GetPosition();
    lodParameters.fieldOfView = m_FieldOfView;
    lodParameters.orthoSize = m_OrthographicSize;
    lodParameters.cameraPixelHeight = static_cast<int32_t>(GetPixelRect().height);
    // Without a time manager both times are zero.
    TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const double now = time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
    ComputeCullResultsLODData(results, this, deltaTime, now);
    // RenderLeast checks this mark before it draws. The culling guard is released on the next
    // line, and nothing after it was raised returns early.
    results.cullingDone = true;
    m_IsCulling = false;
}

void Camera::RenderLeast(CullResults& results, uint32_t flags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (!IsValidToRender() || !results.cullingDone)
        return;
    // Callbacks run while this camera is rendering, and one of them may try to render it again.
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
    // Opens a frame if none is open. It is not closed here, so later cameras can share it.
    if (!device->IsInsideFrame())
        device->BeginFrame();
    m_IsRendering = true;

    UpdateVelocity();

    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(this);
    // Runs before the targets and matrices are set up, so changes that a callback makes to this
    // camera still count in this render.
    GetCallbackListRegistry().beforeCameraRender.Invoke(*this);
    // Without this flag the caller's targets, viewport and matrices stay in force.
    if ((flags & kCameraRenderSetTargets) != 0)
        SetupRenderLeast();
    ClearForRenderLoop(false);
    // Scripts draw their own geometry after the camera's loop.
    if ((flags & kCameraRenderEvenIfDisabled) != 0 || GetEnabled())
    {
        if (CameraRegistry* registry = GetCameraRegistryPtr())
            registry->InvokeOnRenderObject();
    }

    // SetupRenderLeast may have made a buffer's texture current; the camera goes back to its own
    // target.
    m_CurrentTargetTexture = GetTargetTexture();
    m_IsRendering = false;
    // Jobs may still be reading the results, so they finish before the intermediate renderers are
    // cleared.
    results.WaitForJobs();
    if ((flags & kCameraRenderKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.ClearFrom(0);
    CleanupAfterRender();
}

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
        // Without a first colour surface the device keeps the targets it has.
        if (setup.color[0] != nullptr)
            device.SetRenderTargets(setup);
        // Null when the buffers have no texture behind them. Otherwise GetRenderRectangle will
        // cover this whole texture.
        m_CurrentTargetTexture = m_TargetBufferTextures[0];
        onBackBuffer = m_TargetColorBuffers[0] != nullptr && m_TargetColorBuffers[0]->backBuffer != 0;
    }
    if (m_TargetDisplay == 0)
    {
        // On the back buffer the viewport rectangle applies, even if a texture is named for the
        // buffer.
        const Rectf rect = onBackBuffer ? GetPixelRect() : GetRenderRectangle();
        device.SetViewport(AdjustDeviceRectNoOp(device, RectfToRectIntRounded(rect)));
    }
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    UpdateCameraClipPlanes(device);
}

void Camera::ClearForRenderLoop(bool colorOnly)
{
    uint32_t bits = DeviceClearBitsForCameraFlags(m_ClearFlags);
    // Keeps the colour bit alone. For clear modes that keep the colour nothing is left, and the
    // method returns below.
    if (colorOnly)
        bits &= 1;
    if (bits == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const RectInt area = AdjustDeviceRectNoOp(device, RectfToRectIntRounded(GetRenderRectangle()));
    // Clears ignore the viewport: the scissor keeps them inside this camera's rectangle.
    device.SetScissorRect(area);
    // Has to match the project's colour space, or the cleared background would differ in
    // brightness from the authored colour.
    const ColorRGBAf color = GetActiveColorSpace() == kLinearColorSpace ? BackgroundColorToLinear(m_BackGroundColor) : m_BackGroundColor;
    device.Clear(bits, color, 1.0f, 0);
    // Left on, the scissor would also crop what is drawn afterwards.
    device.DisableScissor();
}

// Runs after each completed RenderLeast and again before the camera is destroyed, so it has to
// cope with having nothing left to free.
void Camera::CleanupAfterRender()
{
    if (m_RenderLoop != nullptr && m_RenderLoopCleanup != nullptr)
        m_RenderLoopCleanup(m_RenderLoop);
    if (TempTexturePool* pool = GetTempTexturePool())
    {
        pool->ReleaseTemporary(m_DepthTexture);
        pool->ReleaseTemporary(m_DepthNormalsTexture);
    }
    // Cleared so that the next call does not give the same textures back to the pool twice.
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
}

void Camera::UpdateVelocity()
{
    // A frame of zero length has no measurable speed (the inverse would be infinite).
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Moving 2 units in a frame of 0.5 seconds gives a speed of 4.
    m_Velocity = deltaTime > 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f(0.0f, 0.0f, 0.0f);
    // Stored in a frame of zero length too, so a move made then is not counted in the next one.
    m_LastPosition = position;
}

Shader* Camera::GetReplacementShader() const
{
    return m_ReplacementShader.Resolve();
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_ReplacementShader = PPtr<Shader>(shader);
    m_ReplacementTag = tag;
}

void Camera::SetLayerCullDistances(const float* distances)
{
    // The caller's array must hold kLayerCount values. They are copied, so it need not outlive the
    // call.
    std::copy(distances, distances + kLayerCount, m_LayerCullDistances);
}

CameraRenderingParams Camera::GetRenderingParams() const
{
    CameraRenderingParams params;
    // Goes through the getters, so the matrices are up to date, unlike those in GetMatrixState.
    params.worldToCamera = GetWorldToCameraMatrix();
    params.projection = GetProjectionMatrix();
    params.position = GetPosition();
    params.fieldOfView = m_FieldOfView;
    params.aspect = m_Aspect;
    return params;
}

int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderingPathUsePlayerSettings)
        path = GetPlayerRenderingPath();
    // The other paths need no special support and are returned as they are.
    if (path != kRenderingPathPrePass && path != kRenderingPathDeferred)
        return path;
    const bool supported = path == kRenderingPathPrePass ? DeviceSupportsLightPrePass() : DeviceSupportsDeferredShading();
    const Matrix4x4f& projection = GetProjectionMatrix();
    const bool obliqueNearPlane = projection[2] != 0.0f || projection[6] != 0.0f;
    // Both special paths need device support, a perspective camera, render textures and a near
    // plane that is not oblique. If one is missing, the camera falls back to forward.
    if (supported && !m_Orthographic && gGraphicsCaps.hasRenderToTexture && !obliqueNearPlane)
        return path;
    return kRenderingPathForward;
}

bool Camera::CalculateUsingHDR() const
{
    if (!m_HDR)
        return false;
    const int hdrFormat = GetGfxDeviceUnchecked() != nullptr ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : 2;
    // The range is checked before the format is used as an index into the table.
    if (hdrFormat < 0 || hdrFormat >= kRenderTextureFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[hdrFormat])
        return false;
    const int path = GetRenderingPath();
    // Outside the two deferred-style paths, HDR gives way to antialiasing: it is used only when
    // the quality setting is 0.
    const bool pathAllows = path == kRenderingPathPrePass || path == kRenderingPathDeferred || GetQualityAntiAliasing() == 0;
    if (!pathAllows)
        return false;
    return path != kRenderingPathDeferred || gGraphicsCaps.hasHDRWithDeferredShading;
}

bool Camera::GetForceIntoTexture() const
{
    const int path = GetRenderingPath();
    if (path == kRenderingPathPrePass || path == kRenderingPathDeferred)
        return true;
    // Where just the screen can be multisampled, going through a texture would lose the
    // antialiasing, so the camera draws straight to the screen, even with image filters.
    if (gGraphicsCaps.hasMultiSample && !DeviceMultisamplesRenderTextures() && GetQualityAntiAliasing() >= 2)
        return false;
    return HasAfterOpaqueImageFilters();
}

bool Camera::GetCompositesOnScreen(bool forceIntoTexture) const
{
    if (forceIntoTexture || GetTargetTexture() != nullptr)
        return false;
    const RenderSurfaceBase* first = m_TargetColorBuffers[0];
    // Compositing on the screen is out of the question when the first buffer is not the back
    // buffer.
    if (first == nullptr || first->backBuffer == 0)
        return false;
    const bool screenOnlyMultisample = GetQualityAntiAliasing() >= 2 && gGraphicsCaps.hasMultiSample && !DeviceMultisamplesRenderTextures();
    // Either the antialiasing exists on the screen alone, or the clear mode keeps the colour
    // already there, which a separate texture would not contain.
    return screenOnlyMultisample || (m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor);
}

int Camera::GetIntermediateAntiAliasing() const
{
    // Render textures carry no sample count yet: their intermediate copies are single-sampled.
    return 1;
}

bool DeviceSupportsLightPrePass() { return gGraphicsCaps.hasPrePassRenderLoop; }

bool DeviceSupportsDeferredShading() { return gGraphicsCaps.hasDeferredRenderLoop; }

// GetForceIntoTexture and GetCompositesOnScreen both ask this. It has to agree with
// GetIntermediateAntiAliasing, which reports a single sample.
bool DeviceMultisamplesRenderTextures()
{
    return false;
}

Camera* GetMainCamera()
{
    // The search returns a less specific type. A null result stays null through the cast, so
    // callers have to check for it.
    return static_cast<Camera*>(FindMainCamera());
}

void RegisterClassCallbacks_Camera()
{
    RegisterClassCallbacks(Camera::kClassID, &RegisterObjectClass<Camera>, &Camera::InitializeClass, nullptr, &Camera::CleanupClass);
}
