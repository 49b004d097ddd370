/*
 * Turns a centre and a size into a kit box and keeps that box in step with the game object. The
 * size goes with the lossy scale into the geometry, while the centre and rotation go into the pose
 * that the base class places on a body or a static actor. Setters store their value first and then
 * run the same paths a transform change takes, so a collider without a shape just remembers it
 * until Create.
 */
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/KitConversions.h"

namespace
{
// Floor for each half extent: the kit takes only boxes with positive ones, and a zero scale or
// size would otherwise give 0.
constexpr float kSmallestHalfExtent = 1.1920929e-7f;
} // namespace

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_Size(1.0f, 1.0f, 1.0f) {}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

void BoxCollider::ResetFromContext()
{
    Super::ResetFromContext();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    // Without a game object or any renderer bounds to fit, the box falls back to the unit cube at
    // the origin.
    if (gameObject != nullptr && UpdateRendererBoundsOnGameObject(*gameObject, bounds))
    {
        // The bounds hold half sizes, so an extent of (1, 2, 3) gives a size of (2, 4, 6).
        m_Size = bounds.GetExtent() * 2.0f;
        m_Center = bounds.GetCenter();
    }
    else
    {
        m_Size = Vector3f(1.0f, 1.0f, 1.0f);
        m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    }
}

template<class Kind>
void BoxCollider::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        if (!transfer.IsCurrentVersion())
        {
            // Other versions stored the half size.
            Vector3f extents = m_Size * 0.5f;
            // A stored half size of (0.5, 1, 2) becomes a size of (1, 2, 4); the early return then
            // keeps the current layout from being read as well.
            transfer.Transfer(extents, "m_Extents");
            m_Size = extents * 2.0f;
            transfer.Transfer(m_Center, "m_Center");
            return;
        }
    }
    transfer.Transfer(m_Size, "m_Size", 0x800);
    transfer.Transfer(m_Center, "m_Center");
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(BoxCollider)

void BoxCollider::AwakeAfterLoad(int awakeMode)
{
    // A shape that outlived the load still has the old box, so the loaded values are pushed into
    // it. Without one there is nothing to update: the base class creates it from these fields.
    if (GetShape() != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(awakeMode);
}

// The absolute value lets mirrored objects work: scale -2 with size 3 gives -3, and so a half
// extent of 3.
physx::PxBoxGeometry BoxCollider::GetScaledBoxGeometry() const
{
    const Vector3f scale = GetGameObject().GetTransformComponent()->GetLossyScale();
    physx::PxVec3 half;
    for (int axis = 0; axis < 3; ++axis)
        half[axis] = std::max(std::fabs(scale[axis] * m_Size[axis] * 0.5f), kSmallestHalfExtent);
    return physx::PxBoxGeometry(half);
}

void BoxCollider::Create(const Rigidbody* ignoreBody)
{
    // The old shape must go first, since creating the new one overwrites the pointer to it.
    Cleanup();
    CreateActorAndShape(GetScaledBoxGeometry(), ignoreBody);
}

void BoxCollider::ScaleChanged()
{
    if (GetShape() == nullptr)
        return;
    // Swapping the geometry in place keeps the shape's flags, filter data and contact offset.
    GetShape()->setGeometry(GetScaledBoxGeometry());
    RefreshBodyMass();
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    ScaleChanged();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The centre bit makes the body recompute its mass distribution, and leaving out the scale bit
    // spares the geometry, which does not depend on the centre.
    TransformChanged(kPositionChanged | kRotationChanged | kColliderCenterChanged);
}

Matrix4x4f BoxCollider::GetGlobalPose() const
{
    const Transform& transform = *GetGameObject().GetTransformComponent();
    Matrix4x4f pose;
    // The centre passes through the full transform, so it is scaled too; the pose itself carries
    // no scale, as the geometry already has it.
    pose.SetTR(transform.TransformPoint(m_Center), transform.GetRotation());
    return pose;
}

void BoxCollider::TransformChanged(int mask)
{
    Super::TransformChanged(mask);
    FollowTransform(mask, (mask & (kScaleChanged | kColliderCenterChanged)) != 0);
}

void RegisterClassCallbacks_BoxCollider()
{
    RegisterClassCallbacks(BoxCollider::kClassID, &RegisterObjectClass<BoxCollider>, nullptr, nullptr, nullptr);
}
