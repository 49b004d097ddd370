/*
 * Checks what a parent system's particles cause in the sub-emitters named by its slots on birth,
 * collision and death, and how long a chain of such systems lives. Parents emit nothing
 * themselves; the tests write particles straight into their storage, so each event comes from a
 * known particle. A direct UpdateImmediate puts the child's particles into its staged storage,
 * while a frame run by the manager queues the emissions and applies them to the main storage
 * afterwards. A test therefore has to read the storage that fits the way it updated.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"
#include "Runtime/Testing/Foundation/SmallStackThread.h"

namespace
{
// MakeQuiet is the base for parents and children alike, and MakeBurstChild adds a single burst to
// it, so a child's particle count divided by its burst size gives the number of events it
// received.
class SubEmitterTest : public ParticleSystemTest
{
protected:
    // A system that emits nothing by itself.
    ParticleSystem& MakeQuiet(const char* name, bool active = true)
    {
        ParticleSystem& system = MakeSystem(name, active);
        // The rate is zeroed and the emission module is not turned off, because MakeBurstChild
        // puts its burst into that same module.
        system.GetEmissionModule().rate.scalar = 0.0f;
        system.GetShapeModule().enabled = false;
        system.GetSettings().moveWithTransform = false;
        return system;
    }
    // A child that emits a burst of `count` at time 0 of each parent event.
    ParticleSystem& MakeBurstChild(const char* name, uint16_t count, bool active = true)
    {
        ParticleSystem& child = MakeQuiet(name, active);
        EmissionModule& emission = child.GetEmissionModule();
        emission.m_BurstCount = 1;
        emission.burstTimes[0] = 0.0f;
        emission.burstCounts[0] = count;
        // High enough that the system's own bound does not cut the counts these tests expect.
        child.GetInitialModule().maxNumParticles = 100000;
        return child;
    }
    // A particle about to die at the next step.
    static void PlaceDying(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity)
    {
        // Age is a percentage of the lifetime. With an inverse lifetime of 1 the particle lives 1
        // s, so a 0.02 s step adds 2 and takes 99.99 past 100.
        ParticleStorage& particles = system.GetParticles();
        const uint64_t i = system.AddParticles(particles, 1);
        particles.position[i] = position;
        particles.velocity[i] = velocity;
        particles.animatedVelocity[i] = Vector3f();
        particles.age[i] = 99.99f;
        particles.invStartLifetime[i] = 1.0f;
        // Gives each particle in the storage its own seed, starting at 1.
        particles.randomSeed[i] = uint32_t(i + 1);
    }
};
// Stored sub-emitters can chain thousands of systems, each the death sub-emitter of the one before:
// the chain's lifetime is summed on a small stack, which a walk taking stack per system overflows.
TEST_F(SubEmitterTest, TheChainLifetimeOfThousandsOfSubEmittersTakesNoStackPerSystem)
{
    constexpr int kSystems = 5000;
    ParticleSystem& first = MakeQuiet("First", false);
    ParticleSystem* previous = &first;
    for (int i = 1; i < kSystems; ++i)
    {
        ParticleSystem& next = MakeQuiet("Next", false);
        next.GetInitialModule().startLifetime.scalar = 1.0f;
        previous->GetSubModule().enabled = true;
        previous->GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&next);
        // The next pass hangs its system on this one, which makes a single line of 5000 and not a
        // fan below the first.
        previous = &next;
    }
    float lifetime = 0.0f;
    // The result comes back through the captured variable; the returned 0 only says that the
    // thread ran to its end.
    ASSERT_EQ(RunOnSmallStack([&] { lifetime = first.SubEmitterChainLifetime(0.0f); }, kSmallTestStackBytes / 4), 0);
    // The first system's own lifetime is not added, only the 4999 below it at 1 s each.
    EXPECT_FLOAT_EQ(lifetime, float(kSystems - 1));
}
} // namespace

TEST_F(SubEmitterTest, ADeathBurstStartsAtTheDyingParticleAlongItsVelocityAtOnceOrAfterTheJobs)
{
    ParticleSystem& parent = MakeQuiet("Parent");
    ParticleSystem& child = MakeBurstChild("Sparks", 10);
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitterDeath1 = PPtr<ParticleSystem>(&child);
    // One of the two death slots is filled, and the count is 1 whichever slot it is; a type that
    // matches no slot gives 0.
    EXPECT_EQ(parent.GetSubModule().CountSubEmitters(SubModule::kSubEmitterDeath), 1);
    EXPECT_EQ(parent.GetSubModule().CountSubEmitters(7), 0);

    // A synchronous update writes into the child's staging storage.
    PlaceDying(parent, Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, -4.0f));
    parent.UpdateImmediate(false, false, 0, 0.02f);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_TRUE(child.GetState().isSubEmitter);
    EXPECT_TRUE(child.GetState().stopEmitting) << "a child only receives";
    // This reference is used again after the second half empties the storage.
    ParticleStorage& staged = child.GetStagedParticles();
    ASSERT_EQ(staged.GetCount(), 10u);
    for (uint64_t i = 0; i < 10; ++i)
    {
        // At speed 4 the particle would move 0.08 in this step, far more than the tolerance, so
        // the burst has to start where the particle stood before the step.
        EXPECT_NEAR(Magnitude(staged.position[i] - Vector3f(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
        // The parent gives the direction and the child its own start speed; the parent's speed of
        // 4 is not carried over.
        EXPECT_NEAR(staged.velocity[i].z, -child.GetInitialModule().startSpeed.scalar, 1e-4f) << "along the parent's velocity";
    }

    // Inside the frame's jobs the emission is queued and applied after them.
    SteppedTimeManager time;
    child.Clear(false);
    // The ten particles of the synchronous update are removed from here too, so that the 20
    // expected below can come from the two new deaths alone.
    staged.Resize(0);
    PlaceDying(parent, Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f));
    PlaceDying(parent, Vector3f(5.0f, 0.0f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f));
    // The manager's frame has to update the parent for its particles to die, so it must be
    // playing.
    parent.Play();
    time.Frame(0.02);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    EXPECT_EQ(child.GetParticleCount(), 20u) << "ten per dying particle, into the main storage";
    // Receiving the queued emission has started the child and put it on the manager's list,
    // without a Play call from the test.
    EXPECT_TRUE(child.IsInManager());
    EXPECT_TRUE(child.GetState().playing);
    EXPECT_TRUE(parent.GetState().pendingSubEmissions.empty()) << "freed with the frame";
}

TEST_F(SubEmitterTest, BirthChildrenWaitForTheirDelayAndKeepTheirOwnAccumulators)
{
    ParticleSystem& parent = MakeQuiet("Parent");
    ParticleSystem& slow = MakeQuiet("Slow");
    ParticleSystem& fast = MakeQuiet("Fast");
    slow.GetEmissionModule().rate.scalar = 10.0f;
    fast.GetEmissionModule().rate.scalar = 40.0f;
    fast.GetSettings().startDelay = 1.0f;
    for (ParticleSystem* child : {&slow, &fast})
        child->GetInitialModule().maxNumParticles = 100000;
    SubModule& sub = parent.GetSubModule();
    sub.enabled = true;
    sub.subEmitterBirth = PPtr<ParticleSystem>(&slow);
    sub.subEmitterBirth1 = PPtr<ParticleSystem>(&fast);
    ParticleSystem* births[2];
    // The array has room for both birth slots.
    ASSERT_EQ(sub.GetBirthSubEmitters(births), 2);
    EXPECT_EQ(births[0], &slow) << "slot 0 first";

    // One long-lived parent particle, 0.5 s old: the delayed child hears nothing yet.
    parent.AddParticles(parent.GetParticles(), 1);
    ParticleStorage& particles = parent.GetParticles();
    particles.position[0] = particles.velocity[0] = particles.animatedVelocity[0] = Vector3f();
    // An inverse lifetime of 0.1 means 10 s, so the age of 5 percent set next is 0.5 s. The 25
    // steps of 0.02 s that follow bring it to 1 s, or 10 percent.
    particles.invStartLifetime[0] = 0.1f;
    particles.age[0] = 5.0f;
    for (int frame = 0; frame < 25; ++frame)
        parent.UpdateImmediate(false, false, 0, 0.02f); // to 1 s of age
    // The parent's storage keeps one accumulator per birth child, so the fraction of a particle
    // left over for one does not leak into the other.
    EXPECT_EQ(parent.GetParticles().GetEmitAccumulatorCount(), 2);
    const uint64_t slowBefore = slow.GetStagedParticles().GetCount();
    EXPECT_NEAR(double(slowBefore), 5.0, 1.0) << "10 a second over half a second";
    // The parent particle reaches the 1 s delay on the last step, so rounding may let a single
    // particle through.
    EXPECT_LE(fast.GetStagedParticles().GetCount(), 1u) << "nothing before its delay";
    for (int frame = 0; frame < 25; ++frame)
        parent.UpdateImmediate(false, false, 0, 0.02f);
    // Counting from slowBefore leaves the second half second: 10 a second gives 5, and the fast
    // child, now past its delay, gives 40 * 0.5 = 20.
    EXPECT_NEAR(double(slow.GetStagedParticles().GetCount() - slowBefore), 5.0, 1.0);
    EXPECT_NEAR(double(fast.GetStagedParticles().GetCount()), 20.0, 2.0) << "40 a second, its carry its own";
}

TEST_F(SubEmitterTest, AtMost1024QueuedEmissionsAFrameAndAnInactiveChildIsNotListed)
{
    SteppedTimeManager time;
    ParticleSystem& parent = MakeQuiet("Parent");
    ParticleSystem& child = MakeBurstChild("Child", 1);
    // Must hold the 2000 particles placed below, well over the 1024 emissions a frame can queue.
    parent.GetInitialModule().maxNumParticles = 5000;
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&child);
    for (int i = 0; i < 2000; ++i)
        PlaceDying(parent, Vector3f(float(i), 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f));
    time.Frame(0.02);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    // The limit drops emissions and not deaths: the parent loses every particle even though 976 of
    // them spawn nothing.
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_EQ(child.GetParticleCount(), 1024u) << "the rest of the frame's emissions are dropped";

    // A child on an inactive object receives, but neither plays nor joins the list.
    ParticleSystem& hidden = MakeBurstChild("Hidden", 3, false);
    // Takes the slot over from the first child, so the next death reaches the hidden system
    // instead.
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&hidden);
    PlaceDying(parent, Vector3f(), Vector3f(1.0f, 0.0f, 0.0f));
    parent.UpdateImmediate(false, false, 0, 0.02f);
    EXPECT_EQ(hidden.GetStagedParticles().GetCount(), 3u);
    EXPECT_FALSE(hidden.GetState().playing);
    EXPECT_FALSE(hidden.IsInManager());
}

TEST_F(SubEmitterTest, ACollisionChildEmitsAtTheContactAndAReferenceCycleEndsTheChainWalk)
{
    ParticleSystem& parent = MakeQuiet("Parent");
    ParticleSystem& child = MakeBurstChild("Splash", 2);
    GameObject& floorObject = m_Scene->Create("Floor");
    CollisionModule& collision = parent.GetCollisionModule();
    collision.enabled = true;
    collision.planes[0] = PPtr<Transform>(floorObject.GetTransformComponent());
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitterCollision = PPtr<ParticleSystem>(&child);
    parent.AddParticles(parent.GetParticles(), 1);
    ParticleStorage& particles = parent.GetParticles();
    // Falling at 1 unit a second for 0.02 s, the particle goes from 0.01 above the floor to 0.01
    // below it, so the contact happens within this one step.
    particles.position[0] = Vector3f(0.0f, 0.01f, 0.0f);
    particles.velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
    particles.animatedVelocity[0] = Vector3f();
    particles.age[0] = 0.0f;
    // With a 10 s lifetime it cannot die in this step, so the two staged particles come from the
    // contact.
    particles.invStartLifetime[0] = 0.1f;
    parent.UpdateImmediate(false, false, 0, 0.02f);
    EXPECT_EQ(child.GetStagedParticles().GetCount(), 2u);

    // Parent → child → parent: the walk stops where it came from.
    parent.GetInitialModule().startLifetime.scalar = 3.0f;
    child.GetInitialModule().startLifetime.scalar = 5.0f;
    child.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&parent);
    // The argument stands for the parent's own lifetime: 1 + 5 for the child gives 6, and the 3 s
    // set on the parent is not added when the cycle leads back to it.
    EXPECT_FLOAT_EQ(parent.SubEmitterChainLifetime(1.0f), 6.0f);
    ParticleSystem& grandchild = MakeQuiet("Mist");
    grandchild.GetInitialModule().startLifetime.scalar = 2.0f;
    child.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&grandchild);
    EXPECT_FLOAT_EQ(parent.SubEmitterChainLifetime(1.0f), 8.0f) << "1 + 5 + 2 down the chain";
    // With nothing below it a system returns 0 and not the 1 passed in.
    EXPECT_EQ(grandchild.SubEmitterChainLifetime(1.0f), 0.0f) << "no children";
}
