/*
 * Pins the edge behaviour of the culling helpers with small hand-computed shapes: overlap tests,
 * ray and segment hits, frustum corners, polygon clipping, sphere tests and the selection of
 * shadow casters. The tests share no state, and several use exact touching distances because the
 * helpers differ in whether contact counts as a hit. Planes are given as a normal and a distance
 * d, with the inside where dot(normal, p) + d is not negative. The shadow-volume test at the end
 * builds its frustums through a local helper and compares the bounds of the resulting points
 * instead of the points themselves, so it does not depend on their order or number.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"

TEST(CullingGeometry, PlainAndStrictBoxOverlapDifferOnTouchingFaces)
{
    struct Case
    {
        Vector3f offset;
        bool plain;
        bool strict;
    };
    // Unit boxes (half size 1): at distance 2 on an axis their faces touch.
    const Case cases[] = {{Vector3f(2, 0, 0), true, false},  {Vector3f(0, -2, 0), true, false},
                          {Vector3f(1.9f, 1.9f, 0), true, true}, {Vector3f(2.01f, 0, 0), false, false},
                          {Vector3f(0, 0, 0), true, true},     {Vector3f(2, 2, 2), true, false}};
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    for (const Case& c : cases)
    {
        const AABB b(c.offset, Vector3f(1, 1, 1));
        EXPECT_EQ(IntersectAABBAABB(a, b), c.plain) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
        EXPECT_EQ(IntersectAABBAABBStrict(a, b), c.strict) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
    // Filled with sevens so that a result left unwritten would show. The overlap takes the larger
    // minimum and the smaller maximum on each axis: on y, max(0, -1) = 0 and min(2, 1) = 1.
    MinMaxAABB out(Vector3f(7, 7, 7), Vector3f(7, 7, 7));
    EXPECT_TRUE(IntersectAABBAABBOut(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)),
                                     MinMaxAABB(Vector3f(1, -1, 1), Vector3f(3, 1, 5)), out));
    EXPECT_EQ(out.m_Min, Vector3f(1, 0, 1));
    EXPECT_EQ(out.m_Max, Vector3f(2, 1, 2));
    // On x the ranges 0 to 1 and 2 to 3 are apart. A refused overlap must leave the output box as
    // it was, so a caller can keep its earlier contents.
    EXPECT_FALSE(IntersectAABBAABBOut(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)),
                                      MinMaxAABB(Vector3f(2, 0, 0), Vector3f(3, 1, 1)), out));
    EXPECT_EQ(out.m_Min, Vector3f(1, 0, 1));  // untouched
}

TEST(CullingGeometry, PlanesSpheresAndPoints)
{
    const Plane planes[2] = {Plane(Vector3f(1, 0, 0), 0), Plane(Vector3f(0, 1, 0), 0)};
    // The point is behind both planes, by 5 and by 20, and the answer is 5: neither the largest
    // distance nor the sum.
    EXPECT_FLOAT_EQ(PointOutsideDistance(Vector3f(-5, -20, 0), planes, 2), 5.0f);
    EXPECT_FLOAT_EQ(PointOutsideDistance(Vector3f(3, -2, 0), planes, 2), 2.0f);
    EXPECT_FLOAT_EQ(PointOutsideDistance(Vector3f(1, 1, 0), planes, 2), 0.0f);
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A sphere whose surface touches the box does not intersect it.
    EXPECT_FALSE(IntersectSphereAABB(box, Vector3f(3, 0, 0), 2.0f));
    EXPECT_TRUE(IntersectSphereAABB(box, Vector3f(3, 0, 0), 2.001f));
    // Bit i of the mask switches planes[i] on. The box is wholly behind plane 0, so it passes with
    // 0x2 (plane 1 alone, which it straddles) and fails with 0x3. A mask of 0 tests no plane and
    // accepts.
    EXPECT_TRUE(IntersectAABBPlanesMasked(AABB(Vector3f(-5, 0, 0), Vector3f(1, 1, 1)), planes, 0x2));
    EXPECT_FALSE(IntersectAABBPlanesMasked(AABB(Vector3f(-5, 0, 0), Vector3f(1, 1, 1)), planes, 0x3));
    EXPECT_TRUE(IntersectAABBPlanesMasked(AABB(Vector3f(-5, -5, 0), Vector3f(1, 1, 1)), planes, 0));
    Vector4f sphere(-1.5f, 0, 0, 1.5f);
    PlaneGroup groups[1];
    // Only planes[0] is packed, so x alone decides. The sphere's w is its radius: a centre 1.5
    // behind the plane with radius 1.5 still counts, unlike the touching sphere and box above,
    // while 1.51 does not.
    PackPlaneGroups(planes, 1, groups);
    EXPECT_TRUE(IntersectSpherePlanesSIMD(sphere, groups, 1));
    sphere.x = -1.51f;
    EXPECT_FALSE(IntersectSpherePlanesSIMD(sphere, groups, 1));
}

TEST(CullingGeometry, RaysAgainstPlanesSegmentsBoxesAndTriangles)
{
    const Plane floor(Vector3f(0, 1, 0), 0);
    struct PlaneCase
    {
        Ray ray;
        bool hit;
        float t;
    };
    const PlaneCase planeCases[] = {
        {Ray(Vector3f(0, 5, 0), Vector3f(0, -1, 0)), true, 5.0f},
        {Ray(Vector3f(0, 5, 0), Vector3f(1, 0.0000005f, 0)), false, 0.0f},  // parallel within the tolerance
        {Ray(Vector3f(0, 5, 0), Vector3f(0, 1, 0)), false, -5.0f},         // behind the origin
        {Ray(Vector3f(0, 0, 0), Vector3f(0, -1, 0)), false, 0.0f},         // a hit at t = 0 is refused
    };
    for (const PlaneCase& c : planeCases)
    {
        // A start value no case expects, so that a distance left unwritten fails the comparison
        // below.
        float t = 123.0f;
        EXPECT_EQ(IntersectRayPlane(floor, c.ray, t), c.hit);
        // A miss can still write its distance: the ray pointing away from the floor is refused yet
        // leaves t = -5. For the parallel ray and the one starting on the plane, the content of t
        // is not checked, so callers should not read it there.
        if (c.t != 0.0f || c.hit)
        {
            EXPECT_FLOAT_EQ(t, c.t);
        }
    }
    Vector3f point;
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 2, 0), Vector3f(0, -2, 0), floor, point));
    EXPECT_EQ(point, Vector3f(0, 0, 0));
    // Both ends are on the positive side, at heights 2 and 1, so the segment stops before the
    // plane although its line would cross it.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 2, 0), Vector3f(0, 1, 0), floor, point));

    // From inside a box: a negative near and a positive far distance.
    float tNear = 0.0f;
    float tFar = 0.0f;
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The x faces at -1 and 1 lie at (-1 - 0.5) / 1 = -1.5 and (1 - 0.5) / 1 = 0.5 along the ray.
    // A negative near distance therefore does not mean a miss.
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(0.5f, 0, 0), Vector3f(1, 0, 0)), box, tNear, tFar));
    EXPECT_FLOAT_EQ(tNear, -1.5f);
    EXPECT_FLOAT_EQ(tFar, 0.5f);
    // Here both x faces are behind the origin, at -4 and -2, and a negative far distance is what
    // makes it a miss.
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(3, 0, 0), Vector3f(1, 0, 0)), box, tNear, tFar));

    // A hit exactly on the edge u + v = 1 counts.
    float t = 0.0f;
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, -1)), a, b, c, t));
    EXPECT_FLOAT_EQ(t, 1.0f);
    // u + v = 1.2 lies past the slanted edge. The next ray runs parallel to the triangle's plane
    // and has no hit distance at all.
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.6f, 0.6f, 1), Vector3f(0, 0, -1)), a, b, c, t));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.2f, 0.2f, 1), Vector3f(1, 0, 0)), a, b, c, t));
    EXPECT_FLOAT_EQ(TriangleArea(a, b, c), 0.5f);
}

TEST(CullingGeometry, FrustumCornersSlicesAndTheirSpheres)
{
    Matrix4x4f identity;
    Vector3f corners[8];
    GetFrustumCorners(identity, corners);
    // The near four corners come first, then the far four, both going round from (-1, -1) through
    // (1, -1) and (1, 1) to (-1, 1). The slice and sphere helpers below are fed arrays in this
    // order.
    EXPECT_EQ(corners[0], Vector3f(-1, -1, -1));
    EXPECT_EQ(corners[2], Vector3f(1, 1, -1));
    EXPECT_EQ(corners[7], Vector3f(-1, 1, 1));
    Matrix4x4f flat;
    // With w = 0 the perspective divide has no finite answer; the corner is expected to be zero
    // instead of infinite or NaN.
    flat.SetZero();  // every w is 0
    GetFrustumCorners(flat, corners);
    EXPECT_EQ(corners[5], Vector3f(0, 0, 0));

    GetFrustumCorners(identity, corners);
    Vector3f sliced[8];
    // The fractions run along each near-to-far edge: from z = -1 to 1, 0.25 gives -1 + 0.25 × 2 =
    // -0.5 and 0.75 gives 0.5.
    SliceFrustumCorners(corners, sliced, 0.25f, 0.75f);
    EXPECT_EQ(sliced[1], Vector3f(1, -1, -0.5f));
    EXPECT_EQ(sliced[5], Vector3f(1, -1, 0.5f));
    Vector3f center;
    float radius = 0.0f;
    GetFrustumSliceBoundingSphere(corners, center, radius);  // a cube: the sphere through its corners
    EXPECT_NEAR(center.x, 0.0f, 1e-5f);
    EXPECT_NEAR(center.z, 0.0f, 1e-5f);
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-4f);
    // A long thin slice: the far diagonal's midpoint holds all four corners.
    Vector3f wide[8] = {{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0.1f, 0.1f, 0}, {-0.1f, 0.1f, 0},
                        {-5, -5, 1},       {5, -5, 1},       {5, 5, 1},       {-5, 5, 1}};
    // A centre equally far from near and far corners would sit at z ≈ 25.5, well beyond the slice.
    // The far face's centre gives the smaller radius √(5² + 5²) = √50, and the near corners, about
    // 1.01 away, fit inside.
    GetFrustumSliceBoundingSphere(wide, center, radius);
    EXPECT_EQ(center, Vector3f(0, 0, 1));
    EXPECT_NEAR(radius, std::sqrt(50.0f), 1e-4f);

    Vector3f pyramid[5];
    Matrix4x4f light;
    light.SetTranslate(Vector3f(0, 0, 1));
    // The apex is the light's position and the base lies 10 further along z, at 1 + 10 = 11. Its
    // half side is 10 / 2 = 5.
    GetSpotLightPyramid(light, 10.0f, 2.0f, pyramid);
    EXPECT_EQ(pyramid[0], Vector3f(0, 0, 1));
    EXPECT_EQ(pyramid[1], Vector3f(-5, -5, 11));
    EXPECT_EQ(pyramid[3], Vector3f(5, 5, 11));
}

TEST(CullingGeometry, ClippingKeepsTheInsideAndBoundsStayInTheUnitSquare)
{
    const Vector3f square[4] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    const Plane right(Vector3f(-1, 0, 0), 1);  // x ≤ 1
    Vector3f out[8];
    Vector3f cap[8];
    uint8_t capCount = 0;
    int count = 0;
    // The two left corners stay and the two edges crossing x = 1 add a point each, which makes
    // four. Those two new points are also what the cap receives.
    ASSERT_TRUE(ClipPolygonByPlane(4, square, right, out, count, cap, capCount));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(capCount, 2);
    for (int i = 0; i < count; ++i)
        EXPECT_LE(out[i].x, 1.0f);
    // Two points are no polygon: the call fails and resets the count, so the four points of the
    // previous call are not taken for a result.
    EXPECT_FALSE(ClipPolygonByPlane(2, square, right, out, count, cap, capCount));
    EXPECT_EQ(count, 0);

    const Vector3f* polygons[1] = {square};
    const int counts[1] = {4};
    // Starts inside out so that the first point sets both ends.
    MinMaxAABB bounds(Vector3f(1e9f, 1e9f, 1e9f), Vector3f(-1e9f, -1e9f, -1e9f));
    Matrix4x4f identity;
    // Clipping leaves x from -2 to 1 and y from -2 to 2; the result is then limited to -1 to 1 on
    // both axes, while z keeps its 0.
    GetClippedPolygonsClipBounds(polygons, counts, 1, right, identity, bounds);
    EXPECT_EQ(bounds.m_Min, Vector3f(-1, -1, 0));
    EXPECT_EQ(bounds.m_Max, Vector3f(1, 1, 0));
}

TEST(CullingGeometry, SpheresAgainstTransformedBoxes)
{
    const AABB local(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        Matrix4x4f world;
        // In these cases 0 goes with a matrix that only moves, 1 with a uniform scale and 2 with a
        // scale that differs between axes.
        int type;
        Vector3f center;
        float radius;
        bool expected;
    };
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 2, 2));
    Matrix4x4f stretched;
    stretched.SetScale(Vector3f(4, 1, 1));
    // Each pair brackets the gap between centre and box: the moved box ends at x = 11, 1.5 from
    // 12.5, so 1.4 misses and 1.6 hits. For the stretched box no single factor can scale the
    // radius: the gap is 5 - 4 = 1 on x and 2 - 1 = 1 on y.
    const Case cases[] = {{moved, 0, Vector3f(12.5f, 0, 0), 1.4f, false}, {moved, 0, Vector3f(12.5f, 0, 0), 1.6f, true},
                          {scaled, 1, Vector3f(3, 0, 0), 0.9f, false},    {scaled, 1, Vector3f(3, 0, 0), 1.1f, true},
                          {stretched, 2, Vector3f(5, 0, 0), 0.9f, false}, {stretched, 2, Vector3f(5, 0, 0), 1.1f, true},
                          {stretched, 2, Vector3f(0, 2, 0), 1.1f, true},  {stretched, 2, Vector3f(0, 2.5f, 0), 1.4f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IntersectSphereTransformedAABB(local, c.world, c.type, c.center, c.radius), c.expected)
            << c.type << " " << c.center.x << " " << c.center.y << " " << c.radius;
}

TEST(CullingGeometry, ShadowCasterCandidatesAndTheShadowRegion)
{
    // Overrides just enough to be instantiated. It reports layer 0 throughout, so the layer 1
    // results below come from the scene node's layer.
    struct CasterStandIn : BaseRenderer
    {
        CasterStandIn() : BaseRenderer(kRendererMesh) {}
        void Render(int, const ChannelBindingMap&) override {}
        int GetLayer() const override { return 0; }
        int GetMaterialCount() const override { return 0; }
        PPtr<Orlen::Material> GetMaterial(int) const override { return PPtr<Orlen::Material>(); }
        void UpdateTransformInfo() override {}
    };
    CasterStandIn caster;
    ShadowCullData data;
    data.cameraPosition = Vector3f(0, 0, 0);
    data.layerCullDistances[1] = 10.0f;
    data.layerCullSpherical = 1;
    ShadowCasterCullInput input;
    input.cullData = &data;
    SceneNode node;
    node.renderer = &caster;
    node.layer = 0;
    const AABB far(Vector3f(1000, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IsShadowCasterCandidate(input, node, far));  // layer distance 0: every caster
    node.layer = 1;
    EXPECT_FALSE(IsShadowCasterCandidate(input, node, far));
    // The box starts at x = 9, within the layer's distance of 10.
    EXPECT_TRUE(IsShadowCasterCandidate(input, node, AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1))));
    // Clears bit 1, the node's layer. It is set back afterwards so that the next refusal has a
    // single cause, as is the lightmap flag further down.
    input.casterCullingMask = ~2u;
    EXPECT_FALSE(IsShadowCasterCandidate(input, node, AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1))));
    input.casterCullingMask = ~0u;
    // Only a realtime lightmap is still lightmapped.
    caster.SetLightmapIndexDynamic(3);
    input.excludeLightmapped = 1;
    EXPECT_FALSE(IsShadowCasterCandidate(input, node, AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1))));
    input.excludeLightmapped = 0;
    caster.SetCastShadows(0);
    EXPECT_FALSE(IsShadowCasterCandidate(input, node, AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1))));

    data.useSphere = 1;
    data.shadowRegionCenter = Vector3f(0, 0, 0);
    data.shadowRegionRadius = 5.0f;
    data.quickAcceptRadiusSq = 1.0f;
    // The box reaches in to x = 4.5, inside the radius of 5; the next one only to x = 6.
    EXPECT_TRUE(IntersectShadowRegion(data, AABB(Vector3f(5.5f, 0, 0), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IntersectShadowRegion(data, AABB(Vector3f(7, 0, 0), Vector3f(1, 1, 1))));
    data.useSphere = 0;
    // Keeps x ≤ 6. The box at 7 just touches it (-7 + 6 + 1 = 0) and counts; at 7.5 the nearest
    // face is half a unit outside.
    data.shadowRegionPlane = Plane(Vector3f(-1, 0, 0), 6);
    EXPECT_TRUE(IntersectShadowRegion(data, AABB(Vector3f(7, 0, 0), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IntersectShadowRegion(data, AABB(Vector3f(7.5f, 0, 0), Vector3f(1, 1, 1))));
}

namespace
{
// An empty list would return the inside-out start box, so callers check for points first.
MinMaxAABB BoundsOfPoints(const dynamic_array<Vector3f>& points)
{
    MinMaxAABB bounds(Vector3f(1e9f, 1e9f, 1e9f), Vector3f(-1e9f, -1e9f, -1e9f));
    for (const Vector3f& p : points)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            bounds.m_Min[axis] = std::min(bounds.m_Min[axis], p[axis]);
            bounds.m_Max[axis] = std::max(bounds.m_Max[axis], p[axis]);
        }
    }
    return bounds;
}

// Turns the ±1 cube into one of the given half size around the offset, in the corner order the
// volume function takes for a frustum.
void CubeCorners(float half, const Vector3f& offset, Vector3f corners[8])
{
    Matrix4x4f matrix;
    matrix.SetTranslate(offset);
    matrix.Scale(Vector3f(half, half, half));
    GetFrustumCorners(matrix, corners);
}
} // namespace

TEST(CullingGeometry, TheShadowCasterVolumeIsTheFrustumInTheBoxExtendedAwayFromTheLight)
{
    struct Case
    {
        float frustumHalf;
        Vector3f frustumOffset;
        float boxHalf;
        Vector3f min;
        Vector3f max;
    };
    const Vector3f down(0, -1, 0);
    const Case cases[] = {
        // A frustum larger than the box: the box itself.
        {1.0f, Vector3f(0, 0, 0), 0.5f, Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f)},
        // A small frustum inside: itself, stretched up to the box's top (away from a downward light).
        {0.2f, Vector3f(0, 0, 0), 1.0f, Vector3f(-0.2f, -0.2f, -0.2f), Vector3f(0.2f, 1.0f, 0.2f)},
        // Half inside on x.
        {1.0f, Vector3f(2, 0, 0), 2.0f, Vector3f(1, -1, -1), Vector3f(2, 2, 1)},
    };
    for (const Case& c : cases)
    {
        Vector3f corners[8];
        CubeCorners(c.frustumHalf, c.frustumOffset, corners);
        dynamic_array<Vector3f> points(kMemTempAlloc);
        // The volume must reach towards the light because a caster outside the view can still
        // throw its shadow into it. In the third case x from 1 to 3 is cut to 1 to 2 by the box,
        // and the top rises from 1 to the box's 2.
        GetShadowCasterVolumePoints(corners, down, MinMaxAABB(Vector3f(-c.boxHalf, -c.boxHalf, -c.boxHalf),
                                                              Vector3f(c.boxHalf, c.boxHalf, c.boxHalf)), points);
        ASSERT_FALSE(points.empty()) << c.frustumHalf;
        const MinMaxAABB bounds = BoundsOfPoints(points);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(bounds.m_Min[axis], c.min[axis], 1e-4f) << c.frustumHalf << " axis " << axis;
            EXPECT_NEAR(bounds.m_Max[axis], c.max[axis], 1e-4f) << c.frustumHalf << " axis " << axis;
        }
    }
    Vector3f corners[8];
    CubeCorners(1.0f, Vector3f(10, 0, 0), corners);
    dynamic_array<Vector3f> points(kMemTempAlloc);
    // The frustum spans x from 9 to 11 and misses the box, so there is no volume and no points.
    GetShadowCasterVolumePoints(corners, down, MinMaxAABB(Vector3f(-1, -1, -1), Vector3f(1, 1, 1)), points);
    EXPECT_TRUE(points.empty());
}
