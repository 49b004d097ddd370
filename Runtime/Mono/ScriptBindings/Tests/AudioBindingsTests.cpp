/*
 * Checks the managed audio source through script cases and, for the delayed start, through the
 * samples of a rendered mix. The fixture renders to a file instead of a sound card, so a test
 * chooses how many frames are mixed and can then measure where the sound begins.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Audio/Tests/AudioPlaybackTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
// The managed source's calls, through the case table of the test scripts and a rendered mix.
class AudioSourceBindingsTest : public audiotest::AudioSceneTest
{
protected:
    int OutputType() const override { return FMOD_OUTPUTTYPE_WAVWRITER_NRT; }

    static std::string RunCase(const char* method) { return RunManagedCaseTable("OrlenTests.Audio", "AudioSourceCases", method); }
};

TEST_F(AudioSourceBindingsTest, TheVolumeIsKeptBetweenZeroAndOne)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    EXPECT_EQ(RunCase("VolumeIsKeptWithinZeroAndOne"), "");
}

TEST_F(AudioSourceBindingsTest, CallsOnADestroyedSourceThrowNullReferenceExceptions)
{
    EXPECT_EQ(RunCase("CallsOnADestroyedSourceThrow"), "");
}

TEST_F(AudioSourceBindingsTest, ThePlayDelayOfOldIsWarnedAboutAndStartsTheSoundThatManySamplesLater)
{
    Speaker(Place("Speaker"));
    // 4800 frames are a tenth of a second at 48 kHz. They come before the play call, so positions
    // in the finished mix are shifted by that much.
    Kit()->mixFrames(4800);
    {
        LogCapture log;
        EXPECT_EQ(RunCase("PlayWithTheOldDelayArgument"), "");
        EXPECT_EQ(log.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"), 1);
    }
    m_Manager->Update();
    Kit()->mixFrames(48000 + 4800); // 44100 samples at 44.1 kHz: a second of the 48 kHz output
    const kittest::WavContents mix = FinishRendering();
    ASSERT_GE(mix.Frames(), 4800u + 48000u + 4800u);
    // The delay covers frames 4800 to 52800 and must be silent; the sound has to show in the 4800
    // frames after it.
    EXPECT_EQ(PeakBetween(mix, 4800, 4800 + 48000), 0.0f);
    EXPECT_GT(PeakBetween(mix, 4800 + 48000, 4800 + 48000 + 4800), 0.1f);
}
} // namespace
