// Local and world poses: the setters with their change tests, the direction and scale conversions
// and the world setters. The world position, rotation and point reads and their inverses are in
// TransformWorldPose.cpp.
#include <cmath>
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformMath.h"

// Mirroring is told from the sign of the product: (1, 1, -1) gives non-uniform plus odd negative,
// while (-1, -1, 1) gives non-uniform alone, as two mirrors cancel out. An equal negative scale
// such as (-1, -1, -1) is classed as non-uniform and mirrored too, not as uniform.
uint8_t ComputeScaleKind(const Vector3f& scale)
{
    const float epsilon = 1e-4f;
    if (std::fabs(scale.x - scale.y) > epsilon || std::fabs(scale.y - scale.z) > epsilon)
    {
        uint8_t kind = kNonUniformScaleTransform;
        if (scale.x * scale.y * scale.z < 0.0f)
            kind |= kOddNegativeScaleTransform;
        return kind;
    }
    if (std::fabs(scale.x - 1.0f) > epsilon)
        return scale.x < 0.0f ? uint8_t(kNonUniformScaleTransform | kOddNegativeScaleTransform) : uint8_t(kUniformScaleTransform);
    return kNoScaleTransform;
}

// Must follow a write of m_LocalScale: the local matrix, its inverse and InverseLocalStep skip the
// scale when the kind says there is none.
void Transform::UpdateScaleKind()
{
    m_ScaleKind = ComputeScaleKind(m_LocalScale);
}

// --- Local values --------------------------------------------------------------------------------

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (position == m_LocalPosition)
        return;
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

// Normalises before the change test, so a scaled copy of the current rotation is compared by its
// unit form.
void Transform::SetLocalRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeRotationSafe(rotation));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    // Before the announcement, so that a listener reading a matrix finds the kind that belongs to
    // the new scale.
    UpdateScaleKind();
    SendTransformChanged(kPositionRotationAndScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    const Quaternionf normalized = NormalizeRotationSafe(rotation);
    if (normalized == m_LocalRotation && position == m_LocalPosition && scale == m_LocalScale)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    // Position and rotation are reported together even if one of them kept its value: the mask is
    // 3, or 11 when the scale differs as well.
    uint32_t mask = kPositionChanged | kRotationChanged;
    if (scale != m_LocalScale)
    {
        m_LocalScale = scale;
        mask |= kScaleChanged;
    }
    UpdateScaleKind();
    SendTransformChanged(mask);
}

// Announces nothing: the pose count moves on, so kept world poses are rebuilt when next read, but
// the world-matrix cache is left as it is.
void Transform::CopyLocalTRS(const Transform& other)
{
    m_LocalRotation = other.m_LocalRotation;
    m_LocalPosition = other.m_LocalPosition;
    m_LocalScale = other.m_LocalScale;
    m_ScaleKind = other.m_ScaleKind;
    WorldPosesChanged();
}

// --- World values --------------------------------------------------------------------------------

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Matrix3x3f Transform::GetWorldScaleMatrix() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

// Keeps the diagonal and drops any shear. Under a father scaled (2, 1, 1), a child of scale one
// turned 45 degrees about z gives (1.5, 1.5, 1); the off-diagonal -0.5 is lost.
Vector3f Transform::GetLossyScale() const
{
    const Matrix3x3f scale = GetWorldScaleMatrix();
    return Vector3f(scale[0], scale[4], scale[8]);
}

// --- World setters -------------------------------------------------------------------------------

Vector3f Transform::WorldToLocalPosition(const Vector3f& position) const
{
    return m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position;
}

// World rotation is father times local, so the father's part is taken off on the left. The
// conjugate stands in for the inverse, which holds for unit quaternions.
Quaternionf Transform::WorldToLocalRotation(const Quaternionf& rotation) const
{
    return m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
}

void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(WorldToLocalPosition(position));
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotation(WorldToLocalRotation(rotation));
}

// Normalises after the conversion, so a length error in the father's accumulated rotation is
// removed along with the caller's.
void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeRotationSafe(WorldToLocalRotation(rotation)));
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = WorldToLocalPosition(position);
    m_LocalRotation = NormalizeRotationSafe(WorldToLocalRotation(rotation));
    WorldPosesChanged();
}

// Has no change test: equal values are announced too. The announcement comes after both values are
// stored, so a listener does not see a new position with the old rotation.
void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSilently(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = WorldToLocalPosition(position);
    WorldPosesChanged();
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = WorldToLocalRotation(rotation);
    WorldPosesChanged();
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With the own scale at one, the matrix read next is the father's part times the own rotation.
    // Its inverse times the wanted matrix leaves the local scale: for an unrotated root, diag(2,
    // 3, 4) gives (2, 3, 4). The rotation stays unchanged, and off-diagonal terms are dropped.
    m_LocalScale = Vector3f::one;
    Matrix3x3f inverseWorld = GetWorldRotationAndScale();
    // A singular matrix inverts to all zeros, so the scale then becomes (0, 0, 0).
    inverseWorld.Invert();
    const Matrix3x3f local = inverseWorld * worldRotationAndScale;
    m_LocalScale = Vector3f(local[0], local[4], local[8]);
    UpdateScaleKind();
    WorldPosesChanged();
}

// Turns the transform in place by an angle in radians; its position is not touched. The axis is
// brought into the transform's own space, which is why the step is multiplied on the right.
void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    Vector3f localAxis = InverseTransformDirection(worldAxis);
    const float squaredLength = SqrMagnitude(localAxis);
    // Compares the squared length, so an axis shorter than about 0.0032 does nothing and announces
    // nothing; it also keeps the division below away from zero.
    if (squaredLength <= 1e-5f)
        return;
    localAxis = localAxis / std::sqrt(squaredLength);
    const float halfAngle = angle * 0.5f;
    const float s = std::sin(halfAngle);
    const Quaternionf step(localAxis.x * s, localAxis.y * s, localAxis.z * s, std::cos(halfAngle));
    m_LocalRotation = NormalizeRotationSafe(m_LocalRotation * step);
    SendTransformChanged(kRotationChanged);
}
