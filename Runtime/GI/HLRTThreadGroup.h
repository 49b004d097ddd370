#pragma once
#include <cstdint>
#include "Platform/GIKit/ThreadGroup.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Platform/Shell/Semaphore.h"

class Thread;

// The engine's threads for the GI kit's solve: one "EnlightenWorker" thread per worker, each
// running the job it is handed per phase and signalling when done. Made with the update manager
// and owned by the kit from then on (released through Release).
class HLRTThreadGroup final : public Enlighten::IThreadGroup
{
public:
    struct WorkerThreadRecord
    {
        Thread* thread = nullptr;
        Enlighten::TaskProcessor* job = nullptr; // null while idle
        Semaphore start;
        Semaphore done;
    };

    // Label GI; no thread runs before Start.
    static HLRTThreadGroup* Create(int32_t workerCount);
    explicit HLRTThreadGroup(int32_t workerCount);
    ~HLRTThreadGroup() override;

    void Release() override;
    // Stops any running threads first, then starts one per worker.
    void Start(int32_t creationValue) override;
    void Stop() override;
    int32_t GetNumThreads() const override { return m_WorkerCount; }
    // Hands job i to worker i and waits for every worker to finish.
    void Run(Enlighten::TaskProcessor* jobs, const char* taskName) override;

    const dynamic_array<Thread*>& GetThreads() const { return m_Threads; }

private:
    static void* WorkerRoutine(void* userData);

    int32_t m_WorkerCount;
    dynamic_array<Thread*> m_Threads;
    dynamic_array<WorkerThreadRecord*> m_Records;
};
