/*
 * Each call fetches the time manager again and tests it for null, so the functions work before it
 * exists and need no set-up.
 */
#include "Runtime/Mono/Core/Bindings/TimeBindings.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

float Time_Get_Custom_PropDeltaTime()
{
    const TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetDeltaTime() : 0.0f;
}

float Time_Get_Custom_PropUnscaledTime()
{
    const TimeManager* manager = GetTimeManagerPtr();
    // Narrowing to float costs precision as the run gets longer: from 131072 seconds on,
    // neighbouring values are 1/64 second apart.
    return manager != nullptr ? static_cast<float>(manager->GetFrameRealtimeSinceStartup()) : 0.0f;
}

float Time_Get_Custom_PropUnscaledDeltaTime()
{
    const TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? static_cast<float>(manager->GetUnscaledDeltaTime()) : 0.0f;
}

int Time_Get_Custom_PropFrameCount()
{
    const TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetFrameCount() : 0;
}

float Time_Get_Custom_PropTimeScale()
{
    const TimeManager* manager = GetTimeManagerPtr();
    // Without a manager the scale reads as 0, not as the normal speed of 1.
    return manager != nullptr ? manager->GetTimeScale() : 0.0f;
}

void Time_Set_Custom_PropTimeScale(float scale)
{
    if (TimeManager* manager = GetTimeManagerPtr())
        manager->SetTimeScale(scale);
}
