#pragma once
#include <cstdint>

namespace plat
{
// What the device hands the shell with each present: the player loop's step timings (monotonic
// clock ticks) and the device's counters of the frame. The shell passes it on without reading it.
struct OrlenFrameStats
{
    uint64_t fixedBehaviourTicks = 0;
    uint64_t physicsTicks = 0;
    uint64_t behaviourTicks = 0;
    uint64_t delayedCallTicks = 0;
    uint64_t skinningTicks = 0;
    uint64_t directorTicks = 0;
    uint64_t renderTicks = 0;
    uint64_t deviceFirstTicksValue = 0;
    uint64_t dynamicBatchingTicks = 0;
    int32_t fixedStepCount = 0;
    int32_t batches = 0;
    uint64_t renderLoopValue = 0;
    int32_t drawCalls = 0;
    int32_t primitives = 0;
    int32_t vertices = 0;
    uint64_t renderLoopTicks = 0;
    int32_t dynamicBatches = 0;
    int32_t dynamicBatchedObjects = 0;
    int32_t dynamicBatchedPrimitives = 0;
    int32_t dynamicBatchedVertices = 0;
    int32_t staticBatches = 0;
    int32_t staticBatchedObjects = 0;
    int32_t staticBatchedPrimitives = 0;
    int32_t staticBatchedVertices = 0;
};
}
