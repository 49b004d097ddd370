/*
 * Checks how entries leave the queue by cancelling, clearing or destroying the manager, both from
 * outside and from inside a running call. Calls and clean-ups write to one shared log, a clean-up
 * as the probe's name after a tilde, so each log comparison checks order as well as count. The
 * queue count then shows which entries stayed behind.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/Tests/DelayedCallTestFixture.h"

using Log = std::vector<std::string>;

namespace
{
bool MatchNothing(void*, void*)
{
    return false;
}

// Matches the entries whose user data is the match data.
bool MatchUserData(void* userData, void* matchData)
{
    return userData == matchData;
}
} // namespace

TEST_F(DelayedCallTest, CancelMatchingWithAMatchThatAnswersFalseRemovesNothing)
{
    Schedule(MakeProbe("a"), DelayedCallManager::kRunUpdate, 1.0f);
    Schedule(MakeProbe("b"), DelayedCallManager::kRunUpdate, 2.0f);
    // Both entries pass the instance ID and callback tests, so the match function alone decides
    // that they stay.
    m_Calls->CancelMatching(m_Owner->GetInstanceID(), &RecordCall, &MatchNothing, nullptr);
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 2u);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(DelayedCallTest, CancelMatchingRemovesOnlyThatObjectsMatchingCallsAndRunsTheirCleanups)
{
    Object& other = MakeObject();
    Probe& keep = MakeProbe("keep");
    Probe& drop = MakeProbe("drop");
    Schedule(keep, DelayedCallManager::kRunUpdate, 1.0f);
    Schedule(drop, DelayedCallManager::kRunUpdate, 2.0f);
    // Five entries are queued, and only this one and the one before it agree in object, callback
    // and user data. The last two share the user data but differ in object or in callback, so the
    // first cancel leaves 5 - 2 = 3.
    Schedule(drop, DelayedCallManager::kRunFixedStep, 3.0f, 1.0f);
    Schedule(drop, DelayedCallManager::kRunUpdate, 3.0f, 0.0f, &other);
    m_Calls->Schedule(&RecordOtherCall, m_Owner->GetInstanceID(), &drop, &RecordCleanup,
                      DelayedCallManager::kRunUpdate, 4.0f, 0.0f);

    m_Calls->CancelMatching(m_Owner->GetInstanceID(), &RecordCall, &MatchUserData, &drop);
    EXPECT_EQ(m_Log, (Log{"~drop", "~drop"}));
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 3u);

    // Without a match function every call of the object and function goes.
    m_Calls->CancelMatching(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr);
    EXPECT_EQ(m_Log, (Log{"~drop", "~drop", "~keep"}));
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 2u);
}

TEST_F(DelayedCallTest, CancelByEitherFunctionRemovesBothFunctionsOfTheObject)
{
    Object& other = MakeObject();
    Schedule(MakeProbe("a"), DelayedCallManager::kRunUpdate, 1.0f);
    m_Calls->Schedule(&RecordOtherCall, m_Owner->GetInstanceID(), &MakeProbe("b"), &RecordCleanup,
                      DelayedCallManager::kRunUpdate, 2.0f, 0.0f);
    Schedule(MakeProbe("elsewhere"), DelayedCallManager::kRunUpdate, 1.0f, 0.0f, &other);

    m_Calls->CancelByEitherFunction(m_Owner->GetInstanceID(), &RecordCall, &RecordOtherCall);
    // Clean-ups run in queue order, by due time: 1 second before 2. The entry of the other object
    // is also due at 1 second but has a different instance ID.
    EXPECT_EQ(m_Log, (Log{"~a", "~b"}));
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 1u);
}

TEST_F(DelayedCallTest, CancellingTheNextCallFromInsideACallSkipsItSafely)
{
    Probe& canceller = MakeProbe("canceller");
    Probe& victim = MakeProbe("victim");
    Probe& after = MakeProbe("after");
    canceller.action = [](Probe& probe, Object* object) {
        // Passing the same function twice narrows the cancel to that one callback, so the entry
        // named after stays queued.
        probe.test->m_Calls->CancelByEitherFunction(object->GetInstanceID(), &RecordOtherCall, &RecordOtherCall);
    };
    Schedule(canceller, DelayedCallManager::kRunUpdate, 0.0f);
    m_Calls->Schedule(&RecordOtherCall, m_Owner->GetInstanceID(), &victim, &RecordCleanup,
                      DelayedCallManager::kRunUpdate, 0.0f, 0.0f);
    Schedule(after, DelayedCallManager::kRunUpdate, 0.0f);

    Pass(2);
    // Equal due times run in insertion order, so victim is the stored next entry while canceller
    // runs; EraseEntry moves that position on to after. The victim's clean-up runs inside the
    // canceller's call and is therefore logged before the canceller's own.
    EXPECT_EQ(m_Log, (Log{"canceller", "~victim", "~canceller", "after", "~after"}));
    EXPECT_EQ(victim.calls, 0);
}

TEST_F(DelayedCallTest, ClearAllRunsOnClearCallsOfLiveObjectsThenEveryCleanup)
{
    Object& gone = MakeObject();
    Schedule(MakeProbe("plain"), DelayedCallManager::kRunUpdate, 100.0f);
    Schedule(MakeProbe("onClear"), DelayedCallManager::kRunUpdate | DelayedCallManager::kRunOnClear, 200.0f);
    Schedule(MakeProbe("goneOnClear"), DelayedCallManager::kRunOnClear, 50.0f, 0.0f, &gone);
    // Destroying the object leaves its entry queued. ClearAll then finds no object for the ID and
    // skips the call, but still runs the clean-up.
    DestroyObject(&gone);

    m_Calls->ClearAll();
    // The clean-ups follow the due times (50, 100, 200), not the order of scheduling.
    EXPECT_EQ(m_Log, (Log{"onClear", "~goneOnClear", "~plain", "~onClear"}));
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
}

TEST_F(DelayedCallTest, ClearAllFromInsideAPassEndsThePass)
{
    Probe& clearer = MakeProbe("clearer");
    clearer.action = [](Probe& probe, Object*) { probe.test->m_Calls->ClearAll(); };
    Schedule(clearer, DelayedCallManager::kRunUpdate, 0.0f);
    // This entry lacks kRunOnClear, so clearing gives it a clean-up and no call. ClearAll also
    // sets the stored next position to the end, which stops the loop in Update.
    Schedule(MakeProbe("next"), DelayedCallManager::kRunUpdate, 0.0f);

    Pass(2);
    // The running call left the queue before it ran; its clean-up follows the call.
    EXPECT_EQ(m_Log, (Log{"clearer", "~next", "~clearer"}));
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
}

TEST_F(DelayedCallTest, DestroyingTheManagerClearsItsQueue)
{
    Probe& probe = MakeProbe("shutdown");
    Schedule(probe, DelayedCallManager::kRunOnClear, 10.0f);
    // The ID is read first because m_Calls must not be dereferenced once the manager is destroyed.
    const int managerID = m_Calls->GetInstanceID();
    DestroyObject(m_Calls);
    EXPECT_EQ(m_Log, (Log{"shutdown", "~shutdown"}));
    EXPECT_EQ(FindInstanceIDInMap(managerID), nullptr);
    // A destroyed manager leaves its slot; tear-down has nothing more of it to destroy.
    EXPECT_EQ(GetManagerFromSlot(kDelayedCallManagerSlot), nullptr);
    m_Calls = nullptr;
}
