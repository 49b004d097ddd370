#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Player/Services/ScriptCollision.h"

class Object;

// A trigger pair's change as the kit reported it: found (4) or lost (16), with the trigger's and
// the other shape's colliders.
struct TriggerEventRecord
{
    uint32_t status;
    Object* trigger;
    Object* other;
};

// One reported shape pair: the kit's events (4 found, 8 persists, 16 lost) and the record scripts
// receive, whose pairs are (body 0, collider 0) and (body 1, collider 1); a removed shape's
// collider is null.
struct ContactEventRecord
{
    uint32_t events = 0;
    NativeCollision collision;
};

// A trigger pair inside another: the pair's colliders and whether it came in this step.
struct TriggerPairEntry
{
    bool newEntry = true;
    Object* trigger = nullptr;
    Object* other = nullptr;
};

using TriggerPairKey = std::pair<const physx::PxShape*, const physx::PxShape*>;
using TriggerPairSet = std::map<TriggerPairKey, TriggerPairEntry>;

// What one fetch of the kit's results recorded, kept until the step's dispatch empties it; the
// capacity stays from step to step.
struct PhysicsEventQueues
{
    dynamic_array<TriggerEventRecord> triggers{kMemPhysics};
    std::vector<ContactEventRecord> contacts;
    dynamic_array<int32_t> brokenJoints{kMemPhysics};
    // Pairs that get OnTriggerStay every step, and pairs inside whose objects want no stay messages.
    TriggerPairSet stayPairs;
    TriggerPairSet insidePairs;

    void Clear()
    {
        triggers.clear();
        contacts.clear();
        brokenJoints.clear();
    }
};
