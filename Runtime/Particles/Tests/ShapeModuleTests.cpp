/*
 * Checks where ShapeModule places particles, which way it sends them and what bounds it reports,
 * without running a particle system. Most tests go through EmitAndCheck, which reseeds the module,
 * fills fresh particles, calls Emit and hands every result to a lambda that tests a geometric
 * property rather than exact values. One ShapeModule is often reused within a test, so fields set
 * for one shape carry over to the next. Mesh shapes also need Prepare before Emit, since they
 * sample tables built from the mesh. The remaining tests cover field ranges, reading stored data
 * and the bounds.
 */
#include <cmath>
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemRecords.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"

namespace
{
// Enough samples to make the share of downward directions meaningful; the loops and that threshold
// both depend on it.
constexpr int kParticles = 400;

// Runs the module over fresh particles at the origin heading (0, 0, speed), as the initial module
// leaves them, and hands each result to check.
void EmitAndCheck(ShapeModule& shape, const std::function<void(const Vector3f& position, const Vector3f& velocity)>& check,
                  float speed = 1.0f, const Matrix4x4f& emitter = Matrix4x4f(), Vector3f scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    ParticleSystemSettings settings;
    // The seed is fixed and applied on every call, so each shape starts from the same random
    // sequence and a failure can be repeated.
    settings.randomSeed = 11;
    shape.Reseed(settings);
    ParticleSystemState state;
    // The scale travels in the state, apart from the matrix, which in these tests holds only
    // rotation and position.
    state.emitterScale = scale;
    ParticleStorage particles;
    particles.Resize(kParticles);
    for (uint64_t i = 0; i < kParticles; ++i)
    {
        particles.position[i] = emitter.GetPosition();
        // A velocity is a direction, so it is turned by the matrix but not moved by its
        // translation.
        particles.velocity[i] = emitter.MultiplyVector3(Vector3f(0.0f, 0.0f, speed));
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
    }
    shape.Emit(settings, state, particles, emitter, 0);
    for (uint64_t i = 0; i < kParticles; ++i)
        check(particles.position[i], particles.velocity[i]);
}

// Changes and returns the caller's own module, not a copy: the type stays set after the call, and
// radius, angle, arc and the rest keep their values.
ShapeModule& Shaped(ShapeModule& shape, int32_t type)
{
    shape.type = type;
    return shape;
}

// Two triangles of a unit square in z = 0 with the normal +z and a colour per corner.
void MakeSquare(Mesh& mesh)
{
    const Vector3f positions[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    const Vector3f normals[] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    const ColorRGBA32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetColors32(colors, 4);
    // Both triangles share the diagonal from corner 0 to corner 2 and have area 0.5 each. The edge
    // checks depend on this exact corner order.
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(triangles, 6, 0);
}

// Distance of p from the segment a–b.
float DistanceToSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const Vector3f ab = b - a;
    // Projects p onto the line and clamps to the ends: for a = (0, 0, 0), b = (1, 0, 0) and p =
    // (2, 0, 0), t is 2, clamped to 1, and the distance is 1. The points a and b must differ, or
    // the division is by zero.
    const float t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
    return Magnitude(p - (a + ab * t));
}
} // namespace

TEST(ShapeModule, ConsistencyPutsEveryFieldInRange)
{
    ShapeModule shape;
    EXPECT_EQ(shape.type, ShapeModule::kCone);
    EXPECT_TRUE(shape.enabled);
    // One past the highest type, so the clamp must bring it to 12; the −4 below tests the lower
    // end.
    shape.type = 13;
    shape.placementMode = -1;
    shape.angle = 100.0f;
    shape.radius = 0.0f;
    shape.length = -1.0f;
    // Comparisons with NaN are false, so a simple range clamp can let it through; it has to come
    // out as 0.
    shape.boxY = NAN;
    shape.arc = 400.0f;
    shape.CheckConsistency();
    EXPECT_EQ(shape.type, 12);
    EXPECT_EQ(shape.placementMode, 0);
    EXPECT_EQ(shape.angle, 90.0f);
    EXPECT_EQ(shape.radius, 0.01f);
    EXPECT_EQ(shape.length, 0.0f);
    EXPECT_EQ(shape.boxY, 0.0f);
    EXPECT_EQ(shape.arc, 360.0f);
    shape.type = -4;
    // Slightly above the minimum of 0.01, to show that a valid small radius is left alone.
    shape.radius = 0.02f;
    shape.CheckConsistency();
    EXPECT_EQ(shape.type, 0);
    EXPECT_EQ(shape.radius, 0.02f);
}

TEST(ShapeModule, EveryShapePlacesInsideItsVolumeAndHeadsItsWay)
{
    ShapeModule shape;
    shape.radius = 2.0f;
    EmitAndCheck(Shaped(shape, ShapeModule::kSphere), [](const Vector3f& p, const Vector3f& v) {
        EXPECT_LE(Magnitude(p), 2.0f + 1e-5f);
        // Close to the centre the outward direction is not well defined, so there the expected
        // value is the actual one and the check passes by itself. Beyond 1e-3 the velocity must
        // point along the position.
        EXPECT_NEAR(Dot(NormalizeSafe(p), v), Magnitude(p) > 1e-3f ? 1.0f : Dot(NormalizeSafe(p), v), 1e-4f) << "outward";
        EXPECT_NEAR(Magnitude(v), Magnitude(p) > 1e-5f ? 1.0f : Magnitude(v), 1e-5f);
    });
    EmitAndCheck(Shaped(shape, ShapeModule::kSphereShell), [](const Vector3f& p, const Vector3f&) { EXPECT_NEAR(Magnitude(p), 2.0f, 1e-4f); });
    EmitAndCheck(Shaped(shape, ShapeModule::kHemisphere), [](const Vector3f& p, const Vector3f& v) {
        EXPECT_GE(p.z, 0.0f);
        EXPECT_GE(v.z, 0.0f);
    });
    EmitAndCheck(Shaped(shape, ShapeModule::kHemisphereShell), [](const Vector3f& p, const Vector3f&) { EXPECT_GE(p.z, 0.0f); });

    // A cone of angle 0 heads straight along z from its base disc; the speed is kept.
    shape.angle = 0.0f;
    EmitAndCheck(Shaped(shape, ShapeModule::kCone), [](const Vector3f& p, const Vector3f& v) {
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_LE(std::hypot(p.x, p.y), 2.0f + 1e-5f);
        EXPECT_NEAR(v.x, 0.0f, 1e-6f);
        EXPECT_NEAR(v.z, 3.0f, 1e-5f);
    }, 3.0f);
    shape.angle = 30.0f;
    EmitAndCheck(Shaped(shape, ShapeModule::kConeShell), [](const Vector3f& p, const Vector3f& v) {
        // Shell particles start on the rim, so their distance from the axis equals the radius.
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0f, 1e-4f);
        // A unit direction tilted 30° from the axis has a z part of cos 30°, about 0.866. The
        // factor converts degrees to radians.
        EXPECT_NEAR(v.z, std::cos(30.0f * 0.0174532924f), 1e-4f) << "on the cone's mantle";
    });
    shape.length = 3.0f;
    EmitAndCheck(Shaped(shape, ShapeModule::kConeVolume), [](const Vector3f& p, const Vector3f&) {
        EXPECT_GE(p.z, 0.0f);
        // The particle moves up to 3 along a tilted unit direction, so its height can only be less
        // than or equal to 3.
        EXPECT_LE(p.z, 3.0f + 1e-4f) << "at most the length along the unit direction";
    });

    // The box fields are full sizes, so particles lie within half of each: 0, 1 and 2. A zero size
    // must give exactly 0 in x.
    shape.boxX = 0.0f;
    shape.boxY = 2.0f;
    shape.boxZ = 4.0f;
    EmitAndCheck(Shaped(shape, ShapeModule::kBox), [](const Vector3f& p, const Vector3f& v) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_LE(std::fabs(p.y), 1.0f);
        EXPECT_LE(std::fabs(p.z), 2.0f);
        EXPECT_EQ(v.z, 1.0f);
    });

    // A quarter circle from +x to +y, so neither coordinate goes negative beyond the rounding of
    // sine and cosine at the ends.
    shape.arc = 90.0f;
    EmitAndCheck(Shaped(shape, ShapeModule::kCircle), [](const Vector3f& p, const Vector3f&) {
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(std::hypot(p.x, p.y), 2.0f + 1e-5f);
    });
    EmitAndCheck(Shaped(shape, ShapeModule::kCircleEdge), [](const Vector3f& p, const Vector3f&) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0f, 1e-4f);
        EXPECT_GE(std::atan2(p.y, p.x), -1e-5f);
    });
    // The edge runs along x for one radius to either side of the centre, and the particles leave
    // it along +y.
    EmitAndCheck(Shaped(shape, ShapeModule::kEdge), [](const Vector3f& p, const Vector3f& v) {
        EXPECT_LE(std::fabs(p.x), 2.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(v.y, 1.0f);
    });

    // A random direction on the edge: unit length and all ways.
    shape.randomDirection = true;
    int downwards = 0;
    // The type is still kEdge from the check above, whose fixed heading was +y, so downward
    // velocities can only come from the random direction.
    EmitAndCheck(shape, [&](const Vector3f&, const Vector3f& v) {
        EXPECT_NEAR(Magnitude(v), 1.0f, 1e-5f);
        downwards += v.y < 0.0f;
    });
    // About half of the 400 directions should point down; asking for more than 100 leaves ample
    // room for chance.
    EXPECT_GT(downwards, kParticles / 4);
    // The cone keeps its random directions inside the cone.
    EmitAndCheck(Shaped(shape, ShapeModule::kCone), [](const Vector3f&, const Vector3f& v) {
        // The 30° angle set earlier still applies, so no direction may lean further from the axis
        // than that.
        EXPECT_GE(v.z, std::cos(30.0f * 0.0174532924f) - 1e-4f);
    });
}

TEST(ShapeModule, TheEmitterScalesAndTurnsThePlacement)
{
    ShapeModule shape;
    shape.type = ShapeModule::kEdge;
    shape.radius = 1.0f;
    Matrix4x4f emitter; // 90° about y, at (1, 2, 3): x goes to −z, z to +x
    // Get takes row, then column. Column 0 is where x goes, (0, 0, −1); column 2 is where z goes,
    // (1, 0, 0); column 3 is the position.
    emitter.Get(0, 0) = 0.0f;
    emitter.Get(0, 2) = 1.0f;
    emitter.Get(2, 0) = -1.0f;
    emitter.Get(2, 2) = 0.0f;
    emitter.Get(0, 3) = 1.0f;
    emitter.Get(1, 3) = 2.0f;
    emitter.Get(2, 3) = 3.0f;
    EmitAndCheck(shape, [](const Vector3f& p, const Vector3f& v) {
        EXPECT_NEAR(p.x, 1.0f, 1e-5f);
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
        // The edge covers −1 to 1 in local x, becomes −3 to 3 when scaled, and turns onto world z
        // around 3, so z lies between 0 and 6 while x and y stay at the emitter.
        EXPECT_LE(std::fabs(p.z - 3.0f), 3.0f + 1e-5f) << "the edge scaled by 3 along the emitter's x";
        // The shape replaces the direction but keeps the incoming speed of 2, and a turn about y
        // leaves the +y heading as it is.
        EXPECT_NEAR(v.y, 2.0f, 1e-5f) << "the edge's (0, 1, 0) at the initial speed";
    }, 2.0f, emitter, Vector3f(3.0f, 1.0f, 1.0f));

    // Rotation axes: z × direction, or z × the offset when they are parallel.
    shape.type = ShapeModule::kCone;
    // Angle 0 makes every direction parallel to z, so z × direction vanishes and the fallback to
    // the offset is what gets tested.
    shape.angle = 0.0f;
    ParticleSystemSettings settings;
    ParticleSystemState state;
    ParticleStorage particles;
    particles.EnableRotationAxes();
    particles.Resize(50);
    for (uint64_t i = 0; i < 50; ++i)
    {
        particles.position[i] = Vector3f();
        particles.velocity[i] = Vector3f(0.0f, 0.0f, 1.0f);
    }
    shape.Emit(settings, state, particles, Matrix4x4f(), 0);
    for (uint64_t i = 0; i < 50; ++i)
    {
        const Vector3f p = particles.position[i], axis = particles.rotationAxis[i];
        EXPECT_NEAR(Magnitude(axis), 1.0f, 1e-5f);
        // Near the centre the offset is too short to give a reliable direction, so there only the
        // unit length of the axis is checked.
        if (Magnitude(p) > 0.2f)
        {
            // z × (x, y, 0) is (−y, x, 0): an offset of (1, 0, 0) gives the axis (0, 1, 0).
            EXPECT_NEAR(Dot(axis, NormalizeSafe(Vector3f(-p.y, p.x, 0.0f))), 1.0f, 1e-4f);
        }
    }
}

TEST(ShapeModule, MeshShapesSampleVerticesEdgesAndTrianglesWithTheirColours)
{
    TestMesh mesh;
    MakeSquare(*mesh);
    SceneBuilder scene;
    GameObject& owner = scene.Create("Emitter");
    ShapeModule shape;
    shape.type = ShapeModule::kMeshShape;
    shape.m_Mesh = mesh.get();
    ParticleSystemSettings settings;
    // Builds the vertex and triangle tables that Emit samples and registers the module as a user
    // of the mesh, which Detach undoes at the end.
    shape.Prepare(SceneBuilder::TransformOf(owner), settings);
    EXPECT_TRUE(mesh->HasUsers());
    ASSERT_EQ(shape.GetTriangleTable().size(), 2u);
    EXPECT_FLOAT_EQ(shape.GetTotalArea(), 1.0f);
    ASSERT_EQ(shape.GetVertexTable().size(), 4u);
    EXPECT_EQ(shape.GetVertexTable()[1].color, ColorRGBA32(0, 255, 0, 255));

    shape.placementMode = ShapeModule::kPlaceOnVertices;
    EmitAndCheck(shape, [](const Vector3f& p, const Vector3f& v) {
        // Exact comparison works because the emitter is the identity and the corners are 0 and 1.
        EXPECT_TRUE((p.x == 0.0f || p.x == 1.0f) && (p.y == 0.0f || p.y == 1.0f)) << p.x << " " << p.y;
        EXPECT_EQ(v.z, 1.0f) << "the vertex normal";
    });
    // The vertex colour tints the particle: white × (tint + 1) >> 8 is the tint, grey halves it.
    {
        ParticleSystemState state;
        ParticleStorage particles;
        particles.Resize(20);
        for (uint64_t i = 0; i < 20; ++i)
        {
            particles.position[i] = Vector3f();
            particles.velocity[i] = Vector3f(0.0f, 0.0f, 1.0f);
            particles.color[i] = i % 2 ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(128, 128, 128, 128);
        }
        shape.Emit(settings, state, particles, Matrix4x4f(), 0);
        const ColorRGBA32 vertexColors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        for (uint64_t i = 0; i < 20; ++i)
        {
            const Vector3f p = particles.position[i];
            // Finds the corner from the position, in the order MakeSquare lists them: (0, 0) is 0,
            // (1, 0) is 1, (1, 1) is 2 and (0, 1) is 3.
            const int corner = p.y == 0.0f ? (p.x == 0.0f ? 0 : 1) : (p.x == 0.0f ? 3 : 2);
            const ColorRGBA32 tint = vertexColors[corner];
            const uint8_t base = i % 2 ? 255 : 128;
            // The product is computed as int, so it cannot overflow a byte. Base 128 with tint 255
            // gives 128 × 256 >> 8 = 128, and with tint 0 gives 128 >> 8 = 0.
            auto times = [base](uint8_t t) { return uint8_t((base * (t + 1)) >> 8); };
            EXPECT_EQ(particles.color[i], ColorRGBA32(times(tint.r), times(tint.g), times(tint.b), times(tint.a))) << i;
        }
    }
    // Edges: on a triangle's first-to-third or second-to-third edge, never first-to-second.
    shape.placementMode = ShapeModule::kPlaceOnEdges;
    const Vector3f corners[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    EmitAndCheck(shape, [&](const Vector3f& p, const Vector3f&) {
        // Triangles (0, 1, 2) and (0, 2, 3).
        const float onAllowed = std::min({DistanceToSegment(p, corners[0], corners[2]), DistanceToSegment(p, corners[1], corners[2]),
                                          DistanceToSegment(p, corners[0], corners[3]), DistanceToSegment(p, corners[2], corners[3])});
        // The side from corner 0 to corner 1 is left out of the four segments: a particle at (0.5,
        // 0, 0) is about 0.35 from the nearest allowed one and would fail. The diagonal is allowed
        // as the first triangle's first-to-third edge.
        EXPECT_LT(onAllowed, 1e-5f) << p.x << " " << p.y;
    });
    shape.placementMode = ShapeModule::kPlaceOnTriangles;
    EmitAndCheck(shape, [](const Vector3f& p, const Vector3f&) {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 1.0f + 1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 1.0f + 1e-5f);
    });

    // A corrupted index past the vertex count drops its triangle.
    reinterpret_cast<uint16_t*>(mesh->GetSharedMeshData().m_IndexBuffer.data())[4] = 200;
    // The tables are copies, so the changed index has no effect until they are rebuilt. Entry 4
    // belongs to the second triangle, which is why the first one remains.
    shape.BuildMeshTables();
    ASSERT_EQ(shape.GetTriangleTable().size(), 1u);
    EXPECT_EQ(shape.GetTriangleTable()[0].indices[2], 2);

    // After the mesh is deleted the particles keep the emitter position and direction.
    shape.ClearMesh();
    // With no mesh to sample, Emit must leave the particles as they were filled in: at the origin,
    // heading along +z.
    EmitAndCheck(shape, [](const Vector3f& p, const Vector3f& v) {
        EXPECT_EQ(Magnitude(p), 0.0f);
        EXPECT_EQ(v.z, 1.0f);
    });
    shape.Detach();
    EXPECT_FALSE(mesh->HasUsers());
}

TEST(ShapeModule, VersionOneConesReadWithRandomDirections)
{
    ShapeModule written;
    written.type = ShapeModule::kCone;
    written.radius = 3.0f;
    StoredData stored = StoreValue(written);
    // Node 0 is the root of the stored type tree, and its version decides how the reader treats
    // the data.
    EXPECT_EQ(stored.tree.NodeAt(0).version, 2);
    ShapeModule current;
    ReadStored(current, stored);
    EXPECT_FALSE(current.randomDirection);
    EXPECT_EQ(current.radius, 3.0f);

    // The bytes stay the same and only the version is lowered, so the random direction that
    // appears comes from the reader's upgrade of old cones, not from the stored value.
    stored.tree.NodeAt(0).version = 1;
    ShapeModule old;
    ReadStored(old, stored);
    EXPECT_TRUE(old.randomDirection);
    written.type = ShapeModule::kBox;
    StoredData box = StoreValue(written);
    // The upgrade depends on the shape type too: a box from version 1 keeps the stored false.
    box.tree.NodeAt(0).version = 1;
    ShapeModule oldBox;
    ReadStored(oldBox, box);
    EXPECT_FALSE(oldBox.randomDirection);
    ShapeModule linear;
    // This path gets the bytes without the tree, so it has to find the fields by their order
    // alone.
    LoadValueFromBytes(linear, box.bytes);
    EXPECT_EQ(linear.type, ShapeModule::kBox);
}

TEST(ShapeModule, BoundsWidenTheShapeByTheTravel)
{
    ShapeModule shape;
    shape.type = ShapeModule::kSphere;
    shape.radius = 2.0f;
    // The last two arguments are the least and greatest travel: radius 2 plus travel 1 gives 3 on
    // every side.
    MinMaxAABB sphere = shape.GetBounds(Vector3f(1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
    EXPECT_EQ(sphere.m_Min.x, -3.0f);
    EXPECT_EQ(sphere.m_Max.z, 3.0f);
    // A box heads along z only; the emitter scale applies to the shape, not the travel.
    shape.type = ShapeModule::kBox;
    shape.boxX = 2.0f;
    shape.boxZ = 4.0f;
    // In x, half of 2 scaled by 2 gives 2. In z, half of 4 plus the unscaled travel of 5 gives 7,
    // while the low end stays at −2 because the box also includes the starting positions.
    MinMaxAABB box = shape.GetBounds(Vector3f(2.0f, 1.0f, 1.0f), 1.0f, 5.0f);
    EXPECT_EQ(box.m_Min.x, -2.0f);
    EXPECT_EQ(box.m_Max.x, 2.0f);
    EXPECT_EQ(box.m_Min.z, -2.0f);
    EXPECT_EQ(box.m_Max.z, 7.0f);
    shape.randomDirection = true;
    // Half the box size, 1, plus the greatest travel of 5 in any direction gives −6 in x.
    box = shape.GetBounds(Vector3f(1.0f, 1.0f, 1.0f), -1.0f, 5.0f);
    EXPECT_EQ(box.m_Min.x, -6.0f) << "random directions spread every way";
    // A cone of angle 0 reaches the base disc and straight up.
    shape.type = ShapeModule::kCone;
    // Random direction is still on, but it stays inside the cone, so angle 0 adds no sideways
    // spread: x ends at the radius of 2 and z runs from 0 to the travel of 5.
    shape.angle = 0.0f;
    MinMaxAABB cone = shape.GetBounds(Vector3f(1.0f, 1.0f, 1.0f), 0.0f, 5.0f);
    EXPECT_EQ(cone.m_Min.x, -2.0f);
    EXPECT_EQ(cone.m_Max.z, 5.0f);
    EXPECT_EQ(cone.m_Min.z, 0.0f);
}
