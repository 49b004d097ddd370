/*
 * Checks that DestroyObjectDelayed queues a destruction which pass 1 or 2 carries out once it is
 * due, and which a clear carries out early. Some tests install a recorder as the immediate
 * destroy; it notes its arguments in gImmediateDestroys and then destroys the object itself.
 * Results are looked up by a saved instance ID, because the reference is dead once the destruction
 * has run.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/Tests/DelayedCallTestFixture.h"

namespace
{
struct ImmediateDestroyRecord
{
    int calls = 0;
    int instanceID = 0;
    // Starts as true, so that a false seen later can only come from a recorded call.
    bool skipDependencyCheck = true;
};
ImmediateDestroyRecord gImmediateDestroys;

class RecordingImmediateDestroy final : public IImmediateDestroy
{
public:
    void DestroyObjectImmediate(Object* object, bool skipDependencyCheck) override
    {
        ++gImmediateDestroys.calls;
        // Read before DestroyObject, after which the object is gone.
        gImmediateDestroys.instanceID = object->GetInstanceID();
        gImmediateDestroys.skipDependencyCheck = skipDependencyCheck;
        DestroyObject(object);
    }
};
RecordingImmediateDestroy gRecordingImmediateDestroy;

class DelayedDestructionTest : public DelayedCallTest
{
protected:
    void SetUp() override
    {
        DelayedCallTest::SetUp();
        // The record is global and outlives a test, so it starts afresh here.
        gImmediateDestroys = ImmediateDestroyRecord();
    }
    void TearDown() override
    {
        // Uninstalled before the base class clears the queue, so destructions still waiting no
        // longer go to the recorder.
        SetIImmediateDestroy(nullptr);
        DelayedCallTest::TearDown();
    }
};
} // namespace

TEST_F(DelayedDestructionTest, DestroysInTheFirstFixedStepOrUpdatePassAfterTheDelay)
{
    const int passes[] = {1, 2};
    for (int pass : passes)
    {
        SCOPED_TRACE(pass);
        Object& doomed = MakeObject();
        const int instanceID = doomed.GetInstanceID();
        SetTimes(10.0, 10.0);
        DestroyObjectDelayed(&doomed, 2.0f);

        SetTimes(11.0, 11.0);
        Pass(1);
        Pass(2);
        SetTimes(12.0, 12.0);
        // The destruction is due at 10 + 2 = 12: passes 1 and 2 came too early at 11, and passes 4
        // and 32 share no bit with it at 12.
        Pass(4);
        Pass(32);
        ASSERT_NE(FindInstanceIDInMap(instanceID), nullptr);
        Pass(pass);
        EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
        EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
    }
}

TEST_F(DelayedDestructionTest, GoesThroughTheInstalledImmediateDestroyWithTheDependencyCheck)
{
    SetIImmediateDestroy(&gRecordingImmediateDestroy);
    Object& doomed = MakeObject();
    const int instanceID = doomed.GetInstanceID();
    DestroyObjectDelayed(&doomed, 0.0f);
    Pass(2);
    EXPECT_EQ(gImmediateDestroys.calls, 1);
    EXPECT_EQ(gImmediateDestroys.instanceID, instanceID);
    EXPECT_FALSE(gImmediateDestroys.skipDependencyCheck);
    EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
}

TEST_F(DelayedDestructionTest, ADestructionNotYetDueIsCarriedOutByTheClear)
{
    Object& doomed = MakeObject();
    const int instanceID = doomed.GetInstanceID();
    DestroyObjectDelayed(&doomed, 1000.0f);
    m_Calls->ClearAll();
    EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
}

TEST_F(DelayedDestructionTest, AnObjectAlreadyGoneOrNullIsSkipped)
{
    SetIImmediateDestroy(&gRecordingImmediateDestroy);
    Object& doomed = MakeObject();
    DestroyObjectDelayed(&doomed, 0.0f);
    DestroyObjectDelayed(nullptr, 0.0f);
    DestroyObject(&doomed);
    // Null is queued like an object, which gives two entries; the pass removes both without
    // reaching the recorder.
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 2u);
    Pass(2);
    EXPECT_EQ(gImmediateDestroys.calls, 0);
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
}
