/*
 * Keeps a PhysX dynamic actor in line with the mass, damping, freeze and kinematic settings stored
 * in the component. Create builds the actor from those fields, or replaces an existing one and
 * carries its motion over, and ReleaseActor takes it down and can have its colliders and wheels
 * rebuilt without it. Settings changed while there is no actor wait in their fields, whereas
 * velocities live in the actor alone. UpdateMassDistribution derives centre of mass and inertia
 * from the shapes while m_ImplicitMassProperties is set, then puts the frozen axes back on top.
 * With a vehicle attached, changes of mass are also spread over its wheels.
 */
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Vehicles/VehicleManager.h"

namespace
{
// SetMass clamps to this range. The lower end matters most: PhysX reads a mass of 0 as infinite.
constexpr float kMinimumMass = 1e-7f;
constexpr float kMaximumMass = 1e9f;
// Components given to SetInertiaTensor must be greater than this. PhysX reads a zero component as
// infinite inertia about that axis, which is how ApplyConstraints freezes rotation.
constexpr float kSmallestInertia = 1.1920929e-7f;

// The colliders of an actor's shapes, read before the shapes change.
dynamic_array<Collider*> CollidersOfActor(const physx::PxRigidActor& actor)
{
    // The result is a separate list, so callers can clean up or recreate colliders, and with them
    // the shapes, while they loop over it. Shapes without a collider are left out.
    dynamic_array<physx::PxShape*> shapes(kMemTempAlloc);
    shapes.resize_uninitialized(actor.getNbShapes());
    actor.getShapes(shapes.data(), static_cast<uint32_t>(shapes.size()));
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    for (physx::PxShape* shape : shapes)
    {
        if (Collider* collider = GetColliderOfShape(shape))
            colliders.push_back(collider);
    }
    return colliders;
}

physx::PxTransform TransformPose(const Transform& transform)
{
    return physx::PxTransform(ToKit(transform.GetPosition()), ToKit(transform.GetRotation()));
}
} // namespace

// Accepts lengths from about 0.99 to 1.01, so small rounding drift passes, while the zero
// quaternion is refused. NaN and infinite components are turned away first.
bool QuaternionIsUnitLength(const Quaternionf& q)
{
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    return std::fabs(Magnitude(q) - 1.0f) <= 0.01f;
}

// PhysX permits wakeUp just for a dynamic actor that is in a scene and not kinematic, so other
// actors are passed over. Callers can use this before the actor has joined a scene.
void WakeUpKitActor(physx::PxRigidActor& actor)
{
    physx::PxRigidDynamic* dynamic = actor.isRigidDynamic();
    if (dynamic != nullptr && dynamic->getScene() != nullptr && !(dynamic->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC))
        dynamic->wakeUp();
}

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

Rigidbody::~Rigidbody()
{
    if (m_Actor != nullptr)
        ReleaseActor(false);
    // ReleaseActor unlinks the node too; this line covers a body that has no actor.
    m_WriteBackNode.Unlink();
}

void Rigidbody::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Create returns early when an actor is already in the scene, so waking again does not replace
    // it.
    if (IsActiveInHierarchy())
        Create(true, nullptr);
}

void Rigidbody::Deactivate(int deactivateMode)
{
    // Passing true has the colliders and wheels rebuilt without this body, since they can outlive
    // its deactivation. CleanupBeforeDestroy and the destructor pass false.
    ReleaseActor(true);
    Super::Deactivate(deactivateMode);
}

void Rigidbody::CleanupBeforeDestroy()
{
    ReleaseActor(false);
    Super::CleanupBeforeDestroy();
}

void Rigidbody::WantedMessageMaskChanged(uint32_t newMask)
{
    if (m_Actor == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without an actor there are no shapes to update, and Create calls this again with the
    // object's current mask once the actor is in the scene.
    for (Collider* collider : CollidersOfActor(*m_Actor))
    {
        if (manager != nullptr && (newMask & kWantsTriggerStay))
            manager->AddTriggerStayPairs(*collider);
        collider->RefreshReportBits(newMask);
    }
}

// ---- the actor ----

bool Rigidbody::Create(bool addToScene, const Rigidbody*)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    physx::PxScene* scene = GetPhysicsScene();
    if (sdk == nullptr || scene == nullptr)
        return false;
    // An actor that already is where the caller wants it is kept. One that must move into or out
    // of the scene is replaced by a new actor, using the branch for an old actor below.
    if (m_Actor != nullptr && (m_InScene != 0) == addToScene)
        return true;
    physx::PxRigidDynamic* actor = sdk->createRigidDynamic(physx::PxTransform());
    if (actor == nullptr)
        return false;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager the body gets 6 position iterations; the velocity iterations are 1 in both
    // cases.
    actor->setSolverIterationCounts(manager != nullptr ? uint32_t(manager->GetSolverIterationCount()) : 6u, 1);
    if (manager != nullptr)
        actor->setSleepThreshold(manager->GetSleepThreshold());
    actor->userData = this;
    // The body starts where its transform is.
    if (GameObject* gameObject = GetGameObjectPtr())
        actor->setGlobalPose(TransformPose(*gameObject->GetTransformComponent()), false);

    if (physx::PxRigidDynamic* old = m_Actor)
    {
        // These values exist in the old actor alone, so they must be read before ReleaseActor
        // destroys it.
        const physx::PxTransform massPose = old->getCMassLocalPose();
        const physx::PxVec3 inertia = old->getMassSpaceInertiaTensor();
        const physx::PxVec3 linear = old->getLinearVelocity();
        const physx::PxVec3 angular = old->getAngularVelocity();
        uint32_t positionIterations = 0, velocityIterations = 0;
        old->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old->getSleepThreshold();
        // The old actor's pose replaces the transform's pose set above, because the simulation may
        // have moved the body since the transform was last written.
        actor->setGlobalPose(old->getGlobalPose(), false);
        // The colliders move onto the new actor once it is in place.
        const dynamic_array<Collider*> colliders = CollidersOfActor(*old);
        // ReleaseActor clears m_Actor and m_InScene, so both are assigned after it. It also cleans
        // up the colliders, which is why their list is taken first.
        ReleaseActor(false);
        m_InScene = addToScene ? 1 : 0;
        m_Actor = actor;
        // A centre of mass and inertia set by hand are carried over. Implicit ones are left to
        // UpdateMassDistribution, which SetMass calls below.
        if (!m_ImplicitMassProperties)
        {
            m_Actor->setCMassLocalPose(massPose);
            m_Actor->setMassSpaceInertiaTensor(inertia);
        }
        m_Actor->setLinearVelocity(linear, false);
        m_Actor->setAngularVelocity(angular, false);
        m_Actor->setSolverIterationCounts(positionIterations, 1);
        m_Actor->setSleepThreshold(sleepThreshold);
        SetIsKinematic(m_IsKinematic != 0);
        SetMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity != 0);
        // The next two setters return early when the applied value equals the new one. Setting the
        // applied mode to −1 and negating the applied flag makes them run for the new actor.
        m_AppliedCollisionDetection = -1;
        SetCollisionDetectionMode(m_CollisionDetection);
        m_AppliedDetectCollisions = !m_DetectCollisions;
        SetDetectCollisions(m_DetectCollisions != 0);
        const uint32_t constraints = m_Constraints;
        // A value and its complement differ in each bit, so SetConstraints cannot return early.
        // Its wake-up call has no effect here if the actor has not yet been added to a scene.
        m_Constraints = ~constraints;
        SetConstraints(constraints);
        if (addToScene)
            scene->addActor(*m_Actor);
        for (Collider* collider : colliders)
            collider->CreateIfNeeded();
    }
    else
    {
        m_InScene = addToScene ? 1 : 0;
        m_Actor = actor;
        // A first actor has no shapes to derive inertia from, so it starts with 1 on all three
        // axes, and the stored fields are written to it directly.
        m_Actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f));
        m_Actor->setMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        m_Actor->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, m_UseGravity == 0);
        m_Actor->setRigidBodyFlag(physx::PxRigidBodyFlag::eKINEMATIC, m_IsKinematic != 0);
        if (addToScene)
            scene->addActor(*m_Actor);
    }
    if (addToScene)
    {
        JoinWriteBackList();
        if (GameObject* gameObject = GetGameObjectPtr())
            WantedMessageMaskChanged(gameObject->GetWantedMessageMask());
    }
    // The node depends on m_InScene, so this comes after that flag is settled.
    UpdateInterpolationNode();
    return true;
}

// Detaches colliders and wheels, takes the actor out of its scene and releases it. With
// recreateColliders set, the same colliders and wheels then rebuild themselves while ignoring this
// body. Without an actor, just the write-back node is unlinked.
void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor != nullptr)
    {
        const dynamic_array<Collider*> colliders = CollidersOfActor(*m_Actor);
        for (Collider* collider : colliders)
            collider->Cleanup();
        // The loops run over a copy, so a wheel that calls RemoveWheel meanwhile does not upset
        // them.
        const dynamic_array<PhysicsWheelOwner*> wheels = m_Wheels;
        for (PhysicsWheelOwner* wheel : wheels)
            wheel->CleanupWheel();
        physx::PxRigidDynamic* actor = m_Actor;
        // The second argument wakes bodies that were touching this one; otherwise a sleeping stack
        // could stay in the air after its support is gone.
        if (m_InScene && actor->getScene() != nullptr)
            actor->getScene()->removeActor(*actor, true);
        actor->release();
        m_Actor = nullptr;
        m_InScene = 0;
        // By now m_Actor is null, so a collider that asks this body during its rebuild finds no
        // actor to attach to.
        if (recreateColliders)
        {
            for (Collider* collider : colliders)
                collider->RecreateIgnoringRigidbody(this);
            for (PhysicsWheelOwner* wheel : wheels)
                wheel->RecreateWheelIgnoringBody(*this);
        }
        UpdateInterpolationNode();
        // With the actor gone, the applied values match the stored ones again, and setting an
        // unchanged value does nothing.
        m_AppliedCollisionDetection = m_CollisionDetection;
        m_AppliedDetectCollisions = m_DetectCollisions;
    }
    m_WriteBackNode.Unlink();
}

void Rigidbody::JoinWriteBackList()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr)
        return;
    // The depth is the number of ancestors: 0 for a root, 2 for its grandchild. Parents and
    // children thus land in different lists, except that depths beyond the last list share it.
    int depth = 0;
    for (Transform* parent = gameObject->GetTransformComponent()->GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    // The body may still be linked in the list of an earlier depth, so it leaves that one before
    // joining another.
    m_WriteBackNode.Unlink();
    m_WriteBackNode.InsertBefore(manager->GetWriteBackList(std::min(depth, kPhysicsWriteBackListCount - 1)));
}

void Rigidbody::UpdateInterpolationNode()
{
    // A node is kept just while interpolation is on and the body is in the scene. The method can
    // be called after a change to either: an existing node stays in place, even when the mode
    // switches from one kind to another.
    if (m_Interpolate == kInterpolateNone || !m_InScene)
    {
        if (m_InterpolationNode != nullptr)
        {
            m_InterpolationNode->Unlink();
            ORLEN_DELETE(m_InterpolationNode, kMemPhysics);
            m_InterpolationNode = nullptr;
        }
        return;
    }
    if (m_InterpolationNode != nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    m_InterpolationNode = ORLEN_NEW(InterpolationNode, kMemPhysics)();
    m_InterpolationNode->body = this;
    // The previous pose set below is the origin, not a pose the body has had, so skip is raised
    // with it, as SetPosition and SetRotation do after a jump.
    m_InterpolationNode->skip = 1;
    m_InterpolationNode->previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_InterpolationNode->previousRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    manager->LinkInterpolationNode(*m_InterpolationNode);
}

void Rigidbody::RecreateShapesOfActor()
{
    if (m_Actor == nullptr)
        return;
    for (Collider* collider : CollidersOfActor(*m_Actor))
        collider->Recreate();
}

// ---- setters ----

void Rigidbody::SetMass(float mass)
{
    // A mass of 0 becomes 1e-7, and 1e10 becomes 1e9. In implicit mode the inertia follows the
    // mass and needs the full update; otherwise the tensor set by hand stays and just the mass
    // changes.
    m_Mass = std::clamp(mass, kMinimumMass, kMaximumMass);
    if (m_ImplicitMassProperties)
        UpdateMassDistribution();
    else if (m_Actor != nullptr)
        m_Actor->setMass(m_Mass);
    // UpdateMassDistribution reaches this step for implicit, non-kinematic bodies alone, so it is
    // done here for the other cases as well.
    if (m_VehicleIndex >= 0)
        UpdateSprungMasses(m_Mass);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetInterpolation(uint8_t mode)
{
    m_Interpolate = mode;
    UpdateInterpolationNode();
}

void Rigidbody::SetConstraints(uint32_t constraints)
{
    if (constraints == m_Constraints)
        return;
    // The expression picks out the axes being released: going from bits 110 to 010 leaves 100. A
    // sleeping body has to wake then, because it may now be free to move, while adding a freeze
    // wakes nothing.
    if (m_Actor != nullptr && (m_Constraints & ~constraints) != 0)
        WakeUpKitActor(*m_Actor);
    m_Constraints = constraints;
    // Freezing rotation writes zeros into the inertia tensor. In implicit mode this call derives
    // the tensor afresh and then zeroes the axes that are still frozen.
    UpdateMassDistribution();
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic ? 1 : 0;
    if (m_Actor == nullptr)
        return;
    // The comparison uses the actor's own flag and not the field, which was overwritten above and
    // would match in all cases.
    const bool current = (m_Actor->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC) != 0;
    if (current == kinematic)
        return;
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformComponent() : nullptr;
    const auto recreateHierarchy = [&] {
        MessageData none;
        if (m_InScene && transform != nullptr)
            transform->DispatchMessageToHierarchy(kForceRecreateCollider, none);
    };
    // The flag goes on before the colliders are rebuilt and off after it, so the actor is
    // kinematic during the rebuild in both directions. PhysX refuses triangle-mesh shapes on a
    // dynamic actor that is not kinematic, so the order of these steps must stay.
    if (kinematic)
    {
        m_Actor->setRigidBodyFlag(physx::PxRigidBodyFlag::eKINEMATIC, true);
        recreateHierarchy();
    }
    else
    {
        recreateHierarchy();
        m_Actor->setRigidBodyFlag(physx::PxRigidBodyFlag::eKINEMATIC, false);
    }
    UpdateInterpolationNode();
    SetConstraints(m_Constraints);
    UpdateMassDistribution();
    // The field is read back from the actor, so it shows the state PhysX really holds.
    m_IsKinematic = (m_Actor->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC) ? 1 : 0;
    SetWriteBackSuppressed(false);
    if (!m_IsKinematic)
        WakeUpKitActor(*m_Actor);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor != nullptr)
    {
        // A sleeping body does not respond to gravity, so it is woken when gravity comes on;
        // otherwise it would hang where it rests.
        if (useGravity)
            WakeUpKitActor(*m_Actor);
        m_Actor->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, !useGravity);
    }
    m_UseGravity = useGravity ? 1 : 0;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // The test is against the applied mode and not the stored one, which lets Create force the
    // shapes to be rebuilt for a new actor. SetDetectCollisions works the same way.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    RecreateShapesOfActor();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    const uint8_t value = detect ? 1 : 0;
    if (value == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = m_AppliedDetectCollisions = value;
    RecreateShapesOfActor();
}

void Rigidbody::SetCenterOfMass(const Vector3f& position)
{
    // A centre set by hand ends implicit mode, so later calls to SetMass leave it alone. Just the
    // position of the mass frame is replaced; its rotation stays.
    m_ImplicitMassProperties = 0;
    if (m_Actor != nullptr)
    {
        physx::PxTransform pose = m_Actor->getCMassLocalPose();
        pose.p = ToKit(position);
        m_Actor->setCMassLocalPose(pose);
    }
    // Wheel offsets are measured from the centre of mass, so moving it changes how the load
    // divides between the wheels.
    if (m_VehicleIndex >= 0)
        UpdateSprungMasses(m_Mass);
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_ImplicitMassProperties = 0;
    if (m_Actor != nullptr)
    {
        physx::PxTransform pose = m_Actor->getCMassLocalPose();
        // This turns the frame in whose axes the inertia tensor is expressed; the centre of mass
        // keeps its place.
        pose.q = ToKit(rotation);
        m_Actor->setCMassLocalPose(pose);
    }
    if (m_VehicleIndex >= 0)
        UpdateSprungMasses(m_Mass);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_ImplicitMassProperties = 0;
    // Written as a negated test so that a NaN component fails too, since comparisons with NaN are
    // false.
    if (!(tensor.x > kSmallestInertia && tensor.y > kSmallestInertia && tensor.z > kSmallestInertia))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToKit(tensor));
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    physx::PxVec3 v = ToKit(velocity);
    // Shifting the x bit by 1 or 2 gives the y or z bit, so the three freeze flags must stay next
    // to each other. SetAngularVelocity relies on the same layout for rotation.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (m_Constraints & (kFreezePositionX << axis))
            v[axis] = 0.0f;
    }
    m_Actor->setLinearVelocity(v);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    physx::PxVec3 w = ToKit(velocity);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (m_Constraints & (kFreezeRotationX << axis))
            w[axis] = 0.0f;
    }
    m_Actor->setAngularVelocity(w);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    // A NaN or infinite position is stopped here, before it can reach the actor and spread through
    // contacts to other bodies.
    if (m_Actor == nullptr || !m_NonFinitePose.IsFinite(ToKit(position).isFinite(), *this, "Rigidbody"))
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.p = ToKit(position);
    // A kinematic body gets a new target besides the new pose, because a target left from an
    // earlier move would carry it away again in the next step. For other bodies skip is raised, so
    // that the jump is not smoothed as if it were motion.
    if (m_IsKinematic)
    {
        MoveKinematicPosition(position);
        SetWriteBackSuppressed(false);
    }
    else if (m_InterpolationNode != nullptr)
        m_InterpolationNode->skip = 1;
    m_Actor->setGlobalPose(pose);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    // The length is checked before the actor, so a bad rotation is reported even when there is no
    // actor to turn.
    if (!QuaternionIsUnitLength(rotation))
    {
        ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToKit(rotation);
    if (m_IsKinematic)
    {
        MoveKinematicRotation(rotation);
        SetWriteBackSuppressed(false);
    }
    else if (m_InterpolationNode != nullptr)
        m_InterpolationNode->skip = 1;
    m_Actor->setGlobalPose(pose);
}

void Rigidbody::MoveKinematicPosition(const Vector3f& position)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    physx::PxTransform target;
    // Starting from a pending target lets a position move and a rotation move in the same step
    // combine; from the current pose, the second call would undo the first. MoveKinematicRotation
    // does the same.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.p = ToKit(position);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::MoveKinematicRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    physx::PxTransform target;
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.q = ToKit(rotation);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::SetWriteBackSuppressed(bool suppressed)
{
    m_Flags = suppressed ? uint8_t(m_Flags | kWriteBackSuppressed) : uint8_t(m_Flags & ~kWriteBackSuppressed);
}

// ---- getters ----

Vector3f Rigidbody::GetPosition() const
{
    // The actor's pose comes first, because it can be ahead of the transform after a simulation
    // step.
    if (m_Actor != nullptr)
        return FromKit(m_Actor->getGlobalPose().p);
    return GetGameObject().GetTransformComponent()->GetPosition();
}

Quaternionf Rigidbody::GetRotation() const
{
    if (m_Actor != nullptr)
        return FromKit(m_Actor->getGlobalPose().q);
    return GetGameObject().GetTransformComponent()->GetRotation();
}

Vector3f Rigidbody::GetVelocity() const { return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f); }

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetCenterOfMassLocalPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

bool Rigidbody::IsSleeping() const { return m_Actor == nullptr || m_Actor->isSleeping(); }

// ---- mass and frozen axes ----

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    // Forces and torques do not move a kinematic body, so its inertia and frozen axes are left
    // until it becomes dynamic again.
    if (m_IsKinematic)
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    if (m_ImplicitMassProperties)
    {
        bool solid = false;
        // One shape that is not a trigger is enough. Triggers have no part in the mass, so a body
        // with nothing else takes the fallback branch below.
        for (Collider* collider : CollidersOfActor(*m_Actor))
            solid = solid || !(collider->GetShape()->getFlags() & physx::PxShapeFlag::eTRIGGER_SHAPE);
        if (solid)
            physx::PxRigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass);
        else
        {
            // With nothing to derive from, the centre of mass goes to the actor's origin and the
            // inertia to 1 per axis, so the body can still rotate normally.
            m_Actor->setMass(m_Mass);
            physx::PxTransform pose = m_Actor->getCMassLocalPose();
            pose.p = physx::PxVec3(0.0f);
            m_Actor->setCMassLocalPose(pose);
            m_Actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f));
        }
        // This must follow the derivation above, which has just overwritten the zeros that hold
        // frozen rotation axes.
        if (m_Constraints != 0)
            ApplyConstraints();
    }
    if (m_VehicleIndex >= 0)
        UpdateSprungMasses(m_Mass);
}

void Rigidbody::ApplyConstraints()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    // The world centre of mass is worked out twice, from the transform and from the actor. On a
    // frozen axis the transform's value wins, which removes drift. With the local centre at y = 1,
    // the transform at y = 0 and an unrotated actor at y = 0.2, the centre goes from 1.2 back to 1
    // and the actor to y = 0.
    const Transform& transform = *GetGameObject().GetTransformComponent();
    const physx::PxTransform massPose = m_Actor->getCMassLocalPose();
    const physx::PxVec3 fromTransform = ToKit(transform.GetPosition()) + ToKit(transform.GetRotation()).rotate(massPose.p);
    const physx::PxTransform pose = m_Actor->getGlobalPose();
    physx::PxVec3 corrected = pose.transform(massPose.p);
    physx::PxVec3 velocity = m_Actor->getLinearVelocity();
    for (int axis = 0; axis < 3; ++axis)
    {
        if (m_Constraints & (kFreezePositionX << axis))
        {
            corrected[axis] = fromTransform[axis];
            velocity[axis] = 0.0f;
        }
    }
    // PhysX does not accept velocities for a kinematic actor.
    if (!m_IsKinematic)
        m_Actor->setLinearVelocity(velocity, false);

    if (m_Constraints & kFreezeRotation)
    {
        // Inertia is diagonal in the mass frame, so the angular velocity is brought into that
        // frame, edited per axis and turned back to world space.
        const physx::PxQuat massFrame = pose.q * massPose.q;
        physx::PxVec3 angular = massFrame.rotateInv(m_Actor->getAngularVelocity());
        physx::PxVec3 inertia = m_Actor->getMassSpaceInertiaTensor();
        bool changed = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            // A component that is already zero is frozen, so repeated calls do not write to the
            // actor or wake it again.
            if ((m_Constraints & (kFreezeRotationX << axis)) && inertia[axis] > 0.0f)
            {
                // Zero inertia stops torques from turning the body about this axis but does not
                // stop a spin it already has, so the angular velocity is cleared as well.
                inertia[axis] = 0.0f;
                angular[axis] = 0.0f;
                changed = true;
            }
        }
        if (changed)
        {
            m_Actor->setMassSpaceInertiaTensor(inertia);
            if (!m_IsKinematic)
                m_Actor->setAngularVelocity(massFrame.rotate(angular), true);
        }
    }
    // The correction was made at the centre of mass, while the pose describes the actor's origin,
    // so the rotated offset between them is taken off again.
    m_Actor->setGlobalPose(physx::PxTransform(corrected - pose.q.rotate(massPose.p), pose.q), false);
}

void Rigidbody::SetVehicle(physx::PxVehicleWheels* vehicle, int32_t index)
{
    m_Vehicle = vehicle;
    // Without a vehicle the index is −1, and the other methods test it for >= 0 before they touch
    // vehicle data.
    m_VehicleIndex = vehicle != nullptr ? index : -1;
}

void Rigidbody::AddWheel(PhysicsWheelOwner& wheel)
{
    // A wheel added twice is listed once; a duplicate would be counted twice when the mass is
    // shared out.
    if (std::find(m_Wheels.begin(), m_Wheels.end(), &wheel) == m_Wheels.end())
        m_Wheels.push_back(&wheel);
}

void Rigidbody::RemoveWheel(PhysicsWheelOwner& wheel)
{
    m_Wheels.erase(std::remove(m_Wheels.begin(), m_Wheels.end(), &wheel), m_Wheels.end());
}

void Rigidbody::UpdateWheelGeometry(PhysicsWheelOwner& wheel)
{
    if (m_Vehicle == nullptr || m_Actor == nullptr)
        return;
    physx::PxVehicleWheelsSimData& data = m_Vehicle->mWheelsSimData;
    const int index = wheel.GetWheelIndex();
    // The negative check comes first, because −1 cast to unsigned would turn into 4294967295.
    if (index < 0 || uint32_t(index) >= data.getNbWheels())
        return;
    const float scaleY = std::fabs(wheel.GetLossyScale().y);
    // A mirrored object has a negative scale, so the absolute value is taken: radius 0.5 at scale
    // −2 gives 1. The floor of 1e-5 keeps a zero radius or suspension length from reaching the
    // vehicle data.
    const float radius = std::max(std::fabs(wheel.GetRadius() * scaleY), 1e-5f);
    const float suspension = std::max(std::fabs(wheel.GetSuspensionDistance() * scaleY), 1e-5f);
    const float forcePoint = wheel.GetForceAppPointDistance() * scaleY;
    const float target = wheel.GetSuspensionTargetPosition();
    const physx::PxVec3 travel = data.getSuspTravelDirection(uint32_t(index));
    // The wheel's centre relative to the centre of mass, in the body's unscaled axes.
    const physx::PxTransform pose = m_Actor->getGlobalPose();
    const Vector3f centreOfMass = FromKit(pose.transform(m_Actor->getCMassLocalPose().p));
    const Vector3f centre = RotateVectorByQuat(Inverse(GetGameObject().GetTransformComponent()->GetRotation()), wheel.GetWorldCenter() - centreOfMass);
    // The offset moves along the travel direction by the part of the suspension beyond the target
    // position. A length of 0.3 with target 0.5 gives 0.15, and target 1 gives none.
    const physx::PxVec3 offset = ToKit(centre) + travel * (suspension * (1.0f - target));
    // Forces act a further radius − forcePoint along the travel: radius 0.4 and distance 0.1 give
    // 0.3, which is 0.1 short of the tyre's far edge.
    const physx::PxVec3 forceOffset = offset + travel * (radius - forcePoint);
    data.setWheelCentreOffset(uint32_t(index), offset);
    data.setSuspForceAppPointOffset(uint32_t(index), forceOffset);
    data.setTireForceAppPointOffset(uint32_t(index), forceOffset);
}

void Rigidbody::UpdateSprungMasses(float totalMass)
{
    if (m_Vehicle == nullptr)
        return;
    // The kit balances at most this many wheels.
    constexpr size_t kMaxSprungWheels = 20;
    physx::PxVehicleWheelsSimData& data = m_Vehicle->mWheelsSimData;
    physx::PxVec3 offsets[kMaxSprungWheels];
    uint32_t indices[kMaxSprungWheels];
    uint32_t count = 0;
    for (PhysicsWheelOwner* wheel : m_Wheels)
    {
        const int index = wheel->GetWheelIndex();
        // Wheels that are disabled, have no valid index or exceed the limit get no share. The
        // remaining ones are packed together, and indices leads from a packed place back to the
        // vehicle's wheel number.
        if (count == kMaxSprungWheels || index < 0 || uint32_t(index) >= data.getNbWheels() || data.getIsWheelDisabled(uint32_t(index)))
            continue;
        // The offset read next depends on the centre of mass, so it is refreshed first.
        UpdateWheelGeometry(*wheel);
        offsets[count] = data.getWheelCentreOffset(uint32_t(index));
        indices[count++] = uint32_t(index);
    }
    if (count == 0)
        return;
    float masses[kMaxSprungWheels];
    // The offsets are already relative to the centre of mass, which is why the zero vector is
    // passed as the centre. The 1 names y as the axis of gravity.
    physx::PxVehicleComputeSprungMasses(count, offsets, physx::PxVec3(0.0f), totalMass, 1, masses);
    // A centre of mass outside the area spanned by the wheels can give negative shares. An even
    // split is used then: 1200 over four wheels gives 300 each.
    if (std::any_of(masses, masses + count, [](float mass) { return mass < 0.0f; }))
        std::fill(masses, masses + count, totalMass / float(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        physx::PxVehicleSuspensionData suspension = data.getSuspensionData(indices[i]);
        // The sprung mass must stay above zero, even for a wheel that carries no load.
        suspension.mSprungMass = std::max(masses[i], 1e-5f);
        data.setSuspensionData(indices[i], suspension);
    }
}

void Rigidbody::MarkVehicleDirty()
{
    // The leading :: selects the free function; without it the method would look for its own name.
    if (m_VehicleIndex >= 0)
        ::MarkVehicleDirty(m_VehicleIndex);
}

void RegisterRigidbodyClassCallbacks()
{
    RegisterClassCallbacks(Rigidbody::kClassID, &RegisterObjectClass<Rigidbody>, nullptr, nullptr, nullptr);
}
