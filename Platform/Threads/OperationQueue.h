#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include "Platform/Threads/PlatformThread.h"

namespace plat
{
// Operations run one after another, in the order added, on the queue's own thread (started with
// the first operation). Destroying the queue runs what is left, then stops the thread. The thread
// may call into the managed runtime unless the queue is made without that access.
class OperationQueue
{
public:
    explicit OperationQueue(ThreadRuntimeAccess access = ThreadRuntimeAccess::kMayCallRuntime) : m_Thread(access) {}
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // Returns once every operation added so far has run.
    void WaitUntilAllOperationsAreFinished();
    // True on the queue's thread while it runs an operation.
    bool IsCurrentQueue() const { return m_Thread.Joinable() && pthread_equal(pthread_self(), m_Thread.GetHandle()) != 0; }

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false; // an operation is between being taken and finishing
    bool m_Stopping = false;
    PlatformThread m_Thread;
};
}
