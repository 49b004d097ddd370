#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Threads/CpuRelax.h"

// A mutex for short critical sections on hot paths: not recursive, and it stays in user space
// unless a thread actually has to sleep. Uncontended, a lock is one compare-and-swap and an unlock
// one exchange; a waiter spins briefly, then sleeps on the word (a futex on Linux) and is woken
// only when it marked itself as waiting.
class LightweightMutex
{
public:
    LightweightMutex() = default;
    LightweightMutex(const LightweightMutex&) = delete;
    LightweightMutex& operator=(const LightweightMutex&) = delete;

    void Lock()
    {
        uint32_t expected = kUnlocked;
        if (!m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire, std::memory_order_relaxed))
            LockContended();
    }
    bool TryLock()
    {
        uint32_t expected = kUnlocked;
        return m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void Unlock()
    {
        if (m_State.exchange(kUnlocked, std::memory_order_release) == kLockedWithWaiters)
            m_State.notify_one();
    }

private:
    static constexpr uint32_t kUnlocked = 0;
    static constexpr uint32_t kLocked = 1;
    static constexpr uint32_t kLockedWithWaiters = 2;
    static constexpr int kSpinRounds = 64;

    void LockContended()
    {
        // The holder usually leaves within a few hundred cycles: look again before sleeping.
        for (int round = 0; round < kSpinRounds; ++round)
        {
            CpuRelax();
            uint32_t expected = kUnlocked;
            if (m_State.load(std::memory_order_relaxed) == kUnlocked &&
                m_State.compare_exchange_weak(expected, kLocked, std::memory_order_acquire, std::memory_order_relaxed))
                return;
        }
        // Taken as "locked with waiters" from here on: the unlock that lets this thread in cannot
        // tell whether others still sleep, so it wakes one more than needed rather than none.
        while (m_State.exchange(kLockedWithWaiters, std::memory_order_acquire) != kUnlocked)
            m_State.wait(kLockedWithWaiters, std::memory_order_relaxed);
    }

    std::atomic<uint32_t> m_State{kUnlocked};
};

class LightweightMutexGuard
{
public:
    explicit LightweightMutexGuard(LightweightMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~LightweightMutexGuard() { m_Mutex.Unlock(); }
    LightweightMutexGuard(const LightweightMutexGuard&) = delete;
    LightweightMutexGuard& operator=(const LightweightMutexGuard&) = delete;

private:
    LightweightMutex& m_Mutex;
};
