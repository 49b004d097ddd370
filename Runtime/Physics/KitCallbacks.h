#pragma once
#include <atomic>
#include "Platform/PhysicsKit/PhysicsKit.h"

// What the physics kit calls back into the engine for: its error reports, its memory, running its
// tasks on the worker pool, and the task that marks a simulation step as done. One instance of
// each lives for the whole process.

// Kit reports into the engine's log: warnings dropped, debug information as a log line, the rest as
// errors with the kit's file and line.
class ErrorStream : public physx::PxErrorCallback
{
public:
    void reportError(physx::PxErrorCode::Enum code, const char* message, const char* file, int line) override;
};

// The kit's memory, 16-byte aligned, under the physics label.
class NovodexAllocator : public physx::PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* filename, int line) override;
    void deallocate(void* pointer) override;
};

// Runs each kit task as one job on the worker pool (or at once without one); nothing waits on it.
class PhysxJobDispatcher : public physx::PxCpuDispatcher
{
public:
    void submitTask(physx::PxBaseTask& task) override;
    uint32_t getWorkerCount() const override;
};

// The task a simulation step completes; its owner waits for the done flag by running pending jobs.
class CompletionTask : public physx::PxLightCpuTask
{
public:
    void run() override;
    // Signals the step done, after the task's last access to itself.
    void release() override;
    const char* getName() const override;

    // Ready for one step of the scene: reference count 1, no continuation, not done.
    void Prepare(physx::PxScene& scene);
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Runs pending worker jobs on this thread until the step is done.
    void WaitUntilDone();

private:
    std::atomic<bool> m_Done{false};
    physx::PxScene* m_Scene = nullptr;
};

ErrorStream& GetPhysicsErrorStream();
NovodexAllocator& GetPhysicsAllocator();
PhysxJobDispatcher& GetPhysicsJobDispatcher();
// One for the main scene and one for the cloth scene.
CompletionTask& GetSceneCompletionTask();
CompletionTask& GetClothCompletionTask();

// The filter of one scene query, built on the query's stack: the actor to skip, the layer mask
// and whether trigger shapes count (rule 2 yes, 1 no, else the physics settings' choice).
class CastFilter : public physx::PxQueryFilterCallback
{
public:
    CastFilter(const physx::PxRigidActor* skipActor, bool blocking, uint32_t layerMask, int triggerRule);

    physx::PxQueryHitType::Enum preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape, const physx::PxRigidActor* actor,
                                          physx::PxHitFlags& queryFlags) override;
    // Ray queries only: a hit at distance 0 (the ray starts inside the shape) is dropped.
    physx::PxQueryHitType::Enum postFilter(const physx::PxFilterData& filterData, const physx::PxQueryHit& hit) override;

private:
    physx::PxQueryHitType::Enum m_HitKind;
    const physx::PxRigidActor* m_SkipActor;
    uint32_t m_LayerMask;
    bool m_HitTriggers;
};
