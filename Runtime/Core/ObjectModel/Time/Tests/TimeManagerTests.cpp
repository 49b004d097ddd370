/*
 * Checks the game clock against a hand-moved real clock, so that frame times, fixed steps and
 * smoothing can be compared with known numbers. In the fixture tests, Frame moves SteppedClock and
 * calls Update, after which CountFixedSteps drains the fixed steps that the new frame time allows.
 * The first two frames after ResetTime are special, which is why many tests run Frame(0.0) twice
 * before measuring. The other tests cover the manager slot, the stored layout, and the limits put
 * on loaded or script-set values.
 */
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// Starts at 100, not 0, so a manager that used raw clock readings instead of differences from its
// start would fail the comparisons.
class SteppedClock final : public IRealtimeClock
{
public:
    double GetTimeSinceStartup() override { return seconds; }
    double seconds = 100.0;
};

class TimeManagerClockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Time, nullptr);
        m_Time->Reset();
        m_Time->SetRealtimeClock(&m_Clock);
        // Comes after the clock is handed over, so the reset state is tied to m_Clock. Passing
        // true keeps the delta at the default 0.02 instead of zeroing it.
        m_Time->ResetTime(true);
    }
    void TearDown() override { DestroyObject(m_Time); }

    // One frame: real time moves on by elapsed seconds, then the frame's advance.
    void Frame(double elapsed)
    {
        m_Clock.seconds += elapsed;
        m_Time->Update();
    }
    // Stops one past the per-frame cap, so that a run of steps that would not end is counted.
    int CountFixedSteps()
    {
        // The call that returns false matters too: it takes the manager out of the fixed step, so
        // GetCurTime reads the frame time again. With the cap at 2000 the result can reach 2001,
        // which means the manager did not stop by itself.
        int steps = 0;
        while (steps <= TimeManager::kMaximumFixedStepsPerFrame && m_Time->StepFixedTime())
            ++steps;
        return steps;
    }

    // The manager is given a pointer to this member; TearDown destroys the manager before the
    // fixture and its clock go away.
    SteppedClock m_Clock;
    TimeManager* m_Time = nullptr;
};
} // namespace

TEST(TimeManagerTest, CurrentTimeFollowsTheFixedStepClockOnlyDuringAFixedStep)
{
    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(time, nullptr);
    // The slot is shared by the whole process, so its former occupant is saved and put back at the
    // end. The order there matters: destroying the manager empties the slot, which the test checks
    // before restoring.
    GameManager* previous = GetManagerFromSlot(kTimeManagerSlot);
    SetManagerInSlot(kTimeManagerSlot, time);

    time->SetFixedTime(1.5);
    time->SetFrameTime(1.75);
    time->SetFrameCount(12);
    EXPECT_EQ(GetTimeManager().GetCurTime(), 1.75);
    time->SetInsideFixedStep(true);
    EXPECT_EQ(GetTimeManager().GetCurTime(), 1.5);
    EXPECT_EQ(GetTimeManager().GetFrameCount(), 12);
    EXPECT_STREQ(time->GetName(), "TimeManager");

    DestroyObject(time);
    EXPECT_EQ(GetTimeManagerPtr(), nullptr);
    SetManagerInSlot(kTimeManagerSlot, previous);
}

TEST(TimeManagerTest, ConstructionSetsTheFixedStepAndResetSetsTheStoredDefaults)
{
    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetInvDeltaTime(), 50.0f);
    time->SetTimeScale(3.0f);
    time->SetMaximumDeltaTime(7.0f);
    time->SetFixedDeltaTime(0.5f);
    time->Reset();
    EXPECT_EQ(time->GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetTimeScale(), 1.0f);
    EXPECT_EQ(time->GetMaximumDeltaTime(), 0.33333334f);
    DestroyObject(time);
}

// Real time is ignored for two frames: the first stays at 0, the second adds scale * 0.02, and the
// third is the first to follow the clock. At scale 2 the frame time goes 0, 0.04, 0.14, although
// 0.25 s of real time passed before each of the first two.
TEST_F(TimeManagerClockTest, FirstFramesAfterAResetTakeTheDefaultStepBeforeTheRealClock)
{
    struct Row
    {
        float timeScale;
        double secondAdvance;
        double thirdAdvance; // after 0.05 s of real time
    };
    const Row rows[] = {
        {1.0f, 0.02f, 0.05},
        {0.5f, 0.5f * 0.02f, 0.5f * 0.05f},
        {2.0f, 2.0f * 0.02f, 2.0f * 0.05f},
    };
    for (const Row& row : rows)
    {
        m_Time->SetTimeScale(row.timeScale);
        m_Time->ResetTime(true);
        Frame(0.25);
        EXPECT_EQ(m_Time->GetFrameTime(), 0.0) << row.timeScale;
        EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
        EXPECT_EQ(m_Time->GetFrameCount(), 1);
        Frame(0.25);
        EXPECT_EQ(m_Time->GetFrameTime(), row.secondAdvance) << row.timeScale;
        EXPECT_EQ(m_Time->GetDeltaTime(), static_cast<float>(row.secondAdvance));
        Frame(0.05);
        EXPECT_NEAR(m_Time->GetFrameTime() - row.secondAdvance, row.thirdAdvance, 1e-6) << row.timeScale;
        EXPECT_EQ(m_Time->GetFrameCount(), 3);
        EXPECT_EQ(m_Time->GetFrameStamp(), 3);
    }
}

TEST_F(TimeManagerClockTest, ResetWithoutKeepingTheDeltaStartsItAtZero)
{
    Frame(0.1);
    Frame(0.1);
    m_Time->ResetTime(false);
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
    // The inverse of a zero delta is defined as 0 rather than infinity.
    EXPECT_EQ(m_Time->GetInvDeltaTime(), 0.0f);
    EXPECT_EQ(m_Time->GetFrameTime(), 0.0);
    EXPECT_EQ(m_Time->GetFrameCount(), 0);
}

TEST_F(TimeManagerClockTest, AtScaleOneTheFrameTimeIsTheRealClockMinusTheOffsets)
{
    Frame(0.0);
    Frame(0.0);
    // The two warm-up frames leave the frame time at 0.02 with no real time gone, so the offset is
    // -0.02 and after 0.016 s the frame time is 0.036. The tolerance of 1e-12 is tighter than
    // float precision, so summing float deltas frame by frame would not pass. The steps stay below
    // the maximum of 0.33333334, which would otherwise cut them.
    const double offset = (m_Clock.seconds - 100.0) - m_Time->GetFrameTime();
    const double elapsed[] = {0.016, 0.031, 0.2, 0.001};
    for (double step : elapsed)
    {
        Frame(step);
        EXPECT_NEAR(m_Time->GetFrameTime(), m_Clock.seconds - 100.0 - offset, 1e-12) << step;
    }
}

TEST_F(TimeManagerClockTest, OtherScalesAdvanceByTheScaledRealElapsedTime)
{
    m_Time->SetTimeScale(0.5f);
    Frame(0.0);
    Frame(0.0);
    const double before = m_Time->GetFrameTime();
    Frame(0.1);
    EXPECT_NEAR(m_Time->GetFrameTime() - before, 0.05, 1e-7);
    EXPECT_NEAR(m_Time->GetDeltaTime(), 0.05f, 1e-7);
    EXPECT_NEAR(m_Time->GetInvDeltaTime(), 20.0f, 1e-3);
}

TEST_F(TimeManagerClockTest, ALongFrameAdvancesByTheMaximumAllowedTimestep)
{
    Frame(0.0);
    EXPECT_EQ(CountFixedSteps(), 1);
    Frame(0.0);
    EXPECT_EQ(CountFixedSteps(), 1);
    const double before = m_Time->GetFrameTime();
    // One second is cut to 0.33333334, taking the frame time from 0.02 to about 0.3533. The fixed
    // clock goes from 0.02 to 0.34 in 16 steps of 0.02; a 17th would land on 0.36, past the frame.
    Frame(1.0);
    EXPECT_EQ(m_Time->GetFrameTime() - before, static_cast<double>(0.33333334f));
    const int steps = CountFixedSteps();
    EXPECT_EQ(steps, 16);
    // The rule after draining: the fixed clock is at most the frame time and less than one step
    // behind it.
    EXPECT_LE(m_Time->GetFixedTime(), m_Time->GetFrameTime());
    EXPECT_GT(m_Time->GetFixedTime() + m_Time->GetFixedDeltaTime(), m_Time->GetFrameTime());
    EXPECT_FALSE(m_Time->IsInsideFixedStep());
    EXPECT_EQ(m_Time->GetCurTime(), m_Time->GetFrameTime());
}

TEST_F(TimeManagerClockTest, AFrameRunsAtMostTheCapOfFixedStepsAndOwesNoneToTheNext)
{
    struct Row
    {
        const char* name;
        float step;
        bool stored; // a stored step is made consistent as the loader does
        float scale;
    };
    // Each needs far more steps per frame than the cap: up to 3e8, or a step too small to move the clock.
    const Row rows[] = {
        {"set step 1e-9", 1e-9f, false, 1.0f},
        {"stored step 1e-9", 1e-9f, true, 1.0f},
        {"stored step 1e-9 at the scale limit", 1e-9f, true, 100.0f},
        {"set step 1e-4 at the scale limit", 0.0001f, false, 100.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new manager for each row, so a message already given by the previous one does not hide
        // the next. The fixture's clock keeps its later reading.
        TearDown();
        SetUp();
        m_Time->SetFixedDeltaTime(row.step);
        // SetFixedDeltaTime accepts 1e-9 as it is, while CheckConsistency raises it to 0.0001. A
        // frame of 0.33 s at scale 1 then needs about 3333 steps, still over the cap of 2000.
        if (row.stored)
            m_Time->CheckConsistency();
        m_Time->SetTimeScale(row.scale);
        m_Time->ResetTime(true);
        LogCapture capture;
        Frame(0.0);
        Frame(0.0);
        // Drains what the two warm-up frames allow. With a step of 1e-9 even their 0.02 s is over
        // the cap, so the message can already come here; the capture is opened before them to
        // include it.
        CountFixedSteps();
        for (int frame = 0; frame < 2; ++frame)
        {
            Frame(1.0);
            EXPECT_EQ(CountFixedSteps(), TimeManager::kMaximumFixedStepsPerFrame) << "frame " << frame;
            // The steps it could not run are dropped: the fixed clock is at the frame's time.
            EXPECT_EQ(m_Time->GetFixedTime(), m_Time->GetFrameTime()) << "frame " << frame;
            EXPECT_FALSE(m_Time->IsInsideFixedStep());
        }
        // A slow frame afterwards runs only its own steps, none owed from before.
        m_Time->SetTimeScale(row.step * 0.5f);
        Frame(0.05);
        EXPECT_EQ(CountFixedSteps(), 0);
        EXPECT_EQ(capture.Entries().size(), 1u) << "said once";
        EXPECT_EQ(capture.CountContaining(Format("a frame needed more than 2000 fixed steps of %g s", m_Time->GetFixedDeltaTime())), 1);
    }
}

TEST_F(TimeManagerClockTest, FramesInTheSameTickStillAdvanceByTheTinyStep)
{
    // An unmoved clock must still give a positive advance of scale * 0.00001. Only scale 4 gives a
    // delta above 0.00001, so it is inverted to about 25000; scales 1 and 0.5 report an inverse of
    // 1.
    const float scales[] = {1.0f, 0.5f, 4.0f};
    for (float scale : scales)
    {
        m_Time->SetTimeScale(scale);
        m_Time->ResetTime(true);
        Frame(0.0);
        Frame(0.0);
        const double before = m_Time->GetFrameTime();
        Frame(0.0);
        EXPECT_EQ(m_Time->GetFrameTime() - before, static_cast<double>(scale * 0.00001f)) << scale;
        // A delta this small is not inverted.
        EXPECT_EQ(m_Time->GetInvDeltaTime(), scale * 0.00001f > 0.00001f ? 1.0f / m_Time->GetDeltaTime() : 1.0f);
    }
}

TEST_F(TimeManagerClockTest, AtTimeScaleZeroOnlyTheFirstFixedStepAfterAResetIsGranted)
{
    m_Time->SetTimeScale(0.0f);
    m_Time->ResetTime(true);
    int granted = 0;
    for (int frame = 0; frame < 6; ++frame)
    {
        // The 2 s jump in the fourth frame shows that a long frame grants nothing extra at scale
        // 0; the single step granted is the one at fixed time 0.
        Frame(frame == 3 ? 2.0 : 0.02);
        granted += CountFixedSteps();
        EXPECT_EQ(m_Time->GetFrameTime(), 0.0) << frame;
    }
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(m_Time->GetFixedTime(), 0.0);
}

TEST_F(TimeManagerClockTest, TheFirstFixedStepAfterAResetIsGrantedAtFixedTimeZero)
{
    EXPECT_EQ(m_Time->GetFrameTime(), 0.0);
    // No Frame has run yet: the step at time 0 is due straight after the reset. The second call is
    // refused because the next step, at 0.02, lies past the frame time of 0, and the refusal ends
    // the fixed step.
    ASSERT_TRUE(m_Time->StepFixedTime());
    EXPECT_TRUE(m_Time->IsInsideFixedStep());
    EXPECT_EQ(m_Time->GetFixedTime(), 0.0);
    EXPECT_EQ(m_Time->GetCurTime(), 0.0);
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
    EXPECT_FALSE(m_Time->StepFixedTime());
    EXPECT_FALSE(m_Time->IsInsideFixedStep());
}

TEST_F(TimeManagerClockTest, FixedStepsCatchUpWithTheFrameTime)
{
    m_Time->SetFixedDeltaTime(0.01f);
    Frame(0.0);
    CountFixedSteps();
    Frame(0.0);
    EXPECT_EQ(CountFixedSteps(), 2); // 0.01 and 0.02 (the frame is at 0.02)
    // The frame time becomes 0.075, which allows the steps 0.03 to 0.07; the next, 0.08, lies past
    // it.
    Frame(0.055);
    EXPECT_EQ(CountFixedSteps(), 5);
    EXPECT_NEAR(m_Time->GetFixedTime(), 0.07, 1e-6);
    // The last fixed clock reading stays visible after the steps.
    EXPECT_NEAR(m_Time->GetFixedTimeHolder().lastFrameTime, 0.06, 1e-6);
}

TEST_F(TimeManagerClockTest, ALevelLoadHoldsTimeForAFrameAndCountsTheTimeSinceIt)
{
    Frame(0.0);
    Frame(0.0);
    Frame(0.1);
    const double atLoad = m_Time->GetFrameTime();
    // Frame time is 0.12 here. The load behaves like a reset that keeps the frame time: the first
    // frame holds at 0.12, the second adds the default 0.02, and the 0.6 s of real time in between
    // is not counted.
    m_Time->DidLoadLevel();
    EXPECT_EQ(m_Time->GetTimeSinceLevelLoad(), 0.0);
    Frame(0.3);
    EXPECT_EQ(m_Time->GetFrameTime(), atLoad);
    Frame(0.3);
    EXPECT_EQ(m_Time->GetFrameTime(), atLoad + 0.02f);
    EXPECT_NEAR(m_Time->GetTimeSinceLevelLoad(), 0.02, 1e-7);
}

TEST_F(TimeManagerClockTest, AfterAPauseTheNextFrameTakesTheDefaultStepAndThenFollowsTheClock)
{
    m_Time->SetTimeScale(0.5f);
    Frame(0.0);
    Frame(0.0);
    m_Time->MarkFirstFrameStep();
    const double before = m_Time->GetFrameTime();
    // The 30 s spent paused are not counted; this frame adds 0.5 * 0.02 = 0.01. Unlike after a
    // reset or level load, no frame is held first.
    Frame(30.0);
    EXPECT_EQ(m_Time->GetFrameTime() - before, static_cast<double>(0.5f * 0.02f));
    const double resumed = m_Time->GetFrameTime();
    Frame(0.1);
    EXPECT_NEAR(m_Time->GetFrameTime() - resumed, 0.05, 1e-7);
}

TEST_F(TimeManagerClockTest, SmoothingStartsAtTheDeltaAndWeighsNewDeltasByAFifthInTheLimit)
{
    Frame(0.0);
    Frame(0.0); // the default step; the weight starts again from 0 afterwards
    Frame(0.1);
    EXPECT_FLOAT_EQ(m_Time->GetSmoothDeltaTime(), m_Time->GetDeltaTime());
    float smooth = m_Time->GetSmoothDeltaTime();
    // The test repeats the smoothing formula on its own. The weight grows as w * 0.8 + 0.2 and the
    // new delta's share is 0.2 / w: 1 for the first frame, so the smoothed value equals the delta,
    // then 0.2 / 0.36, about 0.56, and near 0.2 once w approaches 1.
    float weight = 0.2f;
    for (int frame = 0; frame < 40; ++frame)
    {
        Frame(frame % 2 == 0 ? 0.01 : 0.03);
        weight = weight * 0.8f + 0.2f;
        const float share = 0.2f / weight;
        smooth = (1.0f - share) * smooth + share * m_Time->GetDeltaTime();
        EXPECT_FLOAT_EQ(m_Time->GetSmoothDeltaTime(), smooth) << frame;
    }
    // After 41 updates the weight is 1 - 0.8^41, about 0.9999.
    EXPECT_NEAR(m_Time->GetDynamicTimeHolder().smoothingWeight, 1.0f, 1e-3);
}

TEST_F(TimeManagerClockTest, RealTimeIsTakenAtTheFrameStartAndOnRequest)
{
    Frame(0.5);
    EXPECT_DOUBLE_EQ(m_Time->GetFrameRealtimeSinceStartup(), 0.5);
    EXPECT_DOUBLE_EQ(m_Time->GetUnscaledDeltaTime(), 0.5);
    Frame(0.25);
    EXPECT_DOUBLE_EQ(m_Time->GetUnscaledDeltaTime(), 0.25);
    // Moves the clock between frames: the on-request reading sees 0.5 + 0.25 + 1.0 = 1.75, while
    // the frame's reading stays at 0.75 until the next Update.
    m_Clock.seconds += 1.0;
    EXPECT_DOUBLE_EQ(m_Time->GetRealtimeSinceStartup(), 1.75);
    EXPECT_DOUBLE_EQ(m_Time->GetFrameRealtimeSinceStartup(), 0.75);
}

TEST(TimeManagerTransferTest, StoredFieldsFollowTheBaseInOrder)
{
    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(time, nullptr);
    TypeTree tree;
    BuildTypeTreeOfObject(*time, tree, 0);
    const std::vector<std::string> expected = {
        "0 Base TimeManager 12 0x0 v1",
        "1 Fixed Timestep float 4 0x0 v1",
        "1 Maximum Allowed Timestep float 4 0x0 v1",
        "1 m_TimeScale float 4 0x0 v1",
    };
    EXPECT_EQ(DescribeTypeTree(tree), expected);

    time->SetFixedDeltaTime(0.05f);
    time->SetMaximumDeltaTime(0.25f);
    time->SetTimeScale(0.75f);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(*time, bytes, 0);
    ASSERT_EQ(bytes.size(), 12u);
    TimeManager* copy = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    LoadObjectFromBytes(*copy, bytes, 0);
    EXPECT_EQ(copy->GetFixedDeltaTime(), 0.05f);
    EXPECT_EQ(copy->GetMaximumDeltaTime(), 0.25f);
    EXPECT_EQ(copy->GetTimeScale(), 0.75f);
    // The smoothed delta and the inverse are not among the stored fields, so they are checked only
    // after AwakeAfterLoad, with 1 / 0.05 = 20.
    copy->AwakeAfterLoad(0);
    EXPECT_EQ(copy->GetFixedTimeHolder().smoothDeltaTime, 0.05f);
    EXPECT_EQ(copy->GetFixedTimeHolder().invDeltaTime, 20.0f);
    DestroyObject(copy);
    DestroyObject(time);
}

TEST(TimeManagerTransferTest, ConsistencyClampsTheFixedStepAndRaisesTheMaximumToIt)
{
    struct Row
    {
        float storedStep;
        float storedMaximum;
        float step;
        float maximum;
    };
    // The step is held to 0.0001 through 10 first, and the maximum is then raised to the held
    // step. A stored step of 50 becomes 10 and lifts the maximum from 0.33333334 to 10, not 50; a
    // maximum already above the step is kept.
    const Row rows[] = {
        {0.0f, 0.33333334f, 0.0001f, 0.33333334f},
        {50.0f, 0.33333334f, 10.0f, 10.0f},
        {0.5f, 0.1f, 0.5f, 0.5f},
        {-1.0f, 0.2f, 0.0001f, 0.2f},
        {0.02f, 0.33333334f, 0.02f, 0.33333334f},
    };
    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    for (const Row& row : rows)
    {
        time->SetFixedDeltaTime(row.storedStep);
        time->SetMaximumDeltaTime(row.storedMaximum);
        time->CheckConsistency();
        EXPECT_EQ(time->GetFixedDeltaTime(), row.step) << row.storedStep;
        EXPECT_EQ(time->GetMaximumDeltaTime(), row.maximum) << row.storedStep;
    }
    DestroyObject(time);
}

// A stored scale past either limit is held to it (below 0 game time would run backwards), a NaN
// one, which would stop the game clock for good, takes 1, and a maximum allowed timestep that is
// not a positive finite number, which lets no game time pass, takes the default; each says so once.
TEST(TimeManagerTransferTest, AStoredScaleOrMaximumTimestepPastItsLimitsOrNoNumberIsHeldWithOneMessage)
{
    const std::string named = "TimeManager 'TimeManager' has a stored ";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string maximumTaken = ", not a positive finite number; it takes 0.333333.";
    const struct
    {
        float storedScale;
        float storedMaximum;
        float keptScale;
        float keptMaximum;
        std::string message;
    } rows[] = {
        {1e30f, 0.33333334f, 100.0f, 0.33333334f, named + "time scale of 1e+30, past the limit of 100; it is clamped to 100."},
        {-1e30f, 0.33333334f, 0.0f, 0.33333334f, named + "time scale of -1e+30, below 0; it is clamped to 0."},
        {nan, 0.33333334f, 1.0f, 0.33333334f, named + "time scale that is not a number; it takes 1."},
        {-5.0f, 0.33333334f, 0.0f, 0.33333334f, named + "time scale of -5, below 0; it is clamped to 0."},
        {-1.0f, 0.33333334f, 0.0f, 0.33333334f, named + "time scale of -1, below 0; it is clamped to 0."},
        {-100.0f, 0.33333334f, 0.0f, 0.33333334f, named + "time scale of -100, below 0; it is clamped to 0."},
        {0.0f, 0.33333334f, 0.0f, 0.33333334f, ""},
        {0.5f, 0.33333334f, 0.5f, 0.33333334f, ""},
        {1.0f, 0.0f, 1.0f, 0.33333334f, named + "maximum allowed timestep of 0" + maximumTaken},
        {1.0f, -1.0f, 1.0f, 0.33333334f, named + "maximum allowed timestep of -1" + maximumTaken},
        {1.0f, nan, 1.0f, 0.33333334f, named + "maximum allowed timestep of nan" + maximumTaken},
        {1.0f, inf, 1.0f, 0.33333334f, named + "maximum allowed timestep of inf" + maximumTaken},
        {1.0f, 0.1f, 1.0f, 0.1f, ""},
        {1.0f, 0.001f, 1.0f, 0.02f, ""}, // raised to the fixed step
    };
    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.storedScale << ", " << row.storedMaximum);
        // Written in stored order: step, maximum, scale. Going through bytes brings in values,
        // such as NaN, that SetTimeScale would refuse.
        const float fields[] = {0.02f, row.storedMaximum, row.storedScale};
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.resize_uninitialized(sizeof(fields));
        std::memcpy(bytes.data(), fields, sizeof(fields));
        LogCapture capture;
        LoadObjectFromBytes(*time, bytes, 0);
        time->CheckConsistency();
        // The second check finds values already corrected and must add no message. The manager is
        // reused for the rows, so a bad value loaded again is reported again.
        time->CheckConsistency();
        EXPECT_EQ(time->GetTimeScale(), row.keptScale);
        EXPECT_EQ(time->GetMaximumDeltaTime(), row.keptMaximum);
        EXPECT_EQ(capture.Messages(), row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
    }
    DestroyObject(time);
}

// A script's scale: past either limit it is held to it, said the first time of a run for each
// limit; NaN is ignored and the scale stays as it was.
TEST(TimeManagerTest, ASetScalePastEitherLimitIsHeldAndANaNOneIsIgnored)
{
    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    // One manager and one capture serve the rows, so their order counts: the NaN row expects the 2
    // left by the row before it, and of three negative scales and two past 100 only the first of
    // each kind is reported.
    LogCapture capture;
    const struct
    {
        float set;
        float kept;
    } rows[] = {{2.0f, 2.0f},   {std::numeric_limits<float>::quiet_NaN(), 2.0f}, {-1e30f, 0.0f}, {-3.0f, 0.0f},
                {-1.0f, 0.0f},  {1e30f, 100.0f}, {5e30f, 100.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& row : rows)
    {
        time->SetTimeScale(row.set);
        EXPECT_EQ(time->GetTimeScale(), row.kept) << row.set;
    }
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::string>{"Time scale -1e+30 is below 0; it is clamped to 0 (later ones below 0 are clamped without a message).",
                                        "Time scale 1e+30 is past the limit of 100; it is clamped to 100 (later ones past the limit are "
                                        "clamped without a message)."}));
    DestroyObject(time);
}

namespace
{
// Data of a time manager that stored only its fixed step.
class OldStoredTimeManager : public Object
{
public:
    static constexpr const char* kClassName = "TimeManager";
    OldStoredTimeManager() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}

    float m_FixedStep = 0.04f;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(m_FixedStep, "Fixed Timestep");
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(OldStoredTimeManager)
} // namespace

TEST(TimeManagerTransferTest, TheTypeTolerantReadKeepsFieldsTheDataLacks)
{
    RegisterMatchingReadTables();
    OldStoredTimeManager old;
    TypeTree storedTree;
    BuildTypeTreeOfObject(old, storedTree, 0, sizeof(OldStoredTimeManager));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(old, bytes, 0);

    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    // Differs from the default of 1, so a read that reset lacking fields instead of leaving them
    // would be caught. The maximum cannot show that difference, as it holds its default.
    time->SetTimeScale(0.25f);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    ReadObjectWithMatchingRead(*time, storedTree.Root(), reader, 0, bytes.size(), 0);
    EXPECT_EQ(time->GetFixedDeltaTime(), 0.04f);
    EXPECT_EQ(time->GetTimeScale(), 0.25f);
    EXPECT_EQ(time->GetMaximumDeltaTime(), 0.33333334f);
    DestroyObject(time);
}
