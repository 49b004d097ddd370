#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/ProcessLifetime.h"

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

void CompletionTask::run() {}

// Done only once the task is through with itself: the owner prepares it again for the next step as
// soon as it sees the flag.
void CompletionTask::release()
{
    PxLightCpuTask::release();
    m_Done.store(true, std::memory_order_release);
}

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

// The kit keeps these until its shutdown, which may run among the exit handlers: they live as
// long as the process.
ErrorStream& GetPhysicsErrorStream() { return ProcessLifetimeInstance<ErrorStream>(); }

NovodexAllocator& GetPhysicsAllocator() { return ProcessLifetimeInstance<NovodexAllocator>(); }

PhysxJobDispatcher& GetPhysicsJobDispatcher() { return ProcessLifetimeInstance<PhysxJobDispatcher>(); }

CompletionTask& GetSceneCompletionTask() { return ProcessLifetimeInstance<CompletionTask, 0>(); }

CompletionTask& GetClothCompletionTask() { return ProcessLifetimeInstance<CompletionTask, 1>(); }

CastFilter::CastFilter(const physx::PxRigidActor* skipActor, bool blocking, uint32_t layerMask, int triggerRule)
    : m_HitKind(blocking ? physx::PxQueryHitType::eBLOCK : physx::PxQueryHitType::eTOUCH), m_SkipActor(skipActor), m_LayerMask(layerMask)
{
    // Rules outside 0-2 count as 0: the settings decide.
    if (triggerRule == 2)
        m_HitTriggers = true;
    else if (triggerRule == 1)
        m_HitTriggers = false;
    else
    {
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        m_HitTriggers = manager == nullptr || manager->GetQueriesHitTriggers();
    }
}

physx::PxQueryHitType::Enum CastFilter::preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                                  const physx::PxRigidActor* actor, physx::PxHitFlags&)
{
    if (actor == m_SkipActor)
        return physx::PxQueryHitType::eNONE;
    if ((shape->getFlags() & physx::PxShapeFlag::eTRIGGER_SHAPE) && !m_HitTriggers)
        return physx::PxQueryHitType::eNONE;
    const physx::PxFilterData shapeData = shape->getQueryFilterData();
    if (!IsCollisionIgnoredBetween(filterData, shapeData) && (m_LayerMask & (1u << (shapeData.word0 & 31))))
        return m_HitKind;
    return physx::PxQueryHitType::eNONE;
}

physx::PxQueryHitType::Enum CastFilter::postFilter(const physx::PxFilterData&, const physx::PxQueryHit& hit)
{
    return static_cast<const physx::PxLocationHit&>(hit).distance > 0.0f ? m_HitKind : physx::PxQueryHitType::eNONE;
}
