/*
 * Builds small playable graphs by hand over a table of two floats and checks what clip, mixer,
 * layer and pose nodes write when evaluated. The fixture owns the table, the defaults, the output
 * state and the root; a test binds its clips, hangs nodes under the root, evaluates, then reads
 * value 0 and its mask. The mask tells a value that was written from one merely filled from the
 * defaults, so several checks look at both. Evaluating doesn't advance time: tests set it
 * directly, or step it by preparing frames where timing is the subject.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/Tests/TestAnimationClip.h"

using namespace kinetra;

namespace
{
// Two float values (the first animated by every test clip), their defaults 5 and 6, and a clip
// entry per clip binding curve 0 to value 0.
class Graph
{
public:
    Graph()
    {
        table = CreateValueTable(kFloatType, 2, allocator);
        defaults = CreateValueArray(*table, allocator);
        defaults->m_FloatValues[0] = 5.0f;
        defaults->m_FloatValues[1] = 6.0f;
        output = CreateAnimationNodeState(*table, 0, false, 1, allocator);
        constant.valueTable = table;
        constant.defaultValues = defaults;
    }
    ~Graph()
    {
        // Destroying the root takes the nodes connected below it along. A node that a test leaves
        // unconnected has to be destroyed by that test.
        if (root != nullptr)
            root->DestroyGraph(allocator);
        DestroyAnimationNodeState(output, allocator);
        DestroyValueArray(defaults, allocator);
        DestroyValueTable(table, allocator);
    }
    void Bind(std::initializer_list<const TestAnimationClip*> clips)
    {
        for (const TestAnimationClip* clip : clips)
            entries.push_back({clip, clip->GetClipConstant(), 1, map});
        // The constant holds the raw address of the entries' storage, which a push_back can move,
        // so pointer and count are set again once the list is complete.
        constant.clipEntries = entries.data();
        constant.clipEntryCount = uint32_t(entries.size());
    }
    // Returns an unconnected node. It is given the constant here, so a test that wants its clip
    // sampled calls Bind first; the timing test needs no entry.
    AnimationClipPlayable* ClipNode(const TestAnimationClip& clip, float time)
    {
        AnimationClipPlayable* node = AnimationPlayable::Create<AnimationClipPlayable>(allocator);
        node->SetClip(&clip);
        node->SetTime(time);
        node->AllocateBindings(constant);
        return node;
    }
    // Runs the tree at the times already set and returns value 0 whatever its mask says, so a 5
    // may be the default. The output state is reused from call to call.
    float Evaluate()
    {
        root->ProcessAnimation(constant, workspace, *output);
        return output->m_Values->m_FloatValues[0];
    }

    memory::KinetraAllocator allocator{kMemAnimation};
    ValueTable* table = nullptr;
    ValueArray* defaults = nullptr;
    AnimationNodeState* output = nullptr;
    AnimationEvaluationConstant constant;
    AnimationEvaluationWorkspace workspace;
    // Curve 0 is paired with value 0, and -1 stands for no binding, which leaves value 1 at its
    // default. The map is built from the addresses of these members, so they have to live as long
    // as it does.
    const int16_t floats[2] = {0, -1};
    const int16_t none[2] = {-1, -1};
    ClipValueBindingMap map{none, none, none, floats, none, nullptr, 0};
    std::vector<AnimationSetClip> entries;
    AnimationPlayable* root = nullptr;
};
} // namespace

// A step is the frame's time span multiplied by the node's rate: (1.25 - 1.0) * 1 = 0.25, then
// 0.25 + 0.25 * 2 = 0.75. The frame's times stay the same throughout; only the raised update
// counter tells the node that a new frame has come.
TEST(AnimationClipPlayable, TimeStepsOncePerFrame)
{
    Graph g;
    TestAnimationClip clip(0, 1);
    AnimationClipPlayable* node = g.ClipNode(clip, 0.0f);
    g.root = node;
    FrameData frame;
    frame.updateCounter = 1;
    frame.previousTime = 1.0;
    frame.time = 1.25;
    node->PrepareFrame(frame);
    node->PrepareFrame(frame);
    EXPECT_FLOAT_EQ(node->GetLocalTime(), 0.25f) << "reached twice in one walk, stepped once";
    EXPECT_FLOAT_EQ(node->GetPreviousLocalTime(), 0.0f);
    node->m_TimeRate = 2.0f;
    frame.updateCounter = 2;
    node->PrepareFrame(frame);
    EXPECT_FLOAT_EQ(node->GetLocalTime(), 0.75f);
    node->SetPlayState(0);
    frame.updateCounter = 3;
    node->PrepareFrame(frame);
    EXPECT_FLOAT_EQ(node->GetLocalTime(), 0.75f) << "paused";
    EXPECT_EQ(node->GetClip(), &clip);
}

TEST(AnimationClipPlayable, SamplesIntoValuesAndMarksThem)
{
    Graph g;
    TestAnimationClip clip(0, 1);
    TestAnimationClip unbound(3, 3);
    g.Bind({&clip});
    g.root = g.ClipNode(clip, 0.25f);
    EXPECT_NEAR(g.Evaluate(), 0.25f, 1e-6f);
    EXPECT_EQ(g.output->m_Mask->m_FloatValues[0], 1);
    EXPECT_EQ(g.output->m_Values->m_FloatValues[1], 6.0f) << "not animated: the default";
    EXPECT_EQ(g.output->m_Mask->m_FloatValues[1], 0) << "left unmarked for the blends";

    // A clip the graph has no entry for touches nothing.
    AnimationClipPlayable* stray = g.ClipNode(unbound, 0.5f);
    // The evaluation above left this mask at 1, so the 0 found next shows that processing clears
    // marks from an earlier run.
    stray->ProcessAnimation(g.constant, g.workspace, *g.output);
    EXPECT_EQ(g.output->m_Mask->m_FloatValues[0], 0);
    EXPECT_EQ(stray->GetClipConstant(), nullptr);
    stray->DestroyGraph(g.allocator);

    // Looping with loop blend: each crossed cycle adds the start-to-stop correction once more.
    Graph looping;
    TestAnimationClip cycle(0, 1, true);
    looping.Bind({&cycle});
    // 1.5 and 2.5 are the same point of the cycle, one crossing apart, so the sampled curve
    // cancels out and one correction remains, start minus stop: 0 - 1 = -1.
    AnimationClipPlayable* node = looping.ClipNode(cycle, 1.5f);
    looping.root = node;
    const float second = looping.Evaluate();
    node->SetTime(2.5);
    const float third = looping.Evaluate();
    EXPECT_NEAR(third - second, 0.0f - 1.0f, 1e-4f);
}

TEST(AnimationMixerPlayable, PassesThroughOrAccumulates)
{
    Graph g;
    TestAnimationClip low(0, 1), high(10, 11);
    g.Bind({&low, &high});
    AnimationMixerPlayable* mixer = AnimationPlayable::Create<AnimationMixerPlayable>(g.allocator);
    g.root = mixer;
    AnimationClipPlayable* a = g.ClipNode(low, 0.5f);
    AnimationClipPlayable* b = g.ClipNode(high, 0.5f);
    // Connecting appends here, so the clip sampling 0.5 becomes input 0 and the one sampling 10.5
    // input 1; the weights go by that order.
    AnimationPlayable::Connect(a, mixer, 0, -1);
    AnimationPlayable::Connect(b, mixer, 0, -1);
    EXPECT_FALSE(mixer->HasConnectionsChanged()) << "connections made by the graph's owner";
    mixer->SetInputWeight(0, 0.0f);
    mixer->SetInputWeight(1, 1.0f);
    EXPECT_NEAR(g.Evaluate(), 10.5f, 1e-5f) << "the one input of weight 1, straight through";

    // The weights now sum to 0.5 and the default 5 fills the rest: 5.25 + 2.5 = 7.75. At 0.25 and
    // 0.75 they sum to 1 and no default enters: 0.125 + 7.875 = 8.
    mixer->SetInputWeight(1, 0.5f);
    EXPECT_NEAR(g.Evaluate(), 0.5f * 10.5f + 0.5f * 5.0f, 1e-4f) << "the missing half from the default";
    mixer->SetInputWeight(0, 0.25f);
    mixer->SetInputWeight(1, 0.75f);
    EXPECT_NEAR(g.Evaluate(), 0.25f * 0.5f + 0.75f * 10.5f, 1e-4f);

    mixer->SetInputWeight(0, 0.0f);
    mixer->SetInputWeight(1, 0.0f);
    g.Evaluate();
    EXPECT_EQ(g.output->m_Mask->m_FloatValues[0], 0) << "nothing weighs: nothing written";

    dynamic_array<const IAnimationClip*> clips(kMemTempAlloc);
    // Both weights are 0 at this point, yet both clips are found: collecting goes by connection,
    // not by weight.
    mixer->CollectClips(clips);
    EXPECT_EQ(clips.size(), 2u);
    EXPECT_EQ(mixer->SetFloat(1, 0.0f), 1) << "no controller below: done";
}

TEST(AnimationLayerMixerPlayable, LayersOverrideAndAdd)
{
    Graph g;
    TestAnimationClip base(0, 1), top(10, 11);
    g.Bind({&base, &top});
    AnimationLayerMixerPlayable* layers = AnimationPlayable::Create<AnimationLayerMixerPlayable>(g.allocator);
    g.root = layers;
    AnimationPlayable::Connect(g.ClipNode(base, 0.5f), layers, 0, -1);
    EXPECT_NEAR(g.Evaluate(), 0.5f, 1e-5f) << "one layer evaluates directly";
    AnimationPlayable::Connect(g.ClipNode(top, 0.5f), layers, 0, -1);
    ASSERT_EQ(layers->GetLayerCount(), 2u);
    layers->AllocateBindings(g.constant);
    layers->SetInputWeight(1, 0.5f);
    EXPECT_NEAR(g.Evaluate(), 0.5f + 0.5f * (10.5f - 0.5f), 1e-4f) << "half an override";
    EXPECT_EQ(g.output->m_Mask->m_FloatValues[0], 1) << "written by a layer";
    EXPECT_EQ(g.output->m_Mask->m_FloatValues[1], 0) << "no layer wrote it";
}

// The node takes over the live state only in a preparation that follows a capture request; until
// then its stored value is 0, not the default 5. The live value is changed to 9 after the capture,
// so reading 7 proves a copy. The mask is held along with the values.
TEST(AnimationPosePlayable, HoldsTheCapturedPose)
{
    Graph g;
    AnimationPosePlayable* pose = AnimationPlayable::Create<AnimationPosePlayable>(g.allocator);
    g.root = pose;
    pose->AllocateBindings(g.constant);
    AnimationNodeState* live = CreateAnimationNodeState(*g.table, 0, false, 1, g.allocator);
    live->m_Values->m_FloatValues[0] = 7.0f;
    live->m_Mask->m_FloatValues[0] = 1;
    pose->PrepareEvaluation(g.constant, *live);
    EXPECT_EQ(pose->GetStoredState()->m_Values->m_FloatValues[0], 0.0f) << "nothing captured unless asked";
    pose->RequestCapture();
    pose->PrepareEvaluation(g.constant, *live);
    live->m_Values->m_FloatValues[0] = 9.0f;
    EXPECT_EQ(g.Evaluate(), 7.0f);
    EXPECT_EQ(g.output->m_Mask->m_FloatValues[0], 1);
    DestroyAnimationNodeState(live, g.allocator);
}

TEST(AnimationClipPlayable, EventIntervalsAndTheirNudges)
{
    Graph g;
    TestAnimationClip clip(0, 1);
    clip.hasEvents = true;
    g.Bind({&clip});
    AnimationClipPlayable* node = g.ClipNode(clip, 0.0f);
    g.root = node;
    dynamic_array<AnimationEventInterval> intervals(kMemTempAlloc);
    // Runs one collection with the given times and flags. Unless there is exactly one interval it
    // returns a default one, so a check for none has to look at the list itself.
    auto collect = [&](float previous, float now, int32_t flags, float weight) {
        intervals.clear();
        node->SetLocalTimes(previous, now);
        node->SetStateMessageFlags(flags);
        node->CollectAnimationEvents(intervals, weight);
        return intervals.size() == 1 ? intervals[0] : AnimationEventInterval{};
    };
    AnimationEventInterval plain = collect(0.25f, 0.5f, kStateMessageNone, 1.0f);
    EXPECT_EQ(plain.from, 0.25f);
    EXPECT_EQ(plain.to, 0.5f);
    EXPECT_EQ(plain.clipInstanceID, 42);
    // Weight 0 drops the interval only while no state change is flagged: the first entering case
    // below has weight 0 too and still gets one.
    collect(0.25f, 0.5f, kStateMessageNone, 0.0f);
    EXPECT_TRUE(intervals.empty()) << "no weight and no state change: no interval";

    // Entering a state: events at the very start or end fire on its first frame.
    EXPECT_EQ(collect(0.0f, 0.0f, kStateMessagesEntering, 0.0f).from, -0.000001f);
    EXPECT_EQ(collect(0.0f, 0.5f, kStateMessagesEntering, 1.0f).from, -0.000001f);
    EXPECT_EQ(collect(0.5f, 1.0f, kStateMessagesEntering, 1.0f).from, 1.000001f);
    EXPECT_EQ(collect(0.25f, 0.5f, kStateMessagesEntering, 1.0f).from, 0.25f) << "mid-clip: no nudge";

    // Leaving a looping state: the interval ends where the transition out does.
    Graph looping;
    TestAnimationClip cycle(0, 1, true);
    cycle.hasEvents = true;
    looping.Bind({&cycle});
    AnimationClipPlayable* leaving = looping.ClipNode(cycle, 0.0f);
    looping.root = leaving;
    StateMachineMemory memory;
    // The transition out ends at 0.5 + 0.25 = 0.75, so the span from 0.6 to 0.9 is cut there while
    // its start stays.
    memory.m_TransitionStartTime = 0.5f;
    memory.m_TransitionDuration = 0.25f;
    leaving->m_StateMachineMemory = &memory;
    leaving->SetLocalTimes(0.6f, 0.9f);
    leaving->SetStateMessageFlags(kStateMessagesExiting);
    intervals.clear();
    leaving->CollectAnimationEvents(intervals, 1.0f);
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_NEAR(intervals[0].to, 0.75f, 1e-6f);
    EXPECT_NEAR(intervals[0].from, 0.6f, 1e-6f);
}
