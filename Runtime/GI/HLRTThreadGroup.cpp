/*
 * Keeps one long-lived thread per worker and drives each through a pair of semaphores in its
 * record. Run stores a job and signals start; the worker runs it and signals done, which Run waits
 * for. Start builds threads and records, Stop joins and deletes them, and both the destructor and
 * Start go through Stop.
 */
#include "Runtime/GI/HLRTThreadGroup.h"
#include <pthread.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"

HLRTThreadGroup* HLRTThreadGroup::Create(int32_t workerCount)
{
    return ORLEN_NEW(HLRTThreadGroup, kMemGI)(workerCount);
}

// A count below 1 becomes 1, so -3 still gives one worker.
HLRTThreadGroup::HLRTThreadGroup(int32_t workerCount)
    : m_WorkerCount(workerCount < 1 ? 1 : workerCount), m_Threads(kMemDynamicArray), m_Records(kMemDynamicArray)
{
}

HLRTThreadGroup::~HLRTThreadGroup()
{
    Stop();
}

// Deletes the object under the label Create allocated it with; the pointer is dead afterwards.
void HLRTThreadGroup::Release()
{
    HLRTThreadGroup* self = this;
    ORLEN_DELETE(self, kMemGI);
}

void HLRTThreadGroup::Start(int32_t)
{
    Stop();
    const size_t count = size_t(GetNumThreads());
    m_Threads.resize_initialized(count, nullptr);
    m_Records.resize_initialized(count, nullptr);
    for (size_t i = 0; i < count; ++i)
    {
        m_Threads[i] = ORLEN_NEW(Thread, kMemGI)();
        m_Records[i] = ORLEN_NEW(WorkerThreadRecord, kMemGI)();
    }
    PrintfConsole("Setting up %d worker threads for Enlighten.\n", GetNumThreads());
    for (size_t i = 0; i < count; ++i)
    {
        WorkerThreadRecord& record = *m_Records[i];
        record.job = nullptr;
        // Set before the thread runs, because WorkerRoutine reads its thread from the record at
        // once.
        record.thread = m_Threads[i];
        record.start.Reset();
        record.thread->SetName("EnlightenWorker");
        // Each worker says it is up before Start returns, so that its line stands before whatever
        // the engine prints next, however late the machine runs the new thread.
        if (record.thread->Run(&WorkerRoutine, &record, 0, -1))
            record.done.WaitForSignal();
    }
}

void HLRTThreadGroup::Stop()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        Thread* thread = m_Threads[i];
        if (thread == nullptr)
            continue;
        thread->SignalQuit();
        // Wakes a worker blocked on start so that it sees the quit flag; the join below must end
        // before its record and thread are deleted.
        if (m_Records[i] != nullptr)
            m_Records[i]->start.Signal();
        thread->WaitForExit(true);
    }
    for (Thread*& thread : m_Threads)
    {
        ORLEN_DELETE(thread, kMemGI);
        // The nulls left here and below make a second Stop, such as the destructor's, pass over
        // these slots.
        thread = nullptr;
    }
    for (WorkerThreadRecord*& record : m_Records)
    {
        ORLEN_DELETE(record, kMemGI);
        record = nullptr;
    }
}

// The array needs one job per record; before the first Start there are no records and nothing
// runs.
void HLRTThreadGroup::Run(Enlighten::TaskProcessor* jobs, const char*)
{
    const size_t count = m_Records.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Records[i] == nullptr)
            continue;
        m_Records[i]->job = &jobs[i];
        // Cleared before start is signalled, since a quick worker could otherwise have its new
        // done signal wiped.
        m_Records[i]->done.Reset();
        m_Records[i]->start.Signal();
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Records[i] != nullptr)
            m_Records[i]->done.WaitForSignal();
    }
}

void* HLRTThreadGroup::WorkerRoutine(void* userData)
{
    WorkerThreadRecord& record = *static_cast<WorkerThreadRecord*>(userData);
    Thread& thread = *record.thread;
    thread.SetPriority(Thread::kBelowNormalPriority);
    PrintfConsole("  Thread -> id: %lx -> priority: %d \n", static_cast<unsigned long>(pthread_self()), thread.GetPriority());
    record.done.Signal();
    // The quit flag is looked at before every wait as well as after it, so that a stop signalled
    // while the thread was busy ends it without another start signal.
    while (!thread.IsQuitSignaled())
    {
        record.start.WaitForSignal();
        if (thread.IsQuitSignaled())
            break;
        if (record.job != nullptr)
            Enlighten::RunTaskLoop(*record.job);
        record.job = nullptr;
        // Both job and start are cleared before done is signalled: once Run returns, the next Run
        // may set them again, and a later reset would lose that phase.
        record.start.Reset();
        record.done.Signal();
    }
    return nullptr;
}
