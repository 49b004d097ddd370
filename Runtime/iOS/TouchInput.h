#pragma once
#include <cstdint>

// The frame's touch table: the touches the platform reported, published once per frame and read
// by scripts. Main thread only.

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

// One slot of the table: the script's value, then what the platform step keeps of the touch.
struct TouchRecord
{
    ScriptTouch value;
    void* platformTouch;    // null while the slot is free
    uint32_t frameNumber;   // input frame of the slot's last event
    float lastTimestamp;    // seconds, of the last event
    int32_t pendingPhase;   // an end that came in the frame the touch began, else 0
};

inline constexpr int kTouchTableCapacity = 128;

// Replaces the frame's table with the records (at most 128 are kept).
void PublishFrameTouches(const TouchRecord* records, int count);
// Empties the table.
void ClearFrameTouches();
int GetTouchCount();
// False, leaving out untouched, when index is not a table entry.
bool GetTouch(int index, ScriptTouch& out);
