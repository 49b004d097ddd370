#pragma once
#include <atomic>
#include <cstdint>

// How the kit runs its work: tasks handed to a dispatcher the engine supplies (its worker pool),
// and light tasks that start once their last reference is removed.
namespace physx
{
class PxTaskManager;

class PxBaseTask
{
public:
    virtual ~PxBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void addReference() = 0;
    virtual void removeReference() = 0;
    virtual int32_t getReference() const = 0;
    // Called by whoever ran the task, after run.
    virtual void release() = 0;

    PxTaskManager* getTaskManager() const { return mTm; }

protected:
    PxTaskManager* mTm = nullptr;
};

// A task that is submitted to its task manager's dispatcher when its reference count drops to 0,
// and that releases one reference of its continuation when it is released.
class PxLightCpuTask : public PxBaseTask
{
public:
    // Prepares the task: reference count 1, the continuation (may be null) gains a reference.
    void setContinuation(PxTaskManager& taskManager, PxBaseTask* continuation);
    PxBaseTask* getContinuation() const { return mCont; }

    void addReference() override;
    void removeReference() override;
    int32_t getReference() const override;
    void release() override;

protected:
    PxBaseTask* mCont = nullptr;
    std::atomic<int32_t> mRefCount{0};
};

// The engine's side: runs submitted tasks (run, then release), on any thread.
class PxCpuDispatcher
{
public:
    virtual void submitTask(PxBaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
    virtual ~PxCpuDispatcher() = default;
};

class PxTaskManager
{
public:
    explicit PxTaskManager(PxCpuDispatcher* dispatcher) : m_dispatcher(dispatcher) {}
    PxCpuDispatcher* getCpuDispatcher() const { return m_dispatcher; }
    // Hands the task to the dispatcher; without one it runs (and is released) at once.
    void submitTask(PxBaseTask& task);

private:
    PxCpuDispatcher* m_dispatcher;
};
} // namespace physx
