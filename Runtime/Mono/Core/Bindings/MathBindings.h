#pragma once
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// The internal calls of the math value types. The managed values cross by reference and share the
// native layouts (Vector3 three floats, Quaternion x, y, z, w, Matrix4x4 sixteen floats column by
// column, Bounds centre then extents, Ray origin then direction). Results of the INTERNAL_CALL_
// forms are written through a trailing out reference: the runtime's own convention for returning
// a 12- or 16-byte value differs from the C one. Stateless and reentrant: any thread.

// t is clamped to [0, 1] before the vector slerp.
void Vector3_CUSTOM_INTERNAL_CALL_Slerp(const Vector3f& a, const Vector3f& b, float t, Vector3f& value);

// Angle in degrees; the axis is normalised, and one of length 0.000001 or less gives the identity.
void Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis(float angle, const Vector3f& axis, Quaternionf& value);
// The look rotation; when no basis can be built, the shortest arc from (0, 0, 1) to forward, and
// for a zero forward the identity with the plain log "Look rotation viewing vector is zero".
void Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f& forward, const Vector3f& upwards, Quaternionf& value);
// The conjugate, not normalised.
void Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf& rotation, Quaternionf& value);
void Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f& euler, Quaternionf& value);
void Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf& q, Vector3f& axis, float& angle);

// A singular matrix gives sixteen zeros.
void Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse(const Matrix4x4f& m, Matrix4x4f& value);
void Matrix4x4_CUSTOM_INTERNAL_CALL_Transpose(const Matrix4x4f& m, Matrix4x4f& value);
// False, with out all zeros, for a singular matrix.
bool Matrix4x4_CUSTOM_INTERNAL_CALL_Invert(const Matrix4x4f& in, Matrix4x4f& out);
// Every element within 0.00001 of the identity's, bounds included.
bool Matrix4x4_Get_Custom_PropIsIdentity(const Matrix4x4f& self);
void Matrix4x4_CUSTOM_INTERNAL_CALL_TRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale,
                                        Matrix4x4f& value);
// Returned by value: a 64-byte result goes through a hidden address in either convention.
Matrix4x4f Matrix4x4_CUSTOM_Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
Matrix4x4f Matrix4x4_CUSTOM_Perspective(float fov, float aspect, float zNear, float zFar);

bool Bounds_CUSTOM_INTERNAL_CALL_Internal_Contains(const AABB& bounds, const Vector3f& point);
float Bounds_CUSTOM_INTERNAL_CALL_Internal_SqrDistance(const AABB& bounds, const Vector3f& point);
// The entry distance on a hit (negative when the ray starts inside).
bool Bounds_CUSTOM_INTERNAL_CALL_Internal_IntersectRay(const Ray& ray, const AABB& bounds, float& distance);
void Bounds_CUSTOM_INTERNAL_CALL_Internal_GetClosestPoint(const AABB& bounds, const Vector3f& point, Vector3f& value);

// Spherical harmonics by reference: cleared, an ambient colour added to the constant terms, a
// directional light (direction used as given, colour already scaled by the caller) projected in.
void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_ClearInternal(SphericalHarmonicsL2& sh);
void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddAmbientLightInternal(const ColorRGBAf& color, SphericalHarmonicsL2& sh);
void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddDirectionalLightInternal(const Vector3f& direction, const ColorRGBAf& color,
                                                                           SphericalHarmonicsL2& sh);
