#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

// A time manager on a clock the test moves: Frame(dt) makes the next frame dt seconds long.
class SteppedTimeManager
{
public:
    SteppedTimeManager()
    {
        m_Time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        m_Time->Reset();
        m_Time->SetRealtimeClock(&m_Clock);
        m_Time->SetMaximumDeltaTime(100000.0f);
        m_Time->ResetTime(false);
        // Time stands still on the first frame after a reset and takes the fixed step on the
        // second; from then on a frame lasts what the clock moved.
        Frame(0.02);
        Frame(0.02);
    }
    ~SteppedTimeManager()
    {
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DestroyObject(m_Time);
    }
    SteppedTimeManager(const SteppedTimeManager&) = delete;
    SteppedTimeManager& operator=(const SteppedTimeManager&) = delete;

    void Frame(double seconds)
    {
        m_Clock.seconds += seconds;
        m_Time->Update();
    }
    TimeManager& Get() { return *m_Time; }

private:
    class Clock final : public IRealtimeClock
    {
    public:
        double GetTimeSinceStartup() override { return seconds; }
        double seconds = 10.0;
    };
    Clock m_Clock;
    TimeManager* m_Time = nullptr;
};
