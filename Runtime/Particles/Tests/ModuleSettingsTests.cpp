/*
 * Pins down what particle modules store, how they pull bad settings back into range and what they
 * write into per-particle arrays. The layout checks turn a module into a type tree and compare its
 * direct fields in order, since a renamed, retyped or moved field changes the stored form. The
 * range checks set bad values, call CheckConsistency and read the fields back. The last two tests
 * use particles whose speed and random seed both equal their index, so expected results follow
 * from the index.
 */
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/Modules/BySpeedModules.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"

namespace
{
// "name type" of the module's fields (depth 1).
template<class Module>
std::vector<std::string> FieldsOf(Module& module)
{
    TypeTree tree;
    BuildTypeTreeOfValue(module, tree, 0);
    std::vector<std::string> fields;
    // Node 0 is the module itself, so the loop starts at 1. Depth 1 keeps the direct fields and
    // drops the insides of nested types: a MinMaxCurve gives one entry.
    for (uint64_t i = 1; i < tree.GetNodeCount(); ++i)
        if (tree.NodeAt(i).depth == 1)
            fields.push_back(std::string(TypeTreeIterator(&tree, i).Name()) + " " + TypeTreeIterator(&tree, i).Type());
    return fields;
}

// Moving particles: particle k at speed k along x (half in the velocity, half animated).
ParticleStorage Moving(uint64_t n)
{
    ParticleStorage particles;
    // The angular velocity array is optional: unless it is switched on, it stays empty even after
    // Resize, and the writes below would have no elements.
    particles.EnableAngularVelocity();
    particles.Resize(n);
    for (uint64_t k = 0; k < n; ++k)
    {
        particles.velocity[k] = Vector3f(0.5f * float(k), 0.0f, 0.0f);
        particles.animatedVelocity[k] = Vector3f(0.5f * float(k), 0.0f, 0.0f);
        particles.angularVelocity[k] = 0.0f;
        particles.randomSeed[k] = uint32_t(k);
        particles.age[k] = 50.0f;
    }
    return particles;
}

// Makes the curve the straight line from (0, 0) to (1, 1), so that its value equals t.
// BuildPolynomials runs after the keys are assigned because isPolynomial has to hold its result
// for the new keys.
void SetRamp(MinMaxCurve& curve)
{
    curve.minMaxState = kMinMaxCurveCurve;
    const Keyframe keys[] = {Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)};
    curve.maxCurve.Assign(keys, keys + 2);
    curve.isPolynomial = curve.BuildPolynomials();
}
} // namespace

TEST(ModuleSettings, StoredLayoutsNameEveryFieldInOrder)
{
    VelocityModule velocity;
    EXPECT_EQ(FieldsOf(velocity), (std::vector<std::string>{"enabled bool", "x MinMaxCurve", "y MinMaxCurve", "z MinMaxCurve",
                                                            "inWorldSpace bool"}));
    ForceModule force;
    EXPECT_EQ(FieldsOf(force).back(), "randomizePerFrame bool");
    ExternalForcesModule external;
    EXPECT_EQ(FieldsOf(external), (std::vector<std::string>{"enabled bool", "multiplier float"}));
    ClampVelocityModule clamp;
    EXPECT_EQ(FieldsOf(clamp), (std::vector<std::string>{"enabled bool", "x MinMaxCurve", "y MinMaxCurve", "z MinMaxCurve",
                                                         "magnitude MinMaxCurve", "separateAxis bool", "inWorldSpace bool",
                                                         "dampen float"}));
    UVModule uv;
    EXPECT_EQ(FieldsOf(uv), (std::vector<std::string>{"enabled bool", "frameOverTime MinMaxCurve", "tilesX int", "tilesY int",
                                                      "animationType int", "rowIndex int", "cycles float", "randomRow bool"}));
    SizeBySpeedModule bySpeed;
    EXPECT_EQ(FieldsOf(bySpeed), (std::vector<std::string>{"enabled bool", "curve MinMaxCurve", "range Vector2f"}));
    TypeTree tree;
    BuildTypeTreeOfValue(bySpeed, tree, 0);
    for (uint64_t i = 0; i < tree.GetNodeCount(); ++i)
        if (std::string(TypeTreeIterator(&tree, i).Name()) == "range")
        {
            EXPECT_NE(tree.NodeAt(i).metaFlags & 0x200000u, 0u);
        }
    CollisionModule collision;
    EXPECT_EQ(FieldsOf(collision),
              (std::vector<std::string>{"enabled bool", "type int", "plane0 PPtr<Transform>", "plane1 PPtr<Transform>",
                                        "plane2 PPtr<Transform>", "plane3 PPtr<Transform>", "plane4 PPtr<Transform>",
                                        "plane5 PPtr<Transform>", "dampen float", "bounce float", "energyLossOnCollision float",
                                        "minKillSpeed float", "particleRadius float", "collidesWith BitField", "quality int",
                                        "voxelSize float", "collisionMessages bool"}));
    EXPECT_EQ(collision.collidesWith.m_Bits, 0xFFFFFFFFu);
    for (bool enabled : {velocity.enabled, force.enabled, external.enabled, clamp.enabled, uv.enabled, bySpeed.enabled, collision.enabled})
        EXPECT_FALSE(enabled);

    // A round trip keeps the values.
    collision.bounce = 1.5f;
    // The check compares the instance ID alone, so no Transform with ID 1234 has to exist. The 1.5
    // here and the 0.25 below lie inside the limits the next test demands, so a clamp on loading
    // could not alter them.
    collision.planes[3] = PPtr<Transform>(1234);
    const StoredData stored = StoreValue(collision);
    CollisionModule read;
    LoadValueFromBytes(read, stored.bytes);
    EXPECT_EQ(read.bounce, 1.5f);
    EXPECT_EQ(read.planes[3].GetInstanceID(), 1234);
    clamp.dampen = 0.25f;
    const StoredData clampStored = StoreValue(clamp);
    ClampVelocityModule clampRead;
    ReadStored(clampRead, clampStored);
    EXPECT_EQ(clampRead.dampen, 0.25f);
}

TEST(ModuleSettings, ConsistencyChecksKeepFieldsInRange)
{
    ClampVelocityModule clamp;
    clamp.dampen = 3.0f;
    clamp.x.scalar = -1.0f;
    // NAN fails ordinary comparisons, so a clamp built from them can let it through; here it has
    // to end at 0, as a negative value does.
    clamp.magnitude.scalar = NAN;
    clamp.CheckConsistency();
    EXPECT_EQ(clamp.dampen, 1.0f);
    EXPECT_EQ(clamp.x.scalar, 0.0f);
    EXPECT_EQ(clamp.magnitude.scalar, 0.0f);
    EXPECT_EQ(clamp.x.polyMax.Evaluate(0.5f), 0.0f) << "forms rebuilt with the new scalar";

    CollisionModule collision;
    collision.dampen = -1.0f;
    collision.bounce = 5.0f;
    collision.energyLossOnCollision = 2.0f;
    collision.particleRadius = 0.0f;
    collision.voxelSize = -3.0f;
    collision.CheckConsistency();
    EXPECT_EQ(collision.dampen, 0.0f);
    EXPECT_EQ(collision.bounce, 2.0f);
    EXPECT_EQ(collision.energyLossOnCollision, 1.0f);
    EXPECT_EQ(collision.particleRadius, 0.01f);
    EXPECT_EQ(collision.voxelSize, -3.0f) << "no limit";

    struct UVCase
    {
        float cycles;
        int32_t rowIndex, tilesX, tilesY, type;
        float expectedCycles;
        int32_t expectedRow, expectedTilesX, expectedType;
    };
    // The first row meets several limits at once: 2.7 cycles drop to 2, 0 tiles become 1, row 7
    // becomes 3 (the last of 4 rows) and type 5 becomes 1. Cycles of 0.5, -3 or NAN end at 1. In
    // the last row 70000 × 70000 is 4,900,000,000, more than 32 bits hold.
    for (const UVCase& c : {UVCase{2.7f, 7, 0, 4, 5, 2.0f, 3, 1, 1}, UVCase{0.5f, -2, 3, 1, -1, 1.0f, 0, 3, 0},
                            UVCase{-3.0f, 0, 1, 1, 0, 1.0f, 0, 1, 0}, UVCase{NAN, 0, 1, 1, 0, 1.0f, 0, 1, 0},
                            // Tiles whose product overflowed 32 bits are bounded.
                            UVCase{1.0f, 0, 70000, 70000, 0, 1.0f, 0, UVModule::kMaxTilesPerSide, 0}})
    {
        UVModule uv;
        uv.cycles = c.cycles;
        uv.rowIndex = c.rowIndex;
        uv.tilesX = c.tilesX;
        uv.tilesY = c.tilesY;
        uv.animationType = c.type;
        uv.frameOverTime.scalar = 3.0f;
        uv.CheckConsistency();
        EXPECT_EQ(uv.cycles, c.expectedCycles) << c.cycles;
        EXPECT_EQ(uv.rowIndex, c.expectedRow);
        EXPECT_EQ(uv.tilesX, c.expectedTilesX);
        EXPECT_EQ(uv.animationType, c.expectedType);
        EXPECT_EQ(uv.frameOverTime.scalar, 1.0f);
    }

    // Ranges at least 0.001 wide: size and colour move the low end, rotation the high one.
    SizeBySpeedModule size;
    // A range of zero width gives no way to map a speed onto 0 to 1, hence the minimum width. The
    // expected values repeat the float arithmetic, which allows an exact comparison.
    size.range = Vector2f(2.0f, 2.0f);
    size.CheckConsistency();
    EXPECT_EQ(size.range.x, 2.0f - 0.001f);
    EXPECT_EQ(size.range.y, 2.0f);
    ColorBySpeedModule color;
    color.range = Vector2f(0.0f, 5.0f);
    color.CheckConsistency();
    EXPECT_EQ(color.range.x, 0.0f);
    RotationBySpeedModule rotation;
    rotation.range = Vector2f(2.0f, 2.0f);
    rotation.CheckConsistency();
    EXPECT_EQ(rotation.range.x, 2.0f);
    EXPECT_EQ(rotation.range.y, 2.0f + 0.001f);
}

TEST(UVModule, SheetPositionsPlayTheWholeSheetOrOneRow)
{
    ParticleStorage particles = Moving(3);
    float positions[3] = {9.0f, 9.0f, 9.0f};
    UVModule uv;
    uv.Update(particles, positions, 0, 3);
    EXPECT_EQ(positions[0], 0.0f) << "a value of exactly 1 wraps to the first frame";

    uv.tilesX = uv.tilesY = 4;
    uv.frameOverTime.scalar = 0.5f;
    // A position is frame plus blend over the frame count: 0.5 × 16 = 8, so frame 8 with blend 0
    // is stored as 8 / 16.
    uv.Update(particles, positions, 0, 3);
    EXPECT_EQ(positions[1], 0.5f) << "frame 8, blend 0";

    uv.animationType = UVModule::kSingleRow;
    uv.randomRow = false;
    uv.rowIndex = 2;
    // In single-row mode the curve spans the 4 columns: 0.5 × 4 gives column 2, two full rows
    // before it add 8, and 10 / 16 = 0.625.
    uv.Update(particles, positions, 0, 3);
    EXPECT_EQ(positions[2], 0.625f) << "frame 10: row 2, column 2";

    uv.animationType = UVModule::kWholeSheet;
    uv.frameOverTime.scalar = -0.25f;
    uv.Update(particles, positions, 0, 1);
    EXPECT_EQ(positions[0], 0.75f);

    // A random row stays inside the sheet's rows and is the particle's own.
    uv.animationType = UVModule::kSingleRow;
    uv.randomRow = true;
    uv.frameOverTime.scalar = 0.0f;
    uv.Update(particles, positions, 0, 3);
    for (uint64_t k = 0; k < 3; ++k)
    {
        // The curve value 0 picks column 0, which leaves row / 4 as the position. Moving stored k
        // as the random seed, so the same number can be drawn here: 0.6 would give floor(2.4) =
        // row 2, position 0.5.
        const float row = std::floor(4.0f * ParticleRandom01(uint32_t(k), kParticleRandomSheetRow));
        EXPECT_EQ(positions[k], 0.25f * row);
    }
}

TEST(BySpeedModules, SpeedMapsThroughTheRangeOntoTheCurve)
{
    ParticleStorage particles = Moving(21); // speeds 0 … 20
    SizeBySpeedModule size;
    size.range = Vector2f(0.0f, 10.0f);
    SetRamp(size.curve);
    // The curve's value multiplies the size already in the array. Starting from 2 rather than 1
    // tells that product from a plain assignment: speed 5 gives 2 × 0.5 = 1.
    std::vector<float> sizes(21, 2.0f);
    size.Apply(particles, sizes.data(), 0, 21);
    EXPECT_EQ(sizes[0], 0.0f) << "at rest: t 0";
    EXPECT_NEAR(sizes[5], 1.0f, 1e-5f) << "speed 5: t 0.5";
    EXPECT_NEAR(sizes[20], 2.0f, 1e-5f) << "speed 20: t clamped to 1";
    size.curve.minMaxState = kMinMaxCurveConstant;
    size.curve.scalar = -0.5f;
    // Apply works in place, so the sizes are filled again. The constant -0.5 would turn 2 into -1,
    // but a size stops at 0.
    std::fill(sizes.begin(), sizes.end(), 2.0f);
    size.Apply(particles, sizes.data(), 0, 21);
    EXPECT_EQ(sizes[7], 0.0f);

    RotationBySpeedModule rotation;
    rotation.range = Vector2f(0.0f, 10.0f);
    SetRamp(rotation.curve);
    rotation.Apply(particles, 0, 21);
    EXPECT_NEAR(particles.angularVelocity[5], 0.5f, 1e-5f);
    // A storage without the angular velocity array has to come through Apply unchanged: the module
    // must not create the array or write past its end.
    ParticleStorage without;
    without.Resize(2);
    rotation.Apply(without, 0, 2);
    EXPECT_EQ(without.angularVelocity.size(), 0u);

    ColorBySpeedModule color;
    std::vector<ColorRGBA32> colors(21, ColorRGBA32(200, 200, 200, 200));
    color.Apply(particles, colors.data(), 0, 21);
    EXPECT_EQ(colors[3], ColorRGBA32(200, 200, 200, 200)) << "opaque white keeps the colour";
    color.gradient.maxColor = ColorRGBA32(128, 128, 128, 255);
    // The colour checked still holds 200 after the first call. Now 200 × 128 / 255 is about 100.4,
    // stored as 100, while alpha 255 keeps 200.
    color.Apply(particles, colors.data(), 0, 21);
    EXPECT_EQ(colors[3], ColorRGBA32(100, 100, 100, 200));
}
