/*
 * Turns a play request into a bound, started play state and processes the graphs when the manager
 * reaches the requested stage. A player holds at most one play state: playing again gives up the
 * old one and creates another. Processing walks the same graph as the preparation but enters
 * weighted inputs only.
 */
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

void DirectorPlayer::CollectStageCallbacks(StageCallbackList& callbacks)
{
    callbacks.push_back({&DirectorPlayer::ProcessGraphs, 2});
}

void DirectorPlayer::SetTime(double time)
{
    if (m_PlayState != nullptr)
        m_PlayState->SetTime(time);
}

double DirectorPlayer::GetTime() const { return m_PlayState != nullptr ? m_PlayState->GetTime() : 0.0; }

void DirectorPlayer::Play(Playable* root, void* userData)
{
    Stop();
    m_PlayState = DirectorPlayState::Create();
    // The mode and the stage are set before Start, which reads the mode to decide on registration
    // and after which SetStage has no effect.
    m_PlayState->SetTimeUpdateMode(GetTimeUpdateMode());
    ApplyUpdateStage();
    m_PlayState->Bind(root, this, -1, userData);
    m_PlayState->Start();
}

void DirectorPlayer::Stop()
{
    if (m_PlayState == nullptr)
        return;
    // Destroy hands the state to the manager, which frees it later, so the pointer is dropped at
    // once.
    m_PlayState->Destroy();
    m_PlayState = nullptr;
}

void DirectorPlayer::ApplyUpdateStage()
{
    if (m_PlayState != nullptr)
        m_PlayState->SetStage(DirectorPlayState::kDefaultStage);
}

namespace
{
void CallProcessFrame(FrameData& frameData, Playable* node, Playable* parent, void* player, intptr_t outputIndex, intptr_t)
{
    // The cast is exact: ProcessGraphs passes a DirectorPlayer pointer through the untyped
    // argument.
    node->ProcessFrame(static_cast<DirectorPlayer*>(player), frameData, parent, static_cast<int32_t>(outputIndex));
}
} // namespace

void DirectorPlayer::ProcessGraphs(dynamic_array<DirectorJob>& jobs)
{
    for (DirectorJob& job : jobs)
    {
        PlayableVisitor visitor;
        visitor.callback = &CallProcessFrame;
        // Inputs of weight 0 are skipped here, so this walk's hash can differ from the
        // preparation's; it is not used.
        visitor.visitZeroWeightPlaying = false;
        Playable::Traverse(visitor, job.state->frameData, job.root, nullptr, job.player, job.outputIndex, 0, 1.0f);
    }
}

void DirectorPlayer::CleanupBeforeDestroy()
{
    // Comes first because Destroy only queues the removal, and a state still listed would keep
    // pointing at this player.
    GetDirectorManager().UnregisterPlayer(this);
    if (m_PlayState != nullptr)
    {
        m_PlayState->Destroy();
        m_PlayState = nullptr;
    }
    Super::CleanupBeforeDestroy();
}

// The body is visible in this source file only, so a transfer kind used elsewhere needs an
// explicit instantiation below or linking fails.
template<class Kind>
void DirectorPlayer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
}

// The Animator's transfer starts with these.
template void DirectorPlayer::Transfer<LinearWrite>(LinearWrite&);
template void DirectorPlayer::Transfer<LinearRead>(LinearRead&);
template void DirectorPlayer::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void DirectorPlayer::Transfer<IdRemap>(IdRemap&);
template void DirectorPlayer::Transfer<TreeBuild>(TreeBuild&);
template void DirectorPlayer::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(DirectorPlayer)

void RegisterClassCallbacks_DirectorPlayer()
{
    RegisterClassCallbacks(DirectorPlayer::kClassID, &RegisterObjectClass<DirectorPlayer>, nullptr, nullptr, nullptr);
}
