/*
 * Starts the whole player in a child process on a freshly written sample bundle, hangs an Animator
 * on a rendered object of its first scene and runs the loop for twenty frames. The clip and its
 * controller are built in code, so the bundle needs no animation data. The result is judged by
 * comparing the object's local x with the playback time the animator reports.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
// Serves as both the last key's time and its value, so the curve has slope 1 and x in units equals
// the seconds played.
constexpr float kClipLength = 10.0f;

// Null when no mesh renderer is live, so the scene must be loaded before this is called.
GameObject* FirstRenderedObject()
{
    dynamic_array<int> renderers(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(kClassMeshRenderer, renderers, true);
    auto* renderer = renderers.empty() ? nullptr : static_cast<Component*>(FindInstanceIDInMap(renderers[0]));
    return renderer != nullptr ? renderer->GetGameObjectPtr() : nullptr;
}

// A clip of the object itself: x runs from 0 to 10 over ten seconds.
AnimationClip* MakeSlideClip()
{
    GenericClipDescription description;
    GenericBinding position;
    position.attribute = kBindPosition;
    position.classID = kTransformBindingClassID;
    // Keys are time and value: x has two, y and z hold a single zero key. At 0.38 seconds x is
    // 0.38.
    description.curves = {{position, {{{0, 0}, {kClipLength, kClipLength}}, {{0, 0}}, {{0, 0}}}}};
    description.length = kClipLength;
    return AnimationClip::Create(description);
}
} // namespace

// The player's start-up installs the animation module; an Animator put on a scene object plays
// its controller through the director's stages of the player loop and moves the object as the
// clip's curve says.
TEST(PlayerAnimationDeathTest, AnAnimatorMovesItsObjectAsTheClipSays)
{
    // In this style the child runs the test again from its beginning, so the folder and bundle
    // above the exit check are made there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
            {
                EXPECT_NE(GetIAnimation(), nullptr);
                EXPECT_NE(GetSkinMeshJobHook(), nullptr);
                PlayerLoadFirstScene();
                GameObject* cube = FirstRenderedObject();
                // A failed ASSERT returns out of the statement, which gtest counts as a failed
                // death test; the cleanup below is then skipped.
                ASSERT_NE(cube, nullptr);
                AnimationClip* clip = MakeSlideClip();
                AnimatorController* controller = AnimatorController::CreateForClip(*clip, false);
                LabelledString error;
                auto* animator = static_cast<Animator*>(AddComponentWithRequirements(*cube, kClassAnimator, nullptr, &error));
                ASSERT_NE(animator, nullptr) << error.c_str();
                animator->SetRuntimeAnimatorController(controller);
                for (int frame = 0; frame < 20; ++frame)
                {
                    PlayerLoop(true, true);
                    // The pause follows the loop call, so 19 of them, at least 0.38 seconds, lie
                    // between the first frame and the last.
                    Thread::Sleep(0.02);
                }
                AnimatorStateInfo state;
                ASSERT_TRUE(animator->GetOwnedControllerPlayable()->GetStateInfo(0, 0, state));
                // Normalized time is a fraction of the clip: 0.038 of ten seconds gives 0.38.
                const float seconds = state.m_NormalizedTime * kClipLength;
                // Without this bound an animator that never advanced would pass the next check
                // with zero equal to zero.
                EXPECT_GT(seconds, 0.3f) << "twenty frames of the loop";
                // Measured against the animator's own time, not the wall clock, so slow frames do
                // not upset it.
                EXPECT_NEAR(cube->GetTransformComponent()->GetLocalPosition().x, seconds, 1e-3f);
            }
            else
                ADD_FAILURE() << "the player did not start";
            PlayerCleanup(true);
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}
