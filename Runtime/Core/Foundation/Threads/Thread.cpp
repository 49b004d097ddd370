/*
 * Starts, names, prioritises and joins threads on top of a platform thread. Run resets the flags
 * and creates the thread while holding the start lock; RunThreadWrapper, on the new thread,
 * prepares the memory manager, waits for that lock and then calls the entry. Quitting is
 * cooperative: SignalQuit only raises a flag, which the entry has to poll through IsQuitSignaled.
 * The running flag and m_HasThread differ on purpose, because a thread whose entry has returned is
 * no longer running but still has to be joined.
 */
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sched.h>

namespace
{
// Linux keeps 16 bytes of a thread name, the terminator included.
constexpr size_t kPlatformThreadNameLength = 15;

// Holds the pointer given to SetName, not a copy, so that string must stay alive while the thread
// can still report its name.
thread_local const char* t_CurrentThreadName = nullptr;

// The platform's naming call, looked up at run time: systems without it leave threads unnamed.
using SetThreadNameFunction = int (*)(pthread_t, const char*);
SetThreadNameFunction LookUpSetThreadName()
{
    // The static is initialised once, even with several threads calling, so the lookup is not
    // repeated; a null result is kept as well.
    static const SetThreadNameFunction function =
        reinterpret_cast<SetThreadNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
    return function;
}

// The first 15 bytes, backed off so that a UTF-8 sequence is not cut in half.
void CutToPlatformName(const char* name, char (&cut)[kPlatformThreadNameLength + 1])
{
    size_t length = strnlen(name, kPlatformThreadNameLength + 1);
    if (length > kPlatformThreadNameLength)
    {
        length = kPlatformThreadNameLength;
        // If the first byte left out is a continuation byte, the cut falls inside a character.
        // With 14 ASCII letters and then a two-byte character, name[15] is its second byte, so
        // length drops to 14, where the lead byte ends the loop.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    memcpy(cut, name, length);
    cut[length] = '\0';
}

const char* NameForMessage(const char* name) { return name != nullptr ? name : "(null)"; }

void SetPlatformThreadName(pthread_t thread, const char* name)
{
    if (SetThreadNameFunction setName = LookUpSetThreadName())
    {
        char platformName[kPlatformThreadNameLength + 1];
        CutToPlatformName(name, platformName);
        setName(thread, platformName);
    }
}
}

Thread::Thread() = default;

// The platform thread must have been joined (WaitForExit) before its Thread goes away.
Thread::~Thread() = default;

void* Thread::RunThreadWrapper(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    GetMemoryManager().ThreadInitialize(0);
    t_CurrentThreadName = thread->GetName(); // the platform name was set by Run
    {
        // Run holds this lock until it returns, so the entry starts only after the handle, name
        // and priority are set. The scope drops the lock at once, leaving it free while the entry
        // runs.
        MutexGuard waitForHandle(thread->m_StartLock);
    }

    void* result = thread->m_EntryPoint(thread->m_UserData);

    // Cleared before the memory cleanup, so a false IsRunning does not mean the thread has
    // finished; only the join tells that.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    t_CurrentThreadName = nullptr;
    return result;
}

bool Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int processorMask)
{
    DebugAssert(!IsRunning());
    m_EntryPoint = entry;
    m_UserData = userData;
    m_ProcessorMask = processorMask;
    // Drops a quit request left from an earlier run, which would otherwise stop the new entry at
    // its first check.
    m_QuitRequested.store(false, std::memory_order_seq_cst);
    // Set before the thread exists: the routine clears it when the entry returns.
    m_Running.store(true, std::memory_order_seq_cst);

    MutexGuard startLock(m_StartLock);
    m_PlatformThread.SetRuntimeAccess(m_MayCallScripts ? plat::ThreadRuntimeAccess::kMayCallRuntime : plat::ThreadRuntimeAccess::kNone);
    const int error = m_PlatformThread.Start(&Thread::RunThreadWrapper, this, stackSize);
    m_Thread = m_PlatformThread.GetHandle();

    if (error != 0)
    {
        // The engine treats a running thread as one it must join: a refused thread is not running.
        m_Running.store(false, std::memory_order_seq_cst);
        m_HasThread = false;
        ErrorString(Format("Thread '%s' could not be created (error %d: %s)", NameForMessage(m_Name), error,
                           strerror(error)));
        return false;
    }
    m_HasThread = true;
    // Named here rather than by the new thread, so the name is in place when Run returns.
    if (m_Name != nullptr)
        SetPlatformThreadName(m_Thread, m_Name);

    // Read before any priority is applied: this value is the baseline for
    // ComputeSchedulingPriority, and a changed one would shift later results. A priority set
    // before Run was only stored, so it takes effect below.
    int policy = 0;
    sched_param parameter{};
    if (pthread_getschedparam(m_Thread, &policy, &parameter) == 0)
        m_DefaultPriority = parameter.sched_priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority();
    return true;
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    // Joins even when the entry has already returned. An entry that ignores the quit flag keeps
    // the caller waiting here.
    JoinPlatformThread();
    m_Running.store(false, std::memory_order_seq_cst);
}

void Thread::JoinPlatformThread()
{
    // Covers a thread that was never started, was refused or is already joined, so a repeated
    // WaitForExit does nothing here.
    if (!m_HasThread)
        return;
    if (EqualsCurrentThreadID(m_Thread))
        ErrorString(Format("***Thread '%s' tried to join itself!***", NameForMessage(m_Name)));
    const int error = m_PlatformThread.Join();
    if (error != 0)
        ErrorString(Format("Error joining threads: %d", error));
    m_Thread = pthread_t{};
    m_HasThread = false;
}

void Thread::SignalQuit() { m_QuitRequested.store(true, std::memory_order_seq_cst); }

bool Thread::IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_seq_cst); }

bool Thread::IsRunning() const { return m_Running.load(std::memory_order_seq_cst); }

void Thread::SetPriority(int priority)
{
    m_Priority = priority;
    // Run raises m_Running before the handle exists, so the running flag alone would not prove
    // that m_Thread can be used.
    if (IsRunning() && m_HasThread)
        ApplyPriority();
}

int Thread::ComputeSchedulingPriority(int priority, int policyMinimum, int policyMaximum, int defaultPriority)
{
    switch (priority)
    {
        case kHighPriority: return policyMaximum;
        case kNormalPriority: return defaultPriority;
        // For a range of 15 to 47 and a default of 31 this gives 15 + 16 / 2 = 23.
        case kBelowNormalPriority: return policyMinimum + (defaultPriority - policyMinimum) / 2;
        default: return policyMinimum;
    }
}

void Thread::ApplyPriority()
{
    int policy = 0;
    sched_param parameter{};
    if (pthread_getschedparam(m_Thread, &policy, &parameter) != 0)
        return;
    const int wanted = ComputeSchedulingPriority(m_Priority, sched_get_priority_min(policy),
                                                 sched_get_priority_max(policy), m_DefaultPriority);
    if (wanted == parameter.sched_priority)
        return;
    parameter.sched_priority = wanted;
    pthread_setschedparam(m_Thread, policy, &parameter);
}

void Thread::Sleep(double seconds)
{
    if (seconds <= 0.0)
        return;
    const time_t wholeSeconds = static_cast<time_t>(seconds);
    // For 1.25 seconds this is 250000, or 250000000 nanoseconds below. Anything under a
    // microsecond is truncated.
    const long microseconds = static_cast<long>((seconds - static_cast<double>(wholeSeconds)) * 1000000.0);
    timespec request{wholeSeconds, microseconds * 1000};
    timespec remaining{};
    // A signal handler can end the sleep early; continuing with the remaining time keeps the total
    // length. Other errors end the loop.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

bool Thread::EqualsCurrentThreadID(pthread_t thread) { return pthread_equal(thread, pthread_self()) != 0; }

const char* GetCurrentThreadName() { return t_CurrentThreadName != nullptr ? t_CurrentThreadName : ""; }

void SetCurrentThreadName(const Thread& thread)
{
    const char* name = thread.GetName();
    if (name == nullptr)
        return;
    t_CurrentThreadName = name;
    SetPlatformThreadName(pthread_self(), name);
}
