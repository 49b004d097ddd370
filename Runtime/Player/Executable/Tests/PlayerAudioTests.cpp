#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>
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

// In real time the player's sound goes to the OpenAL device. OpenAL Soft's own file-writing back
// end stands for the sound card: what it records is what the device played, and it matches, sample
// for sample, the copy of the mix the player's -wav keeps of what it handed OpenAL.
TEST(PlayerAudioProgram, TheOpenALDevicePlaysTheMixTheWavFileKeeps)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), "-audio");
    const std::string played = folder.Join("openal-device.wav");
    const std::string kept = folder.Join("mix.wav");
    // The device at the mix's rate and sample type, nothing of OpenAL's own processing in between.
    const std::string config = folder.Join("alsoft.conf");
    {
        std::FILE* file = std::fopen(config.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 48000\ndither = false\n"
                           "output-limiter = false\n[wave]\nfile = %s\n", played.c_str());
        std::fclose(file);
    }
    const ProgramRun run = RunProgram("ALSOFT_CONF='" + config + "' " +
                                      ShellPlayerCommand("-bundle '" + folder.Path() + "' -realtime -frames 60 -wav '" + kept + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    const kittest::WavContents device = kittest::ReadWav(played);
    const kittest::WavContents mix = kittest::ReadWav(kept);
    ASSERT_EQ(mix.format, 1) << "what OpenAL was handed: 16-bit PCM";
    ASSERT_EQ(device.channels, 2);
    ASSERT_EQ(mix.channels, 2);
    ASSERT_EQ(device.rate, mix.rate);
    // The device starts playing silence before the first block arrives: both are compared from
    // their first audible sample on.
    const auto firstAudible = [](const std::vector<int16_t>& samples) {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs(samples[i]) > 50)
                return i - i % 2;
        return samples.size();
    };
    const size_t deviceStart = firstAudible(device.pcm16), mixStart = firstAudible(mix.pcm16);
    ASSERT_LT(mixStart, mix.pcm16.size()) << "the speaker's tone is in the mix";
    ASSERT_LT(deviceStart, device.pcm16.size()) << "and the device played it";
    // At exit the source stops with blocks still queued: the file keeps them, the device plays
    // silence instead until it closes. How many depends on how far ahead the mixer thread was,
    // so the device's recording is compared up to its last audible sample.
    size_t deviceEnd = device.pcm16.size();
    while (deviceEnd > deviceStart && std::abs(device.pcm16[deviceEnd - 1]) <= 50)
        --deviceEnd;
    deviceEnd += deviceEnd % 2;
    // On a busy machine the device can run dry before the next block is queued: it plays silence
    // there, then the rest of the mix, late. So both are compared with their stretches of silence
    // (a stereo frame of zero, 32 or more in a row; the tone crosses zero in one) taken out.
    const auto audibleFrames = [](const std::vector<int16_t>& samples, size_t begin, size_t end) {
        const auto silent = [&](size_t frame) { return std::abs(samples[2 * frame]) <= 1 && std::abs(samples[2 * frame + 1]) <= 1; };
        std::vector<int16_t> kept;
        for (size_t frame = begin / 2; frame < end / 2;)
        {
            size_t run = frame;
            while (run < end / 2 && silent(run))
                ++run;
            if (run - frame < 32)
                kept.insert(kept.end(), samples.begin() + long(2 * frame), samples.begin() + long(2 * run));
            if (run < end / 2)
                kept.insert(kept.end(), samples.begin() + long(2 * run), samples.begin() + long(2 * run + 2));
            frame = run + 1;
        }
        return kept;
    };
    const std::vector<int16_t> devicePlayed = audibleFrames(device.pcm16, deviceStart, deviceEnd);
    const std::vector<int16_t> mixHanded = audibleFrames(mix.pcm16, mixStart, mix.pcm16.size());
    const size_t compared = std::min(devicePlayed.size(), mixHanded.size());
    EXPECT_GT(compared, size_t(2 * mix.rate / 2)) << "half a second or more of both";
    size_t different = 0;
    for (size_t i = 0; i < compared; ++i)
        different += std::abs(int(devicePlayed[i]) - int(mixHanded[i])) > 1 ? 1 : 0;
    EXPECT_EQ(different, 0u) << "of " << compared << " samples";
}

// Without a sound device a run in real time is silent: the player says so in one line at start-up,
// and that -wav has nothing to copy (the file of what the device was handed is not made). With a
// device (OpenAL Soft's null back end stands for one) the copy is written and nothing is said; the
// fixed step mixes without any device.
TEST(PlayerAudioProgram, ARealTimeRunWithoutASoundDeviceSaysItIsSilent)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), "-audio");
    const struct
    {
        const char* drivers;
        bool realTime;
        bool wav;
        const char* said; // null: no word of a missing device
        bool written;
    } cases[] = {
        {"nosuchbackend", true, true, "No audio device: the run is silent, and -wav has nothing to copy", false},
        {"nosuchbackend", true, false, "No audio device: the run is silent\n", false},
        {"null", true, true, nullptr, true},
        {"nosuchbackend", false, true, nullptr, true},
    };
    int index = 0;
    for (const auto& run : cases)
    {
        const std::string config = folder.Join("alsoft" + std::to_string(index) + ".conf");
        const std::string mix = folder.Join("mix" + std::to_string(index++) + ".wav");
        {
            std::FILE* file = std::fopen(config.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fprintf(file, "[general]\ndrivers = %s\n", run.drivers);
            std::fclose(file);
        }
        std::string arguments = "-bundle '" + folder.Path() + "' -frames 10";
        arguments += run.realTime ? " -realtime" : "";
        arguments += run.wav ? " -wav '" + mix + "'" : "";
        const ProgramRun player = RunProgram("ALSOFT_CONF='" + config + "' " + ShellPlayerCommand(arguments));
        SCOPED_TRACE(std::string(run.drivers) + (run.realTime ? " in real time" : " with the fixed step") + (run.wav ? " with -wav" : ""));
        ASSERT_EQ(player.status, 0) << player.output;
        size_t lines = 0;
        for (size_t at = player.output.find("No audio device"); at != std::string::npos; at = player.output.find("No audio device", at + 1))
            ++lines;
        EXPECT_EQ(lines, run.said != nullptr ? 1u : 0u) << player.output;
        if (run.said != nullptr)
        {
            EXPECT_NE(player.output.find(run.said), std::string::npos) << player.output;
        }
        if (run.wav)
        {
            EXPECT_EQ(std::filesystem::exists(mix), run.written);
        }
    }
}
