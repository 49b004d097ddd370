/*
 * Creates a foundation, a physics object and a cooking object together and releases them when the
 * scope ends, so a test has all three for exactly its own lifetime.
 */
#pragma once
#include <gtest/gtest.h>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Physics/KitCallbacks.h"

// The kit brought up on the engine's allocator and error stream for one test, with its cooking.
class KitScope
{
public:
    KitScope()
    {
        foundation = physx::PxCreateFoundation(physx::PX_PHYSICS_VERSION, GetPhysicsAllocator(), GetPhysicsErrorStream());
        physics = physx::PxCreateBasePhysics(physx::PX_PHYSICS_VERSION, *foundation, physx::PxTolerancesScale(), false, nullptr);
        cooking = physx::PxCreateCooking(physx::PX_PHYSICS_VERSION, *foundation, physx::PxCookingParams(physics->getTolerancesScale()));
    }
    ~KitScope()
    {
        // Released in reverse order of creation: the foundation goes last because the other two
        // were made from it.
        cooking->release();
        physics->release();
        foundation->release();
    }
    // A copy would release the same three objects a second time.
    KitScope(const KitScope&) = delete;
    KitScope& operator=(const KitScope&) = delete;

    physx::PxFoundation* foundation;
    physx::PxPhysics* physics;
    physx::PxCooking* cooking;
};
