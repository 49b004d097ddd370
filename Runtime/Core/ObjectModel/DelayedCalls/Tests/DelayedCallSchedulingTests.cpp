/*
 * Checks when queued calls come due, which passes run them, in what order, and when repeating
 * calls run again. Most tests set the clocks or the frame number, schedule probes and then run
 * passes by bit mask: 4, 1, 2 and 32. Clocks must be set before Schedule, because the due time is
 * worked out there, and again before a pass to move time on. Results are read from the probes'
 * counters and from m_Log, where "name" is a call and "~name" its clean-up.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/Tests/DelayedCallTestFixture.h"

using Log = std::vector<std::string>;

namespace
{
struct DueTimeRow
{
    const char* what;
    int mode;
    double fixedTime;
    double frameTime;
    bool insideFixedStep; // decides the current time at scheduling
    float delay;
    double expectedDue;
};

// The two clocks differ in every row, so a due time taken from the wrong one misses expectedDue.
// Mode 3 joins bits 1 and 2: with clocks 10 and 20 the due time is 10 + 2 = 12, with 30 and 20 it
// is 20 + 2 = 22.
const DueTimeRow kDueTimeRows[] = {
    {"fixed step counts from the fixed-step time", DelayedCallManager::kRunFixedStep, 10.0, 20.0, false, 2.0f, 12.0},
    {"update counts from the frame time", DelayedCallManager::kRunUpdate, 30.0, 20.0, true, 2.0f, 22.0},
    {"fixed step and update take the smaller clock", 3, 10.0, 20.0, false, 2.0f, 12.0},
    {"fixed step and update take the smaller clock (frame)", 3, 30.0, 20.0, false, 2.0f, 22.0},
    {"other modes count from the current time (frame)", DelayedCallManager::kRunEndOfFrame, 10.0, 20.0, false, 2.0f, 22.0},
    {"other modes count from the current time (fixed step)", DelayedCallManager::kRunFrameStart, 10.0, 20.0, true, 2.0f, 12.0},
};
} // namespace

TEST_F(DelayedCallTest, DueTimeCountsFromTheClockTheModeSelects)
{
    for (const DueTimeRow& row : kDueTimeRows)
    {
        SCOPED_TRACE(row.what);
        Probe& probe = MakeProbe(row.what);
        SetTimes(row.fixedTime, row.frameTime, row.insideFixedStep);
        Schedule(probe, row.mode, row.delay);

        // The pass reads the current time: run it on the frame clock just before and at the due time.
        SetTimes(0.0, row.expectedDue - 0.001);
        // The mode's bits serve as the pass mask too. The due time is inclusive: for the first row
        // nothing runs at 11.999, and the call runs at exactly 12.
        Pass(row.mode);
        EXPECT_EQ(probe.calls, 0);
        SetTimes(0.0, row.expectedDue);
        Pass(row.mode);
        EXPECT_EQ(probe.calls, 1);
    }
}

TEST_F(DelayedCallTest, EachPassRunsOnlyTheModesThatShareItsBit)
{
    struct Row
    {
        int mode;
        int passes[5]; // runs expected in the passes 4, 1, 2, 2, 32 of one frame, cumulative
    };
    const Row rows[] = {
        {DelayedCallManager::kRunFrameStart, {1, 1, 1, 1, 1}},
        {DelayedCallManager::kRunFixedStep, {0, 1, 1, 1, 1}},
        {DelayedCallManager::kRunUpdate, {0, 0, 1, 1, 1}},
        {DelayedCallManager::kRunEndOfFrame, {0, 0, 0, 0, 1}},
        {DelayedCallManager::kRunOnClear, {0, 0, 0, 0, 0}},
    };
    // Pass 2 comes twice to show that a call that has run is gone from the queue. The kRunOnClear
    // call matches none of these masks and is still queued when the test ends.
    const int passMasks[5] = {4, 1, 2, 2, 32};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        Probe& probe = MakeProbe("probe");
        Schedule(probe, row.mode, 0.0f);
        for (int pass = 0; pass < 5; ++pass)
        {
            Pass(passMasks[pass]);
            EXPECT_EQ(probe.calls, row.passes[pass]) << "pass " << pass;
        }
    }
}

TEST_F(DelayedCallTest, ScriptStartRunsOnceInTheFirstOfItsPasses)
{
    const int firstPasses[] = {4, 1, 2};
    for (int firstPass : firstPasses)
    {
        SCOPED_TRACE(firstPass);
        Probe& start = MakeProbe("start");
        SetTimes(5.0, 5.0);
        // Mode 7 is 4 + 2 + 1, so pass 32 shares no bit with it, although the negative delay makes
        // the call due at once. Whichever of the three matching passes comes first uses the call
        // up.
        Schedule(start, 7, -10.0f);
        Pass(32);
        EXPECT_EQ(start.calls, 0);
        Pass(firstPass);
        EXPECT_EQ(start.calls, 1);
        Pass(4);
        Pass(1);
        Pass(2);
        EXPECT_EQ(start.calls, 1);
        EXPECT_EQ(start.cleanups, 1);
    }
}

TEST_F(DelayedCallTest, CallScheduledDuringAPassWaitsForALaterPass)
{
    Probe& inner = MakeProbe("inner");
    Probe& outer = MakeProbe("outer");
    outer.actionData = &inner;
    outer.action = [](Probe& probe, Object*) {
        probe.test->Schedule(*static_cast<Probe*>(probe.actionData), DelayedCallManager::kRunUpdate, 0.0f);
    };
    Schedule(outer, DelayedCallManager::kRunUpdate, 0.0f);

    // The inner call is due at once and matches the running pass, yet the first pass must end
    // without it.
    Pass(2);
    EXPECT_EQ(m_Log, (Log{"outer", "~outer"}));
    Pass(2);
    EXPECT_EQ(m_Log, (Log{"outer", "~outer", "inner", "~inner"}));
}

TEST_F(DelayedCallTest, WaitForNextFrameSkipsTheFrameItWasScheduledIn)
{
    Probe& probe = MakeProbe("next");
    SetFrame(7);
    Schedule(probe, DelayedCallManager::kRunUpdate | DelayedCallManager::kWaitForNextFrame, 0.0f);
    Pass(2);
    Pass(2);
    Pass(4);
    EXPECT_EQ(probe.calls, 0);
    SetFrame(8);
    Pass(2);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(DelayedCallTest, CallsWithEqualDueTimesRunInSchedulingOrder)
{
    SetTimes(1.0, 1.0);
    // The due times are 2, 1.5, 2 and 2: "early" moves to the front, and the equal times keep the
    // order a, b, c.
    Schedule(MakeProbe("a"), DelayedCallManager::kRunUpdate, 1.0f);
    Schedule(MakeProbe("early"), DelayedCallManager::kRunUpdate, 0.5f);
    Schedule(MakeProbe("b"), DelayedCallManager::kRunUpdate, 1.0f);
    Schedule(MakeProbe("c"), DelayedCallManager::kRunUpdate, 1.0f);
    SetTimes(2.0, 2.0);
    Pass(2);
    EXPECT_EQ(m_Log, (Log{"early", "~early", "a", "~a", "b", "~b", "c", "~c"}));
}

TEST_F(DelayedCallTest, CallOfADestroyedObjectIsDroppedWithItsCleanupAtTheFirstMatchingPassAfterItsDueTime)
{
    Object& owner = MakeObject();
    Probe& probe = MakeProbe("gone");
    Schedule(probe, DelayedCallManager::kRunUpdate, 5.0f, 0.0f, &owner);
    DestroyObject(&owner);

    SetTimes(0.0, 1.0);
    Pass(2);
    SetTimes(0.0, 6.0);
    // At 6 the call is due, but pass 4 shares no bit with it, so the entry stays although its
    // owner is gone. The next pass 2 drops it: a clean-up without a call.
    Pass(4);
    EXPECT_EQ(probe.cleanups, 0);
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 1u);
    Pass(2);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(probe.cleanups, 1);
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
}

TEST_F(DelayedCallTest, RepeatingCallRunsAgainInThePassOnlyWhenItSortsAtOrAfterTheNextEntry)
{
    Probe& tick = MakeProbe("tick");
    Schedule(tick, DelayedCallManager::kRunUpdate, 0.0f, 1.0f);
    Schedule(MakeProbe("between"), DelayedCallManager::kRunUpdate, 0.5f);
    Schedule(MakeProbe("later"), DelayedCallManager::kRunUpdate, 10.0f);
    SetTimes(0.0, 3.5);
    Pass(2);
    // tick (0) runs, its copy (1) sorts after "between" (0.5), the next to run, and runs once
    // more; that copy's copy (2) sorts before "later", the next entry then, and waits.
    EXPECT_EQ(m_Log, (Log{"tick", "between", "~between", "tick"}));
    // The queue now starts with the copy due at 2. Its own copy, due at 3, sorts before "later" at
    // 10 and waits, though the clock at 3.5 is already past it.
    m_Log.clear();
    Pass(2);
    EXPECT_EQ(m_Log, (Log{"tick"}));
    SetTimes(0.0, 10.0);
    m_Log.clear();
    Pass(2);
    // The copy (4) sorts before "later"; after "later" the queue holds nothing further to run.
    EXPECT_EQ(m_Log, (Log{"tick", "later", "~later"}));
    EXPECT_EQ(tick.cleanups, 0);
}

TEST_F(DelayedCallTest, RepeatingCallWhoseRateCannotMoveItsDueTimeRunsOncePerPass)
{
    // At 1e17 seconds a rate of a millisecond is lost to rounding: the due times never advance,
    // and each copy sorts behind the other call, which is the next to run.
    const double hugeTime = 1e17;
    // Doubles near 1e17 lie 16 apart, so adding 0.001 gives back the same number; the test proves
    // nothing unless this holds.
    ASSERT_EQ(hugeTime + 0.001f, hugeTime);
    SetTimes(0.0, hugeTime);
    // Should the pass loop, the calls cancel themselves after a while so that the test can fail.
    const auto stopRunaway = [](Probe& probe, Object* object) {
        // The expected run makes two calls per probe, so 100 is reached only in a runaway pass.
        if (probe.calls == 100)
            probe.test->m_Calls->CancelMatching(object->GetInstanceID(), &RecordCall, nullptr, nullptr);
    };
    Probe& first = MakeProbe("first");
    Probe& second = MakeProbe("second");
    first.action = stopRunaway;
    second.action = stopRunaway;
    Schedule(first, DelayedCallManager::kRunUpdate, 0.0f, 0.001f);
    Schedule(second, DelayedCallManager::kRunUpdate, 0.0f, 0.001f);

    Pass(2);
    EXPECT_EQ(m_Log, (Log{"first", "second"}));
    Pass(2);
    EXPECT_EQ(m_Log, (Log{"first", "second", "first", "second"}));
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 2u);
}

TEST_F(DelayedCallTest, DownloadPollRunsOncePerFrameFromTheNextFrameOn)
{
    Probe& poll = MakeProbe("poll");
    SetFrame(1);
    SetTimes(0.0, 10.0);
    Schedule(poll, 10, 0.0f, -1.0f);
    Pass(2);
    Pass(2);
    EXPECT_EQ(poll.calls, 0);
    for (int frame = 2; frame <= 4; ++frame)
    {
        SetFrame(frame);
        SetTimes(0.0, 10.0 + frame);
        Pass(4);
        Pass(2);
        Pass(2);
        Pass(32);
        // Two update passes per frame still add a single call: the count is 1 after frame 2 and 3
        // after frame 4.
        EXPECT_EQ(poll.calls, frame - 1);
    }
    EXPECT_EQ(poll.cleanups, 0);
}

TEST_F(DelayedCallTest, NotANumberDelayOrRateIsTakenAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Probe& odd = MakeProbe("nan");
    Probe& later = MakeProbe("later");
    SetTimes(0.0, 1.0);
    // NaN compares false with every number, so kept as it is it could neither be sorted nor come
    // due. Taken as 0, the delay makes the call due at 1 and the rate makes it a single run, as
    // the clean-up shows.
    Schedule(odd, DelayedCallManager::kRunUpdate, nan, nan);
    Schedule(later, DelayedCallManager::kRunUpdate, 1.0f);
    Pass(2);
    EXPECT_EQ(m_Log, (Log{"nan", "~nan"}));
    SetTimes(0.0, 2.0);
    Pass(2);
    EXPECT_EQ(later.calls, 1);
}

TEST_F(DelayedCallTest, WithoutATimeManagerTheClocksReadZero)
{
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    Probe& probe = MakeProbe("untimed");
    Schedule(probe, DelayedCallManager::kRunUpdate, 0.0f);
    Pass(2);
    EXPECT_EQ(probe.calls, 1);
    // TearDown removes the managers that SetUp installed, so the slot gets its manager back first.
    SetManagerInSlot(kTimeManagerSlot, m_Time);
}
