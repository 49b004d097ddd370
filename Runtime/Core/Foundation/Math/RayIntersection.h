#pragma once

#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Ray.h"

// Slab test of a ray against a box: per axis the two distances (d ± extent) / direction with
// d = centre − origin; near is the largest of the smaller ones, far the smallest of the larger
// ones. False as soon as far < near or far < 0. A zero direction component makes its slab
// distances infinite, so such a ray hits only when its origin lies within that slab.
bool IntersectRayAABBRange(const Ray& ray, const AABB& box, float& nearDistance, float& farDistance);
// The same test; the entry distance (negative when the origin is inside the box) on a hit.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& distance);
