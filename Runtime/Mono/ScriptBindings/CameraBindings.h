#pragma once
#include <cstdint>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"

// The internal calls of the managed Camera and QualitySettings. A null or destroyed `this` raises
// NullReferenceException; other object arguments are read without raising. Main thread.

float Camera_Get_Custom_PropFieldOfView(ScriptingObjectArg<Camera> self);
float Camera_Get_Custom_PropNearClipPlane(ScriptingObjectArg<Camera> self);
void Camera_Set_Custom_PropNearClipPlane(ScriptingObjectArg<Camera> self, float value);
float Camera_Get_Custom_PropFarClipPlane(ScriptingObjectArg<Camera> self);
void Camera_Set_Custom_PropFarClipPlane(ScriptingObjectArg<Camera> self, float value);
void Camera_Set_Custom_PropOrthographicSize(ScriptingObjectArg<Camera> self, float value);
void Camera_Set_Custom_PropOrthographic(ScriptingObjectArg<Camera> self, bool value);
float Camera_Get_Custom_PropDepth(ScriptingObjectArg<Camera> self);
void Camera_Set_Custom_PropDepth(ScriptingObjectArg<Camera> self, float depth);
float Camera_Get_Custom_PropAspect(ScriptingObjectArg<Camera> self);
void Camera_Set_Custom_PropAspect(ScriptingObjectArg<Camera> self, float value);
int32_t Camera_Get_Custom_PropCullingMask(ScriptingObjectArg<Camera> self);
void Camera_Set_Custom_PropCullingMask(ScriptingObjectArg<Camera> self, int32_t mask);
int32_t Camera_Get_Custom_PropEventMask(ScriptingObjectArg<Camera> self);
int32_t Camera_Get_Custom_PropClearFlags(ScriptingObjectArg<Camera> self);
void Camera_Set_Custom_PropClearFlags(ScriptingObjectArg<Camera> self, int32_t flags);
// Whether HDR is in effect for the camera, not only asked for.
bool Camera_Get_Custom_PropHdr(ScriptingObjectArg<Camera> self);
// Renders the camera once, now, setting its targets and saving and restoring the device state;
// RenderWithShader with the replacement shader (a null or destroyed one: none) and tag.
void Camera_CUSTOM_Render(ScriptingObjectArg<Camera> self);
void Camera_CUSTOM_RenderWithShader(ScriptingObjectArg<Camera> self, ScriptingObjectArg<Shader> shader, ScriptingStringArg replacementTag);
int32_t Camera_Get_Custom_PropDepthTextureMode(ScriptingObjectArg<Camera> self);
void Camera_Set_Custom_PropDepthTextureMode(ScriptingObjectArg<Camera> self, int32_t mode);
void Camera_CUSTOM_INTERNAL_get_rect(ScriptingObjectArg<Camera> self, Rectf& value);
// An implicit aspect follows the new viewport.
void Camera_CUSTOM_INTERNAL_set_rect(ScriptingObjectArg<Camera> self, const Rectf& value);
void Camera_CUSTOM_INTERNAL_get_pixelRect(ScriptingObjectArg<Camera> self, Rectf& value);
ScriptingObjectPtr Camera_Get_Custom_PropTargetTexture(ScriptingObjectArg<Camera> self);
// Null renders to the screen.
void Camera_Set_Custom_PropTargetTexture(ScriptingObjectArg<Camera> self, ScriptingObjectArg<RenderTexture> texture);
void Camera_CUSTOM_INTERNAL_get_worldToCameraMatrix(ScriptingObjectArg<Camera> self, Matrix4x4f& value);
void Camera_CUSTOM_INTERNAL_get_projectionMatrix(ScriptingObjectArg<Camera> self, Matrix4x4f& value);
void Camera_CUSTOM_INTERNAL_set_projectionMatrix(ScriptingObjectArg<Camera> self, const Matrix4x4f& value);
void Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint(ScriptingObjectArg<Camera> self, const Vector3f& position, Vector3f& value);
void Camera_CUSTOM_INTERNAL_CALL_WorldToViewportPoint(ScriptingObjectArg<Camera> self, const Vector3f& position, Vector3f& value);
void Camera_CUSTOM_INTERNAL_CALL_ScreenToViewportPoint(ScriptingObjectArg<Camera> self, const Vector3f& position, Vector3f& value);
void Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay(ScriptingObjectArg<Camera> self, const Vector3f& position, Ray& value);
ScriptingObjectPtr Camera_Get_Custom_PropMain();
ScriptingObjectPtr Camera_Get_Custom_PropCurrent();
int32_t Camera_Get_Custom_PropAllCamerasCount();
// The on-screen cameras, then the off-screen ones, into the array; entries past them are left.
// A null array raises NullReferenceException, a short one ArgumentException and writes nothing.
int32_t Camera_CUSTOM_GetAllCameras(ScriptingArrayPtr cameras);
// A null or destroyed other camera logs "Camera to copy from must not be null" and changes nothing.
void Camera_CUSTOM_CopyFrom(ScriptingObjectArg<Camera> self, ScriptingObjectArg<Camera> other);
// Mouse-event raycasts over the camera's culling and event masks without layer 2 (the mask
// argument is not consulted); null without the physics module, for a distance below 2^-23 or for a
// direction not longer than 1e-5. Never raise.
ScriptingObjectPtr Camera_CUSTOM_INTERNAL_CALL_RaycastTry(ScriptingObjectArg<Camera> self, const Ray& ray, float distance,
                                                          int32_t layerMask, int32_t queryTriggerMode);
ScriptingObjectPtr Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D(ScriptingObjectArg<Camera> self, const Ray& ray, float distance,
                                                            int32_t layerMask);

// -1 while no player settings exist, else their effective colour space.
int32_t QualitySettings_Get_Custom_PropActiveColorSpace();
