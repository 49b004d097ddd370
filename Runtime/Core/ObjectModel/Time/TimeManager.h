#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"

// The engine's clocks (manager slot 7). The player loop advances them; everything else only reads
// them. This holds just the clocks the object model reads: the per-frame clock, the fixed-step
// clock, whether a fixed step is running, and the frame count. Main thread only.
class TimeManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager, false)
public:
    TimeManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // Seconds on the fixed-step clock: the time of the fixed step that runs or ran last.
    double GetFixedTime() const { return m_FixedTime; }
    // Seconds on the per-frame clock: the time of the current frame.
    double GetFrameTime() const { return m_FrameTime; }
    // The time scripts read: the fixed-step time while a fixed step runs, the frame time otherwise.
    double GetCurTime() const { return m_InsideFixedStep ? m_FixedTime : m_FrameTime; }
    int GetFrameCount() const { return m_FrameCount; }

    // Driven by the player loop (and by tests that stand in for it).
    void SetFixedTime(double seconds) { m_FixedTime = seconds; }
    void SetFrameTime(double seconds) { m_FrameTime = seconds; }
    void SetFrameCount(int frameCount) { m_FrameCount = frameCount; }
    void SetInsideFixedStep(bool inside) { m_InsideFixedStep = inside; }

private:
    double m_FixedTime = 0.0;
    double m_FrameTime = 0.0;
    int m_FrameCount = 0;
    bool m_InsideFixedStep = false;
};

// The manager of slot 7, or null before the global managers exist.
TimeManager* GetTimeManagerPtr();
// The same, for callers that run while the global managers exist.
TimeManager& GetTimeManager();
