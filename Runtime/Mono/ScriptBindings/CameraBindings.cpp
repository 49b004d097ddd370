/*
 * Carries managed camera calls to the native Camera, the camera registry and the physics modules.
 * Property calls resolve the camera, raise if it is gone, and pass the value straight through,
 * with masks and flags crossing as signed integers because the managed side uses int. Results that
 * are engine objects return through GetOrCreateScriptingWrapper, while vectors, matrices and
 * rectangles are written into a reference the caller supplies. The two mouse raycasts differ from
 * the rest: they share a ray check and a layer mask built from the camera, and answer null where
 * other calls would raise.
 */
#include "Runtime/Mono/ScriptBindings/CameraBindings.h"
#include <cmath>
#include <string>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/IPhysics2D.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{
// Both limits are compared with the caller's raw values, before the direction is normalised.
constexpr float kCameraRaycastMinimumDistance = 1.1920929e-7f;
constexpr float kCameraRaycastMinimumDirection = 1e-5f;
// Layer 2 is "Ignore Raycast".
constexpr uint32_t kCameraRaycastIgnoredLayers = 1u << 2;

// The query ray with a normalised direction; false when the query is refused.
bool PrepareCameraRaycast(const Ray& ray, float distance, Ray& normalised)
{
    // Zero and negative distances end here, before the length is computed. On refusal the output
    // ray is left unwritten, so callers must not read it after false.
    if (distance < kCameraRaycastMinimumDistance)
        return false;
    const float length = Magnitude(ray.m_Direction);
    // Written as a negated greater-than so that a NaN length is refused too; a plain less-or-equal
    // test would let it through to the division below.
    if (!(length > kCameraRaycastMinimumDirection))
        return false;
    normalised.m_Origin = ray.m_Origin;
    // Dividing by the length gives a unit direction, so the distance passed to the query is
    // measured in world units. A direction of (0, 0, 2) has length 2 and becomes (0, 0, 1), with
    // the distance left as given.
    normalised.m_Direction = ray.m_Direction / length;
    return true;
}

// A layer is hit when the camera both draws it and sends events to it, and it is not layer 2. With
// both masks at 0xFFFFFFFF the result is 0xFFFFFFFB; with a culling mask of 0x5 and a full event
// mask it is 0x1.
uint32_t CameraRaycastMask(const Camera& camera)
{
    return camera.GetCullingMask() & camera.GetEventMask() & ~kCameraRaycastIgnoredLayers;
}
} // namespace

float Camera_Get_Custom_PropFieldOfView(ScriptingObjectArg<Camera> self) { return self.GetNativeOrThrow()->GetFieldOfView(); }
float Camera_Get_Custom_PropNearClipPlane(ScriptingObjectArg<Camera> self) { return self.GetNativeOrThrow()->GetNearClipPlane(); }
void Camera_Set_Custom_PropNearClipPlane(ScriptingObjectArg<Camera> self, float value) { self.GetNativeOrThrow()->SetNearClipPlane(value); }
float Camera_Get_Custom_PropFarClipPlane(ScriptingObjectArg<Camera> self) { return self.GetNativeOrThrow()->GetFarClipPlane(); }
void Camera_Set_Custom_PropFarClipPlane(ScriptingObjectArg<Camera> self, float value) { self.GetNativeOrThrow()->SetFarClipPlane(value); }
void Camera_Set_Custom_PropOrthographicSize(ScriptingObjectArg<Camera> self, float value)
{
    self.GetNativeOrThrow()->SetOrthographicSize(value);
}
void Camera_Set_Custom_PropOrthographic(ScriptingObjectArg<Camera> self, bool value) { self.GetNativeOrThrow()->SetOrthographic(value); }
float Camera_Get_Custom_PropDepth(ScriptingObjectArg<Camera> self) { return self.GetNativeOrThrow()->GetDepth(); }
void Camera_Set_Custom_PropDepth(ScriptingObjectArg<Camera> self, float depth) { self.GetNativeOrThrow()->SetDepth(depth); }
float Camera_Get_Custom_PropAspect(ScriptingObjectArg<Camera> self) { return self.GetNativeOrThrow()->GetAspect(); }
void Camera_Set_Custom_PropAspect(ScriptingObjectArg<Camera> self, float value) { self.GetNativeOrThrow()->SetAspect(value); }
int32_t Camera_Get_Custom_PropCullingMask(ScriptingObjectArg<Camera> self) { return int32_t(self.GetNativeOrThrow()->GetCullingMask()); }
// The cast keeps the bit pattern: a managed mask of -1 becomes 0xFFFFFFFF, all 32 layers, and the
// getter turns it back into -1.
void Camera_Set_Custom_PropCullingMask(ScriptingObjectArg<Camera> self, int32_t mask) { self.GetNativeOrThrow()->SetCullingMask(uint32_t(mask)); }
int32_t Camera_Get_Custom_PropEventMask(ScriptingObjectArg<Camera> self) { return int32_t(self.GetNativeOrThrow()->GetEventMask()); }
int32_t Camera_Get_Custom_PropClearFlags(ScriptingObjectArg<Camera> self) { return int32_t(self.GetNativeOrThrow()->GetClearFlags()); }
void Camera_Set_Custom_PropClearFlags(ScriptingObjectArg<Camera> self, int32_t flags) { self.GetNativeOrThrow()->SetClearFlags(uint32_t(flags)); }
int32_t Camera_Get_Custom_PropDepthTextureMode(ScriptingObjectArg<Camera> self)
{
    return int32_t(self.GetNativeOrThrow()->GetDepthTextureMode());
}
void Camera_Set_Custom_PropDepthTextureMode(ScriptingObjectArg<Camera> self, int32_t mode)
{
    self.GetNativeOrThrow()->SetDepthTextureMode(uint32_t(mode));
}

bool Camera_Get_Custom_PropHdr(ScriptingObjectArg<Camera> self) { return self.GetNativeOrThrow()->CalculateUsingHDR(); }

void Camera_CUSTOM_Render(ScriptingObjectArg<Camera> self)
{
    // Uses the same entry point as RenderWithShader, with no replacement shader.
    self.GetNativeOrThrow()->StandaloneRender(kCameraRenderSetTargets, nullptr, std::string());
}

void Camera_CUSTOM_RenderWithShader(ScriptingObjectArg<Camera> self, ScriptingObjectArg<Shader> shader, ScriptingStringArg replacementTag)
{
    // The camera is resolved first, so a destroyed one raises before the shader or the tag is
    // read. The shader is read without raising, and null goes on to the renderer as no
    // replacement.
    Camera* camera = self.GetNativeOrThrow();
    camera->StandaloneRender(kCameraRenderSetTargets, shader.GetNative(), replacementTag.ToUtf8());
}

void Camera_CUSTOM_INTERNAL_get_rect(ScriptingObjectArg<Camera> self, Rectf& value) { value = self.GetNativeOrThrow()->GetNormalizedViewportRect(); }
void Camera_CUSTOM_INTERNAL_set_rect(ScriptingObjectArg<Camera> self, const Rectf& value)
{
    self.GetNativeOrThrow()->SetNormalizedViewportRect(value);
}
void Camera_CUSTOM_INTERNAL_get_pixelRect(ScriptingObjectArg<Camera> self, Rectf& value) { value = self.GetNativeOrThrow()->GetPixelRect(); }

ScriptingObjectPtr Camera_Get_Custom_PropTargetTexture(ScriptingObjectArg<Camera> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetTargetTexture());
}

void Camera_Set_Custom_PropTargetTexture(ScriptingObjectArg<Camera> self, ScriptingObjectArg<RenderTexture> texture)
{
    // A destroyed texture resolves to null just as a null argument does, so assigning one has the
    // same effect as assigning null.
    self.GetNativeOrThrow()->SetTargetTexture(texture.GetNative());
}

void Camera_CUSTOM_INTERNAL_get_worldToCameraMatrix(ScriptingObjectArg<Camera> self, Matrix4x4f& value)
{
    value = self.GetNativeOrThrow()->GetWorldToCameraMatrix();
}
void Camera_CUSTOM_INTERNAL_get_projectionMatrix(ScriptingObjectArg<Camera> self, Matrix4x4f& value)
{
    value = self.GetNativeOrThrow()->GetProjectionMatrix();
}
void Camera_CUSTOM_INTERNAL_set_projectionMatrix(ScriptingObjectArg<Camera> self, const Matrix4x4f& value)
{
    self.GetNativeOrThrow()->SetProjectionMatrix(value);
}

void Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint(ScriptingObjectArg<Camera> self, const Vector3f& position, Vector3f& value)
{
    value = self.GetNativeOrThrow()->WorldToScreenPoint(position);
}
void Camera_CUSTOM_INTERNAL_CALL_WorldToViewportPoint(ScriptingObjectArg<Camera> self, const Vector3f& position, Vector3f& value)
{
    value = self.GetNativeOrThrow()->WorldToViewportPoint(position);
}
void Camera_CUSTOM_INTERNAL_CALL_ScreenToViewportPoint(ScriptingObjectArg<Camera> self, const Vector3f& position, Vector3f& value)
{
    value = self.GetNativeOrThrow()->ScreenToViewportPoint(position);
}
void Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay(ScriptingObjectArg<Camera> self, const Vector3f& position, Ray& value)
{
    // The z of the managed position is dropped: (100, 50, 7) and (100, 50, 0) give the same ray.
    value = self.GetNativeOrThrow()->ScreenPointToRay(Vector2f(position.x, position.y));
}

ScriptingObjectPtr Camera_Get_Custom_PropMain() { return GetOrCreateScriptingWrapper(GetMainCamera()); }

// Answers null while no camera registry exists, so scripts can ask for the current camera outside
// rendering or during start-up and shutdown.
ScriptingObjectPtr Camera_Get_Custom_PropCurrent()
{
    CameraRegistry* registry = GetCameraRegistryPtr();
    return registry != nullptr ? GetOrCreateScriptingWrapper(registry->GetCurrentCamera()) : nullptr;
}

// The sum of both registry lists, and 0 without a registry. GetAllCameras relies on this number
// for its size check and its return value, so the two must keep counting the same lists.
int32_t Camera_Get_Custom_PropAllCamerasCount()
{
    CameraRegistry* registry = GetCameraRegistryPtr();
    if (registry == nullptr)
        return 0;
    return int32_t(registry->GetOnscreenCameras().size() + registry->GetOffscreenCameras().size());
}

int32_t Camera_CUSTOM_GetAllCameras(ScriptingArrayPtr cameras)
{
    CheckNotNullOrRaise(cameras);
    // The count is taken once and checked against the array before the first write. Four cameras
    // and an array of three raise here; an array of six is accepted, with its last two entries
    // left alone.
    const int32_t count = Camera_Get_Custom_PropAllCamerasCount();
    if (GetScriptingArrayLength(cameras) < count)
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
    // Also covers a missing registry, which counts as 0. Without this return the GetCameraRegistry
    // call below would be reached with no registry to refer to.
    if (count == 0)
        return 0;
    const CameraRegistry& registry = GetCameraRegistry();
    int index = 0;
    // One index runs across both lists, so off-screen cameras follow directly after the on-screen
    // ones. With two on-screen and one off-screen, the off-screen camera lands at index 2.
    for (const CameraRegistry::CameraList* list : {&registry.GetOnscreenCameras(), &registry.GetOffscreenCameras()})
    {
        for (const PPtr<Camera>& entry : *list)
            SetScriptingArrayObjectElement(cameras, index++, GetOrCreateScriptingWrapper(entry.Resolve()));
    }
    return count;
}

void Camera_CUSTOM_CopyFrom(ScriptingObjectArg<Camera> self, ScriptingObjectArg<Camera> other)
{
    // The destination is checked before the source: a destroyed destination raises even when the
    // source is null too, while a missing source on a live camera is logged as an error and
    // returns normally.
    Camera* camera = self.GetNativeOrThrow();
    const Camera* source = other.GetNative();
    if (source == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera->CopyFrom(*source);
}

ScriptingObjectPtr Camera_CUSTOM_INTERNAL_CALL_RaycastTry(ScriptingObjectArg<Camera> self, const Ray& ray, float distance,
                                                          int32_t /*layerMask*/, int32_t queryTriggerMode)
{
    // GetNative is used here instead of GetNativeOrThrow, so a destroyed camera is a miss and not
    // an exception.
    const Camera* camera = self.GetNative();
    IRaycast* raycast = GetIRaycast();
    Ray query;
    // The order matters: the ray is prepared last, and query holds a usable ray once this test has
    // passed. The camera and the module are dereferenced below on the strength of the same test.
    if (camera == nullptr || raycast == nullptr || !PrepareCameraRaycast(ray, distance, query))
        return nullptr;
    RaycastHit hit;
    // The hit is read after a successful query, since a miss leaves it with nothing to look up.
    // The trigger mode is handed to the physics module unchanged.
    if (!raycast->Raycast(query, CameraRaycastMask(*camera), queryTriggerMode, hit, distance))
        return nullptr;
    return GetOrCreateScriptingWrapper(raycast->GetHitGameObject(hit));
}

// The 2D counterpart of RaycastTry, with the same ray check and layer mask but the 2D physics
// module and no trigger mode. The hit must be looked up through the module that produced it.
ScriptingObjectPtr Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D(ScriptingObjectArg<Camera> self, const Ray& ray, float distance,
                                                            int32_t /*layerMask*/)
{
    const Camera* camera = self.GetNative();
    IPhysics2D* physics = GetIPhysics2D();
    Ray query;
    if (camera == nullptr || physics == nullptr || !PrepareCameraRaycast(ray, distance, query))
        return nullptr;
    RaycastHit hit;
    if (!physics->Raycast(query, CameraRaycastMask(*camera), hit, distance))
        return nullptr;
    return GetOrCreateScriptingWrapper(physics->GetHitGameObject(hit));
}

int32_t QualitySettings_Get_Custom_PropActiveColorSpace() { return GetActiveColorSpace(); }
