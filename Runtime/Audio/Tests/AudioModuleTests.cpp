/*
 * Tests the audio module through the pointer that GetIAudio returns, judging calls on it by what
 * they do to the fixture's audio manager, to the kit and to the live clips. The fixture installs
 * the module on top of the base fixture's set-up and puts the earlier pointer back at the end. A
 * test that needs the kit starts it itself, with ApplyAudioSettings or Start, so a setting such as
 * m_DisableAudio can be chosen before that.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class AudioModuleTest : public audiotest::AudioManagerTest
{
protected:
    void SetUp() override
    {
        audiotest::AudioManagerTest::SetUp();
        // Read before InitializeAudioModule, which replaces what GetIAudio returns.
        m_Previous = GetIAudio();
        InitializeAudioModule();
        m_Module = GetIAudio();
    }

    void TearDown() override
    {
        // Cleanup leaves GetIAudio null, so the saved pointer goes back after it; the other way
        // round it would be lost.
        CleanupAudioModule();
        SetIAudio(m_Previous);
        audiotest::AudioManagerTest::TearDown();
    }

    static int CountLiveClips()
    {
        // The count takes in every live clip, whoever made it, so a test compares two counts
        // instead of expecting a fixed number.
        dynamic_array<int> clips(kMemTempAlloc);
        CollectLiveInstanceIDsOfClass(AudioClip::kClassID, clips, false);
        return int(clips.size());
    }

    IAudio* m_Previous = nullptr;
    IAudio* m_Module = nullptr;
};

TEST_F(AudioModuleTest, TheModuleIsTheEnginesAudioUntilItsCleanup)
{
    ASSERT_NE(m_Module, nullptr);
    CleanupAudioModule();
    EXPECT_EQ(GetIAudio(), nullptr);
    // A module must stand again when TearDown cleans up, and the pointer is fetched anew because
    // the one from SetUp belonged to the module just cleaned up.
    InitializeAudioModule();
    m_Module = GetIAudio();
    EXPECT_NE(m_Module, nullptr);
}

TEST_F(AudioModuleTest, TheSlotsForwardToTheAudioManager)
{
    m_Module->ApplyAudioSettings(0); // the manager's awake: the kit starts
    ASSERT_NE(Kit(), nullptr);
    m_Module->SetPaused(true);
    EXPECT_TRUE(m_Manager->GetPause());
    m_Module->SetPaused(false);
    m_Module->SetApplicationPaused(true);
    EXPECT_TRUE(m_Manager->GetApplicationPause());
    m_Module->SetApplicationPaused(false);
    EXPECT_FALSE(m_Manager->IsSourcePaused(false));

    // Update finishes the sound manager's non-blocking loads.
    AudioClip* clip = Make<AudioClip>();
    clip->m_Resource.m_Source = WriteTone("module.wav").c_str();
    clip->m_LoadInBackground = true;
    clip->AwakeAfterLoad(0);
    // A load that never finishes ends in a failed check after 60 seconds instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (clip->GetLoadState() != kSoundLoadLoaded && std::chrono::steady_clock::now() < deadline)
    {
        m_Module->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(clip->GetLoadState(), kSoundLoadLoaded);
    m_Module->FixedUpdate();
}

TEST_F(AudioModuleTest, WithAudioDisabledTheForwardingSlotsDoNothing)
{
    m_Manager->m_DisableAudio = true;
    m_Module->ApplyAudioSettings(0);
    EXPECT_EQ(Kit(), nullptr);
    m_Module->SetPaused(true);
    m_Module->Update(); // no sound manager to update
    m_Module->FixedUpdate();
    EXPECT_EQ(m_Manager->GetSoundManager(), nullptr);
    EXPECT_EQ(m_Module->GetOrCreateCustomFilterDSP(nullptr), nullptr);
    m_Module->DestroyAudioCustomFilter(nullptr);
    EXPECT_EQ(m_Module->GetCustomFilterDSP(nullptr), nullptr);
}

TEST_F(AudioModuleTest, FormatsAreJudgedByTheirLowerCasedExtension)
{
    for (const char* supported : {"wav", "WAV", "mp3", "mp2", "it", "xm", "s3m", "mod"})
        EXPECT_TRUE(m_Module->IsFormatSupported(supported)) << supported;
    // The whole extension has to match: "wave" is refused although it begins with "wav".
    for (const char* refused : {"ogg", "OGG", "aiff", "", "wave"})
        EXPECT_FALSE(m_Module->IsFormatSupported(refused)) << refused;
}

TEST_F(AudioModuleTest, AClipFromADownloadIsKeptOnlyWhenItsAudioCanPlay)
{
    Start();
    const int before = CountLiveClips();
    audiotest::TestDownload* refused = new audiotest::TestDownload("http://host/theme.ogg");
    {
        LogCapture log;
        EXPECT_EQ(m_Module->CreateAudioClipFromWWW(*refused, false, false, 0), nullptr);
        EXPECT_TRUE(log.Contains("Streaming of 'ogg' on this platform is not supported"));
    }
    EXPECT_EQ(CountLiveClips(), before); // the failed clip was destroyed
    // The one reference left is the test's own from creating the download, so the failed call kept
    // none.
    EXPECT_EQ(refused->GetRefCount(), 1);
    refused->Release();

    audiotest::TestDownload* download = new audiotest::TestDownload("http://host/tone.wav");
    download->m_Bytes = kittest::WavBytes(kittest::SineTone(440, 48000, 4800), 1, 48000);
    Object* made = m_Module->CreateAudioClipFromWWW(*download, false, false, 0);
    AudioClip* clip = ObjectCast<AudioClip>(made);
    ASSERT_NE(clip, nullptr);
    // The module made this clip, not Make, so it is entered in m_Objects by hand, after the
    // assertion has ruled out null.
    m_Objects.push_back(clip);
    EXPECT_EQ(clip->GetLegacyData()->audioType, uint32_t(FMOD_SOUND_TYPE_WAV));
    EXPECT_TRUE(clip->GetSoundHandle().IsValid());
    download->Release();
}
} // namespace
