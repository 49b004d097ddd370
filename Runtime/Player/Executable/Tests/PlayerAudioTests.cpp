#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include "Platform/AudioKit/Tests/KitTestSupport.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
// The live audio sources; the sample scene with sound has the one of its speaker.
AudioSource* OnlyAudioSource()
{
    dynamic_array<int> sources(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(AudioSource::kClassID, sources, false);
    return sources.size() == 1 ? static_cast<AudioSource*>(FindInstanceIDInMap(sources[0])) : nullptr;
}
} // namespace

// The player's start-up installs the audio module and starts the kit; the first scene's speaker
// plays its clip on awake, and the camera's listener hears it in the mix the kit writes.
TEST(PlayerAudioDeathTest, TheFirstScenesSpeakerIsHeardThroughTheCamerasListener)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), "-audio");
    const std::string bundle = folder.Path();
    const std::string mixPath = bundle + "/mix.wav";
    EXPECT_EXIT(
        {
            // As the player program does: the file system finds the bundle's folders by it.
            setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
            FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_WAVWRITER, mixPath.c_str());
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
            {
                PlayerLoadFirstScene();
                for (int frame = 0; frame < 20; ++frame)
                {
                    PlayerLoop(true, true);
                    Thread::Sleep(0.02);
                }
                AudioSource* speaker = OnlyAudioSource();
                EXPECT_NE(speaker, nullptr);
                if (speaker != nullptr)
                {
                    EXPECT_TRUE(speaker->IsPlaying());
                }
            }
            else
                ADD_FAILURE() << "the player did not start";
            PlayerCleanup(true);
            // The tone at half volume reached the output.
            const kittest::WavContents mix = kittest::ReadFloatWav(mixPath);
            float peak = 0.0f;
            for (size_t frame = 0; frame < mix.Frames(); ++frame)
                peak = std::max(peak, std::fabs(mix.At(frame, 0)));
            EXPECT_GT(mix.Frames(), size_t(SampleScene::kToneRate / 10));
            EXPECT_GT(peak, 0.1f);
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}
