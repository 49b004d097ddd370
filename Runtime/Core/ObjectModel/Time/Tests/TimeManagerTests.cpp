#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

TEST(TimeManagerTest, CurrentTimeFollowsTheFixedStepClockOnlyDuringAFixedStep)
{
    TimeManager* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(time, nullptr);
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
