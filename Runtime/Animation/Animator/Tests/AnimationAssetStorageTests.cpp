/*
 * Checks that clips, controllers and avatars survive being stored and read back, and that damaged
 * ones are reported once and left empty. ReadBack is the common path: it writes a source object,
 * reads the bytes into a fresh one and awakens it. The damage tests count on a source keeping the
 * description that its Build or SetBones refused, since that is what gets written and then found
 * faulty on the read. The last test damages the bytes of an Animator directly instead. Messages
 * are compared whole, so the wording of each fault is part of what is tested.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// Stored clips, controllers and avatars: written, read back into fresh objects in each read kind,
// awakened as the loader does, and damaged.
class AnimationAssetStorageTest : public AnimatorScene
{
protected:
    // The object read back from what source stores, by the linear read or the type-tolerant one.
    template<class T>
    T& ReadBack(T& source, bool matching)
    {
        T& copy = Fresh<T>();
        // True takes the type-tolerant read, which is given the stored type tree along with the
        // bytes; false takes the linear read, which has the bytes alone and depends on their
        // order.
        if (matching)
        {
            const StoredObject stored = StoreObject(source);
            ReadStoredObject(copy, stored.tree, stored.bytes);
        }
        else
        {
            const std::vector<uint8_t> bytes = WriteObjectStream(source);
            // The read must use up exactly what was written. A different count means that writing
            // and reading disagree about some field, even if the values happen to look right.
            EXPECT_EQ(ReadObjectStream<LinearRead>(copy, bytes), bytes.size());
        }
        // The tests look at the built constant and at the log only after this step, as the loader
        // awakens an object once its fields are read.
        copy.AwakeAfterLoad(0);
        return copy;
    }

    // A clip that raises "Bone0" over a second and turns it, with a constant scale and an event.
    static GenericClipDescription RaiseClip()
    {
        GenericClipDescription clip;
        // The damage cases pick curves by position: 0 is the position, 1 the rotation, 2 the
        // scale. The x position goes 0, 2, 1 at times 0, 0.5 and 1. The rotation ends at (0.6, 0,
        // 0, 0.8), a unit quaternion since 0.36 + 0.64 = 1.
        clip.curves = {PositionX("Bone0", {{0, 0}, {0.5f, 2}, {1, 1}}),
                       {TransformCurve("Bone0", kBindRotation), {{{0, 0}, {1, 0.6f}}, {{0, 0}}, {{0, 0}}, {{0, 1}, {1, 0.8f}}}},
                       {TransformCurve("Bone0", kBindScale), {{{0, 1}}, {{0, 1}}, {{0, 1}}}}};
        clip.length = 1.0f;
        clip.loop = true;
        AnimationEvent event;
        event.time = 0.25f;
        event.functionName = "Step";
        event.stringParameter = "left";
        event.floatParameter = 0.5f;
        event.intParameter = 3;
        clip.events = {event};
        return clip;
    }

    // Two states: "Idle" plays clip 0 and after its exit time moves to "Wave" (clip 1), which the
    // "Wave" trigger also starts from anywhere; "Wave" returns to "Idle" when it ends.
    static kinetra::ControllerDescription IdleAndWave()
    {
        kinetra::ControllerDescription description;
        description.parameters = {{AnimatorStringToHash("Wave"), kinetra::kTriggerType, 0.0f}};
        description.layers.emplace_back();
        kinetra::StateMachineDescription& machine = description.stateMachines.emplace_back();
        for (const char* name : {"Idle", "Wave"})
        {
            kinetra::StateDescription& state = machine.states.emplace_back();
            state.nameID = AnimatorStringToHash(name);
            state.pathID = state.fullPathID = AnimatorStringToHash((std::string("Base Layer.") + name).c_str());
            state.blendTreeIndices = {0};
            // The state was already added, so size minus one is its own index: "Idle" plays clip 0
            // and "Wave" clip 1. The clip list given to Build must follow that order.
            state.blendTrees.emplace_back().Leaf(uint32_t(machine.states.size() - 1));
            state.loop = std::string(name) == "Idle";
        }
        kinetra::TransitionDescription after;
        after.destination = 1;
        after.hasExitTime = true;
        after.exitTime = 2.0f;
        machine.states[0].transitions.push_back(after);
        // push_back stored a copy, so the same variable can be changed for the way back without
        // touching the first transition.
        after.destination = 0;
        after.exitTime = 0.9f;
        machine.states[1].transitions.push_back(after);
        kinetra::TransitionDescription trigger;
        trigger.destination = 1;
        trigger.conditions = {{kinetra::kConditionIf, AnimatorStringToHash("Wave"), 0.0f}};
        // Keeps the trigger from starting "Wave" over again while it is already the current state.
        trigger.canTransitionToSelf = false;
        machine.anyStateTransitions.push_back(trigger);
        return description;
    }
};

void ExpectSameKeys(const std::vector<std::vector<ClipKey>>& a, const std::vector<std::vector<ClipKey>>& b)
{
    // The sizes are asserted before anything is indexed. A failed ASSERT leaves only this helper,
    // and the calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t c = 0; c < a.size(); ++c)
    {
        ASSERT_EQ(a[c].size(), b[c].size());
        for (size_t k = 0; k < a[c].size(); ++k)
        {
            // Exact equality on purpose: storing a float must not change it, so no tolerance is
            // allowed.
            EXPECT_EQ(a[c][k].time, b[c][k].time);
            EXPECT_EQ(a[c][k].value, b[c][k].value);
        }
    }
}

TEST_F(AnimationAssetStorageTest, AClipReadBackInEitherReadBuildsTheSameClip)
{
    AnimationClip& source = MakeClip(RaiseClip());
    source.SetName("Raise");
    for (bool matching : {false, true})
    {
        SCOPED_TRACE(matching ? "type-tolerant read" : "linear read");
        AnimationClip& copy = ReadBack(source, matching);
        EXPECT_STREQ(copy.GetName(), "Raise");
        ASSERT_NE(copy.GetClipConstant(), nullptr);
        // The description is compared as well as the built constant, because it is the form the
        // clip is stored in and built from again.
        const GenericClipDescription& read = copy.GetDescription();
        EXPECT_EQ(read.length, 1.0f);
        EXPECT_TRUE(read.loop);
        ASSERT_EQ(read.curves.size(), 3u);
        for (size_t i = 0; i < read.curves.size(); ++i)
        {
            EXPECT_EQ(read.curves[i].binding.path, source.GetDescription().curves[i].binding.path);
            EXPECT_EQ(read.curves[i].binding.attribute, source.GetDescription().curves[i].binding.attribute);
            EXPECT_EQ(read.curves[i].binding.classID, 4);
            ExpectSameKeys(read.curves[i].components, source.GetDescription().curves[i].components);
        }
        uint32_t bindings = 0, events = 0;
        copy.GetGenericBindings(bindings);
        const AnimationEvent* event = copy.GetEvents(events);
        // One binding for each curve, not for each component: the rotation alone has four
        // components.
        EXPECT_EQ(bindings, 3u);
        // Asserted, as the lines below read through the event pointer.
        ASSERT_EQ(events, 1u);
        EXPECT_EQ(event->functionName, "Step");
        EXPECT_EQ(event->stringParameter, "left");
        EXPECT_EQ(event->intParameter, 3);
    }
    // The read clip plays as the one made in memory: Bone0 at half time is 2 up.
    GameObject& hero = MakeHero();
    // MakeHero already gave the hero a "Cube", so this becomes child 1, the index read after the
    // frame.
    m_Scene->Create("Bone0", &hero);
    SceneBuilder::Activate(hero);
    AnimationClip& copy = ReadBack(source, true);
    Animator& animator = MakeAnimator(hero);
    animator.SetRuntimeAnimatorController(&MakeController(copy));
    Frame(0.5f, {&animator});
    // The key at 0.5 holds 2. A small tolerance is left here because the value comes out of the
    // evaluated clip and not straight from storage.
    EXPECT_NEAR(Child(hero, 1).GetLocalPosition().x, 2.0f, 1e-4f);
}

TEST_F(AnimationAssetStorageTest, ADamagedStoredClipIsReportedAndLeftEmpty)
{
    // Each case pairs a change to a good clip with the reason that must appear in the message.
    // Moving the second key to time 0 gives times 0, 0, 1, so equal times are refused as well as
    // falling ones. The length 1e38 is finite and positive, which leaves only the upper limit to
    // catch it.
    const struct
    {
        const char* fault;
        std::function<void(GenericClipDescription&)> damage;
    } cases[] = {
        {"keys out of time order", [](GenericClipDescription& d) { d.curves[0].components[0][1].time = 0.0f; }},
        {"a key that is not a finite number", [](GenericClipDescription& d) { d.curves[0].components[0][1].value = NAN; }},
        {"a curve whose component count does not match its property", [](GenericClipDescription& d) { d.curves[1].components.pop_back(); }},
        {"a curve without keys", [](GenericClipDescription& d) { d.curves[2].components[1].clear(); }},
        {"a transform curve of no transform property", [](GenericClipDescription& d) { d.curves[0].binding.attribute = 9; }},
        {"a length that is not a positive number", [](GenericClipDescription& d) { d.length = 0.0f; }},
        {"an event at a time that is not a finite number", [](GenericClipDescription& d) { d.events[0].time = INFINITY; }},
        {"a length longer than a day", [](GenericClipDescription& d) { d.length = 1e38f; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // What a damaged file holds: the clip's stored form of a description it was never made from.
        AnimationClip& source = Fresh<AnimationClip>();
        // The message names the object, so the name must be stored and read before the fault is
        // reported.
        source.SetName("Broken");
        GenericClipDescription description = RaiseClip();
        c.damage(description);
        // Building refuses the description, yet the clip still stores it; otherwise the read below
        // would have no damage to find.
        EXPECT_FALSE(source.Build(description));
        // Starts after the refused Build, so only messages from the read and the awakening are
        // counted.
        LogCapture log;
        AnimationClip& copy = ReadBack(source, false);
        EXPECT_EQ(copy.GetClipConstant(), nullptr);
        // A count of exactly 1 fails both for a missing message and for one given twice.
        EXPECT_EQ(log.Count(std::string("AnimationClip 'Broken' has corrupt stored data (") + c.fault + "); it is left empty."), 1);
    }
}

TEST_F(AnimationAssetStorageTest, AControllerReadBackBuildsItsStatesOverItsClips)
{
    AnimationClip& idle = MakeClip(RaiseClip());
    AnimationClip& wave = MakeClip(RaiseClip());
    const char* fault = nullptr;
    // Create answers null on a fault, and the reason it hands back is printed by the assert below.
    AnimatorController* source = AnimatorController::Create(IdleAndWave(), {&idle, &wave}, &fault);
    ASSERT_NE(source, nullptr) << fault;
    // Goes to the front of the list, ahead of the assets already there, so a walk from the start
    // meets the controller before them.
    m_Assets.insert(m_Assets.begin(), source);
    dynamic_array<int32_t> behaviours(kMemTempAlloc);
    // Only the ID is compared after the read, so the ID of a clip serves as well as that of a real
    // behaviour.
    behaviours.push_back(idle.GetInstanceID());
    StateMachineBehaviourMap map;
    // The last number is the length of the entry's run of positions: 1 fits the single position
    // added below, where the damaged map of the next test asks for 2.
    map.entries.push_back({AnimatorStringToHash("Base Layer.Idle"), 0, 0, 1});
    map.positions.push_back(0);
    source->SetBehaviours(behaviours, map);
    for (bool matching : {false, true})
    {
        SCOPED_TRACE(matching ? "type-tolerant read" : "linear read");
        AnimatorController& copy = ReadBack(*source, matching);
        const kinetra::ControllerConstant* constant = copy.GetControllerConstant();
        ASSERT_NE(constant, nullptr);
        ASSERT_EQ(constant->m_StateMachineCount, 1u);
        const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
        ASSERT_EQ(machine.m_StateConstantCount, 2u);
        EXPECT_EQ(machine.m_AnyStateTransitionConstantCount, 1u);
        // The transition out of "Idle", whose exit time of 2.0 tells it apart from the 0.9 of the
        // way back.
        const kinetra::TransitionConstant& after = *machine.m_StateConstantArray[0]->m_TransitionConstantArray[0];
        EXPECT_TRUE(after.m_HasExitTime);
        EXPECT_EQ(after.m_ExitTime, 2.0f);
        dynamic_array<int32_t> clips(kMemTempAlloc);
        copy.GetAnimationClipIDs(clips);
        // The order counts as much as the contents, since blend tree leaves name clips by their
        // index in this list.
        EXPECT_EQ(std::vector<int32_t>(clips.begin(), clips.end()), (std::vector<int32_t>{idle.GetInstanceID(), wave.GetInstanceID()}));
        ASSERT_EQ(copy.GetBehaviours().size(), 1u);
        EXPECT_EQ(copy.GetBehaviours()[0], idle.GetInstanceID());
        ASSERT_EQ(copy.GetBehaviourMap()->entries.size(), 1u);
        EXPECT_EQ(copy.GetBehaviourMap()->entries[0].stateKey, AnimatorStringToHash("Base Layer.Idle"));
        ASSERT_NE(copy.GetAnimationSetBindings(), nullptr);
    }
}

TEST_F(AnimationAssetStorageTest, ADamagedStoredControllerIsReportedAndLeftWithoutStates)
{
    AnimationClip& idle = MakeClip(RaiseClip());
    // Starts from a machine of two states played by one layer, so state index 2 is the first bad
    // one and 2 motion sets are already one too many. Small overruns stand beside huge ones, so
    // both the exact limit and the large counts are tried.
    const struct
    {
        const char* fault;
        std::function<void(kinetra::ControllerDescription&)> damage;
        bool clipGone = false; // the second clip is destroyed before the read
    } cases[] = {
        {"a layer names a state machine the controller does not have", [](kinetra::ControllerDescription& d) { d.layers[0].stateMachine = 4; }},
        {"a transition leads to a state or selector the state machine does not have",
         [](kinetra::ControllerDescription& d) { d.stateMachines[0].states[0].transitions[0].destination = 7; }},
        {"the default state is not one of the state machine's states", [](kinetra::ControllerDescription& d) { d.stateMachines[0].defaultState = 2; }},
        {"a transition time that is not a finite number",
         [](kinetra::ControllerDescription& d) { d.stateMachines[0].anyStateTransitions[0].duration = NAN; }},
        {"a 2-D blend node with too many children",
         [](kinetra::ControllerDescription& d) {
             kinetra::BlendNodeDescription& node = d.stateMachines[0].states[0].blendTrees[0].nodes[0];
             // Without a clip the node is no longer a leaf, so its kind and the 5000 positions are
             // what gets looked at.
             node.clipIndex = kinetra::BlendNode::kNoClip;
             node.kind = kinetra::kCartesianGradient2D;
             node.positions.assign(5000, {0.0f, 0.0f});
         }},
        // The state machine's records hold one entry per motion set: a damaged count asks for
        // gigabytes when an Animator plays it.
        {"a state machine has more motion sets than layers playing it",
         [](kinetra::ControllerDescription& d) { d.stateMachines[0].motionSetCount = 0x7FFFFFFF; }},
        {"a state machine has more motion sets than layers playing it",
         [](kinetra::ControllerDescription& d) { d.stateMachines[0].motionSetCount = 2; }},
        {"a state machine has more motion sets than layers playing it",
         [](kinetra::ControllerDescription& d) {
             // Gives the controller a second machine with a layer of its own. There are now two
             // layers, but still only one plays machine 0, so its 2 motion sets must be refused:
             // the limit goes by the layers playing that machine, not by all layers.
             d.stateMachines.push_back(d.stateMachines[0]);
             d.layers.emplace_back().stateMachine = 1;
             d.stateMachines[0].motionSetCount = 2;
         }},
        {"a transition duration below zero", [](kinetra::ControllerDescription& d) { d.stateMachines[0].states[1].transitions[0].duration = -0.5f; }},
        {"a transition duration below zero", [](kinetra::ControllerDescription& d) { d.stateMachines[0].anyStateTransitions[0].duration = -1e-3f; }},
        {"a clip of its clip list is missing", [](kinetra::ControllerDescription&) {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fault);
        kinetra::ControllerDescription description = IdleAndWave();
        c.damage(description);
        // Built in place and not through Create, which answers null on a fault and would leave no
        // object to store.
        AnimatorController& source = Fresh<AnimatorController>();
        source.SetName("Broken");
        AnimationClip* wave = AnimationClip::Create(RaiseClip());
        ASSERT_NE(wave, nullptr);
        // Only the case with the missing clip has a sound description, so it alone must build here
        // and fail later, on the read.
        EXPECT_EQ(source.Build(description, {&idle, wave}), c.clipGone);
        // Destroyed between building and reading, so the stored clip reference no longer finds an
        // object.
        if (c.clipGone)
            DestroyObject(wave);
        LogCapture log;
        AnimatorController& copy = ReadBack(source, false);
        EXPECT_EQ(copy.GetControllerConstant(), nullptr);
        // Checked apart from the states: a controller that failed must not keep bindings made over
        // its clips either.
        EXPECT_EQ(copy.GetAnimationSetBindings(), nullptr);
        EXPECT_EQ(log.Count(std::string("AnimatorController 'Broken' has corrupt stored data (") + c.fault + "); it is left without states."), 1);
        // The other cases keep the clip alive through the read, so that a missing clip can't be
        // the fault reported in place of the expected one.
        if (!c.clipGone)
            DestroyObject(wave);
    }
    // A behaviour map that names behaviours the controller does not have.
    AnimatorController& source = Fresh<AnimatorController>();
    source.SetName("Broken");
    // The description is sound and the same clip may fill both slots, so the behaviour map is the
    // only thing wrong.
    ASSERT_TRUE(source.Build(IdleAndWave(), {&idle, &idle}));
    StateMachineBehaviourMap map;
    // A run of 2 with only one position to take it from.
    map.entries.push_back({1, 0, 0, 2});
    map.positions.push_back(0);
    source.SetBehaviours(dynamic_array<int32_t>(kMemTempAlloc), map);
    LogCapture log;
    AnimatorController& copy = ReadBack(source, true);
    EXPECT_EQ(copy.GetControllerConstant(), nullptr);
    // The fault in the map costs the controller its states too, so neither half is kept on its
    // own.
    EXPECT_TRUE(copy.GetBehaviours().empty());
    EXPECT_EQ(log.Count("AnimatorController 'Broken' has corrupt stored data (a behaviour run past the behaviour positions); it is left "
                        "without states."),
              1);
}

TEST_F(AnimationAssetStorageTest, AnAvatarOfAHierarchyNamesItsBonesByPathAndReadsBack)
{
    GameObject& hero = MakeHero(); // with "Cube"
    GameObject& hip = m_Scene->Create("Hip", &hero);
    m_Scene->Create("Leg", &hip);
    SceneBuilder::TransformOf(hip).SetLocalPosition(Vector3f(0, 2, 0));
    SceneBuilder::Activate(hero);
    Avatar* source = Avatar::CreateFromHierarchy(SceneBuilder::TransformOf(hero), "Hero Avatar");
    ASSERT_NE(source, nullptr);
    m_Assets.insert(m_Assets.begin(), source);
    const std::vector<AvatarBone>& bones = source->GetBones();
    // The hero itself, "Cube", "Hip" and "Leg"; asserted because the loops and the damage cases
    // index up to 3.
    ASSERT_EQ(bones.size(), 4u);
    // Parents come before their children, and paths leave out the hero's own name: "Leg" is bone 3
    // under bone 2, with the path "Hip/Leg".
    const std::vector<std::pair<int32_t, const char*>> expected = {{-1, ""}, {0, "Cube"}, {0, "Hip"}, {2, "Hip/Leg"}};
    for (size_t i = 0; i < bones.size(); ++i)
    {
        EXPECT_EQ(bones[i].parentIndex, expected[i].first) << i;
        EXPECT_EQ(bones[i].pathHash, AnimatorStringToHash(expected[i].second)) << i;
    }
    EXPECT_EQ(bones[2].position, Vector3f(0, 2, 0));
    for (bool matching : {false, true})
    {
        Avatar& copy = ReadBack(*source, matching);
        const kinetra::AvatarConstant* constant = copy.GetAvatarConstant();
        ASSERT_NE(constant, nullptr);
        const kinetra::Skeleton& skeleton = *constant->m_AvatarSkeleton;
        ASSERT_EQ(skeleton.nodeCount, 4u);
        EXPECT_EQ(skeleton.nodes[3].parentIndex, 2);
        EXPECT_EQ(skeleton.nodeIDs[3], AnimatorStringToHash("Hip/Leg"));
        // Bone 2 is "Hip", which was moved up by 2 before the avatar was made; the stored pose
        // must carry that into the built skeleton.
        EXPECT_EQ((*constant->m_DefaultPose)[2].t.y, 2.0f);
        EXPECT_STREQ(copy.GetAvatarName(), "Hero Avatar");
    }

    // The first two cases cover a parent further down the list and a bone that is its own parent.
    // The zero quaternion is finite in every component but describes no rotation, so testing for
    // finite numbers alone would let it pass.
    const struct
    {
        const char* fault;
        std::function<void(std::vector<AvatarBone>&)> damage;
    } cases[] = {
        {"a bone before its parent", [](std::vector<AvatarBone>& b) { b[1].parentIndex = 3; }},
        {"a bone before its parent", [](std::vector<AvatarBone>& b) { b[0].parentIndex = 0; }},
        {"a bone pose that is not a finite transform", [](std::vector<AvatarBone>& b) { b[2].rotation = Quaternionf(0, 0, 0, 0); }},
        {"a bone pose that is not a finite transform", [](std::vector<AvatarBone>& b) { b[3].position.x = NAN; }},
        {"no bones", [](std::vector<AvatarBone>& b) { b.clear(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // A copy for each case, so one case's damage does not reach the next.
        std::vector<AvatarBone> damaged = bones;
        c.damage(damaged);
        Avatar& broken = Fresh<Avatar>();
        broken.SetName("Broken");
        // Refused, but kept for storing, as with the clips.
        EXPECT_FALSE(broken.SetBones(damaged));
        LogCapture log;
        Avatar& copy = ReadBack(broken, false);
        EXPECT_EQ(copy.GetAvatarConstant(), nullptr);
        EXPECT_EQ(log.Count(std::string("Avatar 'Broken' has corrupt stored data (") + c.fault + "); it is left without skeleton."), 1);
    }
}

TEST_F(AnimationAssetStorageTest, AnAnimatorWhoseControllerReferenceNamesAnotherClassIsReportedAndPlaysNothing)
{
    GameObject& hero = MakeHero();
    Animator& animator = MakeAnimator(hero);
    AnimatorController& controller = MakeController(MakeClip(RaiseClip()));
    animator.SetRuntimeAnimatorController(&controller);
    // A live object of another class, so the swapped reference does resolve and only its class is
    // wrong.
    Avatar* avatar = Avatar::CreateFromHierarchy(SceneBuilder::TransformOf(hero), "Hero Avatar");
    ASSERT_NE(avatar, nullptr);
    m_Assets.insert(m_Assets.begin(), avatar);
    // What a damaged file holds: the stored controller reference swapped for the avatar's.
    std::vector<uint8_t> bytes = WriteObjectStream(animator);
    // IDs of the same size are swapped, which leaves the length of the stream and the place of
    // every other field unchanged.
    const int32_t controllerID = controller.GetInstanceID(), avatarID = avatar->GetInstanceID();
    size_t found = 0, at = 0;
    // Tries every byte offset, since the position of the field in the stream is not known here.
    // The bound stops the last comparison at the end of the bytes.
    for (size_t i = 0; i + sizeof controllerID <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &controllerID, sizeof controllerID) == 0)
            ++found, at = i;
    // With more than one match the swap could land on some other field, so the test stops unless
    // the match is unique.
    ASSERT_EQ(found, 1u) << "the controller's reference is stored once";
    std::memcpy(bytes.data() + at, &avatarID, sizeof avatarID);

    LogCapture log;
    // Read over the same Animator and not into a fresh one, so it still sits on the hero whose
    // name the message gives.
    EXPECT_EQ(ReadObjectStream<LinearRead>(animator, bytes), bytes.size());
    animator.AwakeAfterLoad(0);
    EXPECT_EQ(log.Count("Animator 'Hero' has corrupt stored data (its controller reference names an object of class Avatar); it is left "
                        "without controller."),
              1);
    EXPECT_EQ(animator.GetRuntimeAnimatorController(), nullptr);
    // Reported once: the reference is let go, so a second awakening has nothing to say.
    animator.AwakeAfterLoad(0);
    // The log has been running since before the read, so a total still at 1 shows that the second
    // awakening added nothing.
    EXPECT_EQ(log.Count("Animator 'Hero' has corrupt stored data (its controller reference names an object of class Avatar); it is left "
                        "without controller."),
              1);
    // Stepping an Animator left without a controller must simply get through the frame; there is
    // no value to check.
    Frame(0.5f, {&animator});
}
} // namespace
