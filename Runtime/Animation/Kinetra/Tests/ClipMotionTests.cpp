/*
 * Plays small clips made of linear ramps and checks the motion and pose that come out against
 * numbers worked out by hand. Ramps turns slots and end values into a description, PlayedClip
 * builds the clip with its cache and value buffer, and Step gives the two times to move between.
 * Generic evaluates root motion alone, while Humanoid samples the whole clip into the buffer
 * before evaluating it. The cache is kept between calls on one PlayedClip, so later steps may go
 * forwards or backwards through it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"

using namespace kinetra;

namespace
{
// One clip built from a description and played through its own cache and value buffer.
class PlayedClip
{
public:
    PlayedClip(KinetraTestAllocator& allocator, const std::function<void(ClipDescription&)>& describe) : m_Allocator(allocator)
    {
        ClipDescription description;
        describe(description);
        clip = BuildClipConstant(description, allocator);
        EXPECT_NE(clip, nullptr);
        cache = CreateClipCache(*clip->clip, GetClipCurveCount(*clip), allocator);
        buffer = CreateClipValueBufferForClip(*clip->clip, allocator);
    }
    ~PlayedClip()
    {
        DestroyClipValueBuffer(buffer, m_Allocator);
        DestroyClipCache(cache, m_Allocator);
        DestroyClipConstant(clip, m_Allocator);
    }
    MotionOutput Generic(const ClipInput& input)
    {
        MotionOutput motion;
        EvaluateGenericRootMotion(*clip, input, motion, *cache);
        return motion;
    }
    MotionOutput Humanoid(const ClipInput& input, HumanMusclePose& pose)
    {
        MotionOutput motion;
        // The same motion and cache go on to EvaluateHumanoidClip below, so this has to run first
        // and a fresh MotionOutput there would lose what it wrote.
        SampleHumanoidPreviousX(*clip, input, motion, *cache);
        // The sign of the time is passed separately because the offsets can hide it: -0.1 with an
        // offset of 0.25 adds up to 0.15.
        const float time = ComputeClipTime(clip->loopTime, input.time < 0.0f, input.time, clip->startTime, clip->stopTime,
                                           clip->cycleOffset + input.cycleOffset, input.speed)
                               .time;
        SampleClipData(*clip->clip, time, *cache, *buffer);
        EvaluateHumanoidClip(*clip, input, buffer->values, motion, pose, *cache);
        return motion;
    }

    ClipConstant* clip = nullptr;
    ClipCache* cache = nullptr;
    ClipValueBuffer* buffer = nullptr;

private:
    // Held by reference and used in the destructor, so a test must declare its allocator before
    // the PlayedClip.
    KinetraTestAllocator& m_Allocator;
};

// A curve from value a at time 0 to b at time 1, then holding b.
std::vector<ClipCurveSegment> Ramp(float a, float b)
{
    // Ramp(2, 4) reads 3 at 0.5 and 4 from time 1 on; the constant segment stops the line from
    // running past b.
    return {ClipCurveSegment::Linear(0, a, 1, b), ClipCurveSegment::Constant(1, b)};
}

// A clip whose slot curves are the listed ramps, over [0, 1].
std::function<void(ClipDescription&)> Ramps(std::initializer_list<std::pair<int32_t, std::pair<float, float>>> slots,
                                            std::function<void(ClipDescription&)> settings = {})
{
    // The array behind an initializer_list does not outlive the call it was written in, so the
    // returned function needs a copy of its own.
    const std::vector<std::pair<int32_t, std::pair<float, float>>> ramps(slots);
    return [ramps, settings](ClipDescription& d) {
        for (const auto& ramp : ramps)
        {
            // The index is taken before the push, so it is the place the new curve is about to
            // fill: 0 for the first ramp, 1 for the second.
            d.slotCurves[ramp.first] = int32_t(d.streamCurves.size());
            d.streamCurves.push_back(Ramp(ramp.second.first, ramp.second.second));
        }
        if (settings)
            settings(d);
    };
}

ClipInput Step(float previous, float time, float speed = 1.0f)
{
    ClipInput input;
    input.previousTime = previous;
    input.time = time;
    input.speed = speed;
    return input;
}
} // namespace

TEST(ClipTime, NormalisedTimesWrapClampAndMirror)
{
    // The clip runs from 2 to 4. Looping, 0.9 plus offset 0.25 is 1.15, which is one cycle and
    // fraction 0.15, or time 2.3. Not looping, 1.7 plus 0.25 clamps to 1, while speed -1 turns 0.3
    // into 0.7, or time 3.4. For -0.25 the cycle count is 0 although the fraction wraps to 0.75.
    const struct
    {
        bool loop;
        float time, offset, speed;
        float fraction, cycles;
    } cases[] = {
        {true, 0.9f, 0.25f, 1.0f, 0.15f, 1.0f},  {true, -0.25f, 0.0f, 1.0f, 0.75f, 0.0f}, {true, 2.5f, 0.0f, 1.0f, 0.5f, 2.0f},
        {false, 1.7f, 0.25f, 1.0f, 1.0f, 1.0f},  {false, 0.3f, 0.0f, -1.0f, 0.7f, 0.0f},  {false, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        const ClipTime t = ComputeClipTime(c.loop, c.time < 0.0f, c.time, 2.0f, 4.0f, c.offset, c.speed);
        EXPECT_NEAR(t.fraction, c.fraction, 1e-5f) << c.time;
        EXPECT_EQ(t.cycles, c.cycles) << c.time;
        EXPECT_NEAR(t.time, 2.0f + 2.0f * c.fraction, 1e-5f);
        EXPECT_EQ(t.length, 2.0f);
    }
}

TEST(ClipTime, RepeatedCyclesAndDeltas)
{
    xform step;
    step.t = float4(1, 0, 0, 0);
    step.q = AxisAngle(0, 1, 0, 0.25f);
    EXPECT_EQ(RepeatX(step, 0).t, float4());
    EXPECT_EQ(RepeatX(step, 1).t, step.t);
    const xform five = RepeatX(step, 5);
    ExpectSameRotation(five.q, AxisAngle(0, 1, 0, 1.25f));
    xform slow;
    // Each step also turns, so five of them follow an arc and do not end at x = 5; composing them
    // one at a time gives the place to compare with.
    for (int i = 0; i < 5; ++i)
        slow = Compose(slow, step);
    ExpectNear4(five.t, slow.t, 1e-5f);

    xform start, stop, previous, current;
    stop.t = float4(10, 0, 0, 0);
    previous.t = float4(9, 0, 0, 0);
    current.t = float4(1, 0, 0, 0);
    // With no crossing the delta is 1 - 9 = -8. One crossing goes from 9 to the stop at 10 and
    // from the start at 0 to 1, which is 2, and each further cycle adds the whole length of 10.
    EXPECT_NEAR(DeltaAcrossCycles(current, previous, start, stop, 0).t.x, -8.0f, 1e-5f);
    EXPECT_NEAR(DeltaAcrossCycles(current, previous, start, stop, 1).t.x, 2.0f, 1e-5f);
    EXPECT_NEAR(DeltaAcrossCycles(current, previous, start, stop, 3).t.x, 22.0f, 1e-5f) << "two whole cycles in between";
    EXPECT_EQ(CyclesCrossed(3.0f, 1.0f), 2);
    // A NaN counts as no crossing and a huge difference is capped, so the integer result stays in
    // range.
    EXPECT_EQ(CyclesCrossed(std::nanf(""), 1.0f), 0);
    EXPECT_EQ(CyclesCrossed(1e30f, 0.0f), 16777216);
}

TEST(GenericRootMotion, CrossingsOfTheCycleBoundary)
{
    KinetraTestAllocator allocator;
    PlayedClip walk(allocator, Ramps({{kMotionCurveSlot, {0, 1}}}, [](ClipDescription& d) { d.loopTime = true; }));
    // From 0.9 to 1.1 the motion covers 0.1 up to the stop and 0.1 from the start, 0.2 in all, not
    // the -0.8 between the two samples. The time step is divided by the size of the speed: 0.2 at
    // speed 0.5 gives 0.4, and a velocity of 0.2 / 0.4 = 0.5. Going back across the boundary at
    // speed 1 gives -0.2 / -0.2 = 1. Speed 0 must give zeros, where a plain division would not.
    const struct
    {
        const char* what;
        ClipInput input;
        float deltaTime, velocity;
    } cases[] = {
        {"forward within a cycle", Step(0.2f, 0.4f), 0.2f, 1.0f},
        {"forward across the boundary", Step(0.9f, 1.1f), 0.2f, 1.0f},
        {"backwards across it", Step(-0.9f, -1.1f, -1.0f), -0.2f, -1.0f},
        {"forward speed, backward crossing", Step(-0.9f, -1.1f, 1.0f), -0.2f, 1.0f},
        {"three cycles at once", Step(0.5f, 3.5f), 3.0f, 1.0f},
        {"half speed", Step(0.2f, 0.4f, 0.5f), 0.4f, 0.5f},
        {"speed 0", Step(0.2f, 0.4f, 0.0f), 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        const MotionOutput m = walk.Generic(c.input);
        EXPECT_NEAR(m.m_DeltaTime, c.deltaTime, 1e-5f) << c.what;
        EXPECT_NEAR(m.m_Velocity.x, c.velocity, 1e-4f) << c.what;
        EXPECT_EQ(m.m_AngularVelocity, float4()) << c.what;
    }

    PlayedClip once(allocator, Ramps({{kMotionCurveSlot, {0, 1}}}));
    const MotionOutput ended = once.Generic(Step(1.2f, 1.7f));
    EXPECT_EQ(ended.m_Velocity, float4()) << "both times clamp to the stop";
    EXPECT_NEAR(ended.m_MotionX.t.x, 1.0f, 1e-6f);
    const MotionOutput paused = once.Generic(Step(0.5f, 0.5f));
    EXPECT_EQ(paused.m_Velocity, float4());
    EXPECT_NEAR(once.Generic(Step(0.25f, 0.5f)).m_MotionX.t.x, 0.5f, 1e-6f);
}

TEST(GenericRootMotion, BodyCurvesGiveHeadingOffsetsAndLocks)
{
    KinetraTestAllocator allocator;
    // Without motion and body curves nothing moves and the time step is left alone.
    PlayedClip still(allocator, Ramps({{kBodyMuscleCurveSlot, {0, 1}}}));
    // Filled beforehand to tell a value that is cleared from one that is left alone. Generic
    // starts from a fresh MotionOutput and could not show this, so the evaluation is called
    // directly.
    MotionOutput m;
    m.m_DeltaTime = 7.0f;
    m.m_Velocity = float4(1, 1, 1, 0);
    EvaluateGenericRootMotion(*still.clip, Step(0.1f, 0.2f), m, *still.cache);
    EXPECT_EQ(m.m_Velocity, float4());
    EXPECT_EQ(m.m_DeltaTime, 7.0f);

    // The body walks +z and turns about y and x; its heading alone becomes the motion.
    const float turn = std::sin(0.25f);
    // Counting from kRootCurveSlot, 0 to 2 hold the position and 3 onwards the rotation's x, y and
    // z, so these ramps are a walk along z, a tilt about x and a turn about y.
    auto walking = [&](std::function<void(ClipDescription&)> settings) {
        return Ramps({{kRootCurveSlot + 2, {0, 2}}, {kRootCurveSlot + 3, {0, 0.1f}}, {kRootCurveSlot + 4, {0, turn}}}, settings);
    };
    PlayedClip plain(allocator, walking({}));
    const MotionOutput free = plain.Generic(Step(0.25f, 0.5f));
    EXPECT_GT(free.m_Velocity.z, 1.0f);
    EXPECT_EQ(free.m_AngularVelocity.x, 0.0f) << "only the heading turns";
    EXPECT_EQ(free.m_AngularVelocity.z, 0.0f);
    EXPECT_GT(free.m_AngularVelocity.y, 0.1f);

    // Played as a humanoid clip, body curves alone move the body and nothing else.
    HumanMusclePose pose;
    const MotionOutput humanoid = plain.Humanoid(Step(0.25f, 0.5f), pose);
    EXPECT_GT(humanoid.m_Velocity.z, 1.0f);
    for (float muscle : pose.muscles)
        EXPECT_EQ(muscle, 0.0f);
    for (const LimbGoal& goal : pose.goals)
        EXPECT_EQ(goal.transform.q, pose.rootTransform.q) << "goals at the body, unturned";

    PlayedClip offset(allocator, walking([](ClipDescription& d) { d.orientationOffset = 90.0f; }));
    // The body's own turn is still zero at time 0, so the start of the motion shows the offset
    // alone: 90 degrees, or 1.5707964 radians.
    const MotionOutput turned = offset.Generic(Step(0.0f, 0.0001f));
    ExpectSameRotation(turned.m_MotionStartX.q, AxisAngle(0, 1, 0, 1.5707964f), 1e-4f);

    PlayedClip locked(allocator, walking([](ClipDescription& d) {
        d.lockRotation = true;
        d.lockPlanar = true;
    }));
    const MotionOutput fixed = locked.Generic(Step(0.25f, 0.5f));
    EXPECT_EQ(fixed.m_AngularVelocity, float4());
    EXPECT_EQ(fixed.m_Velocity.z, 0.0f);
    EXPECT_EQ(fixed.m_Velocity.x, 0.0f);

    PlayedClip rising(allocator, Ramps({{kRootCurveSlot + 1, {0, 1}}}, [](ClipDescription& d) { d.lockHeight = true; }));
    EXPECT_EQ(rising.Generic(Step(0.25f, 0.5f)).m_Velocity.y, 0.0f);
}

TEST(HumanoidClip, PoseIsRelativeToItsMotionReference)
{
    KinetraTestAllocator allocator;
    PlayedClip clip(allocator, Ramps({{kRootCurveSlot, {2, 4}}, {kGoalCurveSlot + 1, {0.1f, 0.1f}}, {kBodyMuscleCurveSlot + 3, {0, 1}}}));
    HumanMusclePose pose;
    // At 0.5 the body is at x = 3 and, with no motion curve, serves as its own reference: the
    // motion reads 3, the pose's root 0, and the foot keeps only its height of 0.1. The ramp
    // covers 2 in one unit of time, hence the velocity.
    const MotionOutput m = clip.Humanoid(Step(0.25f, 0.5f), pose);
    ExpectNear4(pose.rootTransform.t, float4(0, 0, 0, 0));
    ExpectNear4(pose.goals[kLeftFootGoal].transform.t, float4(0, 0.1f, 0, 0));
    EXPECT_NEAR(pose.muscles[3], 0.5f, 1e-6f);
    EXPECT_NEAR(m.m_MotionX.t.x, 3.0f, 1e-5f) << "the body's place is the motion";
    EXPECT_NEAR(m.m_Velocity.x, 2.0f, 1e-4f);
    EXPECT_EQ(m.m_FootPivotWeight, 1.0f);
    EXPECT_EQ(pose.rootTransform.q, float4(0, 0, 0, 1)) << "absent rotation slots read w = 1";

    const MotionOutput still = clip.Humanoid(Step(0.5f, 0.5f), pose);
    EXPECT_EQ(still.m_Velocity, float4());
    EXPECT_EQ(still.m_AngularVelocity, float4());

    PlayedClip locked(allocator, Ramps({{kRootCurveSlot, {2, 4}}, {kRootCurveSlot + 4, {0, 0.3f}}}, [](ClipDescription& d) {
        d.lockRotation = true;
        d.lockPlanar = true;
    }));
    const MotionOutput fixed = locked.Humanoid(Step(0.25f, 0.5f), pose);
    EXPECT_EQ(fixed.m_AngularVelocity, float4());
    EXPECT_EQ(fixed.m_Velocity.x, 0.0f);
    EXPECT_EQ(fixed.m_FootPivotWeight, 0.0f);
    // The reference stays at the start, x = 2, and the body has reached 3, so the pose keeps the
    // remaining 1.
    EXPECT_NEAR(pose.rootTransform.t.x, 1.0f, 1e-5f) << "a locked motion stays in the pose";
}

TEST(HumanoidClip, TargetsStopAndMirroredGoals)
{
    KinetraTestAllocator allocator;
    // A goal takes seven slots, so + 7 is the x of the right foot. The motion runs from 0 to 1
    // while the feet hold at 1 and 2.
    PlayedClip clip(allocator, Ramps({{kMotionCurveSlot, {0, 1}}, {kGoalCurveSlot, {1, 1}}, {kGoalCurveSlot + 7, {2, 2}}}));
    HumanMusclePose pose;
    ClipInput input = Step(0.25f, 0.5f);
    input.targetTime = 1.0f;
    EXPECT_NEAR(clip.Humanoid(input, pose).m_TargetX.t.x, 0.5f, 1e-5f) << "the stop, half a clip ahead";
    input.targetTime = 0.75f;
    EXPECT_NEAR(clip.Humanoid(input, pose).m_TargetX.t.x, 0.25f, 1e-5f);

    input.targetTime = 0.5f;
    input.targetIndex = 2;
    // The body lags its motion by 0.5 at that time; the left foot sits 1 beyond the body.
    EXPECT_NEAR(clip.Humanoid(input, pose).m_TargetX.t.x, 0.5f, 1e-5f) << "the left foot";
    EXPECT_NEAR(pose.goals[kLeftFootGoal].transform.t.x, 0.5f, 1e-5f);
    // The input keeps its target index of 2. The right foot is 2 - 0.5 = 1.5 from the motion and
    // mirroring negates x, so the target and the left goal both read -1.5.
    input.mirror = true;
    const MotionOutput mirrored = clip.Humanoid(input, pose);
    EXPECT_NEAR(mirrored.m_TargetX.t.x, 0.5f - 2.0f, 1e-5f) << "mirrored, the right foot matches, mirrored";
    EXPECT_NEAR(mirrored.m_Velocity.x, -1.0f, 1e-4f);
    EXPECT_NEAR(pose.goals[kLeftFootGoal].transform.t.x, 0.5f - 2.0f, 1e-5f) << "the right foot, mirrored onto the left";
}

TEST(HumanoidClip, LoopBlendMeetsTheStartAtTheEnd)
{
    KinetraTestAllocator allocator;
    // Loop blending takes off the cycle's change in proportion to the time passed. The muscle
    // changes by 1 over the cycle, so at 0.5 it reads 0.5 - 0.5 * 1 = 0, and a straight ramp comes
    // out flat.
    PlayedClip clip(allocator, Ramps({{kBodyMuscleCurveSlot, {0, 1}}, {kRootCurveSlot + 1, {1, 1.5f}}}, [](ClipDescription& d) {
        d.loopTime = true;
        d.loopBlend = true;
    }));
    HumanMusclePose pose;
    clip.Humanoid(Step(0.0f, 0.999f), pose);
    EXPECT_NEAR(pose.muscles[0], 0.0f, 1e-2f);
    clip.Humanoid(Step(0.0f, 0.5f), pose);
    EXPECT_NEAR(pose.muscles[0], 0.0f, 1e-5f) << "half the cycle's change taken back at half time";
    clip.Humanoid(Step(0.0f, 0.0f), pose);
    EXPECT_NEAR(pose.muscles[0], 0.0f, 1e-6f);
}
