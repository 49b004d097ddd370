/*
 * Works out which pixels a camera covers and carries points into and out of that area.
 * GetPixelRect is the base: it scales the normalised viewport by the size of the camera's target,
 * and the conversions use either that rectangle or its rounded form. Projecting reads the cached
 * matrices, which may be rebuilt on the way, while unprojecting inverts the world-to-clip matrix
 * anew on each call.
 */
#include "Runtime/Camera/Core/Camera.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

// The camera's pixel rectangles and its conversions between world, viewport and screen points.

namespace
{
constexpr float kViewportEpsilon = 1e-5f;
constexpr float kSizeEpsilon = 1e-6f;
constexpr float kViewportToCameraEpsilon = 1e-7f;
// Gap between the two points ScreenPointToRay unprojects; it only serves to find a direction and
// does not limit the ray.
constexpr float kRayFarDistance = 1000.0f;

// Intersects two rectangles. The far edges are clamped first and the already clamped origin is
// subtracted, so x -50 with width 200 inside 0 to 100 gives x 0 and width 100. Rectangles that do
// not meet give a size of 0, not a negative one.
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

// The size comes from the target texture, else from the first colour buffer, else from the screen.
// A viewport of x 0.75 and width 0.5 on an 800 pixel wide target starts at 600 and is cut from 400
// to 200 pixels.
Rectf Camera::GetPixelRect() const
{
    float width = 0.0f;
    float height = 0.0f;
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
    const Rectf& v = m_NormalizedViewPortRect;
    return ClampRectToRect(Rectf(v.x * width, v.y * height, v.width * width, v.height * height), Rectf(0.0f, 0.0f, width, height));
}

RectInt Camera::GetPixelRectInt() const
{
    return RectfToRectIntRounded(GetPixelRect());
}

Rectf Camera::GetRenderRectangle() const
{
    // While another texture stands in as the current target, the viewport does not apply and the
    // whole of that texture is used.
    if (m_CurrentTargetTexture == nullptr || m_CurrentTargetTexture == GetTargetTexture())
        return GetPixelRect();
    return Rectf(0.0f, 0.0f, float(m_CurrentTargetTexture->GetWidth()), float(m_CurrentTargetTexture->GetHeight()));
}

bool Camera::IsValidToRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    if (v.width <= kViewportEpsilon || v.height <= kViewportEpsilon)
        return false;
    // A viewport that lies wholly outside the 0 to 1 square would give an empty pixel rectangle.
    if (v.x >= 1.0f || v.x + v.width <= 0.0f || v.y >= 1.0f || v.y + v.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // The sign of the size does not matter, only that it is not near zero. An orthographic camera
    // may have a near plane at or behind its position; a perspective one may not.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= kSizeEpsilon;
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

// The point is returned whether or not the projection succeeded, so a caller that needs to know
// must pass projected.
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

// Needs a pixel rectangle with a width and height above zero, as both are divisors; z passes
// through unchanged.
Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect();
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

// The z of the point is a depth in front of the camera: the callers below pass clip plane
// distances in it.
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
    // Viewport 0 to 1 becomes clip -1 to 1: 0.5 gives 0 and 1 gives 1.
    const float a = 2.0f * point.x - 1.0f;
    const float b = 2.0f * point.y - 1.0f;
    const float d = 2.0f * (point.z - m_NearClip) / m_FarClip - 1.0f;
    const float w = m[15] + a * m[3] + b * m[7] + d * m[11];
    // The homogeneous divisor is too close to zero to divide by, so the point falls back to the
    // camera's axis at the given depth.
    if (std::fabs(w) <= kViewportToCameraEpsilon)
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f((m[12] + a * m[0] + b * m[4] + d * m[8]) / w, (m[13] + a * m[1] + b * m[5] + d * m[9]) / w, point.z);
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    // Used when either unprojection fails: a ray from the camera's position along the world's Z
    // axis, so the caller gets a usable direction.
    const Ray fallback(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(GetWorldToClipMatrix(), clipToWorld);
    const RectInt viewport = GetPixelRectInt();
    Vector3f nearPoint;
    if (!UnprojectScreenToWorld(Vector3f(point.x, point.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint))
        return fallback;
    // Orthographic rays are parallel, so one point is enough. The direction is the negated Z axis
    // because the view matrix makes the camera look down negative Z.
    if (m_Orthographic)
        return Ray(nearPoint, -Normalize(cameraToWorld.GetAxisZ()));
    Vector3f farPoint;
    if (!UnprojectScreenToWorld(Vector3f(point.x, point.y, m_NearClip + kRayFarDistance), cameraToWorld, clipToWorld, viewport, farPoint))
        return fallback;
    return Ray(nearPoint, Normalize(farPoint - nearPoint));
}

// Measures between two far plane corners with the same y. A perspective camera with a 90 degree
// field of view, an aspect of 1 and a far plane at 100 gives 200.
float Camera::GetFarPlaneWidth() const
{
    const Rectf rect = GetPixelRect();
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}

// x is the shadow distance, held within the far plane, and y the far plane: far 1000 with shadows
// to 150 gives (150, 1000), far 50 gives (50, 50).
Vector2f Camera::GetShadowCullDistances() const
{
    return Vector2f(std::min(m_FarClip, GetQualityShadowDistance()), m_FarClip);
}
