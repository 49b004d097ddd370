#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipConstant.h"

namespace kinetra
{
// A cubic segment of one curve from time on: ((c0·u + c1)·u + c2)·u + c3 with u = t - time.
struct ClipCurveSegment
{
    float time = 0.0f;
    float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f;

    static ClipCurveSegment Constant(float time, float value) { return {time, 0.0f, 0.0f, 0.0f, value}; }
    // The straight line from (time, from) to (nextTime, to).
    static ClipCurveSegment Linear(float time, float from, float nextTime, float to)
    {
        return {time, 0.0f, 0.0f, (to - from) / (nextTime - time), from};
    }
};

// What a clip is made of before it becomes one relocatable block: key-stream curves as segments,
// a baked sample table, constants, the muscle-clip slots each curve feeds and the clip's settings.
// Curves number key-stream first, then the table's columns, then the constants.
struct ClipDescription
{
    std::vector<std::vector<ClipCurveSegment>> streamCurves;
    uint32_t sampleCurveCount = 0;
    float sampleRate = 30.0f;
    float beginTime = 0.0f;
    std::vector<float> samples; // rows of sampleCurveCount floats
    std::vector<float> constants;
    int32_t slotCurves[kMuscleCurveCount];

    float startTime = 0.0f;
    float stopTime = 1.0f;
    float orientationOffset = 0.0f;
    float level = 0.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
    bool loopTime = false;
    bool loopBlend = false;
    bool lockRotation = false;
    bool lockHeight = false;
    bool lockPlanar = false;
    bool relativeRotation = false;
    bool relativeHeight = false;
    bool relativePlanar = false;
    bool heightFromFeet = false;

    ClipDescription()
    {
        for (int32_t& curve : slotCurves)
            curve = -1;
    }
    uint32_t CurveCount() const
    {
        return static_cast<uint32_t>(streamCurves.size() + sampleCurveCount + constants.size());
    }
};

// The clip as one block from the allocator: the constant, its curves, every curve's start and stop
// value, the body and feet at the start and the pose change over one cycle. Null (and nothing
// allocated) when the description does not make a sound clip or the allocator has no block ("out
// of memory"); the reason goes to fault.
ClipConstant* BuildClipConstant(const ClipDescription& description, memory::Allocator& allocator, const char** fault = nullptr);
void DestroyClipConstant(ClipConstant* clip, memory::Allocator& allocator);
} // namespace kinetra
