// How the collector runs in the ThreadSanitizer build. The collector stops the world with signals,
// and the sanitizer delivers a signal to a thread only when that thread leaves an intercepted call
// or waits in one it knows to block (a read, a semaphore). Waits it does not know would hang a
// collection for good:
// - the creating thread waits inside GC_pthread_create for the new thread's registration, which
//   can start a collection: threads start with the collector held off (the heap grows instead);
// - a thread waits for the collector's own lock, held by the collecting thread: that lock is taken
//   by polling a try-lock (each try is a point where the signal arrives) rather than by sleeping in
//   pthread_mutex_lock, with the suspend signal let through for the wait (the sanitizer starts
//   threads with every signal blocked, and the runtime's finalizer reaches the lock before it
//   unblocks its own). Every other mutex is locked as the sanitizer does it.
// Elsewhere threads start, and the lock is taken, as the collector does it.
#if defined(ORLEN_THREAD_SANITIZER)
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <csignal>
#include <atomic>
#include <cerrno>
#include "Runtime/Mono/Core/Backend/Mono/MonoBackend.h"

extern "C" void GC_disable(void);
extern "C" void GC_enable(void);
extern "C" int GC_get_suspend_signal(void);

namespace
{
using MutexLockFunction = int (*)(pthread_mutex_t*);
// Both found before the runtime starts; until then every mutex goes to the sanitizer's lock.
std::atomic<MutexLockFunction> gSanitizerMutexLock{nullptr};
// The collector's allocation lock: the runtime's library's own (its code does not go through a
// copy the program could hold), found through the library itself.
std::atomic<pthread_mutex_t*> gCollectorLock{nullptr};

MutexLockFunction SanitizerMutexLock()
{
    MutexLockFunction lock = gSanitizerMutexLock.load(std::memory_order_acquire);
    if (lock == nullptr)
    {
        lock = reinterpret_cast<MutexLockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
        gSanitizerMutexLock.store(lock, std::memory_order_release);
    }
    return lock;
}

int CreateThreadWithCollectorHeldOff(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument)
{
    GC_disable();
    const int result = GC_pthread_create(thread, attributes, routine, argument);
    GC_enable();
    return result;
}
} // namespace

void MonoBackend::FindCollectorLock()
{
    SanitizerMutexLock();
    Dl_info library;
    if (dladdr(reinterpret_cast<void*>(&GC_disable), &library) == 0 || library.dli_fname == nullptr)
        return;
    void* handle = dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return;
    gCollectorLock.store(static_cast<pthread_mutex_t*>(dlsym(handle, "GC_allocate_ml")), std::memory_order_release);
    dlclose(handle);
}

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (mutex != gCollectorLock.load(std::memory_order_relaxed))
        return SanitizerMutexLock()(mutex);
    int result = pthread_mutex_trylock(mutex);
    if (result != EBUSY)
        return result;
    // The sanitizer starts threads with every signal blocked, and some of the runtime's threads
    // reach this lock before they unblock theirs: the suspend signal is let through for the wait.
    sigset_t suspend;
    sigset_t previous;
    sigemptyset(&suspend);
    sigaddset(&suspend, GC_get_suspend_signal());
    pthread_sigmask(SIG_UNBLOCK, &suspend, &previous);
    while ((result = pthread_mutex_trylock(mutex)) == EBUSY)
        sched_yield();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

const plat::ThreadFunctions* GetScriptingThreadFunctions()
{
    static const plat::ThreadFunctions functions{&CreateThreadWithCollectorHeldOff, &GC_pthread_join};
    return &functions;
}
#endif
