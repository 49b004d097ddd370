#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Physics/NonFinitePoseReport.h"
#include "Runtime/Physics/Vehicles/WheelOwner.h"

namespace physx
{
class PxVehicleWheels;
}

class Rigidbody;

// A body's place in one of the physics manager's write-back lists.
struct RigidbodyListNode : IntrusiveListNode<RigidbodyListNode, Rigidbody>
{
    using IntrusiveListNode::IntrusiveListNode;
};

// A body with interpolation: the pose of the last step and whether a script moved the body since.
struct InterpolationNode : IntrusiveListNode<InterpolationNode, InterpolationNode>
{
    InterpolationNode() : IntrusiveListNode(this) {}

    Vector3f previousPosition;
    Quaternionf previousRotation;
    Rigidbody* body = nullptr;
    int32_t skip = 1;
};

enum RigidbodyConstraints : uint32_t
{
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

enum RigidbodyInterpolation : uint8_t
{
    kInterpolateNone = 0,
    kInterpolate = 1,
    kExtrapolate = 2,
};

// The rigid body's glue to the kit: its rigid dynamic actor, setters and getters, mass properties,
// frozen axes and interpolation node. No class list registers it (the system loads no bodies);
// RegisterRigidbodyClassCallbacks makes it a class where one is wanted, as in tests.
class Rigidbody : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(Rigidbody, Component, false)
public:
    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    // Makes the actor and adds it to the scene when the game object is active.
    void AwakeAfterLoad(int awakeMode) override;
    // Releases the actor; the colliders below fall back to static actors or another body.
    void Deactivate(int deactivateMode) override;
    void CleanupBeforeDestroy() override;
    // The shapes' report bits follow what the game object wants.
    void WantedMessageMaskChanged(uint32_t newMask) override;

    // Makes sure the actor exists, in the scene or not as asked; false when the kit gave none.
    bool Create(bool addToScene, const Rigidbody* ignoreBody);
    void ReleaseActor(bool recreateColliders);
    void UpdateInterpolationNode();

    // m is clamped to [1e-7, 1e9].
    void SetMass(float mass);
    void SetConstraints(uint32_t constraints);
    void SetIsKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    void SetCollisionDetectionMode(int mode);
    void SetDetectCollisions(bool detect);
    void SetCenterOfMass(const Vector3f& position);
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetInertiaTensor(const Vector3f& tensor);
    void SetVelocity(const Vector3f& velocity);
    void SetAngularVelocity(const Vector3f& velocity);
    // A position with an infinity or NaN is refused (said once, until a finite one comes:
    // NonFinitePoseReport).
    void SetPosition(const Vector3f& position);
    // Refused with "Rotation quaternions must be unit length." when not a unit quaternion.
    void SetRotation(const Quaternionf& rotation);
    void MoveKinematicPosition(const Vector3f& position);
    void MoveKinematicRotation(const Quaternionf& rotation);
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetInterpolation(uint8_t mode);

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;
    float GetMass() const { return m_Mass; }
    Vector3f GetCenterOfMassLocalPosition() const;
    bool IsSleeping() const;
    bool IsKinematic() const { return m_IsKinematic != 0; }
    bool GetDetectCollisions() const { return m_DetectCollisions != 0; }
    bool GetUseGravity() const { return m_UseGravity != 0; }
    uint32_t GetConstraints() const { return m_Constraints; }
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    uint8_t GetInterpolation() const { return m_Interpolate; }
    bool HasImplicitMassProperties() const { return m_ImplicitMassProperties != 0; }
    bool IsInScene() const { return m_InScene != 0; }
    // While set, the step does not write the actor's pose back to the transform.
    bool IsWriteBackSuppressed() const { return (m_Flags & kWriteBackSuppressed) != 0; }
    void SetWriteBackSuppressed(bool suppressed);

    void UpdateMassDistribution();
    void ApplyConstraints();
    // ---- wheel vehicles ----

    // The kit vehicle a wheel component made for this body and its index in the vehicle list
    // (null and -1: none).
    void SetVehicle(physx::PxVehicleWheels* vehicle, int32_t index);
    physx::PxVehicleWheels* GetVehicle() const { return m_Vehicle; }
    int32_t GetVehicleIndex() const { return m_VehicleIndex; }
    void AddWheel(PhysicsWheelOwner& wheel);
    void RemoveWheel(PhysicsWheelOwner& wheel);
    const dynamic_array<PhysicsWheelOwner*>& GetWheels() const { return m_Wheels; }
    // The wheels' geometry, then their sprung masses balancing totalMass about the centre of mass
    // (an even share when any would be negative).
    void UpdateSprungMasses(float totalMass);
    // The wheel's centre and force points on the kit vehicle, from its scaled sizes.
    void UpdateWheelGeometry(PhysicsWheelOwner& wheel);
    void MarkVehicleDirty();

    physx::PxRigidDynamic* GetActor() const { return m_Actor; }
    RigidbodyListNode& GetWriteBackNode() { return m_WriteBackNode; }
    InterpolationNode* GetInterpolationNode() const { return m_InterpolationNode; }

private:
    enum : uint8_t
    {
        kWriteBackSuppressed = 1,
    };

    // Lets every collider of the actor's shapes rebuild its shape.
    void RecreateShapesOfActor();
    // Joins the write-back list of its hierarchy depth (parents before children).
    void JoinWriteBackList();

    RigidbodyListNode m_WriteBackNode{this};
    physx::PxRigidDynamic* m_Actor = nullptr;
    physx::PxVehicleWheels* m_Vehicle = nullptr;
    dynamic_array<PhysicsWheelOwner*> m_Wheels{kMemPhysics};
    int32_t m_VehicleIndex = -1;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    uint8_t m_InScene = 0;
    uint8_t m_ImplicitMassProperties = 1;
    uint8_t m_UseGravity = 1;
    uint8_t m_IsKinematic = 0;
    uint32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    int32_t m_AppliedCollisionDetection = 0;
    uint8_t m_DetectCollisions = 1;
    uint8_t m_AppliedDetectCollisions = 1;
    uint8_t m_Interpolate = kInterpolateNone;
    uint8_t m_Flags = 0;
    InterpolationNode* m_InterpolationNode = nullptr;
    NonFinitePoseReport m_NonFinitePose;
};

// All four components finite and the length within 0.01 of 1.
bool QuaternionIsUnitLength(const Quaternionf& q);
// Wakes a rigid dynamic that is in a scene and not kinematic.
void WakeUpKitActor(physx::PxRigidActor& actor);

// Makes Rigidbody a class of the registry (its stand-in is the reserved ID); run before the class
// list, as the tests do.
void RegisterRigidbodyClassCallbacks();
