#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

class Object;

// A pose with an infinity or NaN is kept from the kit, which would refuse it with an error at
// every call, and said once, naming the object, until a finite pose comes: a script or a peer
// that keeps giving one, every frame or every packet, would otherwise fill the log. Each object
// that hands the kit poses holds one.
class NonFinitePoseReport
{
public:
    // Whether the pose is finite. The first of a run that is not is logged for the owner,
    // "Infinity or NaN floating point numbers appear when calculating the transform matrix for a
    // <kind>." with its hierarchy path.
    bool IsFinite(bool finite, Object& owner, const char* kind);
    bool IsFinite(const physx::PxTransform& pose, Object& owner, const char* kind) { return IsFinite(pose.isFinite(), owner, kind); }
    bool IsFinite(const Matrix4x4f& pose, Object& owner, const char* kind);

private:
    bool m_Reported = false;
};
