/*
 * Checks raycasts, overlaps and bounds against distances and shapes worked out by hand, first
 * through a scene and then through direct geometry calls. The scene tests place actors with the
 * fixture's helpers and steer each query with a filter callback, whose answer of block, touch or
 * none decides what lands in the hit buffer. The last test compares two overlap routes over
 * pseudo-random poses, so neither needs a known answer.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/PhysicsKit/Tests/KitFixture.h"
#include "Platform/PhysicsKit/Tests/MeshBuilders.h"

namespace physicskit_test
{
namespace
{
using SceneQueries = KitTest;

// Blocks shapes whose layer word is in the mask; drops hits that start inside a shape.
struct LayerFilter : PxQueryFilterCallback
{
    explicit LayerFilter(PxQueryHitType::Enum kind_) : kind(kind_) {}
    PxQueryHitType::Enum preFilter(const PxFilterData& data, const PxShape* shape, const PxRigidActor*, PxHitFlags&) override
    {
        // One shared bit is enough to pass. The query's own filter data supplies the mask, so one
        // filter object serves several masks.
        return (shape->getQueryFilterData().word0 & data.word0) ? kind : PxQueryHitType::eNONE;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit& hit) override
    {
        // The cast is valid only for hits that carry a distance, so this filter suits raycasts and
        // not overlaps.
        return static_cast<const PxLocationHit&>(hit).distance > 0.0f ? kind : PxQueryHitType::eNONE;
    }
    PxQueryHitType::Enum kind;
};

// A touch buffer of two that keeps whatever it is handed.
struct CollectingCallback : PxRaycastCallback
{
    // The buffer member is constructed after the base, so only its address is handed over here.
    CollectingCallback() : PxRaycastCallback(buffer, 2) {}
    bool processTouches(const PxRaycastHit* hits, uint32_t count) override
    {
        // The buffer is reused for later touches, so the hits are copied out before returning.
        // Returning true lets the query go on.
        collected.insert(collected.end(), hits, hits + count);
        return true;
    }
    // Picks up the touches that did not fill the buffer again. With three touches and room for
    // two, the third is gathered here.
    void finalizeQuery() override { collected.insert(collected.end(), touches, touches + nbTouches); }
    PxRaycastHit buffer[2];
    std::vector<PxRaycastHit> collected;
};

TEST_F(SceneQueries, ARayFromInsideABoxReportsTheNextBoxAndMasksAndBlocksDecideTheRest)
{
    // Along x the boxes cover -1 to 1, 4 to 6 and 9 to 11, on layers 1, 2 and 1.
    PxRigidStatic* inner = AddStaticBox(PxVec3(0.0f), PxVec3(1.0f));
    PxRigidStatic* next = AddStaticBox(PxVec3(5.0f, 0.0f, 0.0f), PxVec3(1.0f));
    PxRigidStatic* far = AddStaticBox(PxVec3(10.0f, 0.0f, 0.0f), PxVec3(1.0f));
    OnlyShape(*inner)->setQueryFilterData(PxFilterData(1, 0, 0, 0));
    OnlyShape(*next)->setQueryFilterData(PxFilterData(2, 0, 0, 0));
    OnlyShape(*far)->setQueryFilterData(PxFilterData(1, 0, 0, 0));
    LayerFilter blocking(PxQueryHitType::eBLOCK);
    // Mask 3 accepts both layers, which leaves the post-filter alone to drop the box around the
    // origin.
    const PxQueryFilterData all(PxFilterData(3, 0, 0, 0), PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER | PxQueryFlag::ePOSTFILTER);

    PxRaycastBuffer hit;
    // The length is the largest finite float, so it counts as a valid distance where infinity
    // would not. The nearest face left is at x = 4.
    ASSERT_TRUE(scene->raycast(PxVec3(0.0f), PxVec3(1, 0, 0), 3.4028235e38f, hit, PxHitFlag::ePOSITION | PxHitFlag::eNORMAL, all, &blocking));
    EXPECT_EQ(hit.block.shape, OnlyShape(*next));
    EXPECT_FLOAT_EQ(hit.block.distance, 4.0f);
    EXPECT_NEAR(hit.block.normal.x, -1.0f, 1e-6f);
    EXPECT_EQ(hit.block.faceIndex, 0xFFFFFFFFu);

    // Without the post-filter the ray's own box blocks at distance 0.
    PxRaycastBuffer inside;
    ASSERT_TRUE(scene->raycast(PxVec3(0.0f), PxVec3(1, 0, 0), 100.0f, inside, PxHitFlag::eDISTANCE,
                               PxQueryFilterData(PxFilterData(3, 0, 0, 0), PxQueryFlag::eSTATIC | PxQueryFlag::ePREFILTER), &blocking));
    EXPECT_EQ(inside.block.shape, OnlyShape(*inner));
    EXPECT_EQ(inside.block.distance, 0.0f);

    // Layer 2 masked out: the far box on layer 1 is next.
    const PxQueryFilterData layerOne(PxFilterData(1, 0, 0, 0), all.flags);
    // The post-filter drops the inner box and the mask drops the middle one. The far box begins at
    // x = 9, which is why a length of 8.5 finds nothing.
    ASSERT_TRUE(scene->raycast(PxVec3(0.0f), PxVec3(1, 0, 0), 100.0f, hit, PxHitFlag::eDISTANCE, layerOne, &blocking));
    EXPECT_EQ(hit.block.shape, OnlyShape(*far));
    // A finite distance ends the query before it.
    EXPECT_FALSE(scene->raycast(PxVec3(0.0f), PxVec3(1, 0, 0), 8.5f, hit, PxHitFlag::eDISTANCE, layerOne, &blocking));

    // Touches: every box along the ray, handed over two at a time, the rest left in the buffer.
    LayerFilter touching(PxQueryHitType::eTOUCH);
    CollectingCallback touches;
    // Starting at x = -5 puts the ray outside all three boxes, so the post-filter keeps each one.
    // Their near faces at -1, 4 and 9 give distances of 4, 9 and 14.
    EXPECT_TRUE(scene->raycast(PxVec3(-5.0f, 0.0f, 0.0f), PxVec3(1, 0, 0), 100.0f, touches, PxHitFlag::eDISTANCE, all, &touching));
    EXPECT_FALSE(touches.hasBlock);
    ASSERT_EQ(touches.collected.size(), 3u);
    std::vector<float> distances;
    for (const PxRaycastHit& touch : touches.collected)
        distances.push_back(touch.distance);
    // Touches come in no promised order, so they are sorted before the comparison.
    std::sort(distances.begin(), distances.end());
    EXPECT_EQ(distances, (std::vector<float>{4.0f, 9.0f, 14.0f}));
}

TEST_F(SceneQueries, NonFiniteOrUnnormalisedQueriesAreRefused)
{
    // The box lies on the path of a ray from the origin along +x, so a miss cannot come from an
    // empty scene.
    AddStaticBox(PxVec3(5.0f, 0.0f, 0.0f), PxVec3(1.0f));
    PxRaycastBuffer hit;
    // Each case spoils one argument: an infinite length, a length that is not a number, an origin
    // that is not a number, and a direction of length 2.
    struct Case
    {
        PxVec3 origin, direction;
        float distance;
    } cases[] = {
        {PxVec3(0.0f), PxVec3(1, 0, 0), INFINITY},
        {PxVec3(0.0f), PxVec3(1, 0, 0), NAN},
        {PxVec3(NAN, 0, 0), PxVec3(1, 0, 0), 10.0f},
        {PxVec3(0.0f), PxVec3(2, 0, 0), 10.0f},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so an error reported by an earlier one cannot satisfy the check.
        errors.reports.clear();
        EXPECT_FALSE(scene->raycast(c.origin, c.direction, c.distance, hit, PxHitFlag::eDISTANCE));
        EXPECT_TRUE(errors.has(PxErrorCode::eINVALID_PARAMETER));
    }
}

TEST_F(SceneQueries, OverlapFindsTheShapesInABoxAndTheStaticFlagLeavesBodiesOut)
{
    PxRigidStatic* ground = AddStaticBox(PxVec3(0.0f), PxVec3(1.0f));
    PxRigidDynamic* body = AddDynamic(PxVec3(2.5f, 0.0f, 0.0f), PxSphereGeometry(0.5f));
    AddStaticBox(PxVec3(20.0f, 0.0f, 0.0f), PxVec3(1.0f));
    PxOverlapBufferN<8> hits;
    // The query box covers x from 0 to 3. It meets the static box, which ends at 1, and the sphere
    // from 2 to 3, but not the box that starts at 19.
    ASSERT_TRUE(scene->overlap(PxBoxGeometry(PxVec3(1.5f, 0.5f, 0.5f)), PxTransform(PxVec3(1.5f, 0.0f, 0.0f)), hits));
    std::vector<PxShape*> found;
    for (uint32_t i = 0; i < hits.getNbTouches(); ++i)
        found.push_back(hits.getTouch(i).shape);
    // No filter: each hit is a block, which ends an overlap query.
    EXPECT_TRUE(hits.hasBlock);
    // Answering touch instead of block keeps the query going past the first shape, so both can be
    // collected.
    struct TouchAll : PxQueryFilterCallback
    {
        PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape*, const PxRigidActor*, PxHitFlags&) override { return PxQueryHitType::eTOUCH; }
        PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eTOUCH; }
    } touchAll;
    const PxQueryFlags flags = PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER;
    ASSERT_TRUE(scene->overlap(PxBoxGeometry(PxVec3(1.5f, 0.5f, 0.5f)), PxTransform(PxVec3(1.5f, 0.0f, 0.0f)), hits, PxQueryFilterData(flags),
                               &touchAll));
    std::vector<PxShape*> touched;
    for (uint32_t i = 0; i < hits.getNbTouches(); ++i)
        touched.push_back(hits.getTouch(i).shape);
    // Both lists are sorted by pointer, since the order of the hits is not part of what is tested.
    std::sort(touched.begin(), touched.end());
    std::vector<PxShape*> expected{OnlyShape(*ground), OnlyShape(*body)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(touched, expected);
    // Same box and same filter, but without the dynamic flag the sphere is no longer a candidate.
    ASSERT_TRUE(scene->overlap(PxBoxGeometry(PxVec3(1.5f, 0.5f, 0.5f)), PxTransform(PxVec3(1.5f, 0.0f, 0.0f)), hits,
                               PxQueryFilterData(PxQueryFlag::eSTATIC | PxQueryFlag::ePREFILTER), &touchAll));
    ASSERT_EQ(hits.getNbTouches(), 1u);
    EXPECT_EQ(hits.getTouch(0).shape, OnlyShape(*ground));
}

TEST_F(SceneQueries, QueriesSeeBodiesWhereTheStepLeftThem)
{
    PxRigidDynamic* body = AddDynamic(PxVec3(0.0f, 10.0f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    // 25 steps are 0.5 s, in which the body falls about 1.2 m, well past the limit of 9 below.
    Step(25);
    const float y = body->getGlobalPose().p.y;
    ASSERT_LT(y, 9.0f);
    PxRaycastBuffer hit;
    ASSERT_TRUE(scene->raycast(PxVec3(0.0f, 20.0f, 0.0f), PxVec3(0, -1, 0), 100.0f, hit, PxHitFlag::eDISTANCE));
    // The top face is half a unit above the body's centre. A query still using the starting pose
    // would answer 9.5 instead.
    EXPECT_NEAR(hit.block.distance, 20.0f - (y + 0.5f), 1e-4f);
}

// One ray against one shape. The normal is ignored when a miss is expected.
struct GeometryRayCase
{
    const char* name;
    PxVec3 origin, direction;
    float distance;   // expected, -1 for a miss
    PxVec3 normal;
};

// These rays go straight to the geometry with a pose, so no actor or scene filter takes part. Each
// shape has its own list of rays, and a ray that begins inside a solid is expected to report
// distance 0 and a normal opposite to its direction.
TEST_F(SceneQueries, GeometryRaycastsMeetEachShapeKindWhereTheMathSays)
{
    PxConvexMesh* cube = CookCubeHull(*physics, 1.0f);
    PxTriangleMesh* quad = CookQuad(*physics, 1.0f);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(quad, nullptr);
    // A quarter turn about z, which carries the x axis onto y.
    const PxTransform turned(PxVec3(0.0f), PxQuat(1.5707963f, PxVec3(0, 0, 1)));
    // The expected distances follow from the sizes. The sphere's top is at y = 2, so a ray from 10
    // travels 8. The upright capsule reaches 1 + 0.5 = 1.5, so a ray from 5 travels 3.5, and its
    // side at x = 0.5 is also 3.5 from x = 4. The hull's half size of 1 is scaled by 2 along x, so
    // a ray from 5 meets it after 3.
    struct Shape
    {
        const char* name;
        PxGeometryHolder geometry;
        PxTransform pose;
        std::vector<GeometryRayCase> cases;
    } shapes[] = {
        {"box", PxGeometryHolder(PxBoxGeometry(PxVec3(1, 2, 3))), PxTransform(PxVec3(0.0f)),
         {{"from +x", {5, 0, 0}, {-1, 0, 0}, 4.0f, {1, 0, 0}}, {"inside", {0.5f, 0, 0}, {1, 0, 0}, 0.0f, {-1, 0, 0}}, {"past", {5, 5, 0}, {-1, 0, 0}, -1, {}}}},
        {"sphere", PxGeometryHolder(PxSphereGeometry(2.0f)), PxTransform(PxVec3(0, 0, 1)),
         {{"down", {0, 10, 1}, {0, -1, 0}, 8.0f, {0, 1, 0}}, {"away", {0, 10, 1}, {0, 1, 0}, -1, {}}}},
        // The capsule lies along x; turned about z it stands along y.
        {"capsule", PxGeometryHolder(PxCapsuleGeometry(0.5f, 1.0f)), turned,
         {{"onto the cap", {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}}, {"onto the side", {4, 0.5f, 0}, {-1, 0, 0}, 3.5f, {1, 0, 0}}}},
        {"hull", PxGeometryHolder(PxConvexMeshGeometry(cube, PxMeshScale(PxVec3(2, 1, 1)))), PxTransform(PxVec3(0.0f)),
         {{"scaled x face", {5, 0, 0}, {-1, 0, 0}, 3.0f, {1, 0, 0}}, {"inside", {0, 0, 0}, {0, 1, 0}, 0.0f, {0, -1, 0}}}},
        {"quad", PxGeometryHolder(PxTriangleMeshGeometry(quad)), PxTransform(PxVec3(0.0f)),
         {{"front", {0.25f, 3, 0.25f}, {0, -1, 0}, 3.0f, {0, 1, 0}}, {"back side culled", {0.25f, -3, 0.25f}, {0, 1, 0}, -1, {}}}},
    };
    for (const Shape& shape : shapes)
        for (const GeometryRayCase& c : shape.cases)
        {
            PxRaycastHit hit;
            const uint32_t count = PxGeometryQuery::raycast(c.origin, c.direction, shape.geometry.any(), shape.pose, 100.0f,
                                                            PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eUV, 1, &hit);
            // Names the shape and the ray in a failure message, since all cases share the same
            // checks.
            SCOPED_TRACE(std::string(shape.name) + ": " + c.name);
            if (c.distance < 0.0f)
            {
                EXPECT_EQ(count, 0u);
                continue;
            }
            ASSERT_EQ(count, 1u);
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 1e-4f);
            // The position has to agree with the distance along the ray. For a start inside the
            // shape it is the origin itself.
            EXPECT_NEAR((hit.position - (c.origin + c.direction * c.distance)).magnitude(), 0.0f, 1e-4f);
        }
    // The quad's second triangle is hit: its index and barycentric place.
    PxRaycastHit hit;
    // The triangles share the diagonal x = z. The first covers x above z and the second z above x,
    // so the point (0.25, 0.75) belongs to index 1.
    ASSERT_EQ(PxGeometryQuery::raycast(PxVec3(0.25f, 1, 0.75f), PxVec3(0, -1, 0), PxTriangleMeshGeometry(quad), PxTransform(PxVec3(0.0f)), 10.0f,
                                       PxHitFlag::eUV, 1, &hit),
              1u);
    EXPECT_EQ(hit.faceIndex, 1u);
    // Non-negative u and v with a sum of at most 1 place the point within the triangle.
    EXPECT_GE(hit.u, 0.0f);
    EXPECT_GE(hit.v, 0.0f);
    EXPECT_LE(hit.u + hit.v, 1.0f);
    // The meshes were created by this test, so they are released here, before the fixture takes
    // down the SDK.
    cube->release();
    quad->release();
}

TEST_F(SceneQueries, WorldBoundsFollowRotationAndScale)
{
    // The quarter turn swaps the x and y half sizes to 2 and 1. Around a centre at x = 1 that
    // gives -1 to 3 along x, while z keeps its 3.
    const PxBounds3 box = PxGeometryQuery::getWorldBounds(PxBoxGeometry(PxVec3(1, 2, 3)), PxTransform(PxVec3(1, 0, 0), PxQuat(1.5707963f, PxVec3(0, 0, 1))), 1.0f);
    EXPECT_NEAR(box.minimum.x, -1.0f, 1e-5f);
    EXPECT_NEAR(box.maximum.x, 3.0f, 1e-5f);
    EXPECT_NEAR(box.maximum.y, 1.0f, 1e-5f);
    EXPECT_NEAR(box.maximum.z, 3.0f, 1e-5f);
    // The last argument scales the bounds about their centre: radius 1 times 1.5 gives 1.5. The
    // box above passes 1 to stay unscaled.
    const PxBounds3 inflated = PxGeometryQuery::getWorldBounds(PxSphereGeometry(1.0f), PxTransform(PxVec3(0.0f)), 1.5f);
    EXPECT_FLOAT_EQ(inflated.maximum.x, 1.5f);
}
} // namespace
} // namespace physicskit_test

namespace physicskit_test
{
namespace
{
using GeometryOverlap = KitTest;

// Boxes take the separating-axis path; a cooked cube hull goes through the general convex test.
// Both must agree for boxes in any pose, edge-to-edge cases included.
TEST_F(GeometryOverlap, BoxesAgreeWithTheGeneralConvexTestInAnyPose)
{
    // The hull has the same half size as the box below, so both describe one solid.
    PxConvexMesh* hull = CookCubeHull(*physics, 0.5f);
    ASSERT_NE(hull, nullptr);
    const PxBoxGeometry box(PxVec3(0.5f));
    const PxConvexMeshGeometry cube(hull);
    // A fixed seed gives the same series of numbers on each run. The unsigned arithmetic wraps,
    // which the generator relies on.
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and below 1.
        return float(state >> 8) / float(1 << 24);
    };
    int overlapping = 0;
    for (int i = 0; i < 2000; ++i)
    {
        // The added 0.1 keeps the axis from being zero, which could not be normalised.
        const PxTransform first(PxVec3(0.0f), PxQuat(next() * 6.2831853f, PxVec3(next(), next(), next() + 0.1f).getNormalized()));
        // Offsets from -1.2 to 1.2 on each axis give both overlapping and separate cubes of half
        // size 0.5.
        const PxTransform second(PxVec3(next() * 2.4f - 1.2f, next() * 2.4f - 1.2f, next() * 2.4f - 1.2f),
                                 PxQuat(next() * 6.2831853f, PxVec3(next() + 0.1f, next(), next()).getNormalized()));
        const bool general = PxGeometryQuery::overlap(box, first, cube, second);
        // Poses within 0.05 of touching are left out: the hull test counts its collision margin.
        const bool grown = PxGeometryQuery::overlap(PxBoxGeometry(PxVec3(0.55f)), first, PxBoxGeometry(PxVec3(0.55f)), second);
        const bool shrunk = PxGeometryQuery::overlap(PxBoxGeometry(PxVec3(0.45f)), first, PxBoxGeometry(PxVec3(0.45f)), second);
        // The answers differ only when the cubes touch at some half size between 0.45 and 0.55,
        // where the margin could decide the result.
        if (grown != shrunk)
            continue;
        EXPECT_EQ(PxGeometryQuery::overlap(box, first, box, second), general) << "pose " << i;
        overlapping += general ? 1 : 0;
    }
    // Guards the sample itself: if nearly all poses overlapped, or nearly none, agreement would
    // prove little.
    EXPECT_GT(overlapping, 200);
    EXPECT_LT(overlapping, 1800);
    hull->release();
}
} // namespace
} // namespace physicskit_test
