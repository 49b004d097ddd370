#pragma once
#include <atomic>
#include <cstdint>
#include <pthread.h>
#include "Platform/Threads/PlatformThread.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"

// Every engine thread starts through Thread::Run: its routine gives the thread its temporary
// allocator and its name before the entry runs, and destroys the allocator after it returns.
class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    enum Priority
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 = the platform default; processorMask -1 = any (recorded only).
    // Returns false (and leaves the thread not running) when the platform refuses the thread.
    bool Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int processorMask = -1);
    void WaitForExit(bool signalQuit = true);
    void SignalQuit();
    bool IsQuitSignaled() const;
    bool IsRunning() const;

    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    // The engine keeps the full name; the operating system gets it cut to Linux's 15 bytes.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    // A thread that attaches to the scripting runtime starts so that the runtime's collector knows
    // it for its whole life (plat::PlatformThread); for the next Run.
    void SetMayCallScripts(bool mayCallScripts) { m_MayCallScripts = mayCallScripts; }

    // The scheduling priority the thread had right after creation.
    int GetDefaultPriority() const { return m_DefaultPriority; }

    // Sleeps with microsecond resolution.
    static void Sleep(double seconds);
    static bool EqualsCurrentThreadID(pthread_t thread);

    // The scheduling priority an engine priority maps to, for a policy's range and the thread's
    // default: 4 the maximum, 2 the default, 1 halfway from the minimum to the default, else the
    // minimum.
    static int ComputeSchedulingPriority(int priority, int policyMinimum, int policyMaximum, int defaultPriority);

private:
    static void* RunThreadWrapper(void* thread);
    void ApplyPriority();
    void JoinPlatformThread();

    plat::PlatformThread m_PlatformThread;
    bool m_MayCallScripts = false;
    pthread_t m_Thread{};
    bool m_HasThread = false;
    // Held by Run until the handle is stored, so an entry that uses its own Thread (its priority,
    // or a join of itself) never sees a handle that is not there yet.
    Mutex m_StartLock;
    int m_DefaultPriority = 0;
    int m_ProcessorMask = -1;
    void* m_UserData = nullptr;
    EntryFunction m_EntryPoint = nullptr;
    // Plain flags in spirit, published with full barriers (sequentially consistent atomics).
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};

void RecordMainThreadID();
pthread_t GetCurrentThreadID();
bool CurrentThreadIsMainThread();
// Whether RecordMainThreadID has run (before it, start-up code runs on the one thread there is).
bool IsMainThreadRecorded();
// The engine-side name of the calling thread ("" when it has none): the full name, not the cut one.
const char* GetCurrentThreadName();
// Names the calling thread after thread (the thread routine calls it): the engine keeps the full
// name, the operating system gets it cut to 15 bytes. A thread without a name is left unnamed.
void SetCurrentThreadName(const Thread& thread);
