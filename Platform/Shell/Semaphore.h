#pragma once
#include <cerrno>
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

private:
    sem_t m_Semaphore;
};
}

using Semaphore = plat::Semaphore;
