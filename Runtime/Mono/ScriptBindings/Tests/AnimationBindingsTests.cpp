/*
 * Checks animation curves, animation events and Animator calls from the script side. The cases
 * themselves are managed methods run by name, and each returns a text that is compared with the
 * expected report, empty for success. The native part builds the clip, controller, avatar and
 * scene those cases need, and captures the log where messages count. Assets are destroyed only
 * after the scene using them has ended.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
std::string RunCurveCase(const char* method) { return RunManagedCaseTable("OrlenTests.Animation", "AnimationCurveCases", method); }
std::string RunAnimatorCase(const char* method) { return RunManagedCaseTable("OrlenTests.Animation", "AnimatorCases", method); }

TEST(AnimationCurveBindings, KeysStorageAndIndices)
{
    for (const char* method : {"KeysComeBackSortedByTime", "ACurveWithoutKeysIsEmpty", "KeyIndicesOutsideTheKeysRaiseGetKey",
                               "ACurveWithoutStorageRaisesGetRef"})
        EXPECT_EQ(RunCurveCase(method), "") << method;
}

TEST(AnimatorBindings, StringToHashAndTheEventRecord)
{
    EXPECT_EQ(RunAnimatorCase("StringToHashIsTheCrc32OfTheText"), "");
    // Starts after the hash cases, so that only messages from the event records are counted.
    LogCapture log;
    EXPECT_EQ(RunAnimatorCase("AnimationEventRecords"), "");
    EXPECT_EQ(log.CountContaining("was not fired by an Animator"), 1) << "a legacy event's Animator record is reported once";
}

// A controller of one state with the trigger "Jump" and the float "Speed".
AnimatorController* MakeTriggerController(AnimationClip& clip)
{
    kinetra::ControllerDescription description;
    // Parameters are identified by the hash of their name, made with the same function the first
    // Animator test checks from the script side.
    description.parameters = {{Animator::StringToHash("Jump"), kinetra::kTriggerType, 0}, {Animator::StringToHash("Speed"), kinetra::kFloatType, 1}};
    description.layers.emplace_back();
    kinetra::StateDescription& state = description.stateMachines.emplace_back().states.emplace_back();
    // Index 0 refers to the blend tree that the next statement adds, so the two belong together.
    state.blendTreeIndices = {0};
    state.blendTrees.emplace_back().Leaf(0);
    return AnimatorController::Create(description, {&clip});
}

// Runs the same managed cases twice on one Animator, first without and then with the controller,
// so that the difference in report and log comes from the controller alone.
void ExpectTriggerReports(AnimatorController& controller)
{
    SceneBuilder scene;
    GameObject& hero = scene.Create("Hero");
    SceneBuilder::Activate(hero);
    LabelledString error;
    auto* animator = static_cast<Animator*>(AddComponentWithRequirements(hero, kClassAnimator, nullptr, &error));
    ASSERT_NE(animator, nullptr) << error.c_str();
    {
        // This capture ends with its block, which keeps the first run's messages apart from those
        // of the second.
        LogCapture log;
        // One failure line is expected here: with no controller set, the case that looks for its
        // wrapper cannot succeed.
        EXPECT_EQ(RunAnimatorCase("TriggersByName"), "the controller's wrapper\n");
        EXPECT_TRUE(log.Entries().empty()) << "without a controller nothing is reported";
    }
    animator->SetRuntimeAnimatorController(&controller);
    LogCapture log;
    EXPECT_EQ(RunAnimatorCase("TriggersByName"), "");
    // The controller has only "Jump" and "Speed". "Missing" is therefore unknown, and "Speed"
    // exists but is a float, so each gives its own message.
    EXPECT_EQ(log.Count("Parameter 'Missing' does not exist."), 1);
    EXPECT_EQ(log.Count("Parameter type 'Speed' does not match."), 1);
    EXPECT_EQ(log.CountContaining("Jump"), 0) << "the trigger itself is set without a message";
}

// Triggers by name: errors for a missing parameter and a parameter of another type, nothing for
// an Animator without controller.
TEST(AnimatorBindings, TriggersByNameReportParameterErrors)
{
    AnimationClip* clip = AnimationClip::Create(GenericClipDescription());
    AnimatorController* controller = MakeTriggerController(*clip);
    ASSERT_NE(controller, nullptr);
    ExpectTriggerReports(*controller);
    // The scene ended inside the helper, so no Animator uses the controller any more. It goes
    // before the clip it was created from.
    DestroyObject(controller);
    DestroyObject(clip);
}
// A clip, an avatar and a controller resolve from scripts as objects of their classes (the
// controller as its asset base).
TEST(AnimatorBindings, ClipsAvatarsAndControllersAreScriptObjects)
{
    AnimationClip* clip = AnimationClip::Create(GenericClipDescription());
    clip->SetName("Raise");
    AnimatorController* controller = MakeTriggerController(*clip);
    ASSERT_NE(controller, nullptr);
    controller->SetName("Idle and Wave");
    // Declared outside the block because the avatar outlives the scene and is destroyed after it.
    Avatar* avatar = nullptr;
    {
        SceneBuilder scene;
        GameObject& hero = scene.Create("Hero");
        // The bone must be a child of the hero before the avatar is made, since the avatar is
        // built from the hierarchy as it stands then.
        scene.Create("Bone", &hero);
        SceneBuilder::Activate(hero);
        avatar = Avatar::CreateFromHierarchy(SceneBuilder::TransformOf(hero), "Hero Avatar");
        ASSERT_NE(avatar, nullptr);
        LabelledString error;
        auto* animator = static_cast<Animator*>(AddComponentWithRequirements(hero, kClassAnimator, nullptr, &error));
        ASSERT_NE(animator, nullptr) << error.c_str();
        animator->SetAvatar(avatar);
        animator->SetRuntimeAnimatorController(controller);
        EXPECT_EQ(RunAnimatorCase("AnimationAssetsAreObjectsOfTheirClasses"), "");
    }
    // Reached after the scene's block has closed, so the Animator that referred to these assets is
    // gone first.
    DestroyObject(controller);
    DestroyObject(avatar);
    DestroyObject(clip);
}
} // namespace
