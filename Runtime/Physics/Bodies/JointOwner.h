#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"

// What the step needs of an engine joint whose kit joint broke: the kit joint, for the force it
// last applied. The joint components implement it; no class of this system is one.
class PhysicsJointOwner
{
public:
    virtual ~PhysicsJointOwner() = default;
    virtual physx::PxJoint* GetKitJoint() const = 0;
};
