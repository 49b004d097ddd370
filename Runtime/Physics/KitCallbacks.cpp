#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

void ErrorStream::reportError(physx::PxErrorCode::Enum code, const char* message, const char* file, int line)
{
    switch (code)
    {
    case physx::PxErrorCode::eDEBUG_WARNING:
    case physx::PxErrorCode::ePERF_WARNING: return;
    case physx::PxErrorCode::eDEBUG_INFO: LogMessageSink(message, 0, "", 0, kLogModeLog, 0, 0, 0); return;
    default: LogMessageSink(message, 0, file, line, kLogModeError, 0, 0, 0); return;
    }
}

void* NovodexAllocator::allocate(size_t size, const char*, const char*, int)
{
    return MallocWithLabel(size, 16, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void NovodexAllocator::deallocate(void* pointer) { FreeWithLabel(pointer, kMemPhysics); }

namespace
{
void RunKitTask(void* userData)
{
    physx::PxBaseTask& task = *static_cast<physx::PxBaseTask*>(userData);
    task.run();
    task.release();
}
} // namespace

void PhysxJobDispatcher::submitTask(physx::PxBaseTask& task)
{
    JobGroupHandle handle;
    ScheduleJob(handle, &RunKitTask, &task, kJobReleaseImmediately);
}

uint32_t PhysxJobDispatcher::getWorkerCount() const { return static_cast<uint32_t>(GetWorkerThreadCount()); }

void CompletionTask::run() { m_Done.store(true, std::memory_order_release); }

const char* CompletionTask::getName() const { return "Completion Task"; }

void CompletionTask::Prepare(physx::PxScene& scene)
{
    m_Scene = &scene;
    setContinuation(*scene.getTaskManager(), nullptr);
    m_Done.store(false, std::memory_order_relaxed);
}

void CompletionTask::WaitUntilDone()
{
    while (!IsDone())
        ExecuteOneJobQueueJob();
}

ErrorStream& GetPhysicsErrorStream()
{
    static ErrorStream s_Stream;
    return s_Stream;
}

NovodexAllocator& GetPhysicsAllocator()
{
    static NovodexAllocator s_Allocator;
    return s_Allocator;
}

PhysxJobDispatcher& GetPhysicsJobDispatcher()
{
    static PhysxJobDispatcher s_Dispatcher;
    return s_Dispatcher;
}

CompletionTask& GetSceneCompletionTask()
{
    static CompletionTask s_Task;
    return s_Task;
}

CompletionTask& GetClothCompletionTask()
{
    static CompletionTask s_Task;
    return s_Task;
}
