#pragma once
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Rigidbody;

// A wheel of a rigid body's vehicle as the body sees it: its place among the kit vehicle's wheels
// and the sizes its wheel geometry is made from. Wheel components implement it; no class of this
// system is one.
class PhysicsWheelOwner
{
public:
    virtual ~PhysicsWheelOwner() = default;
    // The wheel's index in the kit vehicle.
    virtual int GetWheelIndex() const = 0;
    virtual float GetRadius() const = 0;
    virtual float GetSuspensionDistance() const = 0;
    virtual float GetForceAppPointDistance() const = 0;
    // 0 extended … 1 compressed: where the suspension rests.
    virtual float GetSuspensionTargetPosition() const = 0;
    virtual Vector3f GetWorldCenter() const = 0;
    virtual Vector3f GetLossyScale() const = 0;
    // The body's actor goes: the wheel lets go of it; then, when active and enabled, it takes its
    // place again without the body.
    virtual void CleanupWheel() = 0;
    virtual void RecreateWheelIgnoringBody(const Rigidbody& body) = 0;
};
