/*
 * Keeps a kit sphere in step with the game object's transform and the collider's radius and
 * centre. The scaled radius goes into the geometry and the centre into the pose, so radius changes
 * pass through ScaleChanged and centre changes through TransformChanged.
 */
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
constexpr float kSmallestRadius = 1e-5f;
} // namespace

float SphereCollider::GetScaledRadius(const Vector3f& factors) const
{
    const Vector3f scale = GetGameObject().GetTransformComponent()->GetLossyScale();
    float largest = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        largest = std::max(largest, std::fabs(scale[axis] * factors[axis]));
    // With radius 0.5 and scale (1, -3, 2) the result is 1.5. A zero radius or scale gives 1e-5,
    // since the kit rejects a sphere without a positive radius.
    return std::max(std::fabs(m_Radius * largest), kSmallestRadius);
}

Vector3f SphereCollider::GetWorldCenter() const { return GetGameObject().GetTransformComponent()->TransformPoint(m_Center); }

Matrix4x4f SphereCollider::GetGlobalPose() const
{
    Matrix4x4f pose;
    pose.SetTR(GetWorldCenter(), GetGameObject().GetTransformComponent()->GetRotation());
    return pose;
}

void SphereCollider::Create(const Rigidbody* ignoreBody)
{
    Cleanup();
    CreateActorAndShape(physx::PxSphereGeometry(GetScaledRadius()), ignoreBody);
}

void SphereCollider::ScaleChanged()
{
    // Without a shape the new radius is just stored; Create reads it later.
    if (GetShape() == nullptr)
        return;
    GetShape()->setGeometry(physx::PxSphereGeometry(GetScaledRadius()));
    RefreshBodyMass();
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    ScaleChanged();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The transform has not moved, but claiming so makes the shape's pose follow the new centre.
    // The extra bit requests the mass refresh that a plain move does not.
    TransformChanged(kPositionChanged | kRotationChanged | kColliderCenterChanged);
}

void SphereCollider::TransformChanged(int mask)
{
    Super::TransformChanged(mask);
    FollowTransform(mask, (mask & (kScaleChanged | kColliderCenterChanged)) != 0);
}

void RegisterSphereColliderClass()
{
    RegisterClassCallbacks(SphereCollider::kClassID, &RegisterObjectClass<SphereCollider>, nullptr, nullptr, nullptr);
}
