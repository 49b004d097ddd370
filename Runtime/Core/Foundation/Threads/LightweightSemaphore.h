#pragma once
#include <atomic>
#include <climits>
#include "Platform/Shell/Semaphore.h"

// A counting semaphore that stays in user space while it does not have to sleep: the platform
// semaphore is touched only when a waiter actually sleeps or must be woken. A positive count is
// the number of pending wake-ups (never more than the maximum); a negative count is the number of
// sleeping waiters. Any thread may signal or wait.
class LightweightSemaphore
{
public:
    explicit LightweightSemaphore(int maximum = INT_MAX) : m_Maximum(maximum) {}
    LightweightSemaphore(const LightweightSemaphore&) = delete;
    LightweightSemaphore& operator=(const LightweightSemaphore&) = delete;

    // Adds one wake-up, or none when the maximum is reached (false); wakes one sleeper if there is
    // one.
    bool Signal()
    {
        int count = m_Count.load(std::memory_order_relaxed);
        for (;;)
        {
            if (count >= m_Maximum)
                return false;
            if (m_Count.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
                break;
        }
        if (count < 0)
            m_Semaphore.Signal();
        return true;
    }

    // Signals min(count, maximum) times; answers how many wake-ups were added.
    int Signal(int count)
    {
        const int times = count < m_Maximum ? count : m_Maximum;
        int added = 0;
        for (int i = 0; i < times; ++i)
            added += Signal() ? 1 : 0;
        return added;
    }

    // Takes a wake-up, sleeping on the platform semaphore when none is pending.
    void WaitForSignal()
    {
        // The count cannot fall below -(2^31 - 1): there are never that many threads.
        const int previous = m_Count.fetch_sub(1, std::memory_order_acq_rel);
        if (previous <= 0)
        {
            m_Semaphore.WaitForSignal();
            // The waker's increment came after our decrement, so the decrement did not acquire it.
            // Every change of the count is a read-modify-write, so this load reads the waker's
            // increment or a later one and orders the waker's writes before ours.
            (void)m_Count.load(std::memory_order_acquire);
        }
    }

    // Pending wake-ups (positive) or sleeping waiters (negative); a snapshot.
    int GetCount() const { return m_Count.load(std::memory_order_relaxed); }
    int GetMaximum() const { return m_Maximum; }

private:
    std::atomic<int> m_Count{0};
    int m_Maximum;
    plat::Semaphore m_Semaphore;
};
