/*
 * Checks the box types and their free functions against literal results, mostly through small
 * tables of rows. AABB is built from centre and extent, MinMaxAABB from its two corners, so the
 * same numbers mean different boxes in the two constructors. The transform tests compare several
 * routes to the same box with one another, and the overlap and containment tests put rows just on
 * and just past a face. Nothing is shared between tests except two constants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"

namespace
{
// Extent is half the size, so this box runs from -1 to 1 on each axis.
const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

TEST(AABB, ZeroConstantIsAnEmptyBoxAtTheOrigin)
{
    EXPECT_EQ(Vector3f(0, 0, 0), AABB::zero.GetCenter());
    EXPECT_EQ(Vector3f(0, 0, 0), AABB::zero.GetExtent());
}

// Bit 0 of the corner index selects the upper x, bit 1 the upper y and bit 2 the upper z. The box
// spans 0 to (2, 4, 6), so corner 5 (binary 101) is (2, 0, 6).
TEST(AABB, CornersVaryXFastestThenYThenZ)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 2, 3));
    Vector3f corners[8];
    box.GetCorners(corners);
    const Vector3f expected[8] = {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {2, 4, 0}, {0, 0, 6}, {2, 0, 6}, {0, 4, 6}, {2, 4, 6}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], corners[i]) << i;
}

// Corners 2 and 3, and likewise 6 and 7, are swapped compared with AABB::GetCorners. Code that
// picks corners by index must know which box type filled the array.
TEST(AABB, MinMaxCornersGoAroundEachZLayer)
{
    const MinMaxAABB box(Vector3f(0, 0, 0), Vector3f(2, 4, 6));
    Vector3f corners[8];
    box.GetCorners(corners);
    const Vector3f expected[8] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}, {0, 0, 6}, {2, 0, 6}, {2, 4, 6}, {0, 4, 6}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], corners[i]) << i;
}

TEST(AABB, ContainsPointIncludesFaces)
{
    struct Row
    {
        Vector3f point;
        bool contained;
    };
    // A coordinate of exactly 1 is inside and 1.001 is outside; (-1, 1, -1) is a corner, on three
    // faces at once.
    const Row rows[] = {
        {{0, 0, 0}, true},      {{1, 0, 0}, true},       {{-1, 1, -1}, true},  {{1.001f, 0, 0}, false},
        {{0, -1.001f, 0}, false}, {{0, 0, 1.001f}, false}, {{0.5f, 0.5f, 0.5f}, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.contained, kUnitBox.ContainsPoint(row.point)) << row.point.x << " " << row.point.y << " " << row.point.z;
}

TEST(AABB, IsInsideIncludesFaces)
{
    struct Row
    {
        AABB inner;
        bool inside;
    };
    // A box is inside itself. The second row spans x from 0 to 1 and just touches the face; the
    // third reaches 1.1 and fails on that axis alone.
    const Row rows[] = {
        {AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true},
        {AABB(Vector3f(0.5f, 0, 0), Vector3f(0.5f, 0.2f, 0.2f)), true},
        {AABB(Vector3f(0.6f, 0, 0), Vector3f(0.5f, 0.2f, 0.2f)), false},
        {AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1.01f)), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.inside, row.inner.IsInside(kUnitBox));
}

TEST(AABB, SqrDistanceToPoint)
{
    struct Row
    {
        Vector3f point;
        float sqrDistance;
    };
    // Only the part of each coordinate beyond the box counts: (2, -3, 0) is 1 past in x and 2 past
    // in y, so 1 + 4 = 5.
    const Row rows[] = {{{3, 0, 0}, 4}, {{0, 0, 0}, 0}, {{1, 1, 1}, 0}, {{2, -3, 0}, 5}, {{2, 2, 2}, 3}};
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(row.sqrDistance, SqrDistancePointAABB(row.point, kUnitBox));
}

TEST(AABB, ClosestPointClampsOutsidePointsAndKeepsInsideOnes)
{
    Vector3f closest;
    // Starts at a value no squared distance can have, so the 0 expected for an inside point must
    // have been written by the call.
    float sqrDistance = -1;
    ClosestPointOnAABB(Vector3f(0.25f, -0.5f, 0.75f), kUnitBox, closest, sqrDistance);
    EXPECT_EQ(Vector3f(0.25f, -0.5f, 0.75f), closest);
    EXPECT_EQ(0.0f, sqrDistance);

    // x is 2 beyond the box and z is 3 beyond it, giving 4 + 9 = 13; y lies within the box and is
    // kept.
    ClosestPointOnAABB(Vector3f(3, 0.5f, -4), kUnitBox, closest, sqrDistance);
    EXPECT_EQ(Vector3f(1, 0.5f, -1), closest);
    EXPECT_FLOAT_EQ(13.0f, sqrDistance);
}

// The turn takes centre (1, 0, 0) to (0, 1, 0), and the translation then adds 5 in z. Extents have
// no sign, so (2, 1, 3) simply becomes (1, 2, 3).
TEST(AABB, QuarterTurnAboutZSwapsXAndYExtents)
{
    const AABB box(Vector3f(1, 0, 0), Vector3f(2, 1, 3));
    const Quaternionf quarterTurn = AxisAngleToQuaternion(Vector3f::zAxis, std::numbers::pi_v<float> / 2);
    Matrix4x4f m;
    m.SetTR(Vector3f(0, 0, 5), quarterTurn);

    AABB byMatrix, exact, byPose;
    TransformAABB(box, m, byMatrix);
    TransformAABBExact(box, m, exact);
    TransformAABBByPositionRotation(box, Vector3f(0, 0, 5), quarterTurn, byPose);
    for (const AABB* result : {&byMatrix, &exact, &byPose})
    {
        EXPECT_TRUE(VectorsNear(Vector3f(0, 1, 5), result->GetCenter(), 1e-6f));
        EXPECT_TRUE(VectorsNear(Vector3f(1, 2, 3), result->GetExtent(), 1e-6f));
    }

    // The round trip restores the box because a quarter turn keeps its faces on the axes. At an
    // angle such as 45 degrees, re-boxing would enlarge it each way.
    AABB back;
    InverseTransformAABBByPositionRotation(byPose, Vector3f(0, 0, 5), quarterTurn, back);
    EXPECT_TRUE(VectorsNear(box.GetCenter(), back.GetCenter(), 1e-6f));
    EXPECT_TRUE(VectorsNear(box.GetExtent(), back.GetExtent(), 1e-6f));
}

TEST(AABB, TransformAndExactAgreeForRotationsAndTranslations)
{
    const AABB box(Vector3f(1, -2, 0.5f), Vector3f(0.5f, 2, 1));
    const Quaternionf rotations[] = {Quaternionf::identity, EulerToQuaternion(Vector3f(0.3f, 0.9f, -0.4f)),
                                     AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 1)), 2.0f)};
    for (const Quaternionf& rotation : rotations)
    {
        Matrix4x4f m;
        m.SetTR(Vector3f(-3, 4, 7), rotation);
        AABB conservative, exact;
        TransformAABB(box, m, conservative);
        TransformAABBExact(box, m, exact);
        // The two functions may round differently, so they are held to 1e-5 and not to equality.
        EXPECT_TRUE(VectorsNear(exact.GetCenter(), conservative.GetCenter(), 1e-5f));
        EXPECT_TRUE(VectorsNear(exact.GetExtent(), conservative.GetExtent(), 1e-5f));
    }
}

TEST(AABB, TransformByCornersWithIdentityReturnsTheBox)
{
    // The second box has equal min and max: a single point is a valid box and must not be treated
    // as empty.
    const MinMaxAABB boxes[] = {MinMaxAABB(Vector3f(-1, -2, -3), Vector3f(4, 5, 6)), MinMaxAABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1))};
    for (const MinMaxAABB& box : boxes)
    {
        MinMaxAABB result;
        TransformAABBByCorners(box, Matrix4x4f::identity, result);
        EXPECT_EQ(box.GetMin(), result.GetMin());
        EXPECT_EQ(box.GetMax(), result.GetMax());
    }
}

TEST(AABB, IntersectTouchingBoxesOverlap)
{
    struct Row
    {
        AABB other;
        bool overlaps;
    };
    // Boxes overlap while the centre distance on each axis is at most the sum of extents: 2
    // against 1 + 1 touches, 2.01 does not. In the last row z spans -4.5 to -1.5, so that axis
    // alone separates boxes that overlap in x and y.
    const Row rows[] = {
        {AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), true}, // touching faces
        {AABB(Vector3f(2.01f, 0, 0), Vector3f(1, 1, 1)), false},
        {AABB(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0.1f, 0.1f, 0.1f)), true},
        {AABB(Vector3f(0, 0, -3), Vector3f(5, 5, 1.5f)), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.overlaps, IntersectAABBAABB(kUnitBox, row.other));
}

TEST(AABB, IntersectWithAnyStopsAtTheFirstOverlap)
{
    BoundsRecord record;
    record.bounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)); // centre 1, extent 1
    const AABB boxes[] = {AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(3, 1, 1), Vector3f(1, 1, 1))};
    EXPECT_FALSE(IntersectAABBWithAny(record, boxes, 0));
    // The second box would hit, touching the record at x = 2, so a count of 1 must keep it from
    // being considered.
    EXPECT_FALSE(IntersectAABBWithAny(record, boxes, 1));
    EXPECT_TRUE(IntersectAABBWithAny(record, boxes, 2));
}

TEST(AABB, UnionOfBoundsRecords)
{
    // A null pointer is accepted with a count of 0. The inverted infinite box is the neutral start
    // of a union: any finite point lowers its min and raises its max.
    const MinMaxAABB empty = UnionOfBoundsRecords(nullptr, 0);
    EXPECT_EQ(Vector3f(kInfinity, kInfinity, kInfinity), empty.GetMin());
    EXPECT_EQ(Vector3f(-kInfinity, -kInfinity, -kInfinity), empty.GetMax());

    BoundsRecord records[2];
    records[0].bounds = MinMaxAABB(Vector3f(-1, 0, 0), Vector3f(1, 1, 1));
    records[1].bounds = MinMaxAABB(Vector3f(0, -2, 0.5f), Vector3f(0.5f, 3, 4));
    // Each component is chosen separately: min x comes from the first record and min y from the
    // second.
    const MinMaxAABB both = UnionOfBoundsRecords(records, 2);
    EXPECT_EQ(Vector3f(-1, -2, 0), both.GetMin());
    EXPECT_EQ(Vector3f(1, 3, 4), both.GetMax());
}
