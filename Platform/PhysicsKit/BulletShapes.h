#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"

class btConvexShape;

// Bullet's shape for a kit geometry: what the simulation and the overlap tests use.
namespace physicskit
{
using namespace physx;

// A new Bullet shape for the geometry (user pointer: the kit shape, may be null); null for a
// geometry Bullet does not get from us.
btCollisionShape* CreateBulletShape(const PxGeometryHolder& geometry, void* userPointer);
// A convex Bullet shape for a convex geometry (box, sphere, capsule, convex mesh), else null.
btConvexShape* CreateBulletConvexShape(const PxGeometry& geometry);
} // namespace physicskit
