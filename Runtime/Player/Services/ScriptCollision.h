#pragma once
#include <cstdint>
#include <list>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Object;

// One contact of the physics subsystem's collision record.
struct NativeContact
{
    Object* colliderA = nullptr;
    Object* colliderB = nullptr;
    Vector3f point;
    Vector3f normal;
};

// The fields of the physics subsystem's collision record that scripts see. The side flag picks
// the pair of objects as the receiving side sees them.
struct NativeCollision
{
    bool side = false;
    Object* pairs[2][2] = {}; // pairs[0] when side is set, else pairs[1]
    Vector3f impulse;         // handed over unchanged
    Vector3f relativeVelocity;
    std::list<NativeContact> contacts;
    int32_t contactCount = 0;
};

// A contact as scripts receive it: 32 bytes, in the managed ContactPoint's field order.
struct ScriptContactPoint
{
    Vector3f point;
    Vector3f normal;
    int32_t thisColliderInstanceID;
    int32_t otherColliderInstanceID;
};
static_assert(sizeof(ScriptContactPoint) == 32, "the managed ContactPoint array holds 32-byte elements");

// The managed Collision's content in its field order; the scripting layer makes the managed object
// of it, with the wrappers of the two objects (null stays null) and an array of the contacts.
struct ScriptCollision
{
    Vector3f impulse;
    Vector3f relativeVelocity;
    Object* first = nullptr;
    Object* second = nullptr;
    dynamic_array<ScriptContactPoint> contacts{kMemTempAlloc};
};

// One side's view of the record: with the flag set the velocity is as stored, the normals are
// negated and the collider IDs are B then A; with it clear the velocity is negated and the rest is
// as stored. The contact array has contactCount elements, filled in list order.
void CreateScriptCollision(const NativeCollision& record, ScriptCollision& collision);
