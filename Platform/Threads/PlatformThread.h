#pragma once
#include <pthread.h>
#include <cstddef>
#include <functional>

namespace plat
{
// Threads that may call into the managed runtime start and are joined here: the runtime's
// conservative collector must know every thread that runs managed code, and one that merely
// attached and detached again is never forgotten by it, so that a later thread reusing the dead
// one's stack and handle finds the old registration and crashes the collector. A layer that runs
// such a runtime installs the collector's own pair (its create registers the thread for its life,
// its join forgets it); without one, pthread's own pair is used.
struct ThreadFunctions
{
    int (*create)(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument);
    int (*join)(pthread_t thread, void** result);
};

// Main thread, while no thread is being started; null puts pthread's pair back. Threads started
// before keep the join of the pair that started them.
void SetThreadFunctions(const ThreadFunctions* functions);
const ThreadFunctions& GetThreadFunctions();

// Whether a thread may call into the managed runtime: only such threads start through the
// installed pair (the collector stops and scans every thread it knows at each collection).
enum class ThreadRuntimeAccess
{
    kNone,
    kMayCallRuntime,
};

// One thread, started through the installed pair (or pthread's, for a thread that never calls the
// runtime) and joined through the same one. Not copyable; the owner joins it before it goes (a
// joinable thread at destruction is joined there).
class PlatformThread
{
public:
    explicit PlatformThread(ThreadRuntimeAccess access = ThreadRuntimeAccess::kMayCallRuntime) : m_Access(access) {}
    ~PlatformThread();
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    // 0, or the error pthread_create would give; stackSize 0 keeps the default. Not while joinable.
    int Start(void* (*routine)(void*), void* argument, size_t stackSize = 0);
    int Start(std::function<void()> body, size_t stackSize = 0);
    bool Joinable() const { return m_Join != nullptr; }
    // For the next start.
    void SetRuntimeAccess(ThreadRuntimeAccess access) { m_Access = access; }
    // Waits for the thread to end; 0, or the join's error. Nothing to do when not joinable.
    int Join(void** result = nullptr);
    pthread_t GetHandle() const { return m_Thread; }

private:
    ThreadRuntimeAccess m_Access;
    pthread_t m_Thread{};
    int (*m_Join)(pthread_t, void**) = nullptr;
    std::function<void()> m_Body;
};
}
