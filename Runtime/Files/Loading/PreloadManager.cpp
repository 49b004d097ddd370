/*
 * Reads on one background thread and finishes on the main thread. AddToQueue puts an operation in
 * m_Queue and signals; the worker moves it to m_Processing, runs Perform and publishes the
 * performed status; a main-thread step then integrates the front entry, marks it done, runs the
 * coroutine callback and drops the manager's reference. UpdatePreloading, WaitForAll and Stop all
 * go through that same step, and differ in budget and in whether they override a refused
 * activation. m_IntegrationSemaphore holds the worker back after an operation that has to be
 * integrated before the next Perform.
 */
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

ORLEN_DEFINE_TEST_HOOK(PreloadWaitNap, PreloadWaitNap)

namespace
{
PreloadManager* s_PreloadManager = nullptr;
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("OrlenPreload");
    m_Thread.SetPriority(Thread::kBelowNormalPriority);
}

PreloadManager::~PreloadManager()
{
    Stop();
}

int32_t PreloadManager::GetIntegrationBudgetMs(int threadPriority)
{
    switch (threadPriority)
    {
        case 0: return 2;
        case 1: return 4;
        case 2: return 10;
        case 3: return 4;
        case 4: return 50;
        // A priority outside 0 to 4 gets 4 ms, the same as priority 1.
        default: return 4;
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    ORLEN_ASSERT_MAIN_THREAD();
    DebugAssert(operation != nullptr);
    MutexGuard guard(m_Lock);
    // This reference travels with the pointer from m_Queue to m_Processing and is dropped once: at
    // the end of UpdatePreloadingSingleStep, or in Stop for an operation never taken.
    operation->Retain();
    m_Queue.push_back(operation);
    // One signal per operation, used up by one pass of the loop in RunThread. Signals given before
    // the thread starts stay counted in the semaphore.
    m_WorkSemaphore.Signal();
}

bool PreloadManager::IsLoadingOrQueued()
{
    MutexGuard guard(m_Lock);
    return !m_Queue.empty() || !m_Processing.empty();
}

void* PreloadManager::ThreadEntry(void* manager)
{
    static_cast<PreloadManager*>(manager)->RunThread();
    return nullptr;
}

void PreloadManager::StartThread()
{
    ILoadingScriptingDomain* scripting = GetILoadingScriptingDomain();
    m_ScriptingDomain = scripting != nullptr ? scripting->GetScriptingDomain() : nullptr;
    m_Thread.SetMayCallScripts(m_ScriptingDomain != nullptr);
    m_Thread.Run(&PreloadManager::ThreadEntry, this, kThreadStackSize);
}

void PreloadManager::RunThread()
{
    GetMemoryManager().SetThreadTempAllocatorSize(kThreadTempAllocatorSize);

    // Written by the main thread before Run, which orders it before this read.
    void* domain = m_ScriptingDomain;
    m_ScriptingDomain = nullptr;
    ILoadingScriptingDomain* scripting = GetILoadingScriptingDomain();
    if (domain != nullptr && scripting != nullptr)
        scripting->AttachThreadToDomain(domain);

    for (;;)
    {
        m_WorkSemaphore.WaitForSignal();
        GetCallbackListRegistry().preloadThreadLoop.Invoke();
        // Tested after waking and before taking work, so that once quit is signalled the
        // operations still queued stay there for Stop to drop.
        if (m_Thread.IsQuitSignaled())
        {
            scripting = GetILoadingScriptingDomain();
            if (domain != nullptr && scripting != nullptr)
                scripting->DetachThreadFromDomain();
            return;
        }
        ProcessSingleOperation();
        GetMemoryManager().ThreadFrameMaintenance();
    }
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* operation = nullptr;
    {
        MutexGuard guard(m_Lock);
        if (m_Queue.empty())
            return;
        // The strict comparison keeps the earlier of two equals: priorities 1, 3, 3 choose index
        // 1. Priorities are read here, so a change made while the operation waits still counts.
        size_t chosen = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
        {
            if (m_Queue[i]->GetPriority() > m_Queue[chosen]->GetPriority())
                chosen = i;
        }
        operation = m_Queue[chosen];
        // Leaves one list and enters the other under a single lock, so IsLoadingOrQueued cannot
        // find the operation in neither and let WaitForAll return early.
        m_Queue.erase(m_Queue.begin() + chosen);
        m_Processing.push_back(operation);
    }

    operation->Perform();
    // Asked before the status is published, because the answer is needed when the operation may
    // already be gone.
    const bool continues = operation->LetsPreloadThreadContinue();
    // From here on the main thread may integrate and release the operation: do not touch it.
    operation->SetStatus(PreloadManagerOperation::kStatusPerformed);
    if (!continues)
        m_IntegrationSemaphore.WaitForSignal();
}

bool PreloadManager::UpdatePreloadingSingleStep(int32_t flags, int32_t budgetMs)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const bool stopping = (flags & kStepStopping) != 0;
    const bool waitingForAll = (flags & kStepWaitingForAll) != 0;

    // The thread starts with the first step that finds something queued; a manager that was given
    // no work never has one.
    if (!stopping && !m_Thread.IsRunning())
    {
        bool hasQueued = false;
        {
            MutexGuard guard(m_Lock);
            hasQueued = !m_Queue.empty();
        }
        if (hasQueued)
            StartThread();
    }

    if (IPendingTextureUploads* uploads = GetIPendingTextureUploads())
        uploads->UploadPendingTextures();
    IProceduralMaterialLoading* materials = GetIProceduralMaterialLoading();
    if (materials != nullptr && materials->HasPendingWork())
        materials->UpdateMainThread(stopping);

    PreloadManagerOperation* operation = nullptr;
    {
        MutexGuard guard(m_Lock);
        // Also the case while the worker has not yet taken a queued operation, so false does not
        // mean that loading is over.
        if (m_Processing.empty())
            return false;
        operation = m_Processing.front();
    }

    // Integration starts while Perform may still run: objects already read are taken early.
    const int32_t status = operation->GetStatus();
    // The status was read before this call on purpose. Perform could end between the two and queue
    // more IDs; a status read afterwards would then complete the operation with those IDs still
    // waiting.
    if (!operation->IntegrateTimeSliced(budgetMs))
        return false;

    // The operation stays at the front, so one that refuses activation also holds back those
    // behind it, even if they are performed.
    if (status != PreloadManagerOperation::kStatusPerformed ||
        !(stopping || waitingForAll || operation->GetAllowSceneActivation()))
        return false;

    {
        MutexGuard guard(m_Lock);
        m_Processing.erase(m_Processing.begin());
    }
    operation->IntegrateMainThread();
    // Must give the same answer as in ProcessSingleOperation: a wait without this signal blocks
    // the worker for good, and a signal without a wait lets a later operation through too soon.
    if (!operation->LetsPreloadThreadContinue())
        m_IntegrationSemaphore.Signal();
    // Done comes before the callback, so a resumed waiter finds IsDone true. Release comes last
    // because it may delete the operation.
    operation->SetStatus(PreloadManagerOperation::kStatusDone);
    operation->InvokeCoroutineCallback();
    operation->Release();
    return true;
}

void PreloadManager::UpdatePreloading()
{
    ORLEN_ASSERT_MAIN_THREAD();
    bool mustComplete = false;
    {
        MutexGuard guard(m_Lock);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        for (PreloadManagerOperation* operation : m_Processing)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
    }
    // One such operation makes this frame wait for all the others too, whatever their priority.
    if (mustComplete)
    {
        WaitForAll();
        return;
    }

    const int32_t budget = GetIntegrationBudgetMs(m_Thread.GetPriority());
    const uint64_t start = plat::GetMonotonicTicks();
    int32_t remaining = budget;
    // Completed operations share one frame's budget: with 10 ms, a first one that takes 7 leaves 3
    // for the next step. A step that completes nothing ends the frame's work, even with time left.
    while (UpdatePreloadingSingleStep(0, remaining))
    {
        remaining = static_cast<int32_t>(budget - plat::WholeMillisecondsSince(start));
        if (remaining <= 0)
            break;
    }
}

void PreloadManager::WaitForAll()
{
    ORLEN_ASSERT_MAIN_THREAD();
    const int savedPriority = m_Thread.GetPriority();
    m_Thread.SetPriority(Thread::kHighPriority);
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep(kStepWaitingForAll, kUnlimitedBudgetMs);
        if (PreloadWaitNap nap = GetPreloadWaitNap())
        {
            nap();
        }
        else
        {
            Thread::Sleep(0.010);
            Thread::Sleep(0.001);
        }
    }
    // UpdatePreloading derives its budget from this priority, so the raised value must not outlast
    // the wait.
    m_Thread.SetPriority(savedPriority);
}

void PreloadManager::Stop()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Quit is set before the wake-up, so a worker idle on m_WorkSemaphore sees it as soon as it
    // wakes.
    m_Thread.SignalQuit();
    m_WorkSemaphore.Signal();

    // A worker inside Perform finishes it first. The stopping steps then integrate that operation
    // even when activation is refused, which also frees a worker blocked on
    // m_IntegrationSemaphore.
    for (;;)
    {
        bool processing = false;
        {
            MutexGuard guard(m_Lock);
            processing = !m_Processing.empty();
        }
        if (!m_Thread.IsRunning() && !processing)
            break;
        UpdatePreloadingSingleStep(kStepStopping, kUnlimitedBudgetMs);
        Thread::Sleep(0.010);
    }

    m_Thread.WaitForExit(false);
    // Stop's own wake-up, and those of operations never taken, must not run a later thread.
    m_WorkSemaphore.Reset();

    MutexGuard guard(m_Lock);
    for (PreloadManagerOperation* operation : m_Queue)
    {
        operation->CleanCoroutineCallback();
        operation->Release();
    }
    // Emptied so that a second Stop, such as the destructor's after StopPreloadManager, does not
    // release the same operations again.
    m_Queue.clear();
    m_ScriptingDomain = nullptr;
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = ORLEN_NEW(PreloadManager, kMemFile)();
    return *s_PreloadManager;
}

void StopPreloadManager()
{
    // Tests the pointer itself, since GetPreloadManager would create a manager just to stop it.
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

void ReleasePreloadManager()
{
    ORLEN_DELETE(s_PreloadManager, kMemFile);
    s_PreloadManager = nullptr;
}
