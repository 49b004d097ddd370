/*
 * Runs queued functions one at a time on a single thread that the first addition starts. One mutex
 * guards the list and both flags, and one condition variable serves the worker waiting for work as
 * well as callers waiting for idleness, so each change wakes all waiters.
 */
#include "Platform/Threads/OperationQueue.h"

namespace plat
{
OperationQueue::~OperationQueue()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.Join();
}

void OperationQueue::AddOperation(std::function<void()> operation)
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Operations.push_back(std::move(operation));
        // The queue's thread may call scripts (the Game Center kit's answers do).
        if (!m_Thread.Joinable())
            m_Thread.Start([this] { Run(); });
    }
    m_Changed.notify_all();
}

void OperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
}

void OperationQueue::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return !m_Operations.empty() || m_Stopping; });
        if (m_Operations.empty())
            return; // stopping with nothing left
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        m_Running = true;
        lock.unlock();
        // Runs unlocked, so an operation can itself add more to the queue.
        operation();
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}
}
