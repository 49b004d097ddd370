/*
 * Carries one play state from allocation through binding, starting and advancing to its
 * destruction. Binding fills four parallel arrays, so one index names the same binding in players,
 * roots, outputIndices and topologyHashes. Bind has to come before Start, because it takes the
 * handle that Start resolves into the frame data. Stopping only queues a removal with the manager,
 * so the memory must stay valid until Free is called.
 */
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include <new>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

namespace
{
// Every node reached with weight prepares its frame; playing inputs of weight 0 are entered too,
// so their inputs count in the returned topology hash.
uint64_t PrepareGraphFrom(Playable* root, FrameData& frameData, bool* allAllowWorker)
{
    PlayableVisitor visitor;
    visitor.callback = &Playable::CallPrepareFrame;
    visitor.visitZeroWeightPlaying = true;
    // The null parent makes Traverse start the hash and the worker flag afresh, and weight 1 lets
    // the root itself be called.
    Playable::Traverse(visitor, frameData, root, nullptr, nullptr, 0, 0, 1.0f);
    if (allAllowWorker != nullptr)
        *allAllowWorker = visitor.allAllowWorker;
    return visitor.topologyHash;
}
} // namespace

DirectorPlayState* DirectorPlayState::Create()
{
    void* memory = MallocWithLabel(sizeof(DirectorPlayState), alignof(DirectorPlayState), kMemDirector, kAllocateOptionNone,
                                   __FILE__, __LINE__);
    return new (memory) DirectorPlayState();
}

void DirectorPlayState::Free(DirectorPlayState* state)
{
    if (state == nullptr)
        return;
    state->~DirectorPlayState();
    FreeWithLabel(state, kMemDirector);
}

void DirectorPlayState::Bind(Playable* root, DirectorPlayer* player, int32_t outputIndex, void* userData)
{
    // Both refusals come before any array grows, so the parallel arrays keep equal lengths.
    if (root == nullptr)
    {
        ErrorString("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        ErrorString("The player you are trying to bind is null.");
        return;
    }
    // An output 0 already taken is reported by Connect; the binding goes on all the same.
    Playable::Connect(root, kPlayerMarker, -1, -1);
    players.push_back(player);
    // A negative index picks the root's last output: with one output, 1 - 1 gives 0.
    if (outputIndex < 0)
        outputIndex = static_cast<int32_t>(root->GetOutputs().size()) - 1;
    outputIndices.push_back(outputIndex);
    roots.push_back(root);
    frameData.updateCounter = 0;
    userDataHandle = TakeScriptingGCHandle(static_cast<ScriptingObjectPtr>(userData));

    bool allowsWorker = true;
    // The nodes are prepared once already here, on the calling thread, and the hash becomes the
    // baseline against which later shape changes are noticed.
    topologyHashes.push_back(PrepareGraphFrom(root, frameData, &allowsWorker));
    frameData.allowsWorker = allowsWorker ? 1 : 0;
}

void DirectorPlayState::Start()
{
    if (playing)
        return;
    frameData.userData = GetScriptingGCHandleTargetOrNull(userDataHandle);
    if (timeUpdateMode != kManualTimeUpdate)
        GetDirectorManager().Register(this);
    playing = 1;
}

void DirectorPlayState::Unplay()
{
    GetDirectorManager().QueueRemoval(this);
    playing = 0;
}

void DirectorPlayState::Destroy()
{
    // Set before the removal is queued, so that the manager finds the flag when it takes the
    // state.
    destroyed = 1;
    ReleaseScriptingGCHandle(userDataHandle);
    Unplay();
}

void DirectorPlayState::SetTime(double time)
{
    frameData.time = time;
    // The cast drops the fraction: a rate of 25 at 1.5 seconds gives 37.5, stored as 37.
    frameData.ticks = static_cast<uint64_t>(frameData.frameRate * time);
}

void DirectorPlayState::Advance(float deltaSeconds)
{
    // Cleared on every advance, so a reported shape change lasts for one frame only.
    frameData.flags = 0;
    const TimeManager* time = GetTimeManagerPtr();
    frameData.timeScale = time != nullptr ? time->GetTimeScale() : 1.0f;
    ++frameData.updateCounter;
    // The previous values are copied before the clock moves: at time 2.0 with a delta of 0.5,
    // nodes see 2.0 as previous and 2.5 as current.
    frameData.previousTime = frameData.time;
    frameData.previousTicks = frameData.ticks;
    frameData.previousFrameRate = frameData.frameRate;
    frameData.time += static_cast<double>(deltaSeconds);
    frameData.ticks = 0;
}

void DirectorPlayState::SetStage(uint32_t stage)
{
    // A change while playing is silently ignored, so the stage has to be set before Start.
    if (!playing)
        updateStage = stage;
}

void DirectorPlayState::SetTimeUpdateMode(uint32_t mode)
{
    // Switching to manual takes the state out of the manager's lists. Switching the other way only
    // stores the mode, as registration happens in Start.
    if (mode == kManualTimeUpdate)
        GetDirectorManager().Unregister(this);
    timeUpdateMode = mode;
}

uint64_t DirectorPlayState::PrepareGraph(Playable* root) { return PrepareGraphFrom(root, frameData, nullptr); }
