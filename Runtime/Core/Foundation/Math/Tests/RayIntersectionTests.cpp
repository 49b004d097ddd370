/*
 * Tests ray against box intersection, plus points along a ray and signed plane distances. Each box
 * row goes through both the range and the single-distance function, which must agree on hit or
 * miss and on the entry distance.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Foundation/Math/Plane.h"
#include "Runtime/Core/Foundation/Math/RayIntersection.h"

TEST(RayIntersection, SlabTestGivesTheEntryDistance)
{
    // Centre and half size: the box spans z from 4 to 6, hence entry 4 and exit 6 for a ray from
    // the origin along +z.
    const AABB box(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    const struct
    {
        Ray ray;
        bool hit;
        float entry;
        float exit;
    } rows[] = {
        {{{0, 0, 0}, {0, 0, 1}}, true, 4.0f, 6.0f},
        // From inside: the entry lies behind the origin.
        {{{0, 0, 5}, {0, 0, 1}}, true, -1.0f, 1.0f},
        // Pointing away, passing beside, and parallel to a face outside its slab.
        {{{0, 0, 0}, {0, 0, -1}}, false, 0, 0},
        {{{3, 0, 0}, {0, 0, 1}}, false, 0, 0},
        {{{0, 2, 0}, {0, 0, 1}}, false, 0, 0},
        // Grazing a face counts.
        {{{1, 0, 0}, {0, 0, 1}}, true, 4.0f, 6.0f},
        {{{-5, 0, 5}, {1, 0, 0}}, true, 4.0f, 6.0f},
    };
    for (const auto& row : rows)
    {
        // No row expects 99, so a value that was not written stands out.
        float entry = 99.0f;
        float exit = 99.0f;
        EXPECT_EQ(row.hit, IntersectRayAABBRange(row.ray, box, entry, exit)) << row.ray.m_Origin.x << "," << row.ray.m_Origin.y;
        float distance = 99.0f;
        EXPECT_EQ(row.hit, IntersectRayAABB(row.ray, box, distance));
        if (row.hit)
        {
            EXPECT_FLOAT_EQ(row.entry, entry);
            EXPECT_FLOAT_EQ(row.exit, exit);
            EXPECT_FLOAT_EQ(row.entry, distance);
        }
        else
        {
            EXPECT_EQ(99.0f, distance) << "a miss writes nothing";
        }
    }
}

TEST(RayIntersection, RayPointsAndPlaneDistances)
{
    const Ray ray(Vector3f(1, 2, 3), Vector3f(0, 0, 1));
    EXPECT_EQ(Vector3f(1, 2, 5), ray.GetPoint(2));
    EXPECT_EQ(Vector3f(1, 2, 3), ray.GetPoint(0));
    // The distance is normal · point + d: a height of 5 gives 5 − 2 = 3, and the ray origin at
    // height 2 lies on the plane.
    const Plane floor(Vector3f(0, 1, 0), -2.0f);
    EXPECT_EQ(0.0f, floor.GetDistanceToPoint(ray.m_Origin));
    EXPECT_EQ(3.0f, floor.GetDistanceToPoint(Vector3f(7, 5, -1)));
}
