/*
 * Drives several particle systems through stepped frames and checks how the budget they share is
 * handed out, refused and given back. The fixture moves a clock and then runs the particle
 * manager's update, so the results depend on the order the systems were made in and on the step
 * length. The tests compare live particle counts with the shares the budget reports and with the
 * captured log. The budget carries over between the passes of a test's loop, so a pass destroys
 * its systems before the next begins.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Particles/ParticleTime.h"
#include "Runtime/Particles/SharedParticleBudget.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
constexpr uint64_t kBound = uint64_t(InitialModule::kMaxParticleBudget);
constexpr uint64_t kShared = SharedParticleBudget::kParticles;

// The expected text is built from the system's name and kShared, so a change to the wording of the
// warning has to be made here too.
std::string BudgetMessage(const char* name)
{
    return std::string("ParticleSystem '") + name + "' would take the particle systems past " + std::to_string(kShared) +
           " particles together, more than they may hold; they emit no more until particles die.";
}

// Below, kShared - kBound serves as a bound of its own; both are unsigned, so without this the
// difference could be zero or wrap to a huge number.
static_assert(kShared > kBound, "two systems at their bounds fill the budget");

// The sample scene's sparkles as a stored file may ask: the system's bound, a million a second,
// each living 1000 s.
void MakeFlood(ParticleSystem& system, float rate = 1e6f, float lifetime = 1000.0f, uint64_t bound = kBound)
{
    // At the default rate a 0.05 s frame asks for 1e6 * 0.05 = 50,000 particles, so a system
    // reaches its bound within a few frames.
    system.GetInitialModule().maxNumParticles = int32_t(bound);
    system.GetInitialModule().startLifetime.scalar = lifetime;
    system.GetEmissionModule().rate.scalar = rate;
    system.GetShapeModule().enabled = false;
}

uint64_t CountAll(const std::vector<ParticleSystem*>& systems)
{
    uint64_t total = 0;
    for (const ParticleSystem* system : systems)
        total += system->GetParticleCount();
    return total;
}
} // namespace

class SharedParticleBudgetTest : public ParticleSystemTest
{
protected:
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        m_Time = std::make_unique<SteppedTimeManager>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the clock goes before the base fixture does.
        m_Time.reset();
        ParticleSystemTest::TearDown();
    }
    // The clock moves first, so the update sees this frame's step. The default of 0.05 s is also
    // the step the first test passes to MostEmittedIn; change both together.
    void Frames(int count, double seconds = 0.05)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            m_Time->Frame(seconds);
            Manager().BeginUpdate();
            Manager().EndUpdate();
        }
    }
    std::unique_ptr<SteppedTimeManager> m_Time;
};

// Ten systems each at its own bound would hold a million particles; together they hold the shared
// budget, on any number of workers the same particles, with one message for the first system cut.
TEST_F(SharedParticleBudgetTest, TenSystemsAtTheirBoundHoldTheSharedBudgetTogetherWithOneMessage)
{
    std::vector<uint64_t> firstCounts;
    for (int workers : {1, 8})
    {
        // Pool and log live for one pass, so the message counts below start from zero for each
        // number of workers.
        WorkerPoolScope pool(workers);
        LogCapture log;
        std::vector<ParticleSystem*> systems;
        for (int s = 0; s < 10; ++s)
        {
            // The names differ ("Sparkles", "Sparkles 2", ...) so that the message tells which
            // system was cut.
            const std::string name = s == 0 ? "Sparkles" : "Sparkles " + std::to_string(s + 1);
            ParticleSystem& system = MakeSystem(name.c_str());
            MakeFlood(system);
            systems.push_back(&system);
        }
        // Twelve frames are 0.6 s, far less than the 1000 s lifetime, so no particle dies and the
        // total can only grow to the budget.
        Frames(12);
        EXPECT_EQ(CountAll(systems), kShared) << workers << " workers";
        EXPECT_EQ(GetSharedParticleBudget().GetShares(), kShared);
        std::vector<uint64_t> counts;
        for (const ParticleSystem* system : systems)
        {
            EXPECT_LE(system->GetParticleCount(), kBound);
            // During a frame a share may hold room for particles that were not emitted; once the
            // frame is over it has to match the live count.
            EXPECT_EQ(system->GetParticleShare(), system->GetParticleCount()) << "settled after the frame";
            counts.push_back(system->GetParticleCount());
        }
        // The first frame sets aside a frame's emission for each in list order until the room runs out.
        const uint64_t frameRoom = systems[0]->GetEmissionModule().MostEmittedIn(0.05f, systems[0]->GetSettings().lengthInSec, 0.0f);
        // Dividing the budget by one frame's room gives the index of the first system that does
        // not fit. If the budget held three and a half such rooms, systems 0 to 2 would get theirs
        // in full and index 3 would be the one named.
        const std::string cut = BudgetMessage(systems[kShared / frameRoom]->GetGameObject().GetName());
        EXPECT_EQ(log.Count(cut), 1) << workers << " workers";
        EXPECT_EQ(log.Entries().size(), 1u) << "not once a frame";
        if (firstCounts.empty())
            firstCounts = counts;
        EXPECT_EQ(counts, firstCounts) << "the list order, not the jobs' timing, decides who emits";

        // Emptied, the budget is free again: filled again, it is said again.
        for (ParticleSystem* system : systems)
            system->GetGameObject().SetActive(false);
        // No frame runs between the deactivation and this check, so the shares must come back at
        // once and not at the next update.
        EXPECT_EQ(GetSharedParticleBudget().GetShares(), 0u) << "a cleared system gives its share back";
        for (ParticleSystem* system : systems)
            system->GetGameObject().SetActive(true);
        // The systems were activated again in their first order, so the same one is cut and the
        // same text is counted a second time.
        Frames(6);
        EXPECT_EQ(CountAll(systems), kShared);
        EXPECT_EQ(log.Count(cut), 2);
        // The scene is kept for the second pass, where systems left over from this one would still
        // hold shares.
        for (ParticleSystem* system : systems)
            DestroyObjectImmediate(system, true);
        EXPECT_EQ(GetSharedParticleBudget().GetShares(), 0u);
    }
}

// Two systems fill the budget at their own bounds; a third waits without a particle until room
// is given back, then emits, said once.
TEST_F(SharedParticleBudgetTest, ASystemWaitsAtTheBudgetUntilRoomIsGivenBack)
{
    struct Case
    {
        const char* what;
        void (*free)(ParticleSystem& full);
        int frames; // until the room is back
        // Tells the cleanup that free has already destroyed the system, so it is not destroyed
        // twice.
        bool destroys;
    };
    // Stop lets the live particles age out: with a 0.5 s lifetime the last are gone within 12
    // frames of 0.05 s, which is 0.6 s. The other two give the room back at once, so one frame is
    // enough.
    const Case cases[] = {
        {"its particles die", [](ParticleSystem& full) { full.Stop(); }, 12, false},
        {"it is destroyed", [](ParticleSystem& full) { DestroyObjectImmediate(&full, true); }, 1, true},
        {"it is deactivated", [](ParticleSystem& full) { full.GetGameObject().SetActive(false); }, 1, false},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ParticleSystem& full = MakeSystem("Full");
        // This bound and the kBound of the next system add up to exactly kShared, so the budget is
        // full without either system being cut.
        MakeFlood(full, 1e6f, 0.5f, kShared - kBound); // refills what dies at its own bound
        ParticleSystem& lasting = MakeSystem("Lasting");
        MakeFlood(lasting);
        Frames(3);
        ASSERT_EQ(full.GetParticleCount() + lasting.GetParticleCount(), kShared) << c.what;
        EXPECT_TRUE(log.Entries().empty()) << "each at its own bound is no fault";

        ParticleSystem& waiting = MakeSystem("Waiting");
        MakeFlood(waiting, 1000.0f);
        // Twenty frames are 1 s, twice the lifetime in the first system. Its particles die and are
        // replaced meanwhile, and the waiting system must not get hold of that room.
        Frames(20);
        EXPECT_EQ(waiting.GetParticleCount(), 0u) << c.what;
        EXPECT_EQ(log.Count(BudgetMessage("Waiting")), 1) << c.what;
        EXPECT_EQ(log.Entries().size(), 1u) << c.what;

        const uint64_t lastingCount = lasting.GetParticleCount();
        // When c.destroys is set, full refers to a destroyed object from here on and must not be
        // used.
        c.free(full);
        Frames(c.frames);
        EXPECT_GT(waiting.GetParticleCount(), 0u) << c.what << ": emission resumes";
        // This system had no room left under its own bound, so what was freed cannot have gone to
        // it.
        EXPECT_EQ(lasting.GetParticleCount(), lastingCount) << c.what << ": at its own bound";
        EXPECT_LE(GetSharedParticleBudget().GetShares(), kShared) << c.what;
        if (log.Entries().size() != 1u)
            for (const std::string& message : log.Messages())
                ADD_FAILURE() << c.what << ": " << message;
        if (!c.destroys)
            DestroyObjectImmediate(&full, true);
        for (ParticleSystem* system : {&lasting, &waiting})
            DestroyObjectImmediate(system, true);
        EXPECT_EQ(GetSharedParticleBudget().GetShares(), 0u) << c.what;
    }
}

// The room set aside before a frame's jobs covers whatever the frame emits: far below the budget
// a system updated by the jobs emits what one updated on the main thread does, and nothing is cut.
TEST_F(SharedParticleBudgetTest, TheRoomSetAsideBeforeTheJobsCoversTheFramesEmission)
{
    struct Case
    {
        const char* what;
        void (*configure)(ParticleSystem&);
    };
    const Case cases[] = {
        {"a rate", [](ParticleSystem& s) { s.GetEmissionModule().rate.scalar = 333.0f; }},
        {"bursts in a short loop",
         [](ParticleSystem& s) {
             // The bursts lie 0.03 s apart in a loop of 0.1 s, while the longest step below is
             // 0.038 s, so one step can take in two bursts or run over the end of the loop.
             s.GetSettings().lengthInSec = 0.1f;
             s.GetEmissionModule().m_BurstCount = 3;
             for (int b = 0; b < 3; ++b)
             {
                 s.GetEmissionModule().burstTimes[b] = 0.03f * float(b);
                 // Counts of 100, 101 and 102 differ, so taking one burst for another changes the
                 // total.
                 s.GetEmissionModule().burstCounts[b] = uint16_t(100 + b);
             }
         }},
        {"a fast simulation", [](ParticleSystem& s) { s.GetSettings().speed = 7.0f; }},
        {"a start delay", [](ParticleSystem& s) { s.GetSettings().startDelay = 0.12f; }},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ParticleSystem& jobs = MakeSystem("Jobs");
        ParticleSystem& direct = MakeSystem("Direct");
        // Off the manager's list, this system is not updated by Frames, and the UpdateImmediate
        // call below is its one update per frame.
        direct.RemoveFromManager();
        for (ParticleSystem* system : {&jobs, &direct})
        {
            system->GetInitialModule().maxNumParticles = int32_t(kBound);
            system->GetInitialModule().startLifetime.scalar = 0.3f;
            system->GetEmissionModule().rate.scalar = 50.0f;
            // Runs after the common values so that a case can replace them, as the first does with
            // a rate of 333.
            c.configure(*system);
        }
        for (int frame = 0; frame < 30; ++frame)
        {
            // The steps cycle through 0.010, 0.017, 0.024, 0.031 and 0.038 s. Thirty of them make
            // 0.72 s, which passes both the 0.3 s lifetime and the 0.12 s start delay.
            const double seconds = 0.01 + 0.007 * double(frame % 5);
            Frames(1, seconds);
            // Has to follow Frames, which sets the frame time read here; both systems then advance
            // by the same step.
            direct.UpdateImmediate(false, false, 0, ParticleFrameDeltaTime());
            ASSERT_EQ(jobs.GetParticleCount(), direct.GetParticleCount()) << c.what << ", frame " << frame;
        }
        // Two systems that emitted nothing would also have equal counts.
        EXPECT_GT(jobs.GetParticleCount(), 0u) << c.what;
        EXPECT_TRUE(log.Entries().empty()) << c.what;
        DestroyObjectImmediate(&jobs, true);
        DestroyObjectImmediate(&direct, true);
    }
}
