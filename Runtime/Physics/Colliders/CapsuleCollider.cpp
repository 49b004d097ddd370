/*
 * Builds kit capsules from a radius, a height and an axis, and updates them when the object or the
 * settings change. The kit's capsule lies along x, so the direction enters twice: it picks the
 * scale axes for the dimensions and adds a turn to the global pose. Placing, flags and mass stay
 * with the base class, which calls back into Create and ScaleChanged.
 */
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
// Floor for the radius and the cylinder, as the kit needs both to be positive.
constexpr float kSmallest = 1e-5f;
} // namespace

Quaternionf CapsuleCollider::DirectionRotation(int direction)
{
    switch (direction)
    {
    // A quarter turn about z takes x to -y; the sign does not matter because a capsule is the same
    // from both ends.
    case 1: return Quaternionf(-0.0f, -0.0f, -0.70710677f, 0.70710677f);
    case 2: return Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    default: return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void CapsuleCollider::GetScaledDimensions(float& radius, float& cylinder) const
{
    const Vector3f scale = GetGameObject().GetTransformComponent()->GetLossyScale();
    const int d = std::clamp(m_Direction, 0, 2);
    // The modulo picks the two cross axes: direction 1 uses the scales of z and x.
    radius = std::max(std::fabs(m_Radius) * std::max(std::fabs(scale[(d + 1) % 3]), std::fabs(scale[(d + 2) % 3])), kSmallest);
    // Height 2 and radius 0.5 at scale 1 leave a cylinder of 1, so a half height of 0.5. Height 1
    // with radius 1 would give -1 and ends at the floor, nearly a sphere.
    cylinder = std::max(std::max(std::fabs(m_Height * scale[d]), kSmallest) - 2.0f * radius, kSmallest);
}

physx::PxCapsuleGeometry CapsuleCollider::GetScaledGeometry() const
{
    float radius = 0.0f, cylinder = 0.0f;
    GetScaledDimensions(radius, cylinder);
    return physx::PxCapsuleGeometry(radius, cylinder * 0.5f);
}

Matrix4x4f CapsuleCollider::GetGlobalPose() const
{
    const Transform& transform = *GetGameObject().GetTransformComponent();
    Matrix4x4f pose;
    // The direction's turn stands on the right, so it acts in the object's own space before the
    // object's rotation.
    pose.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * DirectionRotation(m_Direction));
    return pose;
}

void CapsuleCollider::Create(const Rigidbody* ignoreBody)
{
    Cleanup();
    CreateActorAndShape(GetScaledGeometry(), ignoreBody);
}

void CapsuleCollider::ScaleChanged()
{
    if (GetShape() == nullptr)
        return;
    GetShape()->setGeometry(GetScaledGeometry());
    RefreshBodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    physx::PxCapsuleGeometry geometry;
    // The stored height is kept even when there is no shape to change; Create reads it later.
    if (GetShape() == nullptr || !GetShape()->getCapsuleGeometry(geometry))
        return;
    float radius = 0.0f, cylinder = 0.0f;
    GetScaledDimensions(radius, cylinder);
    geometry.halfHeight = cylinder * 0.5f;
    GetShape()->setGeometry(geometry);
    RefreshBodyMass();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    if (GetShape() != nullptr)
        TransformChanged(kRotationChanged);
}

void CapsuleCollider::TransformChanged(int mask)
{
    Super::TransformChanged(mask);
    FollowTransform(mask, (mask & kScaleChanged) != 0);
}

void RegisterCapsuleColliderClass()
{
    RegisterClassCallbacks(CapsuleCollider::kClassID, &RegisterObjectClass<CapsuleCollider>, nullptr, nullptr, nullptr);
}
