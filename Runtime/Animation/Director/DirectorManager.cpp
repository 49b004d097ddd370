/*
 * Drives playing graphs through the player loop. Registering a state puts it on a fixed-time or
 * frame-time list and turns its players into jobs for one stage; the prepare-frame and fixed-step
 * hooks advance the clocks of those lists, and each stage hook prepares its graphs on workers and
 * the main thread, then calls the stage callbacks. Removing a state and adding or deleting a
 * playable can be queued on stacks, which are drained when a stage starts, before its jobs run.
 * The manager is created on first use, and its constructor installs the hooks.
 */
#include "Runtime/Animation/Director/DirectorManager.h"
#include <algorithm>
#include <new>
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// A request on one of the manager's stacks: the link, then what it asks about.
struct DirectorRequest
{
    // Must stay the first member: DrainRequests casts the popped node straight back to the whole
    // request.
    TaggedStackNode link;
    void* payload = nullptr;
};

// Null until the first GetDirectorManager call, and again after DestroyDirectorManager.
DirectorManager* gDirectorManager = nullptr;

// Removes every match without keeping the order. The index stays put after a removal because the
// element moved in from the back is still untested: removing 1 from {1, 2, 1} gives {1, 2}, tests
// index 0 again, and ends with {2}.
template<class T, class Match>
void SwapRemoveAll(dynamic_array<T>& list, Match match)
{
    for (size_t i = 0; i < list.size();)
    {
        if (match(list[i]))
        {
            list[i] = list.back();
            list.pop_back();
        }
        else
            ++i;
    }
}

// Removes at most one entry, moving the last one into its place, and tells whether it found the
// value. Unregister relies on that result to spot a state that is not registered.
template<class T>
bool SwapRemoveFirst(dynamic_array<T>& list, const T& value)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value)
        {
            list[i] = list.back();
            list.pop_back();
            return true;
        }
    return false;
}

void PrepareFrameHook() { GetDirectorManager().AdvanceFrameStates(); }
void FixedStepHook() { GetDirectorManager().AdvanceFixedStates(); }
// The stage is a template argument because the hook is installed as a plain function without
// parameters, so each stage needs a function of its own.
template<int Stage>
void StageHook()
{
    GetDirectorManager().RunStage(Stage);
}
void ClearAllDirectorPlayables() { GetDirectorManager().ClearAll(); }

// Shared by all indices of one advance job and only read there. It lives on the stack of
// AdvanceStates, which waits for the jobs before it returns.
struct AdvanceJobs
{
    dynamic_array<DirectorPlayState*>* states;
    const float* deltaByMode;
    bool fixedStep;
    float fixedStepSeconds;
};

void AdvanceOneState(void* userData, unsigned index)
{
    const AdvanceJobs& jobs = *static_cast<const AdvanceJobs*>(userData);
    DirectorPlayState* state = (*jobs.states)[index];
    // A fixed step ignores the state's mode, and must be tested first because deltaByMode is null
    // then. Otherwise modes 0 to 2 pick from the table, and a higher mode advances by 0.
    const float delta = jobs.fixedStep ? jobs.fixedStepSeconds : (state->timeUpdateMode < 3 ? jobs.deltaByMode[state->timeUpdateMode] : 0.0f);
    state->Advance(delta);
}

void PrepareOneJob(void* userData, unsigned index);
} // namespace

// Runs before gDirectorManager is assigned, so nothing called from here may use
// GetDirectorManager: it would start building a second manager.
DirectorManager::DirectorManager() { InitializeDirectorHooks(); }

DirectorManager::~DirectorManager()
{
    // Removed states lose their jobs before the playables are deleted, and the connection pool is
    // freed last.
    ProcessRemovals();
    ClearAll();
    GetPlayableConnectionPool().FreeAll();
}

// Stage 0 states advance with the fixed step, those of other stages with the frame. Each player
// yields one job. The state must not be registered already: it would be listed twice, while
// Unregister takes out one entry.
void DirectorManager::Register(DirectorPlayState* state)
{
    (state->updateStage == 0 ? m_FixedTimeStates : m_FrameTimeStates).push_back(state);
    const int stage = static_cast<int>(state->updateStage);
    DirectorPlayer::StageCallbackList wanted(kMemTempAlloc);
    for (size_t j = 0; j < state->players.size(); ++j)
    {
        const DirectorJob job{state, state->players[j], static_cast<uint32_t>(state->outputIndices[j]), state->roots[j],
                              state->topologyHashes[j]};
        (state->frameData.allowsWorker ? m_WorkerJobs[stage] : m_MainThreadJobs[stage]).push_back(job);

        // Emptied for each player, so that one player's callbacks are not attached to the next
        // player's job.
        wanted.resize_uninitialized(0);
        state->players[j]->CollectStageCallbacks(wanted);
        for (const auto& wish : wanted)
        {
            const DirectorStageCallbackFunction callback = wish.first;
            const int callbackStage = wish.second;
            std::vector<DirectorStageCallback>& callbacks = m_StageCallbacks[callbackStage];
            // One entry per function and stage, so a callback shared by many players is called
            // once with all their jobs. Its stage may differ from the state's own updateStage.
            auto found = std::find_if(callbacks.begin(), callbacks.end(),
                                      [callback](const DirectorStageCallback& c) { return c.callback == callback; });
            if (found == callbacks.end())
            {
                callbacks.push_back(DirectorStageCallback{callback, {}});
                // push_back may have moved the vector's storage, so the iterator is taken anew.
                found = callbacks.end() - 1;
            }
            DirectorJob entry = job;
            // Topology changes are tracked on the stage's own copy of the job, which PrepareJob
            // updates; this copy carries no hash.
            entry.topologyHash = 0;
            found->jobs.push_back(entry);
        }
    }
}

// Does nothing for a state that is not registered, so a second queued removal is harmless here.
// The state's updateStage must be the same as at Register, because it selects the job lists to
// sweep. Both the worker and the main-thread list are swept, whatever allowsWorker says by now.
void DirectorManager::Unregister(DirectorPlayState* state)
{
    const bool wasFrameTime = SwapRemoveFirst(m_FrameTimeStates, state);
    const bool wasFixedTime = SwapRemoveFirst(m_FixedTimeStates, state);
    if (!wasFrameTime && !wasFixedTime)
        return;
    auto ofState = [state](const DirectorJob& job) { return job.state == state; };
    const int stage = static_cast<int>(state->updateStage);
    SwapRemoveAll(m_MainThreadJobs[stage], ofState);
    SwapRemoveAll(m_WorkerJobs[stage], ofState);
    for (std::vector<DirectorStageCallback>& callbacks : m_StageCallbacks)
        for (DirectorStageCallback& callback : callbacks)
            SwapRemoveAll(callback.jobs, ofState);
}

void DirectorManager::UnregisterPlayer(DirectorPlayer* player)
{
    // Collected first because Unregister reorders and shrinks m_FrameTimeStates, which must not
    // happen during the loop over it. A state with several players is left registered.
    dynamic_array<DirectorPlayState*> owned(kMemTempAlloc);
    for (DirectorPlayState* state : m_FrameTimeStates)
        if (state->players.size() == 1 && state->players[0] == player)
            owned.push_back(state);
    for (DirectorPlayState* state : owned)
        Unregister(state);
}

void DirectorManager::PushRequest(TaggedStack& stack, void* payload)
{
    void* memory = MallocWithLabel(sizeof(DirectorRequest), alignof(DirectorRequest), kMemDirector, kAllocateOptionNone,
                                   __FILE__, __LINE__);
    DirectorRequest* request = new (memory) DirectorRequest();
    request->payload = payload;
    stack.Push(&request->link);
}

namespace
{
// Pops every request of the stack, oldest last, handing each payload to handle.
template<class Handle>
void DrainRequests(TaggedStack& stack, Handle handle)
{
    while (TaggedStackNode* node = stack.Pop())
    {
        DirectorRequest* request = reinterpret_cast<DirectorRequest*>(node);
        // The payload is copied out because the request is freed before the handler runs.
        void* payload = request->payload;
        request->~DirectorRequest();
        FreeWithLabel(request, kMemDirector);
        handle(payload);
    }
}
} // namespace

void DirectorManager::QueueRemoval(DirectorPlayState* state)
{
    // Counted before the push, so a drain never sees a request that is not counted yet. With two
    // requests the count is 2: the first drain step lowers it to 1 and keeps the state, the second
    // lowers it to 0 and may free it.
    state->pendingRemovals.fetch_add(1);
    PushRequest(m_Removals, state);
}
void DirectorManager::QueuePlayableRegistration(Playable* playable) { PushRequest(m_Registrations, playable); }
void DirectorManager::QueuePlayableDeletion(Playable* playable)
{
    // The managed object lets go of the native one at once, although the playable itself lives
    // until the next IntegratePlayables.
    if (ScriptingObjectPtr managed = Playable::GetManagedObject(playable))
        SetManagedNativePointer(managed, nullptr);
    PushRequest(m_Deletions, playable);
}

void SetManagedNativePointer(ScriptingObjectPtr managed, void* native)
{
    const ScriptingClassPtr engineBase = GetCommonScriptingClasses().playable;
    if (managed == nullptr || engineBase == nullptr)
        return;
    // Looked up once and kept. A failed lookup leaves it null, so the next call tries again.
    static ScriptingFieldPtr s_Field = nullptr;
    if (s_Field == nullptr)
        s_Field = GetScriptingFieldFromName(engineBase, "m_Ptr");
    if (s_Field != nullptr)
        *reinterpret_cast<void**>(reinterpret_cast<char*>(managed) + GetScriptingFieldOffset(s_Field)) = native;
}

int16_t DirectorManager::GetScriptMethodsIndex(ScriptingClassPtr managedClass)
{
    // Results are cached per class, including -1 for a class that has none of the methods.
    if (auto found = m_ScriptMethodIndices.find(managedClass); found != m_ScriptMethodIndices.end())
        return found->second;
    const ScriptingClassPtr engineBase = GetCommonScriptingClasses().playable;
    // A generic class shares the record of its first non-generic ancestor.
    ScriptingClassPtr klass = managedClass;
    while (klass != nullptr && klass != engineBase && IsScriptingClassGeneric(klass))
        klass = GetScriptingClassParent(klass);
    // The ancestor's record is used only if an earlier call cached it; otherwise the search below
    // starts from managedClass itself.
    if (klass != nullptr && klass != managedClass)
        if (auto found = m_ScriptMethodIndices.find(klass); found != m_ScriptMethodIndices.end())
            return found->second;

    ScriptPlayableMethods methods;
    bool any = false;
    // Each method is searched separately, most derived class first, so a record can mix classes:
    // if B derives from A, a method declared in both comes from B, and one declared only in A
    // comes from A. The walk stops before engineBase, whose own methods do not count.
    for (int which = 0; which < ScriptPlayableMethods::kCount; ++which)
        for (ScriptingClassPtr searched = managedClass; searched != nullptr && searched != engineBase;
             searched = GetScriptingClassParent(searched))
        {
            const ScriptingMethod method =
                FindScriptingMethodWithFlags(searched, ScriptPlayableMethods::kNames[which], -1, kScriptingMethodThisClassOnly);
            if (!method.IsNull())
            {
                methods.methods[which] = method;
                any = true;
                break;
            }
        }
    if (!any)
    {
        m_ScriptMethodIndices[managedClass] = -1;
        return -1;
    }
    m_ScriptMethods.push_back(methods);
    const int16_t index = static_cast<int16_t>(m_ScriptMethods.size());
    m_ScriptMethodIndices[managedClass] = index;
    return index;
}

void DirectorManager::ProcessRemovals()
{
    DrainRequests(m_Removals, [this](void* payload) {
        DirectorPlayState* state = static_cast<DirectorPlayState*>(payload);
        Unregister(state);
        // A state queued twice (unplayed, then destroyed) is freed with its last request.
        if (state->pendingRemovals.fetch_sub(1) == 1 && state->destroyed)
            DirectorPlayState::Free(state);
    });
}

void DirectorManager::IntegratePlayables()
{
    // Registrations go before deletions. A playable queued for both is then listed and taken out
    // again; the other way round, the list would keep a pointer to a deleted object.
    if (!m_Registrations.IsEmpty())
        DrainRequests(m_Registrations, [this](void* payload) { m_ScriptedPlayables.push_back(static_cast<Playable*>(payload)); });
    if (!m_Deletions.IsEmpty())
        DrainRequests(m_Deletions, [this](void* payload) {
            Playable* playable = static_cast<Playable*>(payload);
            SwapRemoveFirst(m_ScriptedPlayables, playable);
            playable->ReleaseScriptHandle();
            delete playable;
        });
}

// Script method indices handed out earlier are void after this and must be asked for again. The
// loop only queues deletions, so the list does not change under it; IntegratePlayables then
// deletes the playables before this returns.
void DirectorManager::ClearAll()
{
    m_ScriptMethodIndices.clear();
    m_ScriptMethods.clear_dealloc();
    for (Playable* playable : m_ScriptedPlayables)
        QueuePlayableDeletion(playable);
    IntegratePlayables();
}

namespace
{
void PrepareOneJob(void* userData, unsigned index)
{
    DirectorManager::PrepareJob((*static_cast<dynamic_array<DirectorJob>*>(userData))[index]);
}
} // namespace

// Tells the player about its graph only when the hash differs from the last one seen. The job is
// taken by reference so that the new hash stays in the stage's list for the next run.
void DirectorManager::PrepareJob(DirectorJob& job)
{
    const uint64_t hash = job.state->PrepareGraph(job.root);
    if (hash == job.topologyHash)
        return;
    job.state->frameData.flags |= FrameData::kTopologyChanged;
    job.player->OnGraphTopologyChanged(job.state->frameData, job.root, static_cast<int32_t>(job.outputIndex));
    job.topologyHash = hash;
}

void DirectorManager::RunStage(int stage)
{
    // Removals come first, so no job of a removed state is left to run once playables are deleted.
    ProcessRemovals();
    IntegratePlayables();
    JobGroupHandle workers;
    // Workers start before the main thread takes its own list, so both run side by side. They hold
    // a pointer to the list, which must not change until the wait below.
    if (!m_WorkerJobs[stage].empty())
        ScheduleJobForEach(workers, &PrepareOneJob, &m_WorkerJobs[stage], static_cast<int>(m_WorkerJobs[stage].size()));
    for (unsigned i = 0; i < m_MainThreadJobs[stage].size(); ++i)
        PrepareOneJob(&m_MainThreadJobs[stage], i);
    // Callbacks may start only when every graph of the stage is prepared, including those on
    // workers.
    WaitForJobGroup(workers);
    for (DirectorStageCallback& callback : m_StageCallbacks[stage])
        callback.callback(callback.jobs);
}

void DirectorManager::AdvanceStates(dynamic_array<DirectorPlayState*>& states, const float* deltaByMode, bool fixedStep,
                                    float fixedStepSeconds)
{
    AdvanceJobs jobs{&states, deltaByMode, fixedStep, fixedStepSeconds};
    JobGroupHandle handle;
    ScheduleJobForEach(handle, &AdvanceOneState, &jobs, static_cast<int>(states.size()));
    WaitForJobGroup(handle);
}

void DirectorManager::AdvanceFrameStates()
{
    // Comes before the early return, so the pool is refilled even in frames without a playing
    // state.
    GetPlayableConnectionPool().Refill();
    if (m_FrameTimeStates.empty())
        return;
    const TimeManager& time = GetTimeManager();
    const float delta = time.GetDeltaTime();
    // Modes 0 and 1 follow game time, mode 2 unscaled time. At half speed and a real frame of 0.02
    // s, the first two get 0.01 and the last 0.02.
    const float deltaByMode[3] = {delta, delta, static_cast<float>(time.GetUnscaledDeltaTime())};
    AdvanceStates(m_FrameTimeStates, deltaByMode, false, 0.0f);
}

void DirectorManager::AdvanceFixedStates()
{
    if (m_FixedTimeStates.empty())
        return;
    AdvanceStates(m_FixedTimeStates, nullptr, true, GetTimeManager().GetFixedDeltaTime());
}

DirectorManager& GetDirectorManager()
{
    if (gDirectorManager == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(DirectorManager), alignof(DirectorManager), kMemDirector, kAllocateOptionNone,
                                       __FILE__, __LINE__);
        gDirectorManager = new (memory) DirectorManager();
    }
    return *gDirectorManager;
}

bool DirectorManagerExists() { return gDirectorManager != nullptr; }

void DestroyDirectorManager()
{
    if (gDirectorManager == nullptr)
        return;
    DirectorManager* manager = gDirectorManager;
    // The global still points here during the destructor, so a GetDirectorManager call made while
    // tearing down does not create a new manager.
    manager->~DirectorManager();
    FreeWithLabel(manager, kMemDirector);
    gDirectorManager = nullptr;
    // The hooks have to go too: one left installed would create the manager again through
    // GetDirectorManager.
    CleanupDirectorHooks();
}

// Each slot's number must match its StageHook argument, which selects the job lists that RunStage
// uses.
void InitializeDirectorHooks()
{
    SetPlayerLoopHook(kDirectorPrepareFrameHook, &PrepareFrameHook);
    SetPlayerLoopHook(kDirectorFixedStepHook, &FixedStepHook);
    SetPlayerLoopHook(kDirectorStage0Hook, &StageHook<0>);
    SetPlayerLoopHook(kDirectorStage1Hook, &StageHook<1>);
    SetPlayerLoopHook(kDirectorStage2Hook, &StageHook<2>);
    SetPlayerLoopHook(kDirectorStage3Hook, &StageHook<3>);
    SetPlayerLoopHook(kDirectorStage4Hook, &StageHook<4>);
    SetPlayerLoopHook(kDirectorStage5Hook, &StageHook<5>);
    SetPlayerLoopHook(kDirectorStage6Hook, &StageHook<6>);
    CallbackListRegistry& lists = GetCallbackListRegistry();
    lists.afterSceneObjectsUnloaded.Register(&ClearAllDirectorPlayables);
    lists.endOfPlayMode.Register(&ClearAllDirectorPlayables);
}

// Undoes InitializeDirectorHooks; a hook or callback added there has to be removed here as well.
void CleanupDirectorHooks()
{
    for (PlayerLoopHookSlot slot : {kDirectorPrepareFrameHook, kDirectorFixedStepHook, kDirectorStage0Hook, kDirectorStage1Hook,
                                    kDirectorStage2Hook, kDirectorStage3Hook, kDirectorStage4Hook, kDirectorStage5Hook,
                                    kDirectorStage6Hook})
        SetPlayerLoopHook(slot, nullptr);
    CallbackListRegistry& lists = GetCallbackListRegistry();
    lists.afterSceneObjectsUnloaded.Unregister(&ClearAllDirectorPlayables);
    lists.endOfPlayMode.Unregister(&ClearAllDirectorPlayables);
}
