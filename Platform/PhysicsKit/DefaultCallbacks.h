#pragma once
#include <cstdlib>
#include "Platform/PhysicsKit/PhysicsKit.h"

// Callbacks for programs that run the kit without the engine (its tests, fuzz targets and
// benchmarks): the C heap, reports dropped, each task run at once on the submitting thread.
namespace physx
{
class PxDefaultAllocator : public PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void deallocate(void* pointer) override { std::free(pointer); }
};

class PxQuietErrorCallback : public PxErrorCallback
{
public:
    void reportError(PxErrorCode::Enum, const char*, const char*, int) override {}
};

class PxInlineCpuDispatcher : public PxCpuDispatcher
{
public:
    void submitTask(PxBaseTask& task) override
    {
        task.run();
        task.release();
    }
    uint32_t getWorkerCount() const override { return 0; }
};
} // namespace physx
