#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// The engine's vectors, rotations and matrices in the kit's terms and back.
inline physx::PxVec3 ToKit(const Vector3f& v) { return physx::PxVec3(v.x, v.y, v.z); }
inline physx::PxQuat ToKit(const Quaternionf& q) { return physx::PxQuat(q.x, q.y, q.z, q.w); }
inline Vector3f FromKit(const physx::PxVec3& v) { return Vector3f(v.x, v.y, v.z); }
inline Quaternionf FromKit(const physx::PxQuat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }

// The translation and rotation of a matrix without scale.
inline physx::PxTransform ToKitPose(const Matrix4x4f& matrix)
{
    Vector3f position;
    Quaternionf rotation;
    matrix.DecomposeTR(position, rotation);
    return physx::PxTransform(ToKit(position), ToKit(rotation));
}
