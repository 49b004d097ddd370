#pragma once
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

// Real time of a headless fixed-step run: it moves only when the player steps it, by one frame's
// time each frame, so that game time, the camera feed's frames and the mixed sound share one time
// line whatever the machine's speed.
class FixedStepClock final : public IRealtimeClock
{
public:
    double GetTimeSinceStartup() override { return m_Seconds; }
    void Advance(double seconds) { m_Seconds += seconds; }

private:
    double m_Seconds = 0.0;
};
