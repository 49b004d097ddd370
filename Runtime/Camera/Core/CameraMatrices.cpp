/*
 * Keeps each matrix with a dirty flag and, for view, projection and skybox projection, an implicit
 * flag. An implicit matrix is derived from the transform or the lens values when a getter finds it
 * dirty; an explicit one is returned as it was set. World-to-clip is the product of the other two
 * and is rebuilt on its dirty flag alone, so whatever changes view or projection must set that
 * flag too. The const getters write these cached members.
 */
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// The camera's view, projection and world-to-clip matrices: cached, rebuilt when dirty, or set
// explicitly.

void Camera::MarkTransformChanged()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// An explicit matrix is left alone even when a moved transform marks it dirty, because both flags
// must be set for a rebuild.
const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        Matrix4x4f worldToLocal;
        if (const GameObject* gameObject = GetGameObjectPtr())
        {
            if (const Transform* transform = gameObject->GetTransformComponent())
                worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        }
        Matrix4x4f flipZ;
        // The transform looks along positive Z and view space along negative Z, so a point 5 units
        // ahead of the camera ends up at z -5.
        flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        m_WorldToCameraMatrix = flipZ * worldToLocal;
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

// The orthographic size is half the height of the view: size 5 with aspect 1.6 spans -8 to 8
// across and -5 to 5 up.
void Camera::CalculateProjectionMatrix(Matrix4x4f& out, float nearPlane, float farPlane) const
{
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize, m_OrthographicSize,
                     nearPlane, farPlane);
    else
        out.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        CalculateProjectionMatrix(m_ProjectionMatrix, m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClipMatrix)
    {
        // Both getters refresh their own matrix first, so the product does not use stale factors.
        m_WorldToClipMatrix = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
    // The skybox follows an explicit projection only when these two entries of the depth row are
    // zero. With a tilted near plane it keeps the projection it had.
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

// Also drops an explicit skybox projection that SetProjectionMatrix may have stored.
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
    if (m[4] != 0.0f || m[8] != 0.0f || m[1] != 0.0f || m[9] != 0.0f || m[2] != 0.0f || m[6] != 0.0f)
        return m_NearClip;
    // Fourth row plus third row is the near plane's equation; its constant divided by the length
    // of its normal is the distance. For near 1 and far 3, m[10] is -2, m[11] -1 and m[14] -3,
    // which gives 3 / 3 = 1. Off-centre or skewed matrices have returned the near clip value
    // above.
    return -(m[15] + m[14]) / Magnitude(Vector3f(m[3] + m[2], m[7] + m[6], m[11] + m[10]));
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix)
        return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    if (m[4] != 0.0f || m[8] != 0.0f || m[1] != 0.0f || m[9] != 0.0f || m[2] != 0.0f || m[6] != 0.0f)
        return m_FarClip;
    // The far plane is the fourth row minus the third: with the same numbers, 3 / |-1 + 2| = 3.
    return (m[15] - m[14]) / Magnitude(Vector3f(m[3] - m[2], m[7] - m[6], m[11] - m[10]));
}

void Camera::GetSkyboxProjectionMatrix(Matrix4x4f& out, float nearPlane) const
{
    if (m_ImplicitSkyboxProjectionMatrix)
    {
        if (m_DirtySkyboxProjectionMatrix)
        {
            CalculateProjectionMatrix(m_SkyboxProjectionMatrix, m_NearClip, m_FarClip);
            m_DirtySkyboxProjectionMatrix = false;
        }
        // The caller's near plane goes into out only; the cached matrix keeps the camera's own.
        CalculateProjectionMatrix(out, nearPlane, m_FarClip);
        return;
    }
    const Matrix4x4f& s = m_SkyboxProjectionMatrix;
    // The explicit frustum is recovered from its matrix and scaled to the new near plane, which
    // keeps its angles. c and a are its width and height at the camera's near plane, and s[8] and
    // s[9] its shift off centre. With s[8] at 0, d is 1 and the sides lie at minus and plus half
    // of k * c.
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

// Copies the members as they stand, without rebuilding dirty ones; SetMatrixState makes up for
// that by marking everything dirty.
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
    // Implicit matrices are derived again from the camera's present values, while explicit ones
    // ignore their flag and stay as restored.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = m_DirtySkyboxProjectionMatrix = true;
}
