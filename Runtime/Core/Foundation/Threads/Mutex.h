/*
 * Wraps a pthread mutex made recursive through its attributes, plus a guard that holds it for one
 * scope. Each successful lock or try needs its own unlock before another thread can get in.
 */
#pragma once
#include <pthread.h>

// A recursive mutex: a thread may lock it again while it holds it.
class Mutex
{
public:
    Mutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&m_Mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~Mutex() { pthread_mutex_destroy(&m_Mutex); }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    // False means another thread holds it; for the holder it succeeds and owes one more Unlock.
    bool TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

private:
    pthread_mutex_t m_Mutex;
};

class MutexGuard
{
public:
    explicit MutexGuard(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~MutexGuard() { m_Mutex.Unlock(); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    Mutex& m_Mutex;
};
