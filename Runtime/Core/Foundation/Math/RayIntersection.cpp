/*
 * Narrows a single interval of ray distances axis by axis, stopping at the first axis that leaves
 * it empty or wholly behind the origin; the one-distance form runs the same loop and drops the far
 * end.
 */
#include "Runtime/Core/Foundation/Math/RayIntersection.h"

#include <algorithm>
#include <limits>

bool IntersectRayAABBRange(const Ray& ray, const AABB& box, float& nearDistance, float& farDistance)
{
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float offset = box.m_Center[axis] - ray.m_Origin[axis];
        const float extent = box.m_Extent[axis];
        const float reciprocal = 1.0f / ray.m_Direction[axis];
        const float t1 = reciprocal * (offset + extent);
        const float t2 = reciprocal * (offset - extent);
        // With origin x = -3, direction 1 and a box of centre 0, extent 1, offset is 3, t1 = 4 and
        // t2 = 2. A negative direction swaps their order, hence the inner min and max.
        entry = std::max(entry, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
        if (exit < entry || exit < 0.0f)
            return false;
    }
    // Reached only on a hit; a miss leaves both outputs as they were.
    nearDistance = entry;
    farDistance = exit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& distance)
{
    float farDistance = 0.0f;
    return IntersectRayAABBRange(ray, box, distance, farDistance);
}
