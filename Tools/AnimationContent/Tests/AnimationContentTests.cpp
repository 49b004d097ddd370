/*
 * Checks the content building functions at three depths: the curves and descriptions they return,
 * the assets built from these, and assets written to a file and loaded again. Refusals are checked
 * through captured log messages, compared by their full text, so rewording an error here or in the
 * engine breaks these tests. Assets made in a test belong to its local WriterObjects, while those
 * loaded from a file are destroyed explicitly.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Persistence/LoadedObjectCleanup.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/AnimationContent/AnimationContent.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// The file test loads a clip, a controller and an avatar by instance ID, which needs both their
// classes and the persistence set-up.
void EnsureAnimationContentTestEnvironment()
{
    RegisterAnimatorClasses();
    EnsurePersistenceTestEnvironment();
}

// Keyframes become one key list per component, each key at its time.
TEST(AnimationContent, KeyframesBecomeAKeyListPerComponent)
{
    const GenericClipCurve position = PositionKeys("Hips", {0.0f, 0.5f}, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(position.binding.path, AnimatorStringToHash("Hips"));
    EXPECT_EQ(position.binding.attribute, uint32_t(kBindPosition));
    EXPECT_EQ(position.binding.classID, kTransformBindingClassID);
    ASSERT_EQ(position.components.size(), 3u);
    // Component 2 is z, so its two keys are 3 at time 0 and 6 at time 0.5.
    ASSERT_EQ(position.components[2].size(), 2u);
    EXPECT_EQ(position.components[2][1].time, 0.5f);
    EXPECT_EQ(position.components[2][1].value, 6.0f);
    const GenericClipCurve rotation = RotationKeys("Hips/Spine", {1.0f}, {{0.1f, 0.2f, 0.3f, 0.9f}});
    EXPECT_EQ(rotation.binding.attribute, uint32_t(kBindRotation));
    ASSERT_EQ(rotation.components.size(), 4u);
    // Component 3 is w, the last of the x, y, z, w order in which a quaternion is split.
    EXPECT_EQ(rotation.components[3][0].value, 0.9f);
    EXPECT_EQ(ScaleKeys("Hips", {0.0f}, {{1, 1, 1}}).binding.attribute, uint32_t(kBindScale));
}

// Named states on one layer, "Base Layer." before their names; transitions from a state (with an
// exit time) or from any state (on a trigger, never to the state it is in).
TEST(AnimationContent, AControllerOfNamedStatesAndTheirTransitions)
{
    ControllerSpec spec;
    spec.triggers = {"Wave"};
    // The fields are name, clip index, loop and speed.
    spec.states = {{"Idle", 0, true, 1.0f}, {"Wave", 1, false, 2.0f}};
    // The first goes from state 0 to state 1 at exit time 3 with no trigger. The second starts
    // from any state (-1), has no exit time (negative) and waits for "Wave".
    spec.transitions = {{0, 1, 3.0f, "", 0.2f}, {-1, 1, -1.0f, "Wave", 0.1f}};
    const kinetra::ControllerDescription description = DescribeController(spec);
    ASSERT_EQ(description.parameters.size(), 1u);
    EXPECT_EQ(description.parameters[0].id, AnimatorStringToHash("Wave"));
    EXPECT_EQ(description.parameters[0].type, uint32_t(kinetra::kTriggerType));
    ASSERT_EQ(description.stateMachines.size(), 1u);
    const kinetra::StateMachineDescription& machine = description.stateMachines[0];
    ASSERT_EQ(machine.states.size(), 2u);
    // The state and the trigger are both called "Wave" and share a name hash; only the full path,
    // with its layer prefix, tells the state apart.
    EXPECT_EQ(machine.states[1].fullPathID, AnimatorStringToHash("Base Layer.Wave"));
    EXPECT_EQ(machine.states[1].nameID, AnimatorStringToHash("Wave"));
    EXPECT_EQ(machine.states[1].speed, 2.0f);
    // The state's tree is a single leaf, so node 0 holds the clip index from the spec.
    EXPECT_EQ(machine.states[1].blendTrees[0].nodes[0].clipIndex, 1u);
    // The from index decides the list: 0 puts the first transition into state 0, and -1 puts the
    // second among the any-state ones.
    ASSERT_EQ(machine.states[0].transitions.size(), 1u);
    EXPECT_TRUE(machine.states[0].transitions[0].hasExitTime);
    EXPECT_EQ(machine.states[0].transitions[0].exitTime, 3.0f);
    EXPECT_TRUE(machine.states[0].transitions[0].conditions.empty());
    ASSERT_EQ(machine.anyStateTransitions.size(), 1u);
    const kinetra::TransitionDescription& trigger = machine.anyStateTransitions[0];
    EXPECT_FALSE(trigger.hasExitTime);
    EXPECT_FALSE(trigger.canTransitionToSelf);
    ASSERT_EQ(trigger.conditions.size(), 1u);
    EXPECT_EQ(trigger.conditions[0].parameter, AnimatorStringToHash("Wave"));

    // From here the same spec is built for real, with one simple clip description serving both of
    // its clips.
    WriterObjects objects;
    GenericClipDescription clip;
    clip.curves = {PositionKeys("Hips", {0.0f, 1.0f}, {{0, 0, 0}, {0, 1, 0}})};
    AnimationClip* idle = BuildAnimationClip(objects, "Idle", clip);
    AnimationClip* wave = BuildAnimationClip(objects, "Wave", clip);
    ASSERT_NE(idle, nullptr);
    EXPECT_STREQ(idle->GetName(), "Idle");
    AnimatorController* controller = BuildAnimatorController(objects, "Figure", spec, {idle, wave});
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetName(), "Figure");
    EXPECT_EQ(controller->GetControllerConstant()->m_StateMachineArray[0]->m_StateConstantCount, 2u);

    // What does not build is refused with its reason.
    spec.transitions.push_back({1, 5, 0.9f, "", 0.1f});
    // Capturing starts after the successful builds, so it sees only the refusals below. State 1
    // exists, so DescribeController keeps the new transition, and creation then refuses its
    // destination 5 in a machine of two states.
    LogCapture log;
    EXPECT_EQ(BuildAnimatorController(objects, "Broken", spec, {idle, wave}), nullptr);
    EXPECT_EQ(log.Count("The controller 'Broken' does not build: a transition leads to a state or selector the state machine does not have."), 1);
    // The curves are still those that built before, so the negative length is the only reason for
    // the refusal.
    clip.length = -1.0f;
    EXPECT_EQ(BuildAnimationClip(objects, "Backwards", clip), nullptr);
    EXPECT_EQ(log.Count("The clip 'Backwards' does not build: a length that is not a positive number."), 1);
}

TEST(AnimationContent, AnAvatarOfAHierarchyIsNamedAndKept)
{
    WriterObjects objects;
    // Only the root is handed to the objects; the child hangs below it.
    GameObject& root = *objects.KeepGameObject(CreateGameObject("Root", "Transform", nullptr));
    GameObject* child = CreateGameObject("Hips", "Transform", nullptr);
    child->GetTransformComponent()->SetParent(root.GetTransformComponent(), Transform::kKeepLocalValues);
    Avatar* avatar = BuildAvatar(objects, *root.GetTransformComponent(), "Figure");
    ASSERT_NE(avatar, nullptr);
    EXPECT_STREQ(avatar->GetName(), "Figure");
    ASSERT_EQ(avatar->GetBones().size(), 2u);
    // Bone 0 is the root and bone 1 its child. Paths are relative to the root, so the child hashes
    // as "Hips" and not "Root/Hips".
    EXPECT_EQ(avatar->GetBones()[1].pathHash, AnimatorStringToHash("Hips"));
}

// A file holding a damaged clip beside a sound avatar and a controller that plays the clip: the
// clip is reported and left empty, and the rest of the file loads and builds.
TEST(AnimationContent, ADamagedClipInAFileIsReportedAndTheRestLoads)
{
    TemporaryFolder folder;
    const std::string path = folder.Join("animation.assets");
    {
        // The source objects live only in this block, so they are out of scope before anything is
        // loaded.
        WriterObjects objects;
        GameObject& root = *objects.KeepGameObject(CreateGameObject("Root", "Transform", nullptr));
        Avatar* avatar = BuildAvatar(objects, *root.GetTransformComponent(), "Figure");
        GenericClipDescription clip;
        clip.curves = {PositionKeys("Hips", {0.0f, 1.0f}, {{0, 0, 0}, {0, 1, 0}})};
        AnimationClip* idle = BuildAnimationClip(objects, "Idle", clip);
        ControllerSpec spec;
        spec.states = {{"Idle", 0, true, 1.0f}};
        // The controller must be built while the clip is still sound; the clip is damaged only
        // afterwards.
        AnimatorController* controller = BuildAnimatorController(objects, "Figure", spec, {idle});
        ASSERT_TRUE(avatar != nullptr && idle != nullptr && controller != nullptr);
        // What a damaged file would hold: keys out of time order.
        clip.curves[0].components[1] = {{1.0f, 1.0f}, {0.0f, 0.0f}};
        // Build refuses the keys, since y now runs from time 1 back to 0, yet the clip still holds
        // them. That is how the damage gets into the file written below.
        EXPECT_FALSE(idle->Build(clip));
        ObjectSetWriter set;
        // The local IDs 1, 2 and 3 are the ones used to look the objects up after loading.
        set.Add(1, *avatar);
        set.Add(2, *idle);
        set.Add(3, *controller);
        SerializedFileWriter writer;
        set.WriteTo(writer);
        ASSERT_TRUE(writer.WriteToFile(path));
    }
    // Opened before the first object is resolved, so that a report made while the controller loads
    // its clip is counted too.
    LogCapture log;
    auto* controller =
        ObjectCast<AnimatorController>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 3)));
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->GetControllerConstant(), nullptr) << "a controller over an empty clip still has its states";
    auto* clip = ObjectCast<AnimationClip>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 2)));
    // The damaged clip still exists as an object, so references to it resolve; only its clip
    // constant is missing.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetClipConstant(), nullptr);
    auto* avatar = ObjectCast<Avatar>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 1)));
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar->GetAvatarConstant(), nullptr);
    // One report is expected, although the clip is reached both through the controller and by its
    // own ID.
    EXPECT_EQ(log.Count("AnimationClip 'Idle' has corrupt stored data (keys out of time order); it is left empty."), 1);
    // No WriterObjects keeps the loaded objects, so the test has to remove them itself.
    DestroyObjectsReadFromFiles();
}
} // namespace

// Passes the set-up function to the test level; being in the unnamed namespace, it can be named
// only in this source file.
ORLEN_TEST_LEVEL(EnsureAnimationContentTestEnvironment);
