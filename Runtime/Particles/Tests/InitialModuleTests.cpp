/*
 * Checks how new particles get their starting values and how gravity changes them later. Most
 * tests configure an InitialModule, seed it through Reseed, run Start, StartFromRecord or Update
 * on a ParticleStorage, and compare the arrays with values worked out by hand. Random values are
 * checked by running a second XorshiftRandom from the same seed, so the number and order of draws
 * per particle are part of what is tested. The gravity tests also depend on whether a
 * CountingPhysics object exists at the time, and the automatic seeds come from a counter shared by
 * all modules.
 */
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemRecords.h"
#include "Runtime/Testing/Foundation/CountingPhysics.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"

namespace
{
const char* const kGravityWarning =
    "The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value for gravity. Disable "
    "stripping in Player Settings to fix this.";

// Makes a curve that yields values between low and high. The scalar holds high and the minimum key
// holds the ratio, so low 0.5 and high 2 store 0.25, which scales back to 0.5. High must not be
// zero. Polynomial forms are not rebuilt here; the caller runs CheckConsistency afterwards.
void SetConstants(MinMaxCurve& curve, float low, float high)
{
    curve.minMaxState = kMinMaxCurveTwoConstants;
    curve.scalar = high;
    const Keyframe lowKey(0.0f, low / high);
    curve.minCurve.Assign(&lowKey, &lowKey + 1);
}

// Emitter at (1, 2, 3) rotated 90° about y: its z axis points along +x.
Matrix4x4f TurnedEmitter()
{
    Matrix4x4f m;
    // Get takes the row, then the column: column 2, the z axis, becomes (1, 0, 0), column 0, the x
    // axis, becomes (0, 0, -1), and column 3 holds the position.
    m.Get(0, 0) = 0.0f;
    m.Get(0, 2) = 1.0f;
    m.Get(2, 0) = -1.0f;
    m.Get(2, 2) = 0.0f;
    m.Get(0, 3) = 1.0f;
    m.Get(1, 3) = 2.0f;
    m.Get(2, 3) = 3.0f;
    return m;
}
} // namespace

TEST(InitialModule, StoredFieldsInOrderAndAlwaysEnabled)
{
    InitialModule module;
    EXPECT_TRUE(module.enabled);
    EXPECT_EQ(module.maxNumParticles, 1000);
    EXPECT_EQ(module.startLifetime.Evaluate(0.5f, 1.0f), 1.0f);
    TypeTree tree;
    BuildTypeTreeOfValue(module, tree, 0);
    std::vector<std::string> fields;
    for (uint64_t i = 1; i < tree.GetNodeCount(); ++i)
        if (tree.NodeAt(i).depth == 1)
            fields.push_back(std::string(TypeTreeIterator(&tree, i).Name()) + " " + TypeTreeIterator(&tree, i).Type());
    EXPECT_EQ(fields, (std::vector<std::string>{"enabled bool", "startLifetime MinMaxCurve", "startSpeed MinMaxCurve",
                                                "startColor MinMaxGradient", "startSize MinMaxCurve", "startRotation MinMaxCurve",
                                                "gravityModifier float", "inheritVelocity float", "maxNumParticles int"}));

    module.maxNumParticles = 77;
    module.gravityModifier = 0.5f;
    module.startSpeed.scalar = 4.0f;
    // The flag is cleared on both the saved and the loading module, so neither writing nor reading
    // may pass a false through.
    module.enabled = false;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(SaveValueToBytes(module, bytes));
    EXPECT_EQ(bytes[0], 1) << "written as enabled";
    InitialModule read;
    read.enabled = false;
    EXPECT_EQ(LoadValueFromBytes(read, bytes), bytes.size());
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.maxNumParticles, 77);
    EXPECT_EQ(read.gravityModifier, 0.5f);
    EXPECT_EQ(read.startSpeed.scalar, 4.0f);
    // Loading decides this flag; CheckConsistency leaves it alone, as the next test shows.
    EXPECT_TRUE(read.startSpeed.isPolynomial);
}

TEST(InitialModule, ConsistencyClampsLifetimeSizeAndBudget)
{
    struct Case
    {
        float lifetime, size;
        int32_t budget;
        float expectedLifetime, expectedSize;
        int32_t expectedBudget;
    };
    // Lifetime is held to 0.05 through 100000, size to at least 0, and the budget to 0 through
    // kMaxParticleBudget. Not-a-number fails ordinary comparisons, so it has its own row: it must
    // end at the lower limit.
    const Case cases[] = {
        {0.01f, -1.0f, -5, 0.05f, 0.0f, 0},
        {200000.0f, 2.0f, 12, 100000.0f, 2.0f, 12},
        {NAN, NAN, 0, 0.05f, 0.0f, 0},
        // Two billion particles would reserve some 180 GB in the first step.
        {1.0f, 1.0f, 0x7FFFFFFF, 1.0f, 1.0f, InitialModule::kMaxParticleBudget},
    };
    for (const Case& c : cases)
    {
        InitialModule module;
        module.startLifetime.scalar = c.lifetime;
        module.startSize.scalar = c.size;
        module.maxNumParticles = c.budget;
        module.CheckConsistency();
        EXPECT_EQ(module.startLifetime.scalar, c.expectedLifetime) << c.lifetime;
        EXPECT_EQ(module.startSize.scalar, c.expectedSize) << c.size;
        EXPECT_EQ(module.maxNumParticles, c.expectedBudget);
        EXPECT_FALSE(module.startLifetime.isPolynomial) << "the flag stays as the read left it";
        EXPECT_EQ(module.startLifetime.polyMax.Evaluate(0.5f), c.expectedLifetime) << "the forms follow the new scalar";
    }
}

TEST(InitialModule, ReseedTakesTheSystemSeedOrTheNextAutomaticOne)
{
    InitialModule module;
    ParticleSystemSettings settings;
    settings.randomSeed = 7;
    module.Reseed(settings);
    XorshiftRandom expected(7);
    EXPECT_EQ(module.GetRandom().Get(), expected.Get());

    settings.randomSeed = 0;
    // Taking a seed advances the shared counter, so the Reseed after this gets before + 1 and the
    // other module before + 2. Any further automatic seed taken in between would shift both
    // expectations.
    const uint32_t before = NextAutoRandomSeed();
    EXPECT_GE(before, 4920u);
    module.Reseed(settings);
    XorshiftRandom next(before + 1);
    EXPECT_EQ(module.GetRandom().Get(), next.Get());
    InitialModule other;
    other.Reseed(settings);
    XorshiftRandom afterThat(before + 2);
    EXPECT_EQ(other.GetRandom().Get(), afterThat.Get());
}

TEST(InitialModule, GravityFromPhysicsOrTheDefaultWithOneWarningPerProcess)
{
    InitialModule module;
    ParticleSystemSettings settings;
    ParticleSystemState state;
    settings.moveWithTransform = false;
    {
        LogCapture log;
        // Modifier 0: no gravity and no warning.
        EXPECT_EQ(module.GetGravity(settings, state).y, -0.0f);
        EXPECT_EQ(log.Count(kGravityWarning), 0);
        module.gravityModifier = 2.0f;
        EXPECT_FLOAT_EQ(module.GetGravity(settings, state).y, -19.62f);
        EXPECT_FLOAT_EQ(module.GetGravity(settings, state).y, -19.62f);
        // Two calls used the default, 2 × -9.81, yet only one warning was logged. This count needs
        // the calls above to be the first in the process that want gravity while no physics
        // exists.
        EXPECT_EQ(log.Count(kGravityWarning), 1);
        EXPECT_EQ(log.Entries().back().mode, 512u);
    }
    // The object is never passed to GetGravity; its existence is enough for the result to follow
    // its gravity field, here 2 × 1 = 2 on x.
    CountingPhysics physics;
    physics.gravity = Vector3f(1.0f, 0.0f, -2.0f);
    EXPECT_EQ(module.GetGravity(settings, state).x, 2.0f);
    // Local simulation: the world direction seen from the emitter.
    settings.moveWithTransform = true;
    state.localToWorld = TurnedEmitter();
    // The two matrices are separate fields, so the inverse has to be refreshed by hand whenever
    // localToWorld is set.
    InvertMatrix4x4General3D(state.localToWorld, state.worldToLocal);
    const Vector3f local = module.GetGravity(settings, state);
    const Vector3f back = state.localToWorld.MultiplyVector3(local);
    EXPECT_NEAR(back.x, 2.0f, 1e-5f);
    EXPECT_NEAR(back.z, -4.0f, 1e-5f);
    // World gravity is (2, 0, -4). The emitter's x axis points along world -z, so the -4 appears
    // as +4 on local x, and the 2 on world x becomes local z.
    EXPECT_NEAR(local.x, 4.0f, 1e-5f);
}

TEST(InitialModule, UpdateAddsGravityAndClearsTheStepAccumulators)
{
    CountingPhysics physics;
    InitialModule module;
    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    ParticleSystemState state;
    ParticleStorage particles;
    // The angular velocity array is optional and is enabled before the test writes to it.
    particles.EnableAngularVelocity();
    particles.Resize(3);
    for (uint64_t i = 0; i < 3; ++i)
    {
        particles.velocity[i] = Vector3f(1.0f, 1.0f, 1.0f);
        particles.animatedVelocity[i] = Vector3f(5.0f, 5.0f, 5.0f);
        particles.angularVelocity[i] = 3.0f;
    }
    module.gravityModifier = 1.0f;
    // The range is half open: particles 1 and 2 are updated and 0 is left alone. Over 0.5 s
    // gravity adds -4.905 to y, taking it from 1 to -3.905.
    module.Update(settings, state, particles, 1, 3, 0.5f);
    EXPECT_EQ(particles.velocity[0].y, 1.0f) << "outside the range";
    EXPECT_EQ(particles.animatedVelocity[0].x, 5.0f);
    EXPECT_FLOAT_EQ(particles.velocity[1].y, 1.0f - 9.81f * 0.5f);
    EXPECT_EQ(particles.animatedVelocity[2].z, 0.0f);
    EXPECT_EQ(particles.angularVelocity[2], 0.0f);

    // A change of |Δ|² below 1e-8 is not added.
    module.gravityModifier = 1e-5f;
    const float before = particles.velocity[1].y;
    // The change is 1e-5 × 9.81 × 0.01, about 9.8e-7, whose square is far below the limit. A float
    // near -3.9 could still show a change of that size, so exact equality proves that the addition
    // was skipped.
    module.Update(settings, state, particles, 0, 3, 0.01f);
    EXPECT_EQ(particles.velocity[1].y, before);
}

TEST(InitialModule, StartWritesEveryFieldFromFiveDrawsPerParticle)
{
    InitialModule module;
    ParticleSystemSettings settings;
    settings.randomSeed = 99;
    module.Reseed(settings);
    module.startColor.minMaxState = kMinMaxGradientTwoColors;
    module.startColor.minColor = ColorRGBA32(0, 0, 0, 0);
    module.startColor.maxColor = ColorRGBA32(255, 200, 100, 50);
    SetConstants(module.startSize, -1.0f, 3.0f);
    SetConstants(module.startLifetime, 0.5f, 2.0f);
    SetConstants(module.startRotation, 0.0f, 6.0f);
    // Runs after the curves are set so that the forms derived from their scalars match. It does
    // not raise the negative lower size; that is clamped per particle in Start.
    module.CheckConsistency();

    ParticleStorage particles;
    particles.EnableRotationAxes();
    particles.EnableAngularVelocity();
    particles.SetEmitAccumulatorCount(1);
    // Growing in two steps gives particle 0 a known value before the others exist, which shows
    // that Start writes from index 2 onward.
    particles.Resize(2);
    particles.size[0] = 42.0f;
    particles.Resize(6);
    const Matrix4x4f emitter = TurnedEmitter();
    module.Start(settings, particles, emitter, 2, 1.0f);
    EXPECT_EQ(particles.size[0], 42.0f) << "particles before first keep their values";

    XorshiftRandom reference(99);
    for (uint64_t i = 2; i < 6; ++i)
    {
        SCOPED_TRACE(testing::Message() << "particle " << i);
        // The draws go to color, size, lifetime and rotation in that order, and the fifth becomes
        // the particle's own seed. Speed takes none. An added or reordered draw would shift this
        // particle and those after it. Separate declarators are evaluated left to right, so one
        // line is enough to keep the order.
        const uint32_t o1 = reference.Get(), o2 = reference.Get(), o3 = reference.Get(), o4 = reference.Get();
        const uint8_t r8 = XorshiftRandom::ToByte(o1);
        EXPECT_EQ(particles.color[i], Lerp8(module.startColor.minColor, module.startColor.maxColor, r8));
        const float size = -1.0f + 4.0f * XorshiftRandom::ToFloat(o2);
        // Sizes run from -1 to 3, so a draw of 0.1 gives -0.6 and is stored as 0.
        EXPECT_NEAR(particles.size[i], std::max(size, 0.0f), 1e-5f);
        const float lifetime = 0.5f + 1.5f * XorshiftRandom::ToFloat(o3);
        EXPECT_NEAR(particles.invStartLifetime[i], 1.0f / lifetime, 1e-5f);
        EXPECT_NEAR(particles.rotation[i], 6.0f * XorshiftRandom::ToFloat(o4), 1e-5f);
        EXPECT_EQ(particles.randomSeed[i], reference.Get());
        EXPECT_EQ(particles.position[i].x, 1.0f);
        EXPECT_EQ(particles.position[i].z, 3.0f);
        EXPECT_EQ(particles.velocity[i].x, 1.0f) << "the emitter's z axis";
        EXPECT_EQ(particles.rotationAxis[i].z, 1.0f);
        EXPECT_EQ(particles.age[i], 0.0f);
        EXPECT_EQ(particles.angularVelocity[i], 0.0f);
        EXPECT_EQ(particles.emitAccumulator[0][i], 0.0f);
    }

    // A lifetime of 0 (raised to the smallest scalar, with a zero curve) dies on the next step.
    InitialModule brief;
    const Keyframe zero(0.0f, 0.0f);
    brief.startLifetime.minMaxState = kMinMaxCurveCurve;
    brief.startLifetime.maxCurve.Assign(&zero, &zero + 1);
    // CheckConsistency is not called here, so the forms are built and the flag is set by hand
    // after the curve is assigned.
    brief.startLifetime.isPolynomial = brief.startLifetime.BuildPolynomials();
    ParticleStorage one;
    one.Resize(1);
    brief.Start(settings, one, Matrix4x4f(), 0, 0.0f);
    // The inverse stays finite because the lifetime is floored at 1e-5 s, and 1 / 1e-5 = 100000.
    EXPECT_EQ(one.invStartLifetime[0], 100000.0f);
}

TEST(InitialModule, RecordParticlesAreAgedAndTheExpiredSkipped)
{
    InitialModule module;
    ParticleSystemSettings settings;
    settings.randomSeed = 5;
    module.Reseed(settings);
    module.startLifetime.scalar = 2.0f;
    module.CheckConsistency();
    ParticleSystemState state;
    // The first rateCount particles are spread in time and the rest are bursts. The expected ages
    // fit elapsed + (fractionalOffset + i) × spacing: 1 + 0.5 × 0.4 = 1.2 and 1 + 1.5 × 0.4 = 1.6.
    EmissionRecord record{};
    record.cycleTime = 0.5f;
    record.elapsed = 1.0f;
    record.fractionalOffset = 0.5f;
    record.spacing = 0.4f;
    record.count = 4;
    record.rateCount = 2;
    ParticleStorage particles;
    module.StartFromRecord(settings, state, particles, record);
    // Rate particles at 1.2 s and 1.6 s, the two burst particles at 1.0 s.
    ASSERT_EQ(particles.GetCount(), 4u);
    // Age is stored as a percentage of the lifetime: at 1.2 s of 2 s, 0.8 s remain and the age is
    // 60.
    EXPECT_NEAR(particles.age[0], (1.0f - 0.8f / 2.0f) * 100.0f, 1e-3f);
    EXPECT_NEAR(particles.age[1], (1.0f - 0.4f / 2.0f) * 100.0f, 1e-3f);
    EXPECT_NEAR(particles.age[3], 50.0f, 1e-3f);
    EXPECT_EQ(particles.invStartLifetime[2], 0.5f);

    // Elapsed equal to the lifetime: skipped, with four draws and no fifth.
    record.elapsed = 2.0f;
    record.count = 1;
    record.rateCount = 0;
    // Seeding again restarts the sequence, so the draws used by the next call can be counted from
    // its beginning.
    module.Reseed(settings);
    module.StartFromRecord(settings, state, particles, record);
    // The four earlier particles remain, so the call neither clears the storage nor keeps a slot
    // for the expired one.
    EXPECT_EQ(particles.GetCount(), 4u);
    XorshiftRandom reference(5);
    for (int draw = 0; draw < 4; ++draw)
        reference.Get();
    // The lifetime is itself drawn, so expiry is known only after drawing has begun. The fifth
    // draw, the particle's seed, is not taken for a skipped particle, and the next value from the
    // generator is therefore the fifth.
    EXPECT_EQ(module.GetRandom().Get(), reference.Get());
}
