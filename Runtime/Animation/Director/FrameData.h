#pragma once
#include <cstdint>

// What a graph's nodes learn of the frame: the play state's clock and the shape-change flag.
struct FrameData
{
    enum Flags : uint32_t
    {
        kTopologyChanged = 1u << 0, // the graph's topology hash changed this frame
    };

    int32_t updateCounter = 0;
    double time = 0.0;
    uint64_t ticks = 0; // time in frames of the frame rate; no rate is ever set, so 0
    uint32_t frameRate = 0;
    double previousTime = 0.0;
    uint64_t previousTicks = 0;
    uint32_t previousFrameRate = 0;
    float timeScale = 1.0f;
    uint8_t allowsWorker = 1; // every node of the bound graph may be prepared on a worker
    uint32_t flags = 0;
    void* userData = nullptr; // the managed user data object, handed to script nodes
};
