#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Registration/IRaycast.h"

// The 2-D physics module (GetIPhysics2D, ModuleInterfaces.h): its fixed step and interpolation,
// the managed collision of a 2-D contact, and the camera's ray query. Null without the module.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // One world step of the fixed time step with the write-back of simulated bodies.
    virtual void FixedUpdate() = 0;
    // Interpolates or extrapolates the bodies that ask for it between fixed steps.
    virtual void Update() = 0;
    // The managed Collision2D one side of a 2-D contact sees; null when there is none.
    virtual void* CreateScriptCollision2D(const void* contactRecord) = 0;
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float distance) = 0;
    virtual Object* GetHitGameObject(const RaycastHit& hit) = 0;
};
