#pragma once
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

// The most time one update catches up, and so a prewarm simulates: the longest cycle and lifetime
// the settings allow. Past about 1e8 s a 10 s step no longer changes the float that counts it
// down, and the steps never end.
constexpr float kParticleLongestCatchUp = 100000.0f;

// The clocks the particle update reads, with what a process without a time manager sees: no frame
// time, the default fixed step, time 0.
inline float ParticleFrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

inline float ParticleFixedStep()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : TimeManager::kDefaultFixedStep;
}

inline double ParticleCurrentTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
