#pragma once
#include <span>

// The optional steps that modules plug into the frame: 42 plain function slots, all empty until the
// player's composition (or a module's own initialiser) fills them on the main thread during
// start-up, through SetPlayerLoopHook only. The frame reads a slot when it reaches it and skips an
// empty one, so an absent module costs one load and test. The array is one registry seam of the
// seam census ("PlayerLoopHooks"), with a composition row for every slot that is filled.
using PlayerLoopHook = void (*)();

enum PlayerLoopHookSlot : int
{
    kAfterMouseEventsHook = 0,         // never set
    kAfterFirstDelayedUpdateHook = 1,  // never set
    kPhysicsFixedUpdateHook = 2,
    kPhysicsUpdateHook = 3,
    kPhysicsZeroTimeScaleHook = 4,
    kPhysicsFrameEndHook = 5,
    kPhysicsResetInterpolationHook = 6,
    kPhysics2DUpdateHook = 7,
    kPhysics2DFixedUpdateHook = 8,
    kUnusedHook9 = 9,                  // never set, never called
    kDirectorUpdateHook = 10,          // never set
    kUIWorldSpaceCanvasHook = 11,
    kUIScreenSpaceCameraRenderHook = 12,
    kUIRenderOverlaysHook = 13,
    kUIUpdateCanvasRectsHook = 14,
    kUIScreenSpaceCameraUpdateHook = 15,
    kUIWillRenderCanvasesHook = 16,
    kAfterTimeUpdateHook = 17,         // never set
    kAfterTimeUpdateFirstHook = 18,    // never set
    kTextFrameStartHook = 19,
    kParticlesBeginUpdateHook = 20,
    kParticlesEndUpdateHook = 21,
    kAfterAudioUpdateHook = 22,        // never set
    kDirectorStage2Hook = 23,
    kDirectorStage5Hook = 24,
    kDirectorStage0Hook = 25,
    kDirectorStage3Hook = 26,
    kDirectorStage4Hook = 27,
    kDirectorStage1Hook = 28,
    kDirectorStage6Hook = 29,
    kDirectorPrepareFrameHook = 30,
    kDirectorFixedStepHook = 31,
    kSpeedTreeWindHook = 32,
    kGIUpdateHook = 33,
    kAfterPresentModeHook = 34,        // never set
    kUnusedHook35 = 35,                // never set, never called
    kLateUpdateExtraHook = 36,         // never set
    kLoopEnteredHook = 37,             // never set
    kLateUpdateLastExtraHook = 38,     // never set
    kAfterEndOfFrameCallsHook = 39,    // never set
    kGUIRepaintHook = 40,
    kGUIInputEventsHook = 41,
};

inline constexpr int kPlayerLoopHookCount = 42;

struct PlayerLoopHooks
{
    PlayerLoopHook slots[kPlayerLoopHookCount] = {};

    PlayerLoopHook operator[](PlayerLoopHookSlot slot) const { return slots[slot]; }
    // Calls the slot's function when it is set.
    void Call(PlayerLoopHookSlot slot) const
    {
        if (PlayerLoopHook hook = slots[slot])
            hook();
    }
};

const PlayerLoopHooks& GetPlayerLoopHooks();
PlayerLoopHook GetPlayerLoopHook(PlayerLoopHookSlot slot);
// The one way to fill or clear a slot: main thread only (checked).
void SetPlayerLoopHook(PlayerLoopHookSlot slot, PlayerLoopHook hook);
// Clears the slot only while it still holds this function.
void ClearPlayerLoopHook(PlayerLoopHookSlot slot, PlayerLoopHook hook);

// A library's group of loop steps, set and cleared together by the player's composition.
struct PlayerLoopHookEntry
{
    PlayerLoopHookSlot slot;
    PlayerLoopHook hook;
};
void SetPlayerLoopHooks(std::span<const PlayerLoopHookEntry> entries);
void ClearPlayerLoopHooks(std::span<const PlayerLoopHookEntry> entries);
bool ArePlayerLoopHooksSet(std::span<const PlayerLoopHookEntry> entries);
// Every slot empty again (tests).
void ClearPlayerLoopHooksForTesting();
