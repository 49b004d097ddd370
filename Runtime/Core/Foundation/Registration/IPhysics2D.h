#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Registration/IRaycast.h"

// The 2D physics module's ray query (GetIPhysics2D, ModuleInterfaces.h). Null without the module.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float distance) = 0;
    virtual Object* GetHitGameObject(const RaycastHit& hit) = 0;
};
