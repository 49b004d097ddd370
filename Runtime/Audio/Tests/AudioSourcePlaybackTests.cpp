/*
 * Runs AudioSource against a started kit and checks starting, pausing, pitch, rolloff, reverb
 * send, scheduled starts, group routing, volume and the rendered sound. Play gives the source a
 * channel that stays paused until the manager's Update, so Play, Update and mixFrames follow in
 * that order where a fresh sound has to advance. Frames are counted at 48000 Hz, so
 * mixFrames(4800) stands for a tenth of a second. Most checks read the state of the channel or its
 * groups, while the rendering fixture writes a file and measures its peaks.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Audio/Tests/AudioPlaybackTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using AudioSourcePlaybackTest = audiotest::AudioSceneTest;

TEST_F(AudioSourcePlaybackTest, PlayResumesAPausedSourceAndRestartsARunningOne)
{
    AudioSource& source = Speaker(Place("Speaker"));
    EXPECT_FALSE(source.GetChannel().IsValid());
    source.Play(0.0);
    ASSERT_TRUE(source.GetChannel().IsValid());
    EXPECT_TRUE(source.GetChannel()->paused); // until the manager's next update starts it
    m_Manager->Update();
    EXPECT_FALSE(source.GetChannel()->paused);
    Kit()->mixFrames(4800);
    // The position is bounded only from below here, but its exact value is kept: the pause must
    // hold it and the resume must go on from it.
    const unsigned int played = PositionOf(source);
    EXPECT_GE(played, 4800u);

    source.Pause();
    EXPECT_TRUE(source.GetChannel()->paused);
    Kit()->mixFrames(4800);
    EXPECT_EQ(PositionOf(source), played);
    source.Play(0.0); // resumes where it stopped
    // A resume takes effect at once, without the manager's Update that a fresh start waits for.
    EXPECT_FALSE(source.GetChannel()->paused);
    EXPECT_EQ(PositionOf(source), played);
    Kit()->mixFrames(480);
    EXPECT_GT(PositionOf(source), played);

    source.Play(0.0); // running: starts again from the beginning
    EXPECT_EQ(PositionOf(source), 0u);
    m_Manager->Update();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.GetChannel().IsValid());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourcePlaybackTest, ASourcePausedBeforeItsFirstPlayStillPlays)
{
    AudioSource& source = Speaker(Place("Speaker"));
    // There is no channel to pause yet, and the call must not leave anything behind that would
    // hold back the later Play.
    source.Pause();
    source.Play(0.0);
    m_Manager->Update();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourcePlaybackTest, DisabledSourcesAndDisabledAudioPlayNothing)
{
    AudioSource& source = Speaker(Place("Speaker"));
    source.SetEnabled(false);
    {
        // This capture has its own block so that the expected warning stays out of the second one,
        // which must remain empty: a disabled source is refused with a message, disabled audio
        // silently.
        LogCapture log;
        source.Play(0.0);
        EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
    }
    EXPECT_FALSE(source.GetChannel().IsValid());
    source.SetEnabled(true);
    m_Manager->m_DisableAudio = true;
    LogCapture log;
    source.Play(0.0);
    EXPECT_FALSE(source.GetChannel().IsValid());
    EXPECT_TRUE(log.Entries().empty());
    m_Manager->m_DisableAudio = false;
}

TEST_F(AudioSourcePlaybackTest, PlayOnAwakeStartsWhenTheSourceIsEnabled)
{
    GameObject& speaker = Place("Speaker");
    AudioSource& source = Speaker(speaker);
    EXPECT_FALSE(source.GetChannel().IsValid());
    // Setting the flag starts nothing by itself. The start happens on enabling, hence the switch
    // off and on again.
    source.m_PlayOnAwake = true;
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_TRUE(source.GetChannel().IsValid());
    source.SetEnabled(false); // leaving the lists stops it and gives the groups back
    EXPECT_FALSE(source.GetChannel().IsValid());
    EXPECT_EQ(source.GetDryGroup(), nullptr);
}

TEST_F(AudioSourcePlaybackTest, PitchesTheChannelCannotTakeAreRefused)
{
    // A negative pitch is refused only for the pair of compression format 2 and load type 1. With
    // either of them 0 it passes, and a positive pitch such as 2.5 passes even with that pair.
    struct Case
    {
        float pitch;
        int compressionFormat;
        int loadType;
        float expected;
        const char* warning;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {infinity, 0, 0, 1.0f, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {-infinity, 0, 0, 1.0f, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {std::nanf(""), 0, 0, 1.0f, "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"},
        {-1.0f, 2, 1, 1.0f, "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for AudioClips which are stored in an uncompressed format or will be decompressed at load time."},
        {-1.0f, 0, 1, -1.0f, nullptr},
        {-1.0f, 2, 0, -1.0f, nullptr},
        {2.5f, 2, 1, 2.5f, nullptr},
    };
    AudioSource& source = Speaker(Place("Speaker"));
    for (const Case& c : cases)
    {
        m_Clip->m_CompressionFormat = c.compressionFormat;
        m_Clip->m_LoadType = c.loadType;
        // Written straight to the field so that each case starts from 1; an expected 1 in a
        // refused case therefore means that the setter left the old pitch alone.
        source.m_Pitch = 1.0f;
        LogCapture log;
        source.SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(source.m_Pitch, c.expected) << c.pitch;
        if (c.warning != nullptr)
            EXPECT_TRUE(log.Contains(c.warning)) << c.pitch;
        else
            EXPECT_TRUE(log.Entries().empty()) << c.pitch;
    }
}

TEST_F(AudioSourcePlaybackTest, RolloffFollowsItsModeAndTheProjectsRolloffScale)
{
    struct Case
    {
        int mode;
        float minDistance, maxDistance, rolloffScale, distance, expected;
    };
    // The logarithmic rows follow min / (min + scale · (distance − min)): at distance 4 that is 1
    // / (1 + 3) = 0.25, and with scale 2 it is 1 / (1 + 6) = 1/7. The linear row at 6 gives (11 −
    // 6) / (11 − 1) = 0.5. Nearer than the minimum the level stays 1, and past the linear maximum
    // it is 0. The custom curve is read at distance / maximum, here 5 / 10. Mode 7 gives the full
    // level.
    const Case cases[] = {
        {kRolloffLogarithmic, 1.0f, 500.0f, 1.0f, 4.0f, 0.25f},
        {kRolloffLogarithmic, 1.0f, 500.0f, 2.0f, 4.0f, 1.0f / 7.0f},
        {kRolloffLogarithmic, 1.0f, 500.0f, 2.0f, 0.5f, 1.0f},
        {kRolloffLinear, 1.0f, 11.0f, 1.0f, 6.0f, 0.5f},
        {kRolloffLinear, 1.0f, 11.0f, 1.0f, 0.5f, 1.0f},
        {kRolloffLinear, 1.0f, 11.0f, 1.0f, 20.0f, 0.0f},
        {kRolloffCustom, 1.0f, 10.0f, 1.0f, 5.0f, 0.5f}, // the default curve falls from 1 to 0
        {7, 1.0f, 10.0f, 1.0f, 5.0f, 1.0f},
    };
    AudioSource& source = Speaker(Place("Speaker"));
    // The curve is emptied so that CheckConsistency puts in the default one, which the custom row
    // relies on.
    source.rolloffCustomCurve.RemoveKeys(0, source.rolloffCustomCurve.GetKeyCount());
    source.CheckConsistency();
    for (const Case& c : cases)
    {
        source.rolloffMode = c.mode;
        source.MinDistance = c.minDistance;
        source.MaxDistance = c.maxDistance;
        m_Manager->m_RolloffScale = c.rolloffScale;
        EXPECT_NEAR(source.CalculateRolloff(c.distance), c.expected, 1e-5f) << c.mode << " at " << c.distance;
    }
    // The callback check below needs scale 1 again: with the 4 units between source and ear it
    // then expects 1/4.
    m_Manager->m_RolloffScale = 1.0f;

    // The kit's rolloff asks the source that owns the channel, through the distance to the listener.
    Attach<AudioListener>(Place("Ear", Vector3f(0.0f, 0.0f, 4.0f)));
    source.rolloffMode = kRolloffLogarithmic;
    source.MinDistance = 1.0f;
    source.MaxDistance = 500.0f;
    source.Play(0.0);
    // The distance passed in is 0, which would give level 1. The expected 0.25 shows that the
    // callback works from the real positions instead.
    EXPECT_NEAR(AudioSource::RolloffCallback(source.GetChannel()->GetFMODChannel(), 0.0f), 0.25f, 1e-5f);
}

TEST_F(AudioSourcePlaybackTest, TheReverbSendFollowsTheMixCurveInMillibels)
{
    struct Case
    {
        float mix;
        bool bypass;
        int room;
    };
    // A hundred millibels make one decibel, so a mix of 0.5 gives 2000 · log10(0.5), about −602.
    // The logarithm has no value at 0, where the send rests at −10000, and a bypassed source gets
    // the same even with a mix of 1. Above 1 another rule holds: 1.1 gives 1000, while the
    // logarithm would give about 83.
    const Case cases[] = {{1.1f, false, 1000}, {0.5f, false, -602}, {0.0f, false, -10000}, {1.0f, true, -10000}};
    AudioSource& source = Speaker(Place("Speaker"));
    source.Play(0.0);
    for (const Case& c : cases)
    {
        // A curve with one key has the same value at every distance, so where the source stands
        // plays no part.
        Keyframe key(0.0f, c.mix);
        source.reverbZoneMixCustomCurve.Assign(&key, &key + 1);
        source.BypassReverbZones = c.bypass;
        source.UpdateChannels();
        FMOD_REVERB_CHANNELPROPERTIES properties = {};
        source.GetChannel()->GetFMODChannel()->getReverbProperties(&properties);
        EXPECT_EQ(properties.Room, c.room) << c.mix;
    }
}

TEST_F(AudioSourcePlaybackTest, AStartScheduledWhileTheAudioSystemIsPausedMovesByThePause)
{
    AudioSource& source = Speaker(Place("Speaker"));
    // The clock is moved off zero first, so that a time on the clock can be told from a delay: a
    // delay of two seconds would be planned at 96480, not 96000.
    Kit()->mixFrames(480);
    source.Play(2.0); // two seconds on the audio clock
    m_Manager->Update();
    ASSERT_TRUE(source.HasScheduledStart());
    const uint64_t planned = StartDelayOf(source);
    EXPECT_EQ(planned, 96000u);
    m_Manager->SetPause(true);
    Kit()->mixFrames(96000); // paused for 2 s at 48000 Hz
    m_Manager->SetPause(false);
    // The start moves from 96000 to 192000. Unmoved, it would have come due during the pause, and
    // the sound would begin as soon as the pause ended.
    EXPECT_EQ(StartDelayOf(source), planned + 96000u);
}

TEST_F(AudioSourcePlaybackTest, TheGroupsRouteAsTheBypassFlagsSay)
{
    AudioSource& source = Speaker(Place("Speaker"));
    source.Play(0.0);
    auto parentOf = [](FMOD::ChannelGroup* group) {
        FMOD::ChannelGroup* parent = nullptr;
        group->getParentGroup(&parent);
        return parent;
    };
    EXPECT_EQ(NameOf(source.GetDryGroup()), "ASrcDryGroup");
    EXPECT_EQ(NameOf(source.GetWetGroup()), "ASrcWetGroup");
    EXPECT_EQ(parentOf(source.GetDryGroup()), source.GetWetGroup());
    EXPECT_EQ(parentOf(source.GetWetGroup()), m_Manager->GetChannelGroup_FX_UseVolume());
    // The channel itself sits in the dry group, so giving that group another parent reroutes the
    // sound without touching the channel.
    FMOD::ChannelGroup* channelGroup = nullptr;
    source.GetChannel()->GetFMODChannel()->getChannelGroup(&channelGroup);
    EXPECT_EQ(channelGroup, source.GetDryGroup());

    // The flags work on different links of the chain. BypassEffects takes the dry group past the
    // wet group, and BypassListenerEffects picks which manager group the chain ends in. Each
    // change is followed by ApplySettings, which does the rerouting.
    source.BypassEffects = true;
    source.ApplySettings();
    EXPECT_EQ(parentOf(source.GetDryGroup()), m_Manager->GetChannelGroup_FX_UseVolume());
    source.BypassListenerEffects = true;
    source.ApplySettings();
    EXPECT_EQ(parentOf(source.GetDryGroup()), m_Manager->GetChannelGroup_NoFX_UseVolume());
    source.BypassEffects = false;
    source.ApplySettings();
    EXPECT_EQ(parentOf(source.GetDryGroup()), source.GetWetGroup());
    EXPECT_EQ(parentOf(source.GetWetGroup()), m_Manager->GetChannelGroup_NoFX_UseVolume());
}

TEST_F(AudioSourcePlaybackTest, TheSourcesVolumeIsClampedAndReachesTheChannel)
{
    AudioSource& source = Speaker(Place("Speaker"));
    source.Play(0.0);
    source.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source.m_Volume, 1.0f);
    source.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(source.GetChannel()->volume, 0.25f);
    // A script's NaN once turned every later sample of the whole mix into NaN: it is ignored, by
    // the source's setters and by the kit's channel.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    source.SetVolume(nan);
    source.SetMinDistance(nan);
    source.SetMaxDistance(nan);
    source.SetDopplerLevel(nan);
    EXPECT_FLOAT_EQ(source.m_Volume, 0.25f);
    EXPECT_FLOAT_EQ(source.GetChannel()->volume, 0.25f);
    EXPECT_FALSE(std::isnan(source.MinDistance) || std::isnan(source.MaxDistance) || std::isnan(source.DopplerLevel));
    FMOD::Channel* kitChannel = source.GetChannel()->GetFMODChannel();
    ASSERT_NE(kitChannel, nullptr);
    kitChannel->setVolume(nan);
    // Starts at 1 so that a getVolume that wrote nothing would not pass for the expected 0.
    float kitVolume = 1.0f;
    kitChannel->getVolume(&kitVolume);
    // The source's setter keeps the earlier 0.25 when given NaN, whereas the kit's channel ends at
    // 0.
    EXPECT_EQ(kitVolume, 0.0f);
    kitChannel->setVolume(0.25f);
    // Stored NaNs take the defaults.
    source.m_Volume = nan;
    // Writing the fields directly goes round the setters that ignore NaN, so CheckConsistency has
    // to deal with the values. The volume becomes 1, not the 0.25 it had before.
    source.MinDistance = nan;
    source.CheckConsistency();
    EXPECT_FLOAT_EQ(source.m_Volume, 1.0f);
    EXPECT_FLOAT_EQ(source.MinDistance, 1.0f);
    EXPECT_GT(source.MaxDistance, source.MinDistance);
    source.SetVolume(0.25f);
    // Another clip stops the source; the same clip changes nothing.
    source.SetAudioClip(m_Clip);
    EXPECT_TRUE(source.GetChannel().IsValid());
    AudioClip* other = Make<AudioClip>();
    source.SetAudioClip(other);
    EXPECT_FALSE(source.GetChannel().IsValid());
    EXPECT_EQ(source.GetAudioClip(), other);
}

// The kit mixes into a file: what the listener hears.
class AudioSourceRenderingTest : public audiotest::AudioSceneTest
{
protected:
    int OutputType() const override { return FMOD_OUTPUTTYPE_WAVWRITER_NRT; }
};

// Zeroes every sample that passes: a listener effect that silences what goes through it.
FMOD_RESULT SilenceRead(FMOD_DSP_STATE*, float*, float* out, unsigned int length, int, int outChannels)
{
    // The length counts frames, and each frame holds one sample per output channel: 1024 frames in
    // stereo are 2048 floats. Clearing only the length would leave the second half of the buffer
    // as it was.
    std::fill(out, out + size_t(length) * size_t(outChannels), 0.0f);
    return FMOD_OK;
}

TEST_F(AudioSourceRenderingTest, BypassingTheListenerEffectsSkipsTheListenersFilter)
{
    FMOD_DSP_DESCRIPTION description = {};
    description.read = &SilenceRead;
    FMOD::DSP* silence = nullptr;
    ASSERT_EQ(Kit()->createDSP(&description, &silence), FMOD_OK);
    // The filter sits on the group that ignores volume, while the sources feed the one that uses
    // it. The test thus also depends on the second group's sound passing through the first.
    ASSERT_EQ(m_Manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(silence, nullptr), FMOD_OK);

    // The two sources play one after the other, so each has its own stretch of the file: frames 0
    // to 4800 for the filtered one, 4800 to 9600 for the other.
    AudioSource& filtered = Speaker(Place("Filtered"));
    filtered.Play(0.0);
    m_Manager->Update();
    Kit()->mixFrames(4800);
    filtered.Stop();
    AudioSource& bypassing = Speaker(Place("Bypassing"));
    bypassing.BypassListenerEffects = true;
    bypassing.Play(0.0);
    m_Manager->Update();
    Kit()->mixFrames(4800);
    bypassing.Stop();
    const kittest::WavContents mix = FinishRendering();
    ASSERT_GE(mix.Frames(), 9600u);
    EXPECT_EQ(PeakBetween(mix, 0, 4800), 0.0f);
    // This half also gives the silence before it its meaning: the same clip is audible here, so
    // the zero peak comes from the filter and not from a kit that renders nothing.
    EXPECT_GT(PeakBetween(mix, 4800, 9600), 0.1f);
}
} // namespace
