#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Object;

// What a ray query found; the collider is the physics module's component.
struct RaycastHit
{
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    float distance = 0.0f;
    Object* collider = nullptr;
};

// The physics module's ray query (GetIRaycast, ModuleInterfaces.h). Null without the module:
// callers then count nothing as hit.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // The ray's direction is normalised; hits farther than distance do not count.
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, int queryTriggerMode, RaycastHit& hit, float distance) = 0;
    // The game object of the hit's collider, or null.
    virtual Object* GetHitGameObject(const RaycastHit& hit) = 0;
};
