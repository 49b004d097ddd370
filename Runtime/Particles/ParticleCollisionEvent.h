#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Vector3.h"

// One recorded contact of a particle with a collider, in world space.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity; // before the collision response
    int32_t colliderInstanceID;
    int32_t rigidBodyInstanceID;
};
