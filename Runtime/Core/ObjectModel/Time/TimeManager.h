#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"

// Where a time manager reads real time: seconds since start-up on a monotonic clock. The platform
// clock unless a test installs its own.
class IRealtimeClock
{
public:
    virtual ~IRealtimeClock() = default;
    virtual double GetTimeSinceStartup() = 0;
};

// One clock of the time manager. Times are seconds of game time in double precision; the deltas
// are single precision, as every reader takes them.
struct TimeHolder
{
    double curFrameTime = 0.0;
    double lastFrameTime = 0.0;
    float deltaTime = 0.0f;       // of the fixed clock: the fixed step
    float smoothDeltaTime = 0.0f;
    float smoothingWeight = 0.0f; // bias correction of the smoothing, 0 right after a reset
    float invDeltaTime = 0.0f;    // 1 when the delta is too small to invert
};

// Owns game time (manager slot 7): the frame clock that advances once per frame, the fixed clock
// that advances in equal steps inside a frame and never runs ahead of it, the time scale, the
// limit on how far one frame may jump, smoothed deltas, frame counters and real time since
// start-up. The player loop calls Update at the start of every frame and StepFixedTime until it
// answers false. Main thread only.
class TimeManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager, false)
public:
    static constexpr float kDefaultFixedStep = 0.02f;
    static constexpr float kDefaultMaximumAllowedTimestep = 1.0f / 3.0f;
    static constexpr float kMinimumFixedStep = 0.0001f;
    static constexpr float kMaximumFixedStep = 10.0f;
    // A frame's game time is the scale times at most the maximum allowed timestep, and the fixed
    // steps follow it: past a limit a frame's steps would never end (a double stops adding 0.02
    // long before 1e30). Fast-forwarding by tens stays exact; game time never runs backwards.
    // Stored and set scales past either limit are held to it, each path and limit with one
    // message; a stored NaN takes 1 with a message, a set one is ignored.
    static constexpr float kMaximumTimeScale = 100.0f;
    static constexpr float kMinimumTimeScale = 0.0f;
    // The fixed steps one frame may run: the limit at the default fixed step and maximum allowed
    // timestep needs 1667. A frame that needs more (a tiny fixed step, a large stored maximum)
    // runs these and moves the fixed clock on to the frame time, so no debt is carried over.
    static constexpr int kMaximumFixedStepsPerFrame = 2000;
    static_assert(kMaximumFixedStepsPerFrame >= kMaximumTimeScale * kDefaultMaximumAllowedTimestep / kDefaultFixedStep + 1.0f);

    // Only the fixed step is set here; the other stored fields wait for Reset or loading.
    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    // Fixed step 0.02, time scale 1, maximum allowed timestep 1/3.
    void Reset() override;
    // Clamps the fixed step to 0.0001-10 and raises the maximum allowed timestep to it; a maximum
    // allowed timestep that is not a positive finite number takes the default, a time scale past
    // kMinimumTimeScale or kMaximumTimeScale is held to it, and a NaN one takes 1, each with a
    // message naming the file.
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;

    // Stored: "Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale" (TimeManagerTransfer.cpp).
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Where real time comes from: the platform clock (null), a test's, or the player's fixed-step
    // clock of a headless run. The clock must outlive its use; time taken from the old clock stays,
    // so the clock is installed before ResetTime.
    void SetRealtimeClock(IRealtimeClock* clock) { m_Clock = clock; }

    // Both clocks back to 0 and the first-frame rules armed; keepDelta leaves the frame delta at
    // the default step (0.02) instead of 0.
    void ResetTime(bool keepDelta);
    // The per-frame advance.
    void Update();
    // Grants one fixed step while fixed time plus the step is not past frame time (the first call
    // after a reset grants one without advancing); makes the fixed clock current while granted.
    // At most kMaximumFixedStepsPerFrame are granted between two Updates.
    bool StepFixedTime();
    // After a level replaced the previous one: the next frame does not advance time.
    void DidLoadLevel();
    // On a pause-state change: the next advance is one default step, not the paused time.
    void MarkFirstFrameStep() { m_FirstFrameAfterReset = true; }

    // Real time since the last ResetTime, taken now (not at the start of the frame).
    double GetRealtimeSinceStartup();

    // Seconds on the fixed-step clock: the time of the fixed step that runs or ran last.
    double GetFixedTime() const { return m_FixedTime.curFrameTime; }
    // Seconds on the per-frame clock: the time of the current frame.
    double GetFrameTime() const { return m_DynamicTime.curFrameTime; }
    // The time scripts read: the fixed-step time while a fixed step runs, the frame time otherwise.
    double GetCurTime() const { return m_ActiveTime.curFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetFrameStamp() const { return m_FrameStamp; }
    bool IsInsideFixedStep() const { return m_InFixedStep; }
    // Game time since the last level load.
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.curFrameTime + m_LevelLoadOffset; }
    // Real time at the start of this frame, and its change since the previous frame.
    double GetFrameRealtimeSinceStartup() const { return m_RealtimeSinceStartup; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    const TimeHolder& GetFixedTimeHolder() const { return m_FixedTime; }
    const TimeHolder& GetDynamicTimeHolder() const { return m_DynamicTime; }

    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    void SetFixedDeltaTime(float step);
    float GetTimeScale() const { return m_TimeScale; }
    // What code and scripts set: a scale past kMinimumTimeScale or kMaximumTimeScale is held to it
    // (the first such setting of a run past each limit says so); NaN is ignored.
    void SetTimeScale(float scale);
    float GetMaximumDeltaTime() const { return m_MaximumAllowedTimestep; }
    void SetMaximumDeltaTime(float maximum) { m_MaximumAllowedTimestep = maximum; }

    // Set the clocks directly, for tests that stand in for the player loop.
    void SetFixedTime(double seconds);
    void SetFrameTime(double seconds);
    void SetFrameCount(int frameCount) { m_FrameCount = frameCount; }
    void SetInsideFixedStep(bool inside);

private:
    double Now();
    // Logs the error of this manager unless said is set already, and sets it.
    void ErrorOnce(bool& said, const std::string& message);
    void SelectActiveTime() { m_ActiveTime = m_InFixedStep ? m_FixedTime : m_DynamicTime; }

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime; // a copy of the fixed clock during a fixed step, else of the frame clock
    bool m_FirstFrame = true;
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFixedStep = true;
    int m_FrameCount = 0;
    int m_FrameStamp = 0;
    double m_ZeroTime = 0.0;        // real time at which game time would have been 0
    double m_RealtimeStartup = 0.0; // real time at the last ResetTime
    double m_LevelLoadOffset = 0.0; // minus the frame time at the last level load
    double m_RealtimeSinceStartup = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_InFixedStep = false;
    int m_FixedStepsThisFrame = 0;
    bool m_SaidSetTimeScaleClamped = false;
    bool m_SaidSetTimeScaleBelowMinimum = false;
    bool m_SaidFixedStepsCapped = false;
    float m_TimeScale = 1.0f;
    float m_MaximumAllowedTimestep = kDefaultMaximumAllowedTimestep;
    IRealtimeClock* m_Clock = nullptr;
};

// The manager of slot 7, or null before the global managers exist.
TimeManager* GetTimeManagerPtr();
// The same, for callers that run while the global managers exist.
TimeManager& GetTimeManager();
