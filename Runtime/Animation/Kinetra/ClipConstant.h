#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/ClipData.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Kinetra/MuscleCurves.h"

namespace kinetra
{
struct MotionOutput;

// One curve's values at the clip's start and stop.
struct ValueDelta
{
    float start = 0.0f;
    float stop = 0.0f;
};

// What a clip is besides its curves: which curve feeds which muscle-clip slot, its time range, the
// body and feet at its start, the pose change over one cycle, and how root motion is taken out.
struct alignas(16) ClipConstant
{
    HumanMusclePose deltaPose; // stop to start over one cycle, for loop blending
    xform startX;
    xform leftFootStartX;
    xform rightFootStartX;
    float4 unreadAverage; // stored with the constant, read by no evaluation
    OffsetPtr<ClipData> clip;
    float startTime = 0.0f;
    float stopTime = 1.0f;
    float orientationOffset = 0.0f; // degrees about +Y
    float level = 0.0f;
    float cycleOffset = 0.0f;
    float unreadAverageSpeed = 0.0f;
    int32_t curveIndex[kMuscleCurveCount];
    uint32_t valueDeltaCount = 0;
    OffsetPtr<ValueDelta> valueDeltas; // one per curve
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

    // No slot bound.
    ClipConstant();
};

// One evaluation request of a clip player; times are normalised (playable time ÷ clip length).
struct ClipInput
{
    float time = 0.0f;
    float previousTime = 0.0f;
    int32_t targetIndex = 0; // 0 root, 1 body, 2 left foot, 3 right foot, 4 left hand, 5 right hand
    float targetTime = 1.0f;
    float speed = 1.0f; // negative plays backwards
    bool mirror = false;
    float cycleOffset = 0.0f;
};

bool HasMotionCurves(const ClipConstant& clip);
bool HasRootCurves(const ClipConstant& clip);

// A normalised time to clip time: wrapped with the cycle offset when looping (currentNegative is
// whether the request's current time is negative), clamped otherwise, mirrored for reverse play.
// Also gives the fraction, the whole cycles and the clip's length.
struct ClipTime
{
    float time;
    float fraction;
    float cycles;
    float length;
};
ClipTime ComputeClipTime(bool loopTime, bool currentNegative, float normalizedTime, float startTime, float stopTime,
                         float offset, float speed);

// The seven-curve transforms of the slots (absent slots 0, q.w 1; q normalised, unit scale).
xform SampleMotionX(const ClipConstant& clip, ClipCache& cache, float time);
xform SampleRootX(const ClipConstant& clip, ClipCache& cache, float time);
xform SampleGoalX(const ClipConstant& clip, ClipCache& cache, int32_t goal, float time);
xform MotionStartX(const ClipConstant& clip);
xform MotionStopX(const ClipConstant& clip);
xform RootStartX(const ClipConstant& clip);
xform RootStopX(const ClipConstant& clip);

// n whole cycles of the motion x: identity below 1, x at 1, x composed with itself n times above.
xform RepeatX(const xform& x, int32_t n);
// The motion from previous to current across n cycle boundaries of the start-to-stop cycle.
// The whole cycles between two cycle counts (a NaN count crosses none).
int32_t CyclesCrossed(float currentCycles, float previousCycles);
xform DeltaAcrossCycles(const xform& current, const xform& previous, const xform& start, const xform& stop, int32_t n);

// Root motion of a generic clip into the motion output.
void EvaluateGenericRootMotion(const ClipConstant& clip, const ClipInput& input, MotionOutput& motion, ClipCache& cache);
// The previous-time motion, body and feet the humanoid evaluation starts from.
void SampleHumanoidPreviousX(const ClipConstant& clip, const ClipInput& input, MotionOutput& motion, ClipCache& cache);

// The muscle pose of the slots, from sampled values or from each curve's start value.
void PoseFromClipValues(const ClipConstant& clip, const float* values, HumanMusclePose& pose);
void PoseFromClipStartValues(const ClipConstant& clip, const ValueDelta* valueDeltas, HumanMusclePose& pose);
// The humanoid pose and root motion of one step; values are the clip's curves at the current time.
void EvaluateHumanoidClip(const ClipConstant& clip, const ClipInput& input, const float* values, MotionOutput& motion,
                          HumanMusclePose& pose, ClipCache& cache);
} // namespace kinetra
