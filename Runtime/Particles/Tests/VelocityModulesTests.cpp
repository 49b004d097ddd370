/*
 * Exercises the modules that limit speed, set the animated velocity, add force and add wind, by
 * running them on a few hand-filled particles and reading the arrays back. A particle carries two
 * velocities: its own, which lasts from step to step, and an animated one, which
 * InitialModule::Update clears and VelocityModule fills again. The tests with a storage of their
 * own call Apply over an index range, while the last one goes through StepParticles and so also
 * depends on the order of the modules. Several tests reuse one storage for more than one case, so
 * velocities and positions are reset in between.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/WindSources.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"

namespace
{
// n particles at the origin moving along +x at `speed`, ages 50 %, lifetime 2 s, seeds 1, 2, ….
ParticleStorage Moving(uint64_t n, float speed)
{
    ParticleStorage particles;
    particles.Resize(n);
    for (uint64_t i = 0; i < n; ++i)
    {
        particles.position[i] = Vector3f();
        particles.velocity[i] = Vector3f(speed, 0.0f, 0.0f);
        particles.animatedVelocity[i] = Vector3f();
        // Age is a percentage of the lifetime, so 50 with an inverse lifetime of 0.5 means 1 s has
        // passed.
        particles.age[i] = 50.0f;
        particles.invStartLifetime[i] = 0.5f;
        particles.randomSeed[i] = uint32_t(i + 1);
    }
    return particles;
}

// The mode and value are written before BuildPolynomials runs, so the polynomial form and the
// isPolynomial flag describe the new curve and not the previous one.
void SetConstant(MinMaxCurve& curve, float value)
{
    curve.minMaxState = kMinMaxCurveConstant;
    curve.scalar = value;
    curve.isPolynomial = curve.BuildPolynomials(); // as a read leaves it
}

// Both bounds are one-key curves with flat slopes, scaled by 1, so a seeded pick between them does
// not vary with age. With low 0 and high 10, a pick of 0.3 gives 3.
void SetTwoConstants(MinMaxCurve& curve, float low, float high)
{
    curve.minMaxState = kMinMaxCurveTwoConstants;
    curve.scalar = 1.0f;
    const Keyframe minKey(0.0f, low, 0.0f, 0.0f), maxKey(0.0f, high, 0.0f, 0.0f);
    curve.minCurve.Assign(&minKey, &minKey + 1);
    curve.maxCurve.Assign(&maxKey, &maxKey + 1);
    curve.isPolynomial = curve.BuildPolynomials();
}

// A world-space system whose emitter is turned a quarter round y: local x points along world −z.
void TurnEmitter(ParticleSystemSettings& settings, ParticleSystemState& state)
{
    settings.moveWithTransform = false;
    // The translation of 3 makes a wrong conversion visible: a velocity transformed as a point
    // would gain 3 along x, while one transformed as a direction is just turned.
    state.localToWorld.SetTR(Vector3f(3.0f, 0.0f, 0.0f), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    // The two matrices must stay inverses of each other, because a limit applied in local space
    // converts the velocity there and back.
    InvertMatrix4x4General3D(state.localToWorld, state.worldToLocal);
}
} // namespace

// The expected speeds follow limit + excess × (1 − dampen)^(30 × dt). For dampen 0.5 and a
// sixtieth of a second that is 2 + 8 × 0.707 = 7.66, and two such steps multiply to the same
// factor of 0.5 as one step of a thirtieth.
TEST(ClampVelocityModule, TheExcessShrinksByTheDampenPerThirtiethOfASecond)
{
    struct Case
    {
        float dampen, dt, expectedSpeed;
        const char* what;
    };
    // Limit 2 on a speed of 10: the excess 8.
    const Case cases[] = {
        {1.0f, 1.0f / 60.0f, 2.0f, "dampen 1 lands on the limit in one step"},
        {0.5f, 1.0f / 30.0f, 6.0f, "half the excess per thirtieth"},
        {0.5f, 1.0f / 60.0f, 2.0f + 8.0f * std::sqrt(0.5f), "frame-rate independent: 1 - sqrt(0.5) per sixtieth"},
        {0.5f, 0.0f, 10.0f, "a zero step changes nothing"},
        {0.0f, 1.0f / 30.0f, 10.0f, "dampen 0 has no effect"},
    };
    ParticleSystemSettings settings;
    ParticleSystemState state;
    for (const Case& c : cases)
    {
        // Module and storage are made anew for each row, so no row starts from a speed that an
        // earlier one has already limited.
        ClampVelocityModule module;
        module.dampen = c.dampen;
        SetConstant(module.magnitude, 2.0f);
        ParticleStorage particles = Moving(1, 10.0f);
        module.Apply(settings, state, particles, 0, 1, c.dt);
        EXPECT_NEAR(particles.velocity[0].x, c.expectedSpeed, 1e-4f) << c.what;
        EXPECT_EQ(particles.velocity[0].y, 0.0f) << c.what;
    }
    // Exactly the limit with dampen 1, the animated part kept out of the particle's own velocity.
    ClampVelocityModule hard;
    // Dampen keeps its default here. Landing on exactly 2 after 0.02 s needs that default to be 1,
    // since a smaller value would leave part of the excess.
    SetConstant(hard.magnitude, 2.0f);
    ParticleStorage particles = Moving(1, 10.0f);
    particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    hard.Apply(settings, state, particles, 0, 1, 0.02f);
    EXPECT_EQ(particles.velocity[0].x, 2.0f);
    // The limit acts on the sum of both velocities: 1 + 9 = 10 is cut to 2, and the animated 1
    // stays as it is, so the own velocity has to drop to 1.
    particles.animatedVelocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
    particles.velocity[0] = Vector3f(9.0f, 0.0f, 0.0f);
    hard.Apply(settings, state, particles, 0, 1, 0.02f);
    EXPECT_FLOAT_EQ(particles.velocity[0].x + particles.animatedVelocity[0].x, 2.0f);
    particles.velocity[0] = particles.animatedVelocity[0] = Vector3f();
    hard.Apply(settings, state, particles, 0, 1, 0.02f);
    EXPECT_EQ(Magnitude(particles.velocity[0]), 0.0f) << "at rest: no direction, no NaN";
}

TEST(ClampVelocityModule, SeparateAxesLimitEachComponentKeepingItsSignInTheModulesSpace)
{
    ParticleSystemSettings settings;
    ParticleSystemState state;
    ClampVelocityModule module;
    module.separateAxis = true;
    SetConstant(module.x, 1.0f);
    SetConstant(module.y, 5.0f);
    SetConstant(module.z, 0.5f);
    ParticleStorage particles = Moving(1, 0.0f);
    // The components are compared by magnitude with their own limits: −3 against 1 becomes −1, 4
    // against 5 passes, and 2 against 0.5 becomes 0.5.
    particles.velocity[0] = Vector3f(-3.0f, 4.0f, 2.0f);
    module.Apply(settings, state, particles, 0, 1, 0.02f);
    EXPECT_EQ(particles.velocity[0], Vector3f(-1.0f, 4.0f, 0.5f));

    // A local-space limit on a world-space system limits along the emitter's axes: local x is
    // world −z here, so the world z component is held to the x limit.
    TurnEmitter(settings, state);
    // With the z limit raised to 100, a limit taken along world axes would leave −3 alone. In
    // local space the velocity is (3, 0, 0), which is cut to 1 and turned back to world z −1.
    SetConstant(module.z, 100.0f);
    particles.velocity[0] = Vector3f(0.0f, 0.0f, -3.0f);
    module.Apply(settings, state, particles, 0, 1, 0.02f);
    EXPECT_NEAR(particles.velocity[0].z, -1.0f, 1e-5f);
}

TEST(VelocityModule, TheAnimatedVelocityIsSetEachStepAndTurnsWithTheSystem)
{
    ParticleSystemSettings settings;
    ParticleSystemState state;
    VelocityModule module;
    SetConstant(module.x, 1.0f);
    SetConstant(module.y, 0.0f);
    SetConstant(module.z, 0.0f);
    ParticleStorage particles = Moving(3, 0.0f);
    InitialModule initial;
    for (int step = 0; step < 3; ++step)
    {
        // Update has to come before Apply; the other way round it would wipe the value the module
        // has just written.
        initial.Update(settings, state, particles, 0, 3, 0.02f); // clears the animated velocity
        module.Apply(settings, state, particles, 0, 3);
        EXPECT_EQ(particles.animatedVelocity[2], Vector3f(1.0f, 0.0f, 0.0f)) << "step " << step << ": it never grows";
        EXPECT_EQ(particles.velocity[2], Vector3f()) << "the particle's own velocity is untouched";
    }

    // Local-space curves on a world-space system whose first column is (0, 0, −1).
    TurnEmitter(settings, state);
    // No Update runs from here on, so the animated velocity is zeroed by hand before the calls
    // whose result is checked.
    particles.animatedVelocity[0] = Vector3f();
    module.Apply(settings, state, particles, 0, 1);
    EXPECT_NEAR(particles.animatedVelocity[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(particles.animatedVelocity[0].z, -1.0f, 1e-6f);
    module.inWorldSpace = true;
    particles.animatedVelocity[0] = Vector3f();
    module.Apply(settings, state, particles, 0, 1);
    EXPECT_EQ(particles.animatedVelocity[0], Vector3f(1.0f, 0.0f, 0.0f)) << "same space: no conversion";

    // Random between two constants: each particle its own pick, the same on every step, and the
    // general loop agrees with a direct evaluation of the seeded picks.
    SetTwoConstants(module.y, 0.0f, 10.0f);
    for (uint64_t i = 0; i < 3; ++i)
        particles.animatedVelocity[i] = Vector3f();
    module.Apply(settings, state, particles, 0, 3);
    const float first = particles.animatedVelocity[1].y;
    particles.animatedVelocity[1] = Vector3f();
    // The range now starts at particle 1 instead of 0. An equal result shows that the pick depends
    // on the particle's seed and not on its place in the range.
    module.Apply(settings, state, particles, 1, 2);
    EXPECT_EQ(particles.animatedVelocity[1].y, first);
    // The generator is seeded with the particle's seed plus an offset fixed for this module. The
    // sum is unsigned, so it wraps round instead of overflowing. The module must keep this offset
    // and the x, y order of draws, or existing seeds would give different motion.
    XorshiftRandom picks(particles.randomSeed[1] + uint32_t(-520366028));
    // The first output belongs to x and is dropped, although x is a constant here and has no use
    // for it.
    picks.GetFloat();
    EXPECT_NEAR(first, 10.0f * picks.GetFloat(), 1e-4f) << "y takes the second output";
    EXPECT_NE(particles.animatedVelocity[0].y, first);
}

// Force curves act as accelerations, without dividing by a mass. A random curve either repeats its
// pick for a particle on each step or, with randomizePerFrame, draws a new one per step.
TEST(ForceModule, AccelerationOnTheOwnVelocityWithPicksOncePerParticleOrPerStep)
{
    ParticleSystemSettings settings;
    ParticleSystemState state;
    ForceModule module;
    SetConstant(module.x, 0.0f);
    SetConstant(module.y, -10.0f);
    SetConstant(module.z, 0.0f);
    ParticleStorage particles = Moving(2, 1.0f);
    // −10 × 0.1 s adds −1 to the own velocity, and the animated velocity is not touched.
    module.Apply(settings, state, particles, 0, 2, 0.1f);
    EXPECT_NEAR(particles.velocity[0].y, -1.0f, 1e-6f);
    EXPECT_EQ(particles.animatedVelocity[0], Vector3f());

    SetTwoConstants(module.x, -1.0f, 1.0f);
    for (bool perFrame : {false, true})
    {
        module.randomizePerFrame = perFrame;
        // The velocity is cleared before both steps, so with a step of 1 s each result is the pick
        // itself and the two can be compared directly.
        particles.velocity[0] = Vector3f();
        module.Apply(settings, state, particles, 0, 1, 1.0f);
        const float firstStep = particles.velocity[0].x;
        particles.velocity[0] = Vector3f();
        module.Apply(settings, state, particles, 0, 1, 1.0f);
        if (perFrame)
            EXPECT_NE(particles.velocity[0].x, firstStep) << "new picks on every step";
        else
            EXPECT_EQ(particles.velocity[0].x, firstStep) << "the particle's own picks";
    }
}

TEST(VelocityFamily, ClosedFormsIntegrateFromTheAgeAndBoundsCoverTheLife)
{
    ParticleSystemSettings settings;
    ParticleSystemState state;
    ParticleStorage particles = Moving(1, 0.0f); // half of a 2 s life: 1 s old
    VelocityModule velocity;
    SetConstant(velocity.x, 2.0f);
    SetConstant(velocity.y, 0.0f);
    SetConstant(velocity.z, -1.0f);
    // The closed form works from the age alone, without stepping: after 1 s, 2 × 1 = 2 along x and
    // −1 × 1 = −1 along z.
    velocity.ApplyClosedForm(settings, state, particles);
    EXPECT_NEAR(particles.position[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(particles.position[0].z, -1.0f, 1e-5f);
    EXPECT_NEAR(particles.animatedVelocity[0].x, 2.0f, 1e-5f);

    ForceModule force;
    SetConstant(force.x, 0.0f);
    SetConstant(force.y, 4.0f);
    SetConstant(force.z, 0.0f);
    particles.position[0] = Vector3f();
    force.ApplyClosedForm(settings, state, particles);
    EXPECT_NEAR(particles.velocity[0].y, 4.0f, 1e-5f) << "f t";
    EXPECT_NEAR(particles.position[0].y, 2.0f, 1e-5f) << "f t² / 2";

    // The same as stepping the force in small steps.
    ParticleStorage stepped = Moving(1, 0.0f);
    // The copy starts at age 0 and takes 1000 steps of 1 ms to reach the same 1 s. Moving with the
    // already updated velocity overshoots slightly, to 2.002 instead of 2, which the tolerance of
    // 5e-3 covers.
    stepped.age[0] = 0.0f;
    for (int s = 0; s < 1000; ++s)
    {
        force.Apply(settings, state, stepped, 0, 1, 0.001f);
        stepped.position[0] = stepped.position[0] + stepped.velocity[0] * 0.001f;
    }
    EXPECT_NEAR(stepped.position[0].y, particles.position[0].y, 5e-3f);

    MinMaxAABB box;
    // The last argument is the lifetime: 3 s at 2 along x reaches 6, and at −1 along z reaches −3.
    // The starting point belongs to the box, so its minimum x stays at 0.
    velocity.GetDisplacementBounds(box, state.localToWorld, 3.0f);
    EXPECT_NEAR(box.m_Min.z, -3.0f, 1e-5f);
    EXPECT_NEAR(box.m_Max.x, 6.0f, 1e-5f);
    EXPECT_NEAR(box.m_Min.x, 0.0f, 1e-5f);
    force.GetDisplacementBounds(box, state.localToWorld, 2.0f);
    EXPECT_NEAR(box.m_Max.y, 8.0f, 1e-4f) << "4 × 2² / 2";
    // A world-space velocity seen from an emitter turned a quarter round y.
    velocity.inWorldSpace = true;
    TurnEmitter(settings, state);
    // The box is in the emitter's space. World x maps to local z there, so the 2 along world x
    // spans local z from 0 to 2.
    velocity.GetDisplacementBounds(box, state.localToWorld, 1.0f);
    EXPECT_NEAR(box.m_Min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(box.m_Max.z) + std::fabs(box.m_Min.z), 2.0f, 1e-5f) << "world x is local ±z";
}

TEST_F(ParticleSystemTest, WindSourcesPushParticlesByModeRadiusAndPulse)
{
    GameObject& windObject = m_Scene->Create("Wind");
    windObject.GetTransformComponent()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    WindSource sphere;
    sphere.gameObject = &windObject;
    sphere.mode = WindSource::kSpherical;
    sphere.radius = 10.0f;
    sphere.windMain = 2.0f;
    sphere.windPulseMagnitude = 0.0f;
    AddWindSource(sphere);

    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    ParticleSystemState state;
    state.boundsMin = Vector3f(-20.0f, -20.0f, -20.0f);
    state.boundsMax = Vector3f(20.0f, 20.0f, 20.0f);
    ExternalForcesModule module;
    module.multiplier = 0.5f;
    // Records must be prepared before Apply. They hold the strength with the pulse already worked
    // in, so a later change to a source needs another PrepareWindRecords.
    module.PrepareWindRecords(settings, state);
    ASSERT_EQ(state.windRecords.size(), 1u);
    EXPECT_EQ(state.windRecords[0].strength, 2.0f) << "no pulse: the main strength";

    ParticleStorage particles = Moving(3, 0.0f);
    particles.velocity[0] = particles.velocity[1] = particles.velocity[2] = Vector3f();
    particles.position[0] = Vector3f(5.0f, 0.0f, 0.0f);
    particles.position[1] = Vector3f(0.0f, 0.0f, 10.0f);
    particles.position[2] = Vector3f();
    // For the first particle, 2 × 0.5 × 0.75 × 1 s = 0.75. The sign is negative at x = 5, so a
    // positive strength pulls towards the centre of a spherical source.
    module.Apply(settings, state, particles, 0, 3, 1.0f);
    EXPECT_NEAR(particles.velocity[0].x, -0.75f, 1e-5f) << "half way: (1 - 0.5²) of strength × multiplier";
    EXPECT_EQ(particles.velocity[1], Vector3f()) << "at the radius: nothing";
    EXPECT_EQ(particles.velocity[2], Vector3f()) << "at the centre: no direction";

    // A sphere that misses the system's box is skipped; a directional source pushes along its z.
    state.boundsMin = Vector3f(50.0f, 50.0f, 50.0f);
    // The records are not prepared again after the box moves, so it is Apply that tests the
    // overlap: the sphere reaches 10 from the origin, while the box starts at 50.
    state.boundsMax = Vector3f(60.0f, 60.0f, 60.0f);
    particles.position[0] = Vector3f(5.0f, 0.0f, 0.0f);
    particles.velocity[0] = Vector3f();
    module.Apply(settings, state, particles, 0, 1, 1.0f);
    EXPECT_EQ(particles.velocity[0], Vector3f());
    sphere.mode = WindSource::kDirectional;
    windObject.GetTransformComponent()->SetLocalScale(Vector3f(1.0f, 1.0f, 3.0f));
    module.PrepareWindRecords(settings, state);
    // The box still lies far from the source, yet the push arrives: a directional source is not
    // tested against it. The z scale of 3 multiplies the result, giving 1.5.
    module.Apply(settings, state, particles, 0, 1, 0.5f);
    EXPECT_NEAR(particles.velocity[0].z, 2.0f * 0.5f * 3.0f * 0.5f, 1e-5f) << "the axis keeps its scale";

    // A pulsing source at time 0: cos 0 three times, × 0.333.
    sphere.windPulseMagnitude = 1.0f;
    // With a pulse magnitude of 1 the strength becomes 2 × (1 + 0.999) = 3.998.
    module.PrepareWindRecords(settings, state);
    EXPECT_FLOAT_EQ(state.windRecords[0].strength, 2.0f * (1.0f + 3.0f * 0.333f));
    ExternalForcesModule::ReleaseWindRecords(state);
    EXPECT_TRUE(state.windRecords.empty());
}

TEST_F(ParticleSystemTest, TheStepRunsTheVelocityModulesInOrderAndMovesByBothVelocities)
{
    ParticleSystem& system = MakeSystem("Drift");
    // With no emission, no shape and no start speed, the particle added by hand below is moved
    // just by the two modules under test.
    system.GetEmissionModule().rate.scalar = 0.0f;
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    ParticleStorage& particles = system.GetParticles();
    system.AddParticles(particles, 1);
    particles.position[0] = particles.velocity[0] = particles.animatedVelocity[0] = Vector3f();
    particles.age[0] = 0.0f;
    // An inverse lifetime of 0.1 means 10 s, so the step of 0.5 s takes the particle to 5 % of its
    // life and cannot end it.
    particles.invStartLifetime[0] = 0.1f;
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    SetConstant(velocity.x, 3.0f);
    SetConstant(velocity.y, 0.0f);
    SetConstant(velocity.z, 0.0f);
    ClampVelocityModule& clamp = system.GetClampVelocityModule();
    clamp.enabled = true;
    SetConstant(clamp.magnitude, 1.0f);
    // The velocity module has to run before the limit. In the opposite order the limit would see a
    // speed of 0, and the particle would move 1.5 instead of (−2 + 3) × 0.5 = 0.5.
    system.StepParticles(particles, 0, 0.5f);
    // The limit sees the animated 3 and takes the own velocity to −2: the total is the limit.
    EXPECT_NEAR(particles.velocity[0].x, -2.0f, 1e-5f);
    EXPECT_NEAR(particles.position[0].x, 0.5f, 1e-5f) << "moved by the total velocity";
}
