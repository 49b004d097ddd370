#pragma once
#include <cstdint>
#include "Platform/Shell/Semaphore.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Files/Loading/PreloadManagerOperation.h"

// Runs preload-manager operations: Perform on the "OrlenPreload" thread, one at a time, the
// highest priority first (the earliest among equals); integration on the main thread, strictly in
// the order the thread took them, within a per-frame budget. The lock guards the two lists only;
// Perform, integration and coroutine callbacks run outside it.
class PreloadManager
{
public:
    static constexpr uint32_t kThreadStackSize = 0x20000;
    static constexpr size_t kThreadTempAllocatorSize = 0x40000;
    static constexpr int32_t kUnlimitedBudgetMs = 2147483647;

    enum StepFlags : int32_t
    {
        kStepStopping = 1 << 0,      // never start the thread; activate even when not allowed
        kStepWaitingForAll = 1 << 1, // activate even when not allowed
    };

    PreloadManager();
    // Stops (see Stop), then destroys the lists.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Main thread. Takes a reference and wakes the thread once; the next step starts the thread.
    void AddToQueue(PreloadManagerOperation* operation);
    // Main thread, once per frame: integrates within the budget of the thread's priority, or waits
    // for everything when an operation must complete next frame.
    void UpdatePreloading();
    // Main thread. Integrates at most one operation; true when one completed.
    bool UpdatePreloadingSingleStep(int32_t flags, int32_t budgetMs);
    // Main thread. Returns when the queue and the processing list are both empty.
    void WaitForAll();
    bool IsLoadingOrQueued();
    // Main thread, at quit: completes the operations in progress, ends the thread and drops the
    // operations never started (their cleanup runs, their callback never does).
    void Stop();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    void SetThreadPriority(int priority) { m_Thread.SetPriority(priority); }

    // The integration budget per frame for a preload-thread priority.
    static int32_t GetIntegrationBudgetMs(int threadPriority);

private:
    static void* ThreadEntry(void* manager);
    void RunThread();
    void ProcessSingleOperation();
    void StartThread();

    Semaphore m_WorkSemaphore;
    Semaphore m_IntegrationSemaphore;
    Mutex m_Lock;
    dynamic_array<PreloadManagerOperation*> m_Queue{kMemFile};
    dynamic_array<PreloadManagerOperation*> m_Processing{kMemFile};
    void* m_ScriptingDomain = nullptr;
    Thread m_Thread;
};

// The process's manager, created on first use (main thread).
PreloadManager& GetPreloadManager();
// Stop on the manager when it exists (at quit).
void StopPreloadManager();
// Deletes the manager (which stops it first) and forgets it (at shutdown).
void ReleasePreloadManager();

// What WaitForAll does between its steps: while null, it sleeps 10 ms and then 1 ms, as the player
// does; the fuzz targets, which load thousands of scenes, make it yield instead.
using PreloadWaitNap = void (*)();
PreloadWaitNap GetPreloadWaitNap();
void SetPreloadWaitNapForTesting(PreloadWaitNap nap);
