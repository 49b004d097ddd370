#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Files/Loading/AsyncOperation.h"

// An operation run by the preload manager: Perform on the "OrlenPreload" thread, then the
// integration steps on the main thread inside the frame. The status only moves forward:
// 0 queued, 1 performed (set by the preload thread), 2 integrated (set by the main thread).
class PreloadManagerOperation : public AsyncOperation
{
public:
    enum Status : int32_t
    {
        kStatusQueued = 0,
        kStatusPerformed = 1,
        kStatusDone = 2,
    };

    PreloadManagerOperation() = default;
    ~PreloadManagerOperation() override = default;

    bool IsDone() const override { return GetStatus() == kStatusDone; }
    float GetProgress() const override { return m_Progress; }
    int32_t GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // Preload thread. Reads what the operation needs; errors are reported by the operation itself.
    virtual void Perform() = 0;
    // Main thread; budget in milliseconds. True when nothing is left to integrate.
    virtual bool IntegrateTimeSliced(int32_t budgetMs) { return true; }
    // Main thread, once, after the time-sliced steps finished and activation is allowed.
    virtual void IntegrateMainThread() {}
    // True makes the next frame wait for every queued and processing operation.
    virtual bool MustCompleteNextFrame() const { return false; }
    // False keeps the preload thread blocked after Perform until the main thread integrated this.
    virtual bool LetsPreloadThreadContinue() const { return true; }

    // Read without a lock: the release store publishes what the advancing thread wrote before it
    // (the progress, the read objects) to every acquiring read of the status.
    int32_t GetStatus() const { return m_Status.load(std::memory_order_acquire); }
    void SetStatus(int32_t status) { m_Status.store(status, std::memory_order_release); }

protected:
    // Progress is owned by the concrete operation; the preload thread writes it (directly or as a
    // LoadProgress target) and nothing reads it on the main thread before the status is 1.
    void SetProgress(float progress) { m_Progress = progress; }
    float* GetProgressTarget() { return &m_Progress; }

private:
    std::atomic<int32_t> m_Status{kStatusQueued};
    std::atomic<int32_t> m_Priority{0};
    float m_Progress = 0.0f;
};
