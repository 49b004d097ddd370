#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class DirectorPlayer;
class Playable;
struct DirectorPlayState;

// One bound graph of a play state, as the manager's stages and the players' callbacks see it.
struct DirectorJob
{
    DirectorPlayState* state = nullptr;
    DirectorPlayer* player = nullptr;
    uint32_t outputIndex = 0;
    Playable* root = nullptr;
    uint64_t topologyHash = 0; // kept by the manager's own lists only
};

// The four methods a script playable class may declare, found once per class; null where absent.
struct ScriptPlayableMethods
{
    enum Which
    {
        kPrepareFrame = 0,
        kProcessFrame,
        kOnSetTime,
        kOnSetPlayState,
        kCount
    };
    static constexpr const char* kNames[kCount] = {"PrepareFrame", "ProcessFrame", "OnSetTime", "OnSetPlayState"};

    ScriptingMethod methods[kCount];
    uint32_t flags[kCount] = {};
};

// Where a script playable's managed object keeps its native node; the deletion clears it.
void SetManagedNativePointer(ScriptingObjectPtr managed, void* native);

using DirectorStageCallbackFunction = void (*)(dynamic_array<DirectorJob>& jobs);

struct DirectorStageCallback
{
    DirectorStageCallbackFunction callback = nullptr;
    dynamic_array<DirectorJob> jobs{kMemDynamicArray};
};

// Advances every playing state's clock and, in seven stages of the frame, prepares each bound
// graph (on the workers when all its nodes allow it), notices shape changes and runs the callbacks
// the players asked for. Requests from other threads wait on lock-free stacks until the next stage.
class DirectorManager
{
public:
    static constexpr int kStageCount = 7;

    DirectorManager();
    virtual ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;

    void Register(DirectorPlayState* state);
    void Unregister(DirectorPlayState* state);
    // Unregisters every frame-time state whose only player this is.
    void UnregisterPlayer(DirectorPlayer* player);
    // From any thread: the state leaves the lists at the start of the next stage.
    void QueueRemoval(DirectorPlayState* state);
    void QueuePlayableRegistration(Playable* playable);
    void QueuePlayableDeletion(Playable* playable);
    void IntegratePlayables();
    void ProcessRemovals();
    void ClearAll();
    void RunStage(int stage);
    void AdvanceFrameStates();
    void AdvanceFixedStates();
    // The 1-based record of the class's script methods; -1 when it declares none of them.
    int16_t GetScriptMethodsIndex(ScriptingClassPtr managedClass);
    const ScriptPlayableMethods& GetScriptMethods(int16_t index) const { return m_ScriptMethods[index - 1]; }

    const dynamic_array<DirectorPlayState*>& GetFrameTimeStates() const { return m_FrameTimeStates; }
    const dynamic_array<DirectorPlayState*>& GetFixedTimeStates() const { return m_FixedTimeStates; }
    const dynamic_array<DirectorJob>& GetWorkerJobs(int stage) const { return m_WorkerJobs[stage]; }
    const dynamic_array<DirectorJob>& GetMainThreadJobs(int stage) const { return m_MainThreadJobs[stage]; }
    const std::vector<DirectorStageCallback>& GetStageCallbacks(int stage) const { return m_StageCallbacks[stage]; }
    const dynamic_array<Playable*>& GetScriptedPlayables() const { return m_ScriptedPlayables; }

    // Prepares the job's graph; a changed topology hash sets the frame's flag and tells the player.
    static void PrepareJob(DirectorJob& job);

private:
    static void AdvanceStates(dynamic_array<DirectorPlayState*>& states, const float* deltaByMode, bool fixedStep, float fixedStepSeconds);
    void PushRequest(TaggedStack& stack, void* payload);

    dynamic_array<DirectorJob> m_WorkerJobs[kStageCount];
    dynamic_array<DirectorJob> m_MainThreadJobs[kStageCount];
    std::vector<DirectorStageCallback> m_StageCallbacks[kStageCount];
    dynamic_array<DirectorPlayState*> m_FrameTimeStates{kMemDynamicArray};
    dynamic_array<DirectorPlayState*> m_FixedTimeStates{kMemDynamicArray};
    std::map<ScriptingClassPtr, int16_t> m_ScriptMethodIndices;
    dynamic_array<ScriptPlayableMethods> m_ScriptMethods{kMemDynamicArray};
    dynamic_array<Playable*> m_ScriptedPlayables{kMemDynamicArray};
    TaggedStack m_Removals;
    TaggedStack m_Deletions;
    TaggedStack m_Registrations;
};

// The process-wide manager, made on first use; making it installs the director's loop hooks.
DirectorManager& GetDirectorManager();
bool DirectorManagerExists();
// Sets the nine director hooks of the player loop and the clear-all on scene unload.
void InitializeDirectorHooks();
void CleanupDirectorHooks();
// Destroys the manager (at shutdown), taking its hooks out.
void DestroyDirectorManager();
