#pragma once

class Object;

// The physics module as the player calls it (GetIPhysics, ModuleInterfaces.h). Null without the
// module; the calls are skipped then.
class IPhysics
{
public:
    virtual ~IPhysics() = default;
    virtual void SetCapsuleColliderHeight(Object& capsuleCollider, float height) = 0;
};
