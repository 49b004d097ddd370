/*
 * Turns readings of a real clock into game time, kept as a frame clock and a fixed clock, plus an
 * active copy that readers see. Update reads the real clock once, works out the frame's scaled and
 * limited step and makes the frame clock active. StepFixedTime then moves the fixed clock towards
 * that frame time and makes it active while a step is granted. Because the active clock is a copy,
 * a change to either source reaches readers only with the next copy. ResetTime sets the real-time
 * baselines that Update measures from.
 */
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"

namespace
{
// Two frames closer than this still advance by it (times the scale), so time never stands still
// while the scale is not 0.
constexpr float kTimeManagerTinyElapsed = 0.00001f;
constexpr float kTimeManagerSmoothingStep = 0.2f;
} // namespace

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Has to precede ResetTime, which divides by the fixed step to get its inverse.
    m_FixedTime.deltaTime = kDefaultFixedStep;
    ResetTime(true);
}

double TimeManager::Now()
{
    return m_Clock != nullptr ? m_Clock->GetTimeSinceStartup() : plat::GetTimeSinceStartup();
}

// Only the stored settings change here; the clocks keep their times, and AwakeAfterLoad derives
// the inverse of the fixed step again.
void TimeManager::Reset()
{
    Super::Reset();
    m_FixedTime.deltaTime = kDefaultFixedStep;
    m_TimeScale = 1.0f;
    m_MaximumAllowedTimestep = kDefaultMaximumAllowedTimestep;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    m_FixedTime.deltaTime = std::clamp(m_FixedTime.deltaTime, kMinimumFixedStep, kMaximumFixedStep);
    if (!(std::isfinite(m_MaximumAllowedTimestep) && m_MaximumAllowedTimestep > 0.0f))
    {
        // At 0 or below no game time passes at all.
        ErrorStringObject(Format("TimeManager %s has a stored maximum allowed timestep of %g, not a positive finite number; it takes %g.",
                                 ManagerNameForMessage(*this).c_str(), m_MaximumAllowedTimestep, kDefaultMaximumAllowedTimestep),
                          GetInstanceID());
        m_MaximumAllowedTimestep = kDefaultMaximumAllowedTimestep;
    }
    // Comes after both values are settled, so it compares with the clamped step: a stored step of
    // 50 is 10 by now, and a maximum of 1/3 is raised to 10.
    m_MaximumAllowedTimestep = std::max(m_MaximumAllowedTimestep, m_FixedTime.deltaTime);
    // Below 0 game time runs backwards; NaN stops the game clock for good.
    m_TimeScale = HeldStoredSetting("time scale", m_TimeScale, kMinimumTimeScale, kMaximumTimeScale, 1.0f);
}

void TimeManager::SetTimeScale(float scale)
{
    // A NaN from a script is ignored, as the engine's other NaN settings from scripts are.
    if (std::isnan(scale))
        return;
    // Positive infinity passes the NaN test and ends as 100 here. Each limit has its own flag, so
    // a message about one does not silence the other.
    if (scale > kMaximumTimeScale)
        ErrorOnce(m_SaidSetTimeScaleClamped, Format("Time scale %g is past the limit of %g; it is clamped to %g (later ones past "
                                                    "the limit are clamped without a message).",
                                                    scale, kMaximumTimeScale, kMaximumTimeScale));
    else if (scale < kMinimumTimeScale)
        ErrorOnce(m_SaidSetTimeScaleBelowMinimum, Format("Time scale %g is below %g; it is clamped to %g (later ones below %g are "
                                                         "clamped without a message).",
                                                         scale, kMinimumTimeScale, kMinimumTimeScale, kMinimumTimeScale));
    m_TimeScale = std::clamp(scale, kMinimumTimeScale, kMaximumTimeScale);
}

void TimeManager::ErrorOnce(bool& said, const std::string& message)
{
    if (said)
        return;
    said = true;
    ErrorStringObject(message, GetInstanceID());
}

void TimeManager::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Update smooths the frame clock only, so the fixed clock's smoothed delta is simply its step,
    // taken once the stored step is loaded.
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::SetFixedDeltaTime(float step)
{
    m_FixedTime.deltaTime = step;
    m_FixedTime.invDeltaTime = 1.0f / step;
    // During a fixed step readers see a copy of the fixed clock, so the new step is copied over to
    // show at once.
    SelectActiveTime();
}

void TimeManager::ResetTime(bool keepDelta)
{
    m_FixedTime.curFrameTime = m_FixedTime.lastFrameTime = 0.0;
    m_DynamicTime.curFrameTime = m_DynamicTime.lastFrameTime = 0.0;
    m_DynamicTime.deltaTime = keepDelta ? kDefaultFixedStep : 0.0f;
    m_DynamicTime.invDeltaTime = keepDelta ? 1.0f / kDefaultFixedStep : 0.0f;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;
    m_ActiveTime = m_DynamicTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_FirstFrame = m_FirstFrameAfterReset = m_FirstFixedStep = true;
    m_FrameCount = m_FrameStamp = 0;
    m_FixedStepsThisFrame = 0;

    // One reading serves both baselines, so real time and game time start from the same instant.
    m_RealtimeStartup = m_ZeroTime = Now();
    m_LevelLoadOffset = 0.0;
    m_RealtimeSinceStartup = m_UnscaledDeltaTime = 0.0;
}

void TimeManager::Update()
{
    // Counted before the early return below, so a frame on which game time stands still is
    // numbered too.
    ++m_FrameCount;
    ++m_FrameStamp;
    m_FixedStepsThisFrame = 0;

    const double now = Now();
    const double realtime = now - m_RealtimeStartup;
    // Neither scaled nor limited: a frame 2 s after the previous one gives 2 here, even when game
    // time is held to the maximum timestep.
    m_UnscaledDeltaTime = realtime - m_RealtimeSinceStartup;
    m_RealtimeSinceStartup = realtime;

    // Game time stands still on the first frame after a reset or a level load.
    if (m_FirstFrame)
    {
        // m_ZeroTime stays as it was. ResetTime and DidLoadLevel also set m_FirstFrameAfterReset,
        // so the next Update takes the default step without reading m_ZeroTime and then sets it
        // anew; loading time never enters game time.
        m_FirstFrame = false;
        return;
    }

    // Steps are single precision, added to the double-precision clock.
    const double current = m_DynamicTime.curFrameTime;
    double next;
    if (m_FirstFrameAfterReset)
    {
        next = current + static_cast<double>(m_TimeScale * kDefaultFixedStep);
    }
    else
    {
        // Real time since the last advance, as m_ZeroTime was set to that frame's now minus its
        // game time. With now 10 and game time 4 it became 6; at now 10.5 this gives 0.5. The
        // limit applies before the scale: a maximum of 1/3 at scale 2 advances 0.667, not 1.
        const double elapsed = (now - m_ZeroTime) - current;
        if (elapsed > static_cast<double>(m_MaximumAllowedTimestep))
            next = current + static_cast<double>(m_TimeScale * m_MaximumAllowedTimestep);
        else if (elapsed < static_cast<double>(kTimeManagerTinyElapsed))
            next = current + static_cast<double>(m_TimeScale * kTimeManagerTinyElapsed);
        else if (std::fabs(m_TimeScale - 1.0f) <= 0.000001f)
            next = now - m_ZeroTime;
        else
            next = current + static_cast<double>(m_TimeScale * static_cast<float>(elapsed));
    }

    m_DynamicTime.lastFrameTime = current;
    m_DynamicTime.curFrameTime = next;
    m_DynamicTime.deltaTime = static_cast<float>(next - current);
    // At scale 0 the delta is 0, and this gives 1 instead of dividing by zero.
    m_DynamicTime.invDeltaTime = m_DynamicTime.deltaTime > kTimeManagerTinyElapsed ? 1.0f / m_DynamicTime.deltaTime : 1.0f;

    // From a weight of 0 the first smoothed value is the delta itself; the weight then tends to 1.
    m_DynamicTime.smoothingWeight = m_DynamicTime.smoothingWeight * (1.0f - kTimeManagerSmoothingStep) + kTimeManagerSmoothingStep;
    // Deltas of 0.02 then 0.04 from weight 0: the weight is 0.2, the share 1 and the result 0.02;
    // then the weight is 0.36, the share 0.556 and the result about 0.031.
    const float share = kTimeManagerSmoothingStep / m_DynamicTime.smoothingWeight;
    m_DynamicTime.smoothDeltaTime = (1.0f - share) * m_DynamicTime.smoothDeltaTime + share * m_DynamicTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    // The next frame measures real time from this one.
    m_ZeroTime = now - next;

    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        // The default step was not measured; from weight 0 the next frame's share is 1, which
        // drops it from the smoothing.
        m_DynamicTime.smoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.curFrameTime + static_cast<double>(m_FixedTime.deltaTime);
    // After a reset both clocks are 0 and a step of 0.02 is not due, yet the first call is granted
    // at time 0 through m_FirstFixedStep. The second call answers false. Once the frame clock
    // reaches 0.02, the next step is due and moves the fixed clock there.
    const bool due = next <= m_DynamicTime.curFrameTime;
    if (due && m_FixedStepsThisFrame >= kMaximumFixedStepsPerFrame)
    {
        // The steps this frame could not run are dropped, not owed to the next frame; this also
        // ends a step too small to move a clock this far.
        if (!m_SaidFixedStepsCapped)
        {
            m_SaidFixedStepsCapped = true;
            WarningStringObject(Format("TimeManager %s: a frame needed more than %d fixed steps of %g s (time scale %g); the fixed "
                                       "clock skips ahead to the frame time.",
                                       ManagerNameForMessage(*this).c_str(), kMaximumFixedStepsPerFrame, m_FixedTime.deltaTime,
                                       m_TimeScale),
                                GetInstanceID());
        }
        m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
        // With a step of 0.0001 and a frame of 1/3 s, 2000 steps reach about 0.2; the clock then
        // jumps the remaining 0.133 without running steps for it.
        m_FixedTime.curFrameTime = m_DynamicTime.curFrameTime;
        m_InFixedStep = false;
        m_ActiveTime = m_DynamicTime;
        return false;
    }
    if (due)
    {
        m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
        if (!m_FirstFixedStep)
            m_FixedTime.curFrameTime = next;
    }
    else if (m_FirstFixedStep)
    {
        m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
    }
    else
    {
        // Less than one step remains, so readers go back to frame time until a later step is
        // granted.
        m_InFixedStep = false;
        m_ActiveTime = m_DynamicTime;
        return false;
    }
    m_InFixedStep = true;
    // Copied after the fixed clock has moved, so code run in this step reads the step's own time.
    m_ActiveTime = m_FixedTime;
    m_FirstFixedStep = false;
    ++m_FixedStepsThisFrame;
    return true;
}

void TimeManager::DidLoadLevel()
{
    // Added to the active time, this counts from the load: loaded at 12.5, a frame at 15 reads
    // 2.5.
    m_LevelLoadOffset = -m_DynamicTime.curFrameTime;
    m_FirstFrame = m_FirstFrameAfterReset = true;
}

double TimeManager::GetRealtimeSinceStartup()
{
    return Now() - m_RealtimeStartup;
}

void TimeManager::SetFixedTime(double seconds)
{
    m_FixedTime.curFrameTime = seconds;
    SelectActiveTime();
}

void TimeManager::SetFrameTime(double seconds)
{
    m_DynamicTime.curFrameTime = seconds;
    SelectActiveTime();
}

void TimeManager::SetInsideFixedStep(bool inside)
{
    m_InFixedStep = inside;
    // Swaps the active copy along with the flag, so readers never see the clock of the other
    // state.
    SelectActiveTime();
}

TimeManager* GetTimeManagerPtr()
{
    return ObjectCast<TimeManager>(GetManagerFromSlot(kTimeManagerSlot));
}

TimeManager& GetTimeManager()
{
    // The pointer is not checked, so the slot must already hold a time manager; GetTimeManagerPtr
    // suits callers that may run earlier.
    return *GetTimeManagerPtr();
}

void RegisterClassCallbacks_TimeManager()
{
    RegisterClassCallbacks(TimeManager::kClassID, &RegisterObjectClass<TimeManager>, nullptr, nullptr, nullptr);
}
