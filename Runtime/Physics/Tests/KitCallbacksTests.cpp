/*
 * Drives the physics kit's callbacks and checks the engine's side of each: error reports become
 * log entries, tasks run on the worker pool, and allocations come back aligned. Tasks are chained
 * by reference counts, so one starts when its last reference is dropped. The simulation loop
 * relies on the same counting to learn from the scene's completion task that a step has ended.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/Tests/ProcessKit.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
TEST(PhysicsKitCallbacks, KitReportsBecomeLogEntriesByTheirCode)
{
    struct Case
    {
        physx::PxErrorCode::Enum code;
        int entries;
        uint32_t mode;
        bool hasFile;
    } cases[] = {
        {physx::PxErrorCode::eDEBUG_WARNING, 0, 0, false},      {physx::PxErrorCode::ePERF_WARNING, 0, 0, false},
        {physx::PxErrorCode::eDEBUG_INFO, 1, kLogModeLog, false}, {physx::PxErrorCode::eINVALID_PARAMETER, 1, kLogModeError, true},
        {physx::PxErrorCode::eINVALID_OPERATION, 1, kLogModeError, true}, {physx::PxErrorCode::eOUT_OF_MEMORY, 1, kLogModeError, true},
        {physx::PxErrorCode::eINTERNAL_ERROR, 1, kLogModeError, true},   {physx::PxErrorCode::eABORT, 1, kLogModeError, true},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        GetPhysicsErrorStream().reportError(c.code, "kit says", "KitFile.cpp", 42);
        ASSERT_EQ(int(capture.Entries().size()), c.entries) << int(c.code);
        if (c.entries == 0)
            continue;
        const CapturedLogEntry& entry = capture.Entries()[0];
        EXPECT_EQ(entry.message, "kit says");
        EXPECT_EQ(entry.mode, c.mode);
        EXPECT_EQ(entry.file, c.hasFile ? "KitFile.cpp" : "");
        EXPECT_EQ(entry.line, c.hasFile ? 42 : 0);
        EXPECT_EQ(entry.instanceID, 0);
    }
}

struct CountingTask : physx::PxLightCpuTask
{
    void run() override { ++runs; }
    const char* getName() const override { return "counting"; }
    // Atomic because a worker may run the task while the test thread polls the count.
    std::atomic<int> runs{0};
};

TEST(PhysicsKitCallbacks, TheDispatcherRunsTasksOnTheWorkersAndTheCompletionTaskEndsAStep)
{
    WorkerPoolScope pool(3);
    EXPECT_EQ(GetPhysicsJobDispatcher().getWorkerCount(), 2u);
    ProcessKit kit;
    physx::PxSceneDesc desc(kit.physics->getTolerancesScale());
    desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
    desc.cpuDispatcher = &GetPhysicsJobDispatcher();
    physx::PxScene* scene = kit.physics->createScene(desc);
    physx::PxRigidDynamic* body = kit.physics->createRigidDynamic(physx::PxTransform(physx::PxVec3(0.0f)));
    body->createShape(physx::PxSphereGeometry(0.5f), *kit.physics->createMaterial(0.5f, 0.5f, 0.0f));
    scene->addActor(*body);

    // A task and its continuation: the continuation runs once the task has run and been released.
    CountingTask first, then;
    then.setContinuation(*scene->getTaskManager(), nullptr);
    first.setContinuation(*scene->getTaskManager(), &then);
    // Each task got one reference from setContinuation, and `then` a second one from `first`.
    // Dropping one from each leaves `then` at 1 and `first` at 0, so only `first` is queued; its
    // release later takes `then` to 0.
    then.removeReference();
    first.removeReference();
    while (then.runs.load() == 0)
        ExecuteOneJobQueueJob();
    EXPECT_EQ(first.runs.load(), 1);

    CompletionTask& completion = GetSceneCompletionTask();
    EXPECT_STREQ(completion.getName(), "Completion Task");
    for (int i = 0; i < 5; ++i)
    {
        completion.Prepare(*scene);
        EXPECT_FALSE(completion.IsDone());
        scene->simulate(0.02f, &completion);
        // Dropped after simulate, once the step holds a reference of its own. If this one were
        // kept, the completion task could not run and the wait below would not end.
        completion.removeReference();
        completion.WaitUntilDone();
        ASSERT_TRUE(scene->fetchResults(true));
    }
    // Five steps of 0.02 s are 0.1 s of free fall, about 0.05 units at 9.81, well past the 0.01
    // asked for.
    EXPECT_LT(body->getGlobalPose().p.y, -0.01f);
    scene->release();
}

TEST(PhysicsKitCallbacks, KitMemoryComesFromThePhysicsLabel)
{
    void* memory = GetPhysicsAllocator().allocate(100, "test", __FILE__, __LINE__);
    ASSERT_NE(memory, nullptr);
    // The kit requires 16-byte alignment from its allocator callback.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 16, 0u);
    GetPhysicsAllocator().deallocate(memory);
}
} // namespace
