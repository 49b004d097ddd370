#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Animation/Director/FrameData.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class DirectorPlayer;
class Playable;

// One played graph: the players bound to it with their roots, the clock the graph runs on and
// the director stage it is prepared at.
struct alignas(16) DirectorPlayState
{
    static constexpr uint32_t kManualTimeUpdate = 3;
    static constexpr uint32_t kDefaultStage = 2;

    uint32_t timeUpdateMode = 0; // 0, 1 scaled delta; 2 unscaled; 3 manual (never advanced)
    dynamic_array<DirectorPlayer*> players{kMemDynamicArray};
    dynamic_array<Playable*> roots{kMemDynamicArray};
    dynamic_array<uint64_t> topologyHashes{kMemDynamicArray};
    dynamic_array<int32_t> outputIndices{kMemDynamicArray};
    FrameData frameData;
    uint32_t updateStage = kDefaultStage;
    uint8_t playing = 0;
    uint8_t destroyed = 0;
    uint32_t userDataHandle = 0; // a strong handle of the user data given to Play, 0 for none
    std::atomic<uint32_t> pendingRemovals{0}; // removal requests the manager has not taken yet

    static DirectorPlayState* Create();
    static void Free(DirectorPlayState* state);

    // Binds root's output to the player and prepares the graph once; a null root or player is
    // refused with an error.
    void Bind(Playable* root, DirectorPlayer* player, int32_t outputIndex, void* userData);
    // Starts playing: registered with the manager unless the time is manual.
    void Start();
    // Stops playing; the manager removes the state at the start of its next stage.
    void Unplay();
    // Unplays for good: the manager frees the state once it has removed it.
    void Destroy();

    void SetTime(double time);
    double GetTime() const { return frameData.time; }
    void Advance(float deltaSeconds);
    void SetStage(uint32_t stage);
    void SetTimeUpdateMode(uint32_t mode);
    FrameData& GetFrameData() { return frameData; }
    // The preparation walk from root: every reached node prepares its frame; returns the graph's
    // topology hash.
    uint64_t PrepareGraph(Playable* root);
};
