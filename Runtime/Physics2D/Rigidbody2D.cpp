/*
 * Ties a component to a Box2D body that is made from the Transform's pose when the component
 * awakes active and is destroyed when it is deactivated or deleted. Velocity setters do not touch
 * the body: they leave a value and a flag in the interpolation record, which the two apply methods
 * later hand over. While the body exists, the list node places the component in the manager's list
 * for its hierarchy depth. Colliders attached to the body are detached before it goes and placed
 * anew afterwards.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics2D/AngleAboutZ.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

Rigidbody2D::~Rigidbody2D()
{
    DestroyBody();
    m_ListNode.Unlink();
    m_Interpolation2D.Unlink();
}

void Rigidbody2D::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Awaking can happen again while a body exists; the test keeps that body instead of making a
    // second one.
    if (IsActiveInHierarchy() && m_Body == nullptr)
        CreateBody();
}

void Rigidbody2D::Deactivate(int deactivateMode)
{
    DestroyBody();
    Super::Deactivate(deactivateMode);
}

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    Physics2DManager* manager = GetPhysics2DManager();
    // Leaves m_Body null, which the other methods accept; a later awake while active tries again.
    if (world == nullptr || manager == nullptr)
        return;
    const Transform& transform = *GetGameObject().GetTransformComponent();
    const Vector3f position = transform.GetPosition();
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position.Set(position.x, position.y);
    definition.angle = AngleAboutZ(transform.GetRotation());
    // Constraints of 5 (x and rotation) give 5 & 4 = 4 and fix the rotation; 3 (x and y) gives 0
    // and leaves it free.
    definition.fixedRotation = (m_Constraints & 4) != 0;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Body = world->CreateBody(&definition);
    // Without fixtures Box2D leaves a dynamic body without mass, and gravity would not move it:
    // a body of its own weighs 1.
    b2MassData unit;
    unit.mass = 1.0f;
    unit.center.SetZero();
    // Zero inertia means that torques and contacts do not turn the body, though an angular
    // velocity set directly still does.
    unit.I = 0.0f;
    m_Body->SetMassData(&unit);
    m_Interpolation2D.currentPosition = position;
    m_Interpolation2D.currentRotation = transform.GetRotation();
    m_Interpolation2D.hasPrevious = 0;
    int depth = 0;
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    m_ListNode.Unlink();
    // A root has depth 0 and its grandchild 2; everything deeper than the last list shares that
    // list.
    m_ListNode.InsertBefore(manager->GetBodyList(std::min(depth, kPhysics2DBodyListCount - 1)));
    manager->SetInterpolationListDirty();
}

void Rigidbody2D::DestroyBody()
{
    if (m_Body != nullptr)
    {
        // Box2D destroys a body's fixtures with it: the colliders give theirs up first and find
        // their place again once the body is gone.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        // Colliders are gathered before any gives up its fixtures, because that would change the
        // list being walked. A collider with several fixtures is kept once, so it is detached and
        // recreated once.
        for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
            if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
                colliders.push_back(collider);
        }
        for (Collider2D* collider : colliders)
            collider->DestroyFixtures(false);
        if (b2World* world = GetPhysics2DWorld())
            world->DestroyBody(m_Body);
        // Cleared before the colliders are recreated, so that GetBody no longer offers them the
        // destroyed body.
        m_Body = nullptr;
        for (Collider2D* collider : colliders)
            collider->Recreate(true);
    }
    m_ListNode.Unlink();
    m_Interpolation2D.Unlink();
}

void Rigidbody2D::SetInterpolation(uint8_t mode)
{
    m_Interpolation = mode;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->SetInterpolationListDirty();
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    m_Interpolation2D.pendingVelocity = velocity;
    // The flag marks the request, not the value, so a velocity of zero is applied too. Of several
    // calls before the step, the last one counts.
    m_Interpolation2D.velocityPending = 1;
}

void Rigidbody2D::SetAngularVelocity(float radiansPerSecond)
{
    m_Interpolation2D.pendingAngularVelocity = radiansPerSecond;
    m_Interpolation2D.angularVelocityPending = 1;
}

void Rigidbody2D::AdvanceInterpolationPose()
{
    if (m_Interpolation == kInterpolate2DNone)
    {
        m_Interpolation2D.hasPrevious = 0;
        return;
    }
    // Has to run before the step's new pose is recorded as current, or both ends of the
    // interpolation would be the same.
    m_Interpolation2D.previousPosition = m_Interpolation2D.currentPosition;
    m_Interpolation2D.previousRotation = m_Interpolation2D.currentRotation;
    m_Interpolation2D.hasPrevious = 1;
}

void Rigidbody2D::ApplyPendingVelocity()
{
    // Without a body the flag stays set, so a velocity given early waits until there is one.
    if (!m_Interpolation2D.velocityPending || m_Body == nullptr)
        return;
    m_Interpolation2D.velocityPending = 0;
    const Vector2f v = m_Interpolation2D.pendingVelocity;
    if (v.x != 0.0f || v.y != 0.0f)
        m_Body->SetAwake(true);
    m_Body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Rigidbody2D::ApplyPendingAngularVelocity()
{
    if (!m_Interpolation2D.angularVelocityPending || m_Body == nullptr)
        return;
    // Cleared before the rotation test: with fixed rotation the request is dropped, not saved for
    // later.
    m_Interpolation2D.angularVelocityPending = 0;
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(m_Interpolation2D.pendingAngularVelocity);
}

void Rigidbody2D::ResetInvalidPose()
{
    if (m_Body == nullptr)
        return;
    // No 2-D joints are built: there are none to recreate.
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    // The velocities go as well, since one that is not finite would spoil the pose again at the
    // next step.
    m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    m_Body->SetAngularVelocity(0.0f);
}

void RegisterRigidbody2DClassCallbacks()
{
    RegisterClassCallbacks(Rigidbody2D::kClassID, &RegisterObjectClass<Rigidbody2D>, nullptr, nullptr, nullptr);
}
