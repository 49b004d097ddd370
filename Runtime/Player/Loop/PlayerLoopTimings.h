#pragma once
#include <cstdint>

// Per-frame sums of monotonic clock ticks of the frame's main steps, handed to the shell with each
// present (it copies them with the device's frame statistics) and zeroed once the frame is
// presented.
struct PlayerLoopTimings
{
    uint64_t fixedBehaviourTicks = 0; // FixedUpdate with the director's fixed-step stage
    uint64_t physicsTicks = 0;        // the physics and 2D physics fixed steps
    uint64_t behaviourTicks = 0;      // Update and LateUpdate with their hooks
    uint64_t delayedCallTicks = 0;    // every delayed-call pass of the frame
    uint64_t skinningTicks = 0;
    uint64_t directorTicks = 0;
    uint64_t renderTicks = 0;         // rendering, the end-of-frame calls and the present
    int32_t fixedStepCount = 0;       // fixed steps taken this frame
};

// Main thread only.
PlayerLoopTimings& GetPlayerLoopTimings();
