#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Player/Executable/FixedStepClock.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Samples/SampleApp/SampleFigure.h"
#include "Samples/SampleApp/Tests/SampleTestObjects.h"

namespace
{

// A key list at time t: linear between keys, held at the ends.
float Sample(const std::vector<ClipKey>& keys, float t)
{
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time)
        {
            const float u = (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
            return keys[i - 1].value + u * (keys[i].value - keys[i - 1].value);
        }
    return keys.back().value;
}

// How far the bones' rotations are from the clip's at t (the largest angle between them, in
// degrees), and their positions from the clip's where the clip has one.
struct PoseError
{
    float rotation = 0.0f;
    float position = 0.0f;
};

PoseError CompareWithClip(const std::vector<Transform*>& bones, const GenericClipDescription& clip, float t)
{
    PoseError error;
    for (const GenericClipCurve& curve : clip.curves)
        for (int bone = 0; bone < SampleFigure::kBoneCount; ++bone)
        {
            if (curve.binding.path != AnimatorStringToHash(SampleFigure::BonePath(bone).c_str()))
                continue;
            float value[4] = {};
            for (size_t c = 0; c < curve.components.size(); ++c)
                value[c] = Sample(curve.components[c], t);
            if (curve.binding.attribute == kBindRotation)
            {
                const float length = std::sqrt(value[0] * value[0] + value[1] * value[1] + value[2] * value[2] + value[3] * value[3]);
                const Quaternionf& q = bones[size_t(bone)]->GetLocalRotation();
                const float dot = std::fabs(q.x * value[0] + q.y * value[1] + q.z * value[2] + q.w * value[3]) / length;
                error.rotation = std::max(error.rotation, 2.0f * std::acos(std::min(dot, 1.0f)) * 57.2957795f);
            }
            else if (curve.binding.attribute == kBindPosition)
            {
                const Vector3f& p = bones[size_t(bone)]->GetLocalPosition();
                error.position = std::max({error.position, std::fabs(p.x - value[0]), std::fabs(p.y - value[1]), std::fabs(p.z - value[2])});
            }
        }
    return error;
}

// In the test's child: the player over the bundle, the AR scene loaded, the figure played.
void PlayTheFigure(const std::string& bundle)
{
    setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
    PlayerInitRuntime();
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
    {
        PlayerLoadFirstScene();
        std::string scenePath, sharedAssetsPath;
        int index = -1;
        ASSERT_TRUE(ResolveSceneToLoad(std::string(), 1, scenePath, sharedAssetsPath, index));
        ASSERT_NE(LoadSceneSynchronously(GetSceneRegistry(), scenePath, sharedAssetsPath, index, 0), nullptr);
        GameObject* model = FindSampleGameObject("Model");
        ASSERT_NE(model, nullptr);
        auto* animator = static_cast<Animator*>(model->FindComponentByExactClass(kClassAnimator));
        ASSERT_NE(animator, nullptr);
        std::vector<Transform*> bones;
        for (int bone = 0; bone < SampleFigure::kBoneCount; ++bone)
        {
            GameObject* found = FindSampleGameObject(SampleFigure::BoneAt(bone).name);
            ASSERT_NE(found, nullptr) << SampleFigure::BoneAt(bone).name;
            bones.push_back(found->GetTransformComponent());
        }
        GameObject* skin = FindSampleGameObject("Figure Mesh");
        ASSERT_NE(skin, nullptr);
        auto* renderer = static_cast<SkinnedMeshRenderer*>(skin->FindComponentByExactClass(kClassSkinnedMeshRenderer));
        ASSERT_NE(renderer, nullptr);
        // The skin follows these very bones, in the mesh's bone order.
        ASSERT_EQ(renderer->GetBones().size(), bones.size());
        for (size_t bone = 0; bone < bones.size(); ++bone)
            EXPECT_EQ(renderer->GetBones()[bone].Resolve(), bones[bone]) << SampleFigure::BoneAt(int(bone)).name;
        // Every frame a thirtieth of a second, as in the headless run, whatever the machine's load;
        // the Animator four times as fast: the idle loops take 45 frames.
        FixedStepClock clock;
        GetTimeManager().SetRealtimeClock(&clock);
        GetTimeManager().ResetTime(false);
        animator->m_Speed = 4.0f;
        const uint32_t idle = AnimatorStringToHash("Base Layer.Idle"), wave = AnimatorStringToHash("Base Layer.Wave");
        const GenericClipDescription idleClip = SampleFigure::IdleClip(), waveClip = SampleFigure::WaveClip();
        int comparedIdle = 0, comparedWave = 0, wavesStarted = 0, frameOfTrigger = -1;
        uint32_t last = idle;
        for (int frame = 0; frame < 200 && wavesStarted < 2; ++frame)
        {
            clock.Advance(1.0 / 30.0);
            PlayerLoop(true, true);
            AnimatorControllerPlayable* playable = animator->GetOwnedControllerPlayable();
            ASSERT_NE(playable, nullptr);
            AnimatorStateInfo state;
            ASSERT_TRUE(playable->GetStateInfo(0, 0, state));
            const bool blending = playable->IsLayerInTransition(0);
            if (state.m_FullPath == wave && last != wave)
                ++wavesStarted;
            last = state.m_FullPath;
            if (blending)
                continue;
            const bool inIdle = state.m_FullPath == idle;
            const float time = inIdle ? std::fmod(state.m_NormalizedTime, 1.0f) * SampleFigure::kIdleLength
                                      : std::min(state.m_NormalizedTime, 1.0f) * SampleFigure::kWaveLength;
            const PoseError error = CompareWithClip(bones, inIdle ? idleClip : waveClip, time);
            EXPECT_LT(error.rotation, 0.25f) << (inIdle ? "idle" : "wave") << " at " << time << " s, frame " << frame;
            EXPECT_LT(error.position, 1e-4f) << (inIdle ? "idle" : "wave") << " at " << time << " s, frame " << frame;
            (inIdle ? comparedIdle : comparedWave) += 1;
            // Back in idle after the first wave, long before its loops end: the trigger.
            if (inIdle && wavesStarted == 1 && frameOfTrigger < 0 && state.m_NormalizedTime < 1.0f)
            {
                EXPECT_EQ(animator->SetTriggerString(SampleFigure::kWaveTrigger), 1);
                frameOfTrigger = frame;
            }
        }
        EXPECT_EQ(wavesStarted, 2) << "the exit time's wave, then the trigger's";
        EXPECT_GT(comparedIdle, 10);
        EXPECT_GT(comparedWave, 3);
        EXPECT_GE(frameOfTrigger, 0) << "idle again after the wave";
        GetTimeManager().SetRealtimeClock(nullptr);
    }
    else
        ADD_FAILURE() << "the player did not start";
    PlayerCleanup(true);
}
} // namespace

// The AR scene of the app, played by the player: the figure's bones take the pose of the clip of
// its controller's current state at that state's time, frame after frame; after its idle loops the
// controller moves to the wave by itself, back to idle when the wave ends, and to the wave again
// on the trigger. The skinned renderer follows those bones.
TEST(SampleFigureDeathTest, TheBonesFollowTheClipsAndTheControllerMovesToTheWave)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    std::filesystem::copy(ORLEN_SAMPLE_APP_PATH, folder.Path(), std::filesystem::copy_options::recursive);
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            PlayTheFigure(bundle);
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}
