/*
 * Forwards the managed math calls to the native vector, quaternion, matrix, bounds and spherical
 * harmonics code. Most bodies are a single call; the ones with logic of their own clamp an input,
 * handle a degenerate axis or direction, or build the result in a local before writing it out.
 * Nothing is kept between calls, except that the spherical harmonics calls accumulate into the
 * caller's object.
 */
#include "Runtime/Mono/Core/Bindings/MathBindings.h"

#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/Foundation/Math/RayIntersection.h"
#include "Runtime/Core/Foundation/Math/VectorDirections.h"

void Vector3_CUSTOM_INTERNAL_CALL_Slerp(const Vector3f& a, const Vector3f& b, float t, Vector3f& value)
{
    // For example, t = 1.5 becomes 1 and t = -0.2 becomes 0, so the result does not run past
    // either end.
    const float clamped = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    value = Slerp(a, b, clamped);
}

void Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis(float angle, const Vector3f& axis, Quaternionf& value)
{
    const float length = Magnitude(axis);
    // Written as a negated comparison so that a NaN length also takes the identity branch; it also
    // keeps the divisions by length below away from zero.
    if (!(length > 0.000001f))
    {
        value = Quaternionf::identity;
        return;
    }
    // Single precision in this order, so scripts see the same rounding everywhere.
    const float half = ((angle / 360.0f) * 2.0f) * 3.1415927f * 0.5f;
    // For 90 degrees half is about 0.785, so sine and cosine are both about 0.707. Dividing by
    // length normalises the axis: (0, 2, 0) gives (0, 0.707, 0, 0.707).
    const float sine = std::sin(half);
    value = Quaternionf(axis.x * sine / length, axis.y * sine / length, axis.z * sine / length, std::cos(half));
}

void Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f& forward, const Vector3f& upwards, Quaternionf& value)
{
    // Starts as the identity because the zero-forward branch only logs and leaves this value to be
    // returned.
    Quaternionf result = Quaternionf::identity;
    if (!LookRotationToQuaternion(forward, upwards, result))
    {
        const float length = Magnitude(forward);
        if (length > 0.00001f)
        {
            // Upwards parallel to forward: any roll will do, the shortest arc is the one taken.
            Matrix3x3f fromTo;
            // Dividing by length is valid here because the test above has ruled out a near-zero
            // forward.
            fromTo.SetFromToRotation(Vector3f::zAxis, forward / length);
            result = MatrixToQuaternion(fromTo);
        }
        else
        {
            LogMessageSink("Look rotation viewing vector is zero", 0, "", 78, kLogModeLog, 0, 0, 0);
        }
    }
    value = result;
}

void Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf& rotation, Quaternionf& value)
{
    value = Conjugate(rotation);
}

void Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f& euler, Quaternionf& value)
{
    value = EulerToQuaternion(euler);
}

void Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf& q, Vector3f& axis, float& angle)
{
    QuaternionToAxisAngle(q, axis, angle);
}

void Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse(const Matrix4x4f& m, Matrix4x4f& value)
{
    // Working on a copy leaves m untouched and writes value only once the result is complete, so
    // both may refer to the same matrix.
    Matrix4x4f inverse = m;
    // The success flag is dropped: callers of this form learn of a singular matrix only from the
    // zeros, while Invert below returns the flag.
    InvertMatrix4x4Full(inverse, inverse);
    value = inverse;
}

void Matrix4x4_CUSTOM_INTERNAL_CALL_Transpose(const Matrix4x4f& m, Matrix4x4f& value)
{
    // Transpose works in place, so it runs on a copy to spare the const input.
    Matrix4x4f transposed = m;
    transposed.Transpose();
    value = transposed;
}

bool Matrix4x4_CUSTOM_INTERNAL_CALL_Invert(const Matrix4x4f& in, Matrix4x4f& out)
{
    return InvertMatrix4x4Full(in, out);
}

bool Matrix4x4_Get_Custom_PropIsIdentity(const Matrix4x4f& self)
{
    return self.IsIdentity(0.00001f);
}

void Matrix4x4_CUSTOM_INTERNAL_CALL_TRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale,
                                        Matrix4x4f& value)
{
    Matrix4x4f trs;
    trs.SetTRS(position, rotation, scale);
    value = trs;
}

Matrix4x4f Matrix4x4_CUSTOM_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(left, right, bottom, top, zNear, zFar);
    return ortho;
}

Matrix4x4f Matrix4x4_CUSTOM_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f perspective;
    perspective.SetPerspective(fov, aspect, zNear, zFar);
    return perspective;
}

bool Bounds_CUSTOM_INTERNAL_CALL_Internal_Contains(const AABB& bounds, const Vector3f& point)
{
    return bounds.ContainsPoint(point);
}

float Bounds_CUSTOM_INTERNAL_CALL_Internal_SqrDistance(const AABB& bounds, const Vector3f& point)
{
    return SqrDistancePointAABB(point, bounds);
}

bool Bounds_CUSTOM_INTERNAL_CALL_Internal_IntersectRay(const Ray& ray, const AABB& bounds, float& distance)
{
    return IntersectRayAABB(ray, bounds, distance);
}

void Bounds_CUSTOM_INTERNAL_CALL_Internal_GetClosestPoint(const AABB& bounds, const Vector3f& point, Vector3f& value)
{
    Vector3f closest;
    // The helper also reports the squared distance, which this call has no use for and discards.
    float sqrDistance = 0.0f;
    ClosestPointOnAABB(point, bounds, closest, sqrDistance);
    value = closest;
}

void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_ClearInternal(SphericalHarmonicsL2& sh) { sh.SetZero(); }

void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddAmbientLightInternal(const ColorRGBAf& color, SphericalHarmonicsL2& sh)
{
    // Adds to the coefficients already in sh, so a fresh accumulation has to begin with
    // ClearInternal.
    sh.AddAmbient(color);
}

void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddDirectionalLightInternal(const Vector3f& direction, const ColorRGBAf& color,
                                                                           SphericalHarmonicsL2& sh)
{
    sh.AddDirectionalLight(direction, color);
}
