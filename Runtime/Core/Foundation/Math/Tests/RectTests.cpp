/*
 * Tests clipping one rectangle to another in place, for integer and float rectangles. Rectangles
 * that do not overlap keep the larger x and y and get a zero width or height, not a negative one.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Foundation/Math/Rect.h"

TEST(RectInt, IntersectKeepsTheOverlap)
{
    struct Row
    {
        RectInt a, b, expected;
    };
    const Row rows[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}}, // apart: larger x and y, zero width
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
        {{0, 0, 10, 10}, {0, 30, 10, 10}, {0, 30, 10, 0}},
    };
    for (const Row& row : rows)
    {
        RectInt r = row.a;
        r.Intersect(row.b);
        EXPECT_EQ(row.expected, r) << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
}

TEST(RectInt, IntersectNearInt32LimitsDoesNotOverflow)
{
    // x + width exceeds INT32_MAX: summed in 32 bits it would wrap negative and clip everything away.
    RectInt huge(INT32_MAX - 10, 0, 100, 10);
    // Relative to INT32_MAX the right edges are +90 and +95 and the larger left edge is −5, so the
    // width is 90 + 5 = 95.
    huge.Intersect(RectInt(INT32_MAX - 5, 0, 100, 10));
    EXPECT_EQ(RectInt(INT32_MAX - 5, 0, 100 - 5, 10), huge);

    RectInt destination(0, 0, 64, 64);
    // INT32_MIN + 1 + INT32_MAX is 0, so this rectangle ends exactly where the destination begins
    // and the overlap is empty.
    destination.Intersect(RectInt(INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX));
    EXPECT_EQ(RectInt(0, 0, 0, 0), destination);

    RectInt everything(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    // The right edge is −1, and −1 − INT32_MIN is INT32_MAX, so the width still fits.
    everything.Intersect(RectInt(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_EQ(RectInt(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), everything);
}

TEST(Rectf, IntersectKeepsTheOverlapAsRectIntDoes)
{
    struct Row
    {
        Rectf a, b, expected;
    };
    const Row rows[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},
        {{-5.5f, -5, 10, 10}, {0, 0, 2.5f, 10}, {0, 0, 2.5f, 5}},
    };
    for (const Row& row : rows)
    {
        Rectf r = row.a;
        r.Intersect(row.b);
        EXPECT_EQ(row.expected, r) << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
}
