#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"

// The filter words every collider shape carries (both for simulation and queries, except word 2):
// word 0 the game object's layer in bits 0-7 and the reports its objects want from bit 8 on, words
// 1 and 3 the collider's address, word 2 the actor's kind and continuous-collision bits.
enum ColliderFilterBits : uint32_t
{
    kFilterLayerMask = 0xFF,
    kFilterReportsStay = 0x21C00,     // touch found, persists, lost, contact points
    kFilterReportsEnterExit = 0x21400, // touch found, lost, contact points
    kFilterStaticActor = 1,
    kFilterDynamicActor = 2,
    kFilterContinuous = 4,
    kFilterContinuousDynamic = 8,
    kFilterCollisionsOff = 16,
};

// For each new shape pair: suppressed (2) when the layers do not collide, the first collider
// ignores the second or either side has its collisions off; else collides with its objects' reports, solved unless one side is a trigger
// (then only found and lost), with continuous contacts where one side is continuous against a
// static or a continuous-dynamic side against a dynamic one.
physx::PxFilterFlags PhysicsFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData filterData0,
                                         physx::PxFilterObjectAttributes attributes1, physx::PxFilterData filterData1,
                                         physx::PxPairFlags& pairFlags, const void* constantBlock, uint32_t constantBlockSize);

class Collider;

// The collider whose address words 1 and 3 hold; null when both are 0.
const Collider* ColliderOfFilterData(const physx::PxFilterData& data);

// The colliders of two shapes' filter words (words 1 and 3): true when both exist and the first
// one's ignore set holds the second.
bool IsCollisionIgnoredBetween(const physx::PxFilterData& first, const physx::PxFilterData& second);
