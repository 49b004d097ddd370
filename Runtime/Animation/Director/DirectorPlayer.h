#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"

struct DirectorPlayState;
struct FrameData;
class Playable;

// A behaviour that plays a graph: it binds the graph's root to itself, hands the play state to the
// director manager and is called back at the stages it asks for. Abstract: the animator is one.
class DirectorPlayer : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(DirectorPlayer, Behaviour, true)
public:
    using StageCallbackList = dynamic_array<std::pair<DirectorStageCallbackFunction, int>>;

    DirectorPlayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // The (callback, stage) pairs to run for this player's graphs; a plain player processes its
    // graphs at stage 2.
    virtual void CollectStageCallbacks(StageCallbackList& callbacks);
    // A bound graph changed shape since it was bound or last prepared.
    virtual void OnGraphTopologyChanged(FrameData& frameData, Playable* root, int32_t outputIndex) {}
    virtual void Unused() {}
    virtual uint32_t GetTimeUpdateMode() const { return 1; }
    virtual void SetTime(double time);
    virtual double GetTime() const;
    // Stops what plays, then plays root (the user data reaches script nodes).
    virtual void Play(Playable* root, void* userData);
    virtual void Stop();
    virtual void ApplyUpdateStage();

    DirectorPlayState* GetPlayState() const { return m_PlayState; }

    // The stage-2 callback of a plain player: processes each graph from its root.
    static void ProcessGraphs(dynamic_array<DirectorJob>& jobs);

    void CleanupBeforeDestroy() override;

    // Stored: the behaviour's fields, aligned.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

protected:
    DirectorPlayState* m_PlayState = nullptr;
};

void RegisterClassCallbacks_DirectorPlayer();
