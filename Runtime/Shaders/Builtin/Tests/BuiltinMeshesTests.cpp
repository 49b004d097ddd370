#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Shaders/Builtin/BuiltinMeshes.h"

namespace
{
// Every triangle's winding (b - a) x (c - a) points away from a point inside the volume.
void ExpectOutwardWinding(const BuiltinMeshGeometry& geometry, const Vector3f& inside)
{
    for (size_t t = 0; t + 2 < geometry.triangles.size(); t += 3)
    {
        const Vector3f& a = geometry.positions[geometry.triangles[t]];
        const Vector3f& b = geometry.positions[geometry.triangles[t + 1]];
        const Vector3f& c = geometry.positions[geometry.triangles[t + 2]];
        EXPECT_GT(Dot(Cross(b - a, c - a), (a + b + c) / 3.0f - inside), 0.0f) << "triangle " << t / 3;
    }
}
} // namespace

// A point light's volume must hold the whole sphere its range reaches, or the light is clipped at
// the faces: the nearest face plane lies at 1, and the volume stays tight around it.
TEST(BuiltinMeshesTest, ThePointLightVolumesEncloseTheUnitSphereTightly)
{
    struct Case
    {
        const char* name;
        BuiltinMeshGeometry geometry;
        size_t triangles;
        float maximumRadius;
    };
    for (const Case& c : {Case{"icosahedron", MakeIcosahedronGeometry(), 20, 1.26f}, Case{"icosphere", MakeIcosphereGeometry(), 80, 1.08f}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.geometry.triangles.size(), c.triangles * 3);
        EXPECT_NEAR(GetGeometryInradius(c.geometry), 1.0f, 1e-5f);
        for (const Vector3f& p : c.geometry.positions)
            EXPECT_LT(Magnitude(p), c.maximumRadius);
        ExpectOutwardWinding(c.geometry, Vector3f(0, 0, 0));
    }
}

// The spot light's pyramid, scaled by (range / cot, range / cot, range), holds the cone: its base
// square reaches 1 across at depth 1.
TEST(BuiltinMeshesTest, ThePyramidHoldsTheSpotConeFromItsApex)
{
    const BuiltinMeshGeometry pyramid = MakePyramidGeometry();
    ASSERT_EQ(pyramid.positions.size(), 5u);
    EXPECT_EQ(pyramid.triangles.size(), 18u);
    EXPECT_EQ(pyramid.positions[0], Vector3f(0, 0, 0));
    for (size_t i = 1; i < 5; ++i)
    {
        EXPECT_EQ(pyramid.positions[i].z, 1.0f);
        EXPECT_EQ(std::fabs(pyramid.positions[i].x), 1.0f);
        EXPECT_EQ(std::fabs(pyramid.positions[i].y), 1.0f);
    }
    ExpectOutwardWinding(pyramid, Vector3f(0, 0, 0.5f));
}
