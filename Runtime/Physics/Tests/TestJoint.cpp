/*
 * Holds a body to another body or to the world with a kit fixed joint, which the component owns
 * and releases. Connect needs the first body's actor to exist already and returns false without
 * one.
 */
#include "Runtime/Physics/Tests/TestJoint.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/PhysicsKitSetup.h"

TestFixedJoint::~TestFixedJoint()
{
    if (m_Joint != nullptr)
        m_Joint->release();
}

bool TestFixedJoint::Connect(Rigidbody& body, Rigidbody* other, float breakForce)
{
    physx::PxRigidActor* first = body.GetActor();
    physx::PxRigidActor* second = other != nullptr ? other->GetActor() : nullptr;
    if (first == nullptr)
        return false;
    // Frames: each actor's own origin, the second's placed where the first is now.
    const physx::PxTransform firstPose = first->getGlobalPose();
    // Expresses the first actor's pose in the second's space. Unrotated, with the first at height
    // 2 and the second at 5, the frame lies at -3. For the world the pose serves unchanged.
    const physx::PxTransform secondFrame = second != nullptr ? second->getGlobalPose().getInverse().transform(firstPose) : firstPose;
    m_Joint = physx::PxFixedJointCreate(*GetPhysicsSDK(), first, physx::PxTransform(), second, secondFrame);
    if (m_Joint == nullptr)
        return false;
    // The one limit serves for both force and torque.
    m_Joint->setBreakForce(breakForce, breakForce);
    m_Joint->userData = static_cast<Object*>(this);
    return true;
}

void RegisterTestJointClass()
{
    RegisterClassCallbacks(TestFixedJoint::kClassID, &RegisterObjectClass<TestFixedJoint>, nullptr, nullptr, nullptr);
}
