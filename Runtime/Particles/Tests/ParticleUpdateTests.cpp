/*
 * Steps particle systems through known amounts of time and checks their clock, particle count,
 * bounds and place in the manager's list. Most tests hand Update a delta directly, which advances
 * one system without the manager. The others set the frame time with SteppedTimeManager, then call
 * BeginUpdate and EndUpdate as a pair and read results only after EndUpdate, because jobs may
 * still be running between the two. Expected counts follow from rate, lifetime and elapsed time,
 * so changing a delta means working them out again.
 */
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
// LogCapture counts entries by this text, so it has to change together with the message that
// PrewarmSetup logs.
const char* const kPrecisionError =
    "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.";

// Writes the module fields directly without a consistency pass, so a lifetime of 0 stays 0 until
// the caller runs CheckConsistency.
void SetRate(ParticleSystem& system, float rate, float lifetime = 5.0f)
{
    system.GetEmissionModule().rate.scalar = rate;
    system.GetInitialModule().startLifetime.scalar = lifetime;
    // With the shape off, particles start at the emitter and head along z, which keeps expected
    // positions simple. A test that wants the shape has to enable it after this call.
    system.GetShapeModule().enabled = false;
}
} // namespace

TEST(ParticleStepSize, StepsOfAtMostThreeHundredthsOfASecond)
{
    struct Case
    {
        float delta, expected;
    };
    // The frame is cut into the fewest equal steps that stay within 0.03 s: 0.07 needs three steps
    // of about 0.0233, and 0.031 needs two of 0.0155. A zero delta must give 0 rather than a
    // division by zero steps.
    for (const Case& c : {Case{0.07f, 0.07f / 3.0f}, Case{0.03f, 0.03f}, Case{0.01f, 0.01f}, Case{0.031f, 0.031f / 2.0f}, Case{0.0f, 0.0f}})
        EXPECT_FLOAT_EQ(ParticleSystem::ComputeStepSize(false, c.delta), c.expected) << c.delta;
    EXPECT_EQ(ParticleSystem::ComputeStepSize(true, 5.0f), 0.02f) << "the fixed step without a time manager";

    // The delay consumes the time until it is gone; what is left carries on.
    float delay = 2.0f, time = 0.5f;
    // Both arguments are changed in place: 2.0 − 0.5 leaves a delay of 1.5 and no time to
    // simulate.
    ParticleSystem::ConsumeStartDelay(delay, time);
    EXPECT_EQ(delay, 1.5f);
    EXPECT_EQ(time, 0.0f);
    delay = 0.2f;
    time = 0.5f;
    // Here the delay is the shorter of the two, so it drops to 0 and 0.5 − 0.2 = 0.3 s remains for
    // the simulation.
    ParticleSystem::ConsumeStartDelay(delay, time);
    EXPECT_EQ(delay, 0.0f);
    EXPECT_FLOAT_EQ(time, 0.3f);
}

TEST_F(ParticleSystemTest, AFrameIsSteppedAndItsRemainderCarried)
{
    ParticleSystem& system = MakeSystem("Steps");
    SetRate(system, 10.0f);
    // 0.25 s is cut into nine steps of about 0.0278 s, so the clock is a sum of rounded values and
    // is compared with a tolerance.
    system.Update(system.GetParticles(), false, false, 0, 0.25f);
    EXPECT_NEAR(system.GetState().cycleTime, 0.25f, 1e-5f);
    EXPECT_NEAR(system.GetState().accumulatedTime, 0.0f, 1e-5f);
    EXPECT_EQ(system.GetParticleCount(), 2u) << "rate 10 over 0.25 s, the half carried";
    // The carried 0.5 plus another 2.5 makes three new particles, hence 2 + 3 = 5. Dropping the
    // fraction would give 4.
    system.Update(system.GetParticles(), false, false, 0, 0.25f);
    EXPECT_EQ(system.GetParticleCount(), 5u);
    // New particles start at the emitter and move along the cone at the start speed.
    for (uint64_t i = 0; i < system.GetParticleCount(); ++i)
    {
        EXPECT_NEAR(Magnitude(system.GetParticles().velocity[i]), 1.0f, 1e-5f);
        // After two updates the oldest particle has lived at most 0.5 s at speed 1, which limits
        // its distance from the emitter.
        EXPECT_LE(Magnitude(system.GetParticles().position[i]), 0.5f + 1e-4f);
    }

    // Speed 0 freezes everything, the bounds included.
    const Vector3f before = system.GetParticles().position[0];
    // Copied by value, since the next update writes to the same state.
    const Vector3f boundsMax = system.GetState().boundsMax;
    system.GetSettings().speed = 0.0f;
    system.Update(system.GetParticles(), false, false, 0, 0.25f);
    EXPECT_EQ(system.GetParticles().position[0].z, before.z);
    EXPECT_EQ(system.GetState().boundsMax.z, boundsMax.z);
    EXPECT_EQ(system.GetParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, AHugeSpeedCatchesUpABoundedTimeAndTheFrameEnds)
{
    ParticleSystem& system = MakeSystem("Fast");
    SetRate(system, 10.0f);
    system.GetSettings().speed = 1e12f; // 5e10 s in one frame: a 10 s step is lost below its float
    // Near 5e10 neighbouring floats are 4096 apart, so subtracting a 10 s step changes nothing and
    // a plain catch-up loop would not end. This call returning at all is part of the test.
    system.Update(system.GetParticles(), false, false, 0, 0.05f);
    EXPECT_LT(system.GetState().accumulatedTime, 0.03f) << "the bounded catch-up was stepped out";
    // The clock has to be wrapped back into the cycle however many cycles a single step crosses.
    EXPECT_LE(system.GetState().cycleTime, system.GetSettings().lengthInSec);
    EXPECT_GT(system.GetState().loopCount, 1000) << "many cycles went by";
    EXPECT_GT(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheStartDelayIsWaitedOutBeforeTheFirstStep)
{
    ParticleSystem& system = MakeSystem("Delayed");
    system.GetSettings().startDelay = 2.0f;
    system.PrepareUpdate(false, 0.5f); // the first update loads the delay
    // Four frames of 0.5 s use up the 2 s delay exactly. The fourth has no time left over, so the
    // clock still reads 0 and only the fifth update moves it.
    for (int frame = 0; frame < 4; ++frame)
    {
        system.Update(system.GetParticles(), false, false, 0, 0.5f);
        EXPECT_EQ(system.GetState().cycleTime, 0.0f) << "frame " << frame;
    }
    EXPECT_EQ(system.GetState().delayLeft, 0.0f);
    system.Update(system.GetParticles(), false, false, 0, 0.5f);
    EXPECT_NEAR(system.GetState().cycleTime, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, BurstsStartAtTheStepsEndAndAZeroLifetimeDiesNextStep)
{
    ParticleSystem& system = MakeSystem("Burst");
    SetRate(system, 0.0f, 0.0f);
    // This has to run before the curve is set up: it corrects the scalar, while the zero lifetime
    // under test comes from the curve.
    system.GetInitialModule().CheckConsistency(); // the lifetime scalar is raised to 0.05
    const Keyframe zero(0.0f, 0.0f);
    system.GetInitialModule().startLifetime.minMaxState = kMinMaxCurveCurve;
    // The range is half open, so &zero + 1 passes a single key, and a curve with one key of value
    // 0 is 0 everywhere.
    system.GetInitialModule().startLifetime.maxCurve.Assign(&zero, &zero + 1);
    // The keys were replaced by hand, so the polynomial form is rebuilt and the flag set from the
    // result; otherwise both would still describe the previous curve.
    system.GetInitialModule().startLifetime.isPolynomial = system.GetInitialModule().startLifetime.BuildPolynomials();
    system.GetEmissionModule().m_BurstCount = 1;
    system.GetEmissionModule().burstCounts[0] = 5;
    system.Update(system.GetParticles(), false, false, 0, 0.02f);
    ASSERT_EQ(system.GetParticleCount(), 5u);
    // 100000 is 1 / 0.00001: a zero lifetime is raised to a tiny positive one, so the reciprocal
    // stays finite.
    EXPECT_EQ(system.GetParticles().invStartLifetime[0], 100000.0f);
    EXPECT_EQ(system.GetParticles().age[0], 0.0f) << "no pre-simulation for burst particles";
    // With rate 0 and the burst already fired nothing new appears, and 0.02 s is far beyond the
    // tiny lifetime, so all five die.
    system.Update(system.GetParticles(), false, false, 0, 0.02f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ANonLoopingRunStopsEmittingAndLeavesTheListWithItsLastParticle)
{
    SteppedTimeManager time;
    ParticleSystem& system = MakeSystem("Once");
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 1.0f;
    SetRate(system, 10.0f, 0.5f);
    // Four updates of 0.25 s reach the 1 s length exactly. The clock must stop at 1.0 instead of
    // wrapping to 0 as a looping system's would.
    for (int frame = 0; frame < 4; ++frame)
        system.Update(system.GetParticles(), false, false, 0, 0.25f);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.GetState().needsRestart);
    EXPECT_GT(system.GetParticleCount(), 0u) << "the particles live on";
    EXPECT_EQ(system.GetState().cycleTime, 1.0f);
    // The youngest particles, born near the end of the cycle, are about 0.3 s old after this frame
    // and still within their 0.5 s lifetime, so the system must stay listed.
    time.Frame(0.3);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    EXPECT_TRUE(system.IsInManager());
    // Now 0.6 s have passed since emission ended, more than any particle's lifetime. The manager
    // pass that finds the system empty also takes it off the list and stops it.
    time.Frame(0.3);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsInManager());
    EXPECT_FALSE(system.GetState().playing);
}

TEST_F(ParticleSystemTest, BoundsCoverThePositionsWithTheSizeMargin)
{
    ParticleSystem& system = MakeSystem("Bounds", false);
    ParticleStorage& storage = system.GetParticles();
    storage.Resize(2);
    storage.position[0] = Vector3f(1.0f, 2.0f, 3.0f);
    storage.position[1] = Vector3f(-1.0f, 0.0f, 5.0f);
    system.GetInitialModule().startSize.scalar = 2.0f;
    // This flag selects the path that scans the stored positions; clearing it further down selects
    // the closed form.
    system.GetState().proceduralInvalid = true;
    system.UpdateBounds(storage);
    // The margin is 1.42 for size 2, just above √2, half the diagonal of a square with side 2.
    EXPECT_FLOAT_EQ(system.GetState().boundsMin.x, -1.0f - 1.42f);
    EXPECT_FLOAT_EQ(system.GetState().boundsMax.z, 5.0f + 1.42f);
    // Without particles there is no minimum or maximum to take, so the box must collapse to zero
    // rather than keep its last extent.
    storage.Resize(0);
    system.UpdateBounds(storage);
    EXPECT_EQ(system.GetState().boundsMax.z, 0.0f);

    // The closed form estimates the box from the curves: lifetime × speed along z, gravity, shape.
    storage.Resize(1);
    // The single particle keeps UpdateBounds off the empty path. Size 0 removes the margin, so the
    // box shows the travel alone.
    system.GetState().proceduralInvalid = false;
    system.GetInitialModule().startSize.scalar = 0.0f;
    system.GetInitialModule().startSpeed.scalar = 5.0f;
    system.GetShapeModule().enabled = false;
    system.UpdateBounds(storage);
    EXPECT_FLOAT_EQ(system.GetState().boundsMax.z, 5.0f) << "lifetime 1 s × speed 5";
    EXPECT_EQ(system.GetState().boundsMin.z, 0.0f);
}

TEST_F(ParticleSystemTest, PrewarmStartsOneLifetimeBeforeTheCycleAndFailsOnPrecision)
{
    SteppedTimeManager time;
    ParticleSystem& system = MakeSystem("Prewarmed", false);
    system.GetSettings().prewarm = true;
    system.GetInitialModule().startLifetime.scalar = 2.0f;
    float length = 0.0f;
    // The second argument is an output: how many seconds have to be simulated to reach the
    // requested time with a full set of particles.
    ASSERT_TRUE(system.PrewarmSetup(0.0f, length));
    EXPECT_FLOAT_EQ(length, 2.0f);
    EXPECT_FLOAT_EQ(system.GetState().cycleTime, 3.0f) << "start −2 wrapped into the 5 s cycle";

    // A whole prewarm from Play: the system runs with a full set of particles at once.
    ParticleSystem& warm = MakeSystem("Warm", false);
    warm.GetSettings().prewarm = true;
    SetRate(warm, 10.0f, 2.0f);
    // Activation wakes the system, which plays and prewarms inside this call, so all settings have
    // to be in place first. Rate 10 over a 2 s lifetime keeps about 20 particles alive.
    warm.GetGameObject().SetActive(true);
    EXPECT_TRUE(warm.GetState().playing);
    EXPECT_NEAR(double(warm.GetParticleCount()), 20.0, 1.0);

    ParticleSystem& huge = MakeSystem("Huge", false);
    huge.GetSettings().lengthInSec = 100000.0f;
    huge.GetInitialModule().startLifetime.scalar = 100000.0f;
    huge.GetSettings().prewarm = true;
    // Floats near 100000 are about 0.008 apart, so adding a step of 0.001 would not move the
    // clock. The step is shortened only after the Warm system has prewarmed with the earlier one.
    time.Get().SetFixedDeltaTime(0.001f);
    LogCapture log;
    ASSERT_FALSE(huge.PrewarmSetup(0.0f, length));
    EXPECT_EQ(log.Count(kPrecisionError), 1);
    EXPECT_EQ(log.Entries().back().instanceID, huge.GetInstanceID());
    // Three particles are put in by hand so that the count of 0 after Simulate proves they were
    // cleared.
    huge.GetParticles().Resize(3);
    // Simulate meets the same precision failure, which brings the log count to 2 and must leave
    // the system empty and stopped, ready for a restart.
    huge.Simulate(true, 0.0f);
    EXPECT_EQ(huge.GetParticleCount(), 0u);
    EXPECT_FALSE(huge.GetState().playing);
    EXPECT_TRUE(huge.GetState().needsRestart);
    EXPECT_EQ(log.Count(kPrecisionError), 2);
}

TEST_F(ParticleSystemTest, ParticleJobsGiveTheSameResultsOnAnyNumberOfWorkers)
{
    SteppedTimeManager time;
    auto run = [&](int processors) {
        WorkerPoolScope pool(processors);
        std::vector<ParticleSystem*> systems;
        for (int s = 0; s < 5; ++s)
        {
            ParticleSystem& system = MakeSystem("Job");
            system.GetSettings().randomSeed = uint32_t(100 + s);
            // The modules draw from their own random state, so the new seed has no effect until
            // they are reseeded. Equal seeds in each run make the runs comparable.
            system.GetInitialModule().Reseed(system.GetSettings());
            system.GetShapeModule().Reseed(system.GetSettings());
            SetRate(system, 50.0f * float(s + 1));
            system.GetShapeModule().enabled = true;
            system.GetCollisionModule().enabled = s == 2; // one in the collision group
            systems.push_back(&system);
        }
        for (int frame = 0; frame < 10; ++frame)
        {
            time.Frame(0.05);
            Manager().BeginUpdate();
            Manager().EndUpdate();
        }
        std::vector<float> result;
        for (ParticleSystem* system : systems)
        {
            result.push_back(float(system->GetParticleCount()));
            // Particles are compared in storage order, so a job that produced the same particles
            // in another order would fail too.
            for (uint64_t i = 0; i < system->GetParticleCount(); ++i)
                result.push_back(system->GetParticles().position[i].x + system->GetParticles().position[i].z);
            system->GetGameObject().SetActive(false); // out of the next run's list
        }
        return result;
    };
    const std::vector<float> single = run(1);
    // Guards against comparing empty runs: 0.5 s at rates 50 to 250 gives roughly 375 particles.
    EXPECT_GT(single.size(), 100u);
    // Floats are compared exactly, without tolerance, so the split across workers must not change
    // even the rounding.
    EXPECT_EQ(run(2), single);
    EXPECT_EQ(run(8), single);
}

TEST_F(ParticleSystemTest, AnInactiveSystemLeavesTheListAndTheOneInItsSlotIsStillPrepared)
{
    SteppedTimeManager time;
    // A system on an inactive object that still is in the list, as one deactivated mid-frame.
    ParticleSystem& first = MakeSystem("First", false);
    // An inactive object does not join the list by itself, so it is added by hand, before Second,
    // to get slot 0.
    first.AddToManager();
    ParticleSystem& second = MakeSystem("Second");
    ASSERT_EQ(first.GetManagerIndex(), 0);
    ASSERT_EQ(second.GetManagerIndex(), 1);
    time.Frame(0.05);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    // Removing First moves Second into slot 0 during the pass. A loop that then went on to slot 1
    // would skip Second and leave its clock at 0.
    EXPECT_FALSE(first.IsInManager());
    EXPECT_EQ(second.GetManagerIndex(), 0);
    EXPECT_GT(second.GetState().cycleTime, 0.0f) << "prepared and stepped in the same pass";

    // Frames below 1e-4 s do nothing.
    const float cycle = second.GetState().cycleTime;
    time.Frame(0.00005);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    EXPECT_EQ(second.GetState().cycleTime, cycle);
}

// A LateUpdate script may destroy a system's renderer while the update jobs run on: the job
// takes the renderer as the update found it before the job started, not from the components.
TEST_F(ParticleSystemTest, TheUpdateJobReadsTheRendererAsItWasBeforeTheJobStarted)
{
    SteppedTimeManager time;
    WorkerPoolScope pool(4);
    ParticleSystem& system = MakeSystem("Streaks");
    SetRate(system, 200.0f);
    system.GetInitialModule().startSpeed.scalar = 10.0f;
    // Size 0 leaves out the size margin, so the low edge of the box comes from the stretched tails
    // alone.
    system.GetInitialModule().startSize.scalar = 0.0f;
    ParticleSystemRenderer* renderer = system.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->SetRenderMode(kParticleRenderStretchedAlongVelocity);
    renderer->SetVelocityScale(1.0f);
    renderer->SetLengthScale(0.0f);
    time.Frame(0.1);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    ASSERT_GT(system.GetParticleCount(), 0u);

    // The first frame only provides particles; this second one is the frame whose jobs overlap the
    // destruction.
    time.Frame(0.1);
    Manager().BeginUpdate(); // the jobs run on the workers from here
    // The job may finish before or after this call, and the bounds must be the same either way.
    // Without the stretch their low edge would lie near 0, well above −5.
    DestroyObjectImmediate(renderer, true);
    Manager().EndUpdate();
    // Every particle moves along +z at 10 per second: a tail of one second's velocity reaches
    // 10 behind it, below the emitter.
    EXPECT_LT(system.GetState().boundsMin.z, -5.0f) << "the bounds of the stretched renderer of the job's start";
}
