/*
 * Renders a camera on demand, outside the regular loop: once into its own target, or once per
 * requested face of a cube map. Both paths bring the renderers up to date, take a
 * SavedRenderState, make the camera current, cull, render, and then put the earlier state back.
 * They share the device, the camera registry and the global shader state, and open a device frame
 * themselves when the caller has none open. A CullResults stays on the stack until its jobs have
 * finished. The stereo entry is simpler: it culls and renders once under a flag that
 * RendersInStereo reads.
 */
#include "Runtime/Camera/Core/CameraStandaloneRender.h"
#include <string>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// Rows of the rotation that turns the camera towards each cube face (+X, -X, +Y, -Y, +Z, -Z); the
// faces are seen mirrored, which the reverted backfacing makes up for.
const float kCubeFaceRotationRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
    {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// The per-frame renderer step: the player's (particles first, then the pending renderers), else
// the pending renderers alone.
void UpdateAllRenderersForExplicitRender()
{
    if (ISceneRendering* rendering = GetISceneRendering())
        rendering->UpdateAllRenderers();
    else
        ProcessPendingRendererUpdates(true);
}

// Begins a device frame when none is open; tells whether it did.
bool BeginFrameIfOutside(GfxDevice& device)
{
    // A false result means the frame belongs to the caller, who will close it. Callers keep the
    // result and call EndFrame on every exit after a true one.
    if (device.IsInsideFrame())
        return false;
    device.BeginFrame();
    return true;
}
} // namespace

// The face indexes the table directly, so it must be 0 to 5. For face 0 and position (5, 0, 0),
// the world point (8, 0, 0) moves to (3, 0, 0) and then rotates to (0, 0, -3): straight ahead, as
// the camera looks down its negative z axis.
Matrix4x4f CubeFaceWorldToCamera(int face, const Vector3f& position)
{
    const float (*rows)[3] = kCubeFaceRotationRows[face];
    Matrix4x4f rotation;
    rotation.SetBasisTransposed(Vector3f(rows[0][0], rows[0][1], rows[0][2]), Vector3f(rows[1][0], rows[1][1], rows[1][2]),
                                Vector3f(rows[2][0], rows[2][1], rows[2][2]));
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    // The right-hand factor acts first. Swapped, the rotation would turn about the world origin
    // and not about the camera.
    return rotation * translation;
}

ORLEN_DEFINE_INTERFACE_SLOT(ICameraVRDevice)

void SavedRenderState::Save()
{
    GfxDevice& device = GetGfxDevice();
    viewport = device.GetViewport();
    RenderTexture* active = RenderTexture::GetActive();
    // Instance IDs are kept instead of pointers, because the render in between can run code that
    // destroys the texture or the camera. Restore resolves the IDs again and gets null for a lost
    // object.
    activeRenderTexture = active != nullptr ? active->GetInstanceID() : 0;
    sRGBWrite = device.GetSRGBWrite();
    CameraRegistry* registry = GetCameraRegistryPtr();
    Camera* current = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
    currentCamera = current != nullptr ? current->GetInstanceID() : 0;
    view = device.GetViewMatrix();
    world = device.GetWorldMatrix();
    projection = device.GetProjectionMatrix();
}

void SavedRenderState::Restore(Pipeform::GlobalShaderState& shaderState) const
{
    Camera* camera = PPtr<Camera>(currentCamera).Resolve();
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(camera);
    if (camera != nullptr)
        camera->SetupRender(shaderState, camera->GetRenderingParams(), 0);
    // A texture destroyed meanwhile resolves to null: the back buffer.
    RenderTexture::SetActive(PPtr<RenderTexture>(activeRenderTexture).Resolve(), 0, -1);
    // The device values follow SetupRender and SetActive, so whatever those two change on the
    // device, the saved viewport, matrices and sRGB flag win.
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(sRGBWrite);
    device.SetViewport(viewport);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    // The planes are derived from the device's projection and view, so they can be refreshed only
    // after both are back.
    UpdateCameraClipPlanes(device);
}

// An installed render sequence does the full set-up; without one the camera falls back to its own
// least set-up. Restore comes through here too, with flags 0.
void Camera::SetupRender(Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params, uint32_t flags)
{
    if (ICameraRenderSequence* sequence = GetICameraRenderSequence())
        sequence->SetupRender(*this, shaderState, params, flags);
    else
        SetupRenderLeast();
}

void Camera::StandaloneRender(uint32_t flags, Shader* replacementShader, const std::string& replacementTag)
{
    ORLEN_ASSERT_MAIN_THREAD();
    UpdateAllRenderersForExplicitRender();
    // The screen-space canvases are laid out for the camera first, by the loop's canvas steps.
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.Call(kUIScreenSpaceCameraUpdateHook);
    hooks.Call(kUIWillRenderCanvasesHook);
    // The callbacks run before the state is saved and before culling. What they change on the
    // camera therefore shows in this render, and what they change on the device counts as the
    // caller's state.
    GetCallbackListRegistry().standaloneCameraRender.Invoke(*this);

    // With the flag set, nothing is saved or put back: this camera stays current and the device
    // keeps what the render left there.
    const bool restoreState = (flags & kCameraRenderDontRestoreRenderState) == 0;
    SavedRenderState saved;
    if (restoreState)
        saved.Save();

    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(this);
    // An aspect set explicitly is kept. An implicit one is refreshed before culling, since the
    // cull depends on the projection.
    if (m_ImplicitAspect)
        ResetAspect();

    // Jobs may still be using this local after the render call, so both exits wait for them before
    // it goes out of scope.
    CullResults results;
    CustomCull(replacementShader, replacementTag, results);

    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = BeginFrameIfOutside(device);
    // Validity is tested only for a frame begun here. The frame is closed again even though
    // nothing was drawn in it.
    if (beganFrame && !device.IsValidState())
    {
        results.WaitForJobs();
        device.EndFrame();
        return;
    }

    Pipeform::GlobalShaderState& shaderState = Pipeform::GetGlobalShaderState();
    // An explicit render works on a disabled camera as well, so that flag is always added; the
    // replacement flag goes in only with a shader.
    const uint32_t renderFlags = flags | kCameraRenderEvenIfDisabled | (replacementShader != nullptr ? kCameraRenderReplacementShader : 0u);
    Render(results, shaderState, nullptr, renderFlags);
    if (restoreState)
        saved.Restore(shaderState);

    results.WaitForJobs();
    if (beganFrame)
        device.EndFrame();
}

// Bit i of faceMask selects face i: a mask of 5 (binary 101) draws faces 0 and 2 and leaves the
// others untouched. Each face is drawn into one shared temporary texture, then read back into a
// Cubemap or copied into a cube render texture. False means that a check or the temporary
// allocation failed before any face was drawn.
bool Camera::RenderToCubemap(Texture* target, int faceMask, CustomCullFunction cullCallback, void* callbackData)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Faces are culled as any explicit render; nothing here reads the caller's cull callback.
    (void)cullCallback;
    (void)callbackData;
    const int instanceID = GetInstanceID();
    Cubemap* cubemap = dynamic_cast<Cubemap*>(target);
    // At most one of the two pointers is set. A null target, or a texture of another kind, leaves
    // both null and ends in the last error branch.
    RenderTexture* cubeTexture = cubemap == nullptr ? dynamic_cast<RenderTexture*>(target) : nullptr;
    GfxDevice& device = GetGfxDevice();
    int colorFormat = 0;
    if (cubemap != nullptr)
    {
        if (!cubemap->IsReadable())
        {
            ErrorString("Unable to render to cubemap, make sure it's marked as'Readable'");
            return false;
        }
        const SharedTextureData* data = cubemap->GetTextureData();
        // Without texture data the stored format decides, and -1 passes the check below along with
        // the two named formats.
        const int format = data != nullptr ? static_cast<int>(data->GetFormat()) : cubemap->GetStoredFormat();
        if (format != -1 && format != kTextureFormatARGB32 && format != kTextureFormatRGB24)
        {
            ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24", instanceID);
            return false;
        }
        colorFormat = device.GetDefaultRenderTextureFormat();
    }
    else if (cubeTexture != nullptr)
    {
        if (cubeTexture->GetDimension() != kTexDimCube)
        {
            ErrorStringObject("Render texture must be a cubemap", instanceID);
            return false;
        }
        colorFormat = cubeTexture->GetColorFormat();
    }
    else
    {
        ErrorStringObject("A valid Cubemap texture or render texture must be provided", instanceID);
        return false;
    }

    // Missing device support returns false without logging, unlike the argument errors above.
    const GraphicsCaps& caps = gGraphicsCaps;
    if (!caps.hasRenderToTexture || !caps.hasRenderToCubemap)
        return false;

    const bool beganFrame = BeginFrameIfOutside(device);
    if (beganFrame && !device.IsValidState())
    {
        device.EndFrame();
        return false;
    }

    UpdateAllRenderersForExplicitRender();
    // The width alone gives the size, as cube faces are square.
    const int size = target->GetDataWidth();
    TempTexturePool* pool = GetTempTexturePool();
    RenderTexture* temporary = pool != nullptr ? pool->GetTemporary(size, size, 2, colorFormat, 0, 0, 1) : nullptr;
    if (temporary == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture", instanceID);
        if (beganFrame)
            device.EndFrame();
        return false;
    }

    SavedRenderState saved;
    saved.Save();
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->SetCurrentCamera(this);

    // SavedRenderState covers the device and the current camera, not this camera's own settings.
    // Those are kept here, because the loop needs its own projection, target and path.
    const PPtr<RenderTexture> oldTarget = m_TargetTexture;
    const int oldRenderingPath = m_RenderingPath;
    const float oldAspect = m_Aspect;
    const bool oldImplicitAspect = m_ImplicitAspect;
    const float oldFieldOfView = m_FieldOfView;

    // A 90 degree view with aspect 1 reaches as far sideways as it does forward (tan 45 = 1), so
    // six such views meet at the cube's edges without gap or overlap.
    m_FieldOfView = 90.0f;
    m_TargetTexture = PPtr<RenderTexture>(temporary);
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    MarkProjectionDirty();
    // The faces are drawn forward at most.
    if (GetRenderingPath() > kRenderingPathForward)
        m_RenderingPath = kRenderingPathForward;

    device.SetRevertBackfacing(true);
    const Vector3f position = GetPosition();
    for (int face = 0; face < 6; ++face)
    {
        if ((faceMask & (1 << face)) == 0)
            continue;
        RenderTexture::SetActive(temporary, 0, -1);
        // The face view is written straight into the cached matrix. Clearing the dirty and
        // implicit flags keeps it from being recomputed from the camera's transform, while the
        // world-to-clip matrix is marked dirty because it still holds the previous face.
        m_WorldToCameraMatrix = CubeFaceWorldToCamera(face, position);
        m_DirtyWorldToCameraMatrix = false;
        m_ImplicitWorldToCameraMatrix = false;
        m_DirtyWorldToClipMatrix = true;

        CullResults results;
        CustomCull(nullptr, std::string(), results);
        Render(results, kCameraRenderEvenIfDisabled | kCameraRenderSetTargets);
        if (cubemap != nullptr)
        {
            // The pixels must leave the temporary before the next face draws over it.
            cubemap->ReadPixels(face, RectInt(0, 0, size, size), 0, 0, device.GetInvertProjectionMatrix() ? 1u : 0u);
        }
        else if (ICameraRenderSequence* sequence = GetICameraRenderSequence())
        {
            RenderTexture::SetActive(cubeTexture, 0, face);
            sequence->CopyToCubeFace(*temporary, *cubeTexture, face);
        }
        results.WaitForJobs();
    }

    m_TargetTexture = oldTarget;
    m_RenderingPath = oldRenderingPath;
    m_Aspect = oldAspect;
    m_ImplicitAspect = oldImplicitAspect;
    m_FieldOfView = oldFieldOfView;
    // The view goes back to following the transform, and the dirty flags keep the last face's
    // matrices from being reused.
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    MarkProjectionDirty();

    // This comes after the camera's fields are back: if this camera was also the current one
    // before, Restore sets it up again from those fields. It also makes another texture active
    // before the temporary returns to the pool.
    saved.Restore(Pipeform::GetGlobalShaderState());
    device.SetRevertBackfacing(false);
    pool->ReleaseTemporary(temporary);

    if (cubemap != nullptr)
    {
        // The mip levels derive from the base faces, so they are rebuilt once, after the last face
        // has been read back.
        cubemap->SetStoredColorSpace(1);
        cubemap->RebuildMipMapAndUpload();
    }
    if (beganFrame)
        device.EndFrame();
    return true;
}

// Stereo needs either an active device and a non-zero m_TargetEye, or a stereoscopic screen. With
// a target texture, the flag that RenderStereo raises is needed as well.
bool Camera::RendersInStereo() const
{
    const ICameraVRDevice* device = GetICameraVRDevice();
    const bool stereoDevice = device != nullptr && device->IsActive() && m_TargetEye != 0;
    if (!stereoDevice && !GetCameraScreenStereoscopic())
        return false;
    // A camera drawing into a texture renders in stereo only from inside the stereo path.
    if (GetTargetTexture() != nullptr && !m_IsRenderingStereo)
        return false;
    return true;
}

void Camera::RenderStereo(uint32_t renderFlags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Leaves before the stereo flag is raised, so nothing needs undoing.
    if (GetICameraVRDevice() == nullptr)
        return;
    // The headset's per-eye set-up belongs to its device; the camera culls and renders once for it.
    m_IsRenderingStereo = true;
    CullResults results;
    Cull(results);
    Render(results, renderFlags);
    m_IsRenderingStereo = false;
    // What the render kept for a second eye (its shadow maps) is given back now.
    CleanupAfterRender();
}
