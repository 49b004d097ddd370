#pragma once
#include <cerrno>
#include <ctime>
#include <semaphore.h>

namespace plat
{
// The platform counting semaphore: created with count 0; Signal wakes one waiter.
class Semaphore
{
public:
    Semaphore() { sem_init(&m_Semaphore, 0, 0); }
    ~Semaphore() { sem_destroy(&m_Semaphore); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Signal() { sem_post(&m_Semaphore); }
    // Takes one pending signal if there is one; never blocks.
    bool TryWaitForSignal()
    {
        for (;;)
        {
            if (sem_trywait(&m_Semaphore) == 0)
                return true;
            if (errno != EINTR)
                return false;
        }
    }
    // Drops every pending signal.
    void Reset()
    {
        while (TryWaitForSignal())
        {
        }
    }
    void WaitForSignal()
    {
        while (sem_wait(&m_Semaphore) != 0)
        {
            // interrupted by a signal: wait again
        }
    }

    // Waits at most the given time; false when it ran out without a signal.
    bool WaitForSignal(double seconds)
    {
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        const long long nanoseconds = deadline.tv_nsec + static_cast<long long>(seconds * 1e9);
        deadline.tv_sec += static_cast<time_t>(nanoseconds / 1000000000LL);
        deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
        for (;;)
        {
            if (sem_timedwait(&m_Semaphore, &deadline) == 0)
                return true;
            if (errno != EINTR)
                return false;
        }
    }

private:
    sem_t m_Semaphore;
};
}

using Semaphore = plat::Semaphore;
