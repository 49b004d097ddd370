/*
 * Runs single pieces of work on a lazily started thread and brings their exceptions back to the
 * driving thread. The mutex guards the work, the failure and the two flags the loop waits on; one
 * condition variable signals both new and finished work.
 */
#include "Platform/ARTracking/BackgroundJob.h"
#include <utility>

namespace ark
{
// A pending piece still runs to its end, and a failure nobody waited for is dropped.
BackgroundJob::~BackgroundJob()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void BackgroundJob::Run(std::function<void()> work)
{
    // Throws here what the piece before threw, in which case the new work is not handed over.
    Wait();
    if (!m_Thread.joinable())
        m_Thread = std::thread(&BackgroundJob::Loop, this);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Work = std::move(work);
        m_HasWork = true;
    }
    m_Outstanding = true;
    m_Changed.notify_all();
}

void BackgroundJob::Wait()
{
    if (!m_Outstanding)
        return;
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return !m_HasWork; });
        failure = std::exchange(m_Failure, nullptr);
    }
    m_Outstanding = false;
    if (failure)
        std::rethrow_exception(failure);
}

void BackgroundJob::Loop()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Quit || m_HasWork; });
        if (!m_HasWork)
            return; // quitting with nothing left to do
        std::function<void()> work = std::move(m_Work);
        lock.unlock();
        std::exception_ptr failure;
        try
        {
            work();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        lock.lock();
        m_Failure = failure;
        m_HasWork = false;
        // The lock is still held, so Wait returns only after this pass has destroyed the work and
        // its captures.
        m_Changed.notify_all();
    }
}
} // namespace ark
