#pragma once
#include <gtest/gtest.h>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Physics/PhysicsKitSetup.h"

// The process's kit, which the physics manager's class initialiser brought up.
struct ProcessKit
{
    ProcessKit() : physics(GetPhysicsSDK()), cooking(GetPhysicsCooking()) { EXPECT_NE(physics, nullptr) << "the physics kit is up"; }
    physx::PxPhysics* physics;
    physx::PxCooking* cooking;
};
