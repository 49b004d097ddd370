#pragma once
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

// Mass, centre of mass and inertia (about the centre of mass) of solids at density 1, moved into
// other frames and summed.
namespace physicskit
{
using namespace physx;

struct MassProperties
{
    float mass = 0.0f;
    PxVec3 centerOfMass;
    PxMat33 inertia = PxMat33::createDiagonal(PxVec3(0.0f));

    // The same solid seen from a frame in which it sits at pose.
    MassProperties transformed(const PxTransform& pose) const;
    MassProperties scaledToMass(float newMass) const;
};

MassProperties BoxMass(const PxVec3& halfExtents);
MassProperties SphereMass(float radius);
// A capsule along x.
MassProperties CapsuleMass(float radius, float halfHeight);
// A closed polyhedron with outward (counter-clockwise) triangles, three indices each.
MassProperties PolyhedronMass(const std::vector<PxVec3>& vertices, const std::vector<uint32_t>& triangles);
MassProperties Sum(const std::vector<MassProperties>& parts);

// Splits an inertia tensor into its principal moments and the rotation of its principal axes.
void Diagonalize(const PxMat33& inertia, PxVec3& moments, PxQuat& axes);
} // namespace physicskit
