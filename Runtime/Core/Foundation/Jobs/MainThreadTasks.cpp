#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include <deque>

namespace
{
using TaskQueue = std::deque<MainThreadTask*, StlAllocator<MainThreadTask*, kMemThread>>;

// Never destroyed: other threads (the managed runtime's finaliser among them) may post while the
// process exits, after static destructors.
Mutex& TaskQueueLock()
{
    static auto* const lock = new Mutex();
    return *lock;
}

TaskQueue& PendingTasks()
{
    static auto* const tasks = new TaskQueue();
    return *tasks;
}
}

void PostMainThreadTask(MainThreadTask* task)
{
    MutexGuard guard(TaskQueueLock());
    PendingTasks().push_back(task);
}

void ExecuteMainThreadTasks()
{
    ORLEN_ASSERT_MAIN_THREAD();
    TaskQueue running;
    {
        MutexGuard guard(TaskQueueLock());
        running.swap(PendingTasks());
    }
    for (MainThreadTask* task : running)
    {
        task->Run();
        ORLEN_DELETE(task, kMemThread);
    }
}
