#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Physics/Bodies/JointOwner.h"

class Rigidbody;

// A fixed joint for tests: the game object's body held to another body or to the world, breaking
// above the force given.
class TestFixedJoint : public Component, public PhysicsJointOwner
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(TestFixedJoint, Component, 138, false)
public:
    TestFixedJoint(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~TestFixedJoint() override;

    // Joins the two bodies (other null: the world) where they are now.
    bool Connect(Rigidbody& body, Rigidbody* other, float breakForce);
    physx::PxJoint* GetKitJoint() const override { return m_Joint; }

private:
    physx::PxJoint* m_Joint = nullptr;
};

void RegisterTestJointClass();
