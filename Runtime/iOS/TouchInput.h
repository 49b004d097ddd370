#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Shell/Touch.h"

// Touch input: a pool of 128 slots fed by the shell's touch events, published once per frame as
// the frame's touch table that scripts read, and turned into an emulated mouse (the input
// manager's buttons and position, GUI mouse events). Main thread only; no lock.

// What a script sees of one touch, copied whole (48 bytes) into the managed Touch.
struct ScriptTouch
{
    int32_t fingerId; // the slot number 0-127, stable while the finger stays down
    float positionX;  // screen pixels, origin bottom left
    float positionY;
    float rawPositionX; // the view's own points, origin top left
    float rawPositionY;
    float positionDeltaX; // pixels moved over this frame's events
    float positionDeltaY;
    float timeDelta; // seconds between this frame's events, never negative
    int32_t tapCount;
    int32_t phase; // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
    float pressure;
    float maximumPossiblePressure;
};
static_assert(sizeof(ScriptTouch) == 48, "scripts copy the touch as 48 bytes");

// One slot of the pool and one entry of the table: the script's value, then what the platform
// step keeps of the touch.
struct TouchRecord
{
    ScriptTouch value;
    std::shared_ptr<plat::Touch> platformTouch; // null while the slot is free
    uint32_t frameNumber = 0;                    // input frame of the slot's last event
    float lastTimestamp = 0.0f;                  // seconds, of the last event
    int32_t pendingPhase = 0;                    // an end that came in the frame the touch began, else 0
};

inline constexpr int kTouchTableCapacity = 128;

// Graphics start: input frame 1, an empty pool (finger IDs by slot, every slot cancelled) and table.
void InitInputState();
// Engine shutdown: the pool and the table are emptied, the acceleration samples cleared and the
// device's orientation notifications stopped (StopOrientationNotifications).
void ShutdownInputState();
// Ends the current device's orientation notifications when it is generating them.
void StopOrientationNotifications();

// The main view's force-touch capability that gives touches their force as pressure.
inline constexpr int kForceTouchAvailable = 2;
// The force-touch check is made once per process, at the first touch; this makes it again (tests).
void ResetForceTouchDetection();

// The view whose coordinates the screen positions are taken in for touches of views registered
// with mode 1 (the shell's main view); null when there is none.
void SetTouchMainView(plat::View* view);
// Mode 0: touches of the view are dropped; mode 1: located in the main view; any other mode only
// forgets the view.
void RegisterTouchView(const std::shared_ptr<plat::View>& view, int mode);
void UnregisterTouchView(const plat::View* view);

// The shell's touch events (began, moved, ended or cancelled alike): the touches of the event and
// every touch the event knows of.
void ProcessTouches(const std::vector<std::shared_ptr<plat::Touch>>& touches,
                    const std::vector<std::shared_ptr<plat::Touch>>& allTouches);
// Whether a slot of the pool holds the platform touch: only those are looked for in the full set
// of a later event.
bool IsTouchInPool(const plat::Touch* touch);
// Once per rendered frame while the player runs: publishes the pool as the frame's table, frees
// the slots of ended touches, then emulates the mouse.
void UpdateTouchFrame();
uint32_t GetInputFrameCount();

// Replaces the frame's table with the records (at most 128 are kept).
void PublishFrameTouches(const TouchRecord* records, int count);
// Empties the table.
void ClearFrameTouches();
int GetTouchCount();
// False, leaving out untouched, when index is not a table entry.
bool GetTouch(int index, ScriptTouch& out);
// The table entries with a platform touch that has neither ended nor been cancelled.
int GetActiveTouchCount();
