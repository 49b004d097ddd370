// What the manual WAV output records of channels: tones, pause, pan, volume, start and end clocks,
// groups and the virtual voices.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <thread>
#include "Platform/AudioKit/Tests/KitTestSupport.h"

namespace
{
using kittest::ManualSystem;
using kittest::SineTone;
using kittest::WavContents;

class AudioKitMix : public ManualSystem
{
};

// Takes the largest magnitude in the half-open range from..to, cut to the file's length. A range
// wholly past the end gives 0, the same as silence, so a test that must tell them apart has to
// check Frames() too.
float PeakOf(const WavContents& wav, int channel, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t frame = from; frame < std::min(to, wav.Frames()); ++frame)
        peak = std::max(peak, std::fabs(wav.At(frame, channel)));
    return peak;
}

TEST_F(AudioKitMix, AMonoToneReachesBothSidesSampleForSampleAndTheClockCountsTheFrames)
{
    const std::vector<int16_t> tone = SineTone(1000.0, 48000, 4800);
    FMOD::Sound* sound = RawSound(tone);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    ASSERT_EQ(m_System->mixFrames(4800), FMOD_OK);
    // The high half starts at 1 so that the 0 below proves it was written. 4800 frames are not a
    // whole number of 512-frame blocks, yet clock and file must both count them exactly.
    unsigned int high = 1, low = 0;
    ASSERT_EQ(m_System->getDSPClock(&high, &low), FMOD_OK);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 4800u);

    const WavContents wav = Finish();
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.rate, 48000);
    ASSERT_EQ(wav.Frames(), 4800u);
    // The tone repeats every 48 frames and 37 shares no factor with 48, so the 130 frames compared
    // cover every phase of the wave.
    for (size_t frame = 0; frame < 4800; frame += 37)
    {
        // A centred mono sound reaches both sides at full level, with no reduction for the centre.
        const float expected = float(tone[frame]) / 32768.0f;
        EXPECT_NEAR(wav.At(frame, 0), expected, 1e-4f) << frame;
        EXPECT_NEAR(wav.At(frame, 1), expected, 1e-4f) << frame;
    }
}

TEST_F(AudioKitMix, APausedChannelIsSilentAndDoesNotMoveOn)
{
    FMOD::Sound* sound = RawSound(SineTone(440.0, 48000, 48000));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    m_System->mixFrames(2048);
    // A start value of 99 shows that the 0 checked below came from the call.
    unsigned int position = 99;
    ASSERT_EQ(channel->getPosition(&position, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(position, 0u);
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    m_System->mixFrames(2048);
    ASSERT_EQ(channel->getPosition(&position, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(position, 2048u);

    const WavContents wav = Finish();
    EXPECT_EQ(PeakOf(wav, 0, 0, 2048), 0.0f);
    // 2048 frames hold almost 19 periods of 440 Hz, so the peak comes close to the tone's 0.5.
    EXPECT_GT(PeakOf(wav, 0, 2048, 4096), 0.4f);
}

TEST_F(AudioKitMix, VolumePanMuteAndGroupVolumeScaleTheSides)
{
    const std::vector<int16_t> ones(4096, 16384); // 0.5 constant
    // The expected values follow from 0.5 × volume × group volume, after which pan lowers the far
    // side alone. At pan 0.5 the right keeps 0.5 and the left gets 0.5 × (1 - 0.5) = 0.25; the
    // group at a quarter gives 0.125 on both sides.
    struct Case
    {
        const char* what;
        float volume;
        float pan;
        bool mute;
        float groupVolume;
        float left;
        float right;
    } const cases[] = {
        {"centre", 1.0f, 0.0f, false, 1.0f, 0.5f, 0.5f},
        {"half volume", 0.5f, 0.0f, false, 1.0f, 0.25f, 0.25f},
        {"hard left", 1.0f, -1.0f, false, 1.0f, 0.5f, 0.0f},
        {"half right", 1.0f, 0.5f, false, 1.0f, 0.25f, 0.5f},
        {"muted", 1.0f, 0.0f, true, 1.0f, 0.0f, 0.0f},
        {"group at a quarter", 1.0f, 0.0f, false, 0.25f, 0.125f, 0.125f},
    };
    FMOD::ChannelGroup* group = nullptr;
    ASSERT_EQ(m_System->createChannelGroup("test", &group), FMOD_OK);
    FMOD::Sound* sound = RawSound(ones, 1, 48000, FMOD_LOOP_NORMAL);
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const Case& c = cases[index];
        FMOD::Channel* channel = nullptr;
        // The channel starts paused so that its settings hold from the first frame mixed. The
        // group is shared, so its volume is set in every case and none inherits the one before.
        ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
        channel->setVolume(c.volume);
        channel->setPan(c.pan);
        channel->setMute(c.mute);
        channel->setChannelGroup(group);
        group->setVolume(c.groupVolume);
        channel->setPaused(false);
        m_System->mixFrames(512);
        // Without the stop, this channel would go on sounding and add to the following cases.
        channel->stop();
    }
    const WavContents wav = Finish();
    ASSERT_EQ(wav.Frames(), 512 * std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        // Each case fills one block of 512 frames and is sampled 100 frames into it: the fourth,
        // half right, is read at 3 × 512 + 100 = 1636.
        EXPECT_NEAR(wav.At(index * 512 + 100, 0), cases[index].left, 1e-5f) << cases[index].what;
        EXPECT_NEAR(wav.At(index * 512 + 100, 1), cases[index].right, 1e-5f) << cases[index].what;
    }
}

TEST_F(AudioKitMix, StartEndAndPauseClocksCutTheChannelToTheFrame)
{
    const std::vector<int16_t> ones(48000, 16384);
    FMOD::Sound* sound = RawSound(ones);
    FMOD::Channel* delayed = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &delayed), FMOD_OK);
    // The two channels are panned to opposite sides so that one file records them apart: left
    // holds the delayed one, right the pausing one.
    delayed->setPan(-1.0f);
    // The system has mixed nothing yet, so clock values equal frame numbers in the file. 700, 1000
    // and 1500 all fall inside 512-frame blocks, so a cut rounded to a block edge would show.
    delayed->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 700);
    delayed->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 0, 1500);
    delayed->setPaused(false);
    FMOD::Channel* pausing = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &pausing), FMOD_OK);
    pausing->setPan(1.0f);
    pausing->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, 0, 1000);
    pausing->setPaused(false);
    m_System->mixFrames(2048);
    bool paused = false;
    ASSERT_EQ(pausing->getPaused(&paused), FMOD_OK);
    EXPECT_TRUE(paused);
    bool playing = true;
    m_System->update();
    // An ended channel's handle is expected to return an error, not merely to answer that it is
    // not playing. The paused one above keeps a valid handle.
    EXPECT_NE(delayed->isPlaying(&playing), FMOD_OK) << "the end clock ended the channel";

    const WavContents wav = Finish();
    // The start clock is the first frame heard, while the end and pause clocks are the first
    // frames not heard: 700 to 1499 make 800 frames on the left, and the right stops after 999.
    EXPECT_EQ(wav.At(699, 0), 0.0f);
    EXPECT_NEAR(wav.At(700, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(wav.At(1499, 0), 0.5f, 1e-5f);
    EXPECT_EQ(wav.At(1500, 0), 0.0f);
    EXPECT_NEAR(wav.At(999, 1), 0.5f, 1e-5f);
    EXPECT_EQ(wav.At(1000, 1), 0.0f);
}

TEST_F(AudioKitMix, AChannelAtTwiceTheRateEndsInHalfTheFramesAndLoopsWrapAtTheLoopPoints)
{
    // Each value names its own frame, so a wrong read position shows up in the sample. The
    // largest, 999 × 32 = 31968, still fits 16 bits.
    std::vector<int16_t> ramp(1000);
    for (size_t index = 0; index < ramp.size(); ++index)
        ramp[index] = int16_t(index * 32);
    FMOD::Sound* once = RawSound(ramp);
    FMOD::Channel* fast = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, once, false, &fast), FMOD_OK);
    // Twice the sound's own 48000 Hz moves two source frames per output frame: output 10 reads 20
    // and output 499 reads 998, which uses up the 1000 frames.
    ASSERT_EQ(fast->setFrequency(96000.0f), FMOD_OK);
    fast->setPan(-1.0f);
    FMOD::Sound* looped = RawSound(ramp, 1, 48000, FMOD_LOOP_NORMAL);
    // The end point is part of the loop, so 100 to 199 is a loop of 100 frames.
    ASSERT_EQ(looped->setLoopPoints(100, FMOD_TIMEUNIT_PCM, 199, FMOD_TIMEUNIT_PCM), FMOD_OK);
    FMOD::Channel* loop = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, looped, false, &loop), FMOD_OK);
    loop->setPan(1.0f);
    m_System->mixFrames(1024);

    const WavContents wav = Finish();
    EXPECT_NEAR(wav.At(10, 0), float(ramp[20]) / 32768.0f, 1e-5f);
    EXPECT_NEAR(wav.At(499, 0), float(ramp[998]) / 32768.0f, 1e-5f);
    EXPECT_EQ(wav.At(501, 0), 0.0f);
    // Frames 0–199, then 100–199 over and over.
    EXPECT_NEAR(wav.At(199, 1), float(ramp[199]) / 32768.0f, 1e-5f);
    EXPECT_NEAR(wav.At(200, 1), float(ramp[100]) / 32768.0f, 1e-5f);
    // 355 is 155 frames after the first wrap at 200; 155 modulo 100 is 55, which lands on source
    // frame 100 + 55 = 155.
    EXPECT_NEAR(wav.At(355, 1), float(ramp[155]) / 32768.0f, 1e-5f);
}

TEST_F(AudioKitMix, AtHalfTheRateEveryOtherFrameIsTheMidpointOfItsNeighbours)
{
    std::vector<int16_t> ramp(1000);
    for (size_t index = 0; index < ramp.size(); ++index)
        ramp[index] = int16_t(index * 32);
    FMOD::Sound* stereo = nullptr;
    // The right side is the negated left, so swapped sides, or a midpoint taken between left and
    // right samples, would give a wrong sign or a value near zero.
    std::vector<int16_t> interleaved;
    for (int16_t value : ramp)
        interleaved.insert(interleaved.end(), {value, int16_t(-value)});
    stereo = RawSound(interleaved, 2);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, stereo, false, &channel), FMOD_OK);
    ASSERT_EQ(channel->setFrequency(24000.0f), FMOD_OK);
    m_System->mixFrames(2100);
    const WavContents wav = Finish();
    EXPECT_NEAR(wav.At(20, 0), float(ramp[10]) / 32768.0f, 1e-5f);
    // Each output frame moves half a source frame, so output 21 lies at 10.5, between 320 and 352:
    // 336 / 32768, about 0.01025.
    EXPECT_NEAR(wav.At(21, 0), float(ramp[10] + ramp[11]) / 2.0f / 32768.0f, 1e-5f);
    EXPECT_NEAR(wav.At(21, 1), -float(ramp[10] + ramp[11]) / 2.0f / 32768.0f, 1e-5f);
    // 1000 source frames at half speed last 2000 output frames; the 2100 mixed leave room to see
    // the silence after them.
    EXPECT_EQ(wav.At(2001, 0), 0.0f) << "ended after 2,000 frames";
}

class AudioKitVoices : public ManualSystem
{
protected:
    int MaxChannels() const override { return 2; }
};

TEST_F(AudioKitVoices, APlayBeyondTheChannelsIsRefusedWithNoFreeChannel)
{
    FMOD::Sound* sound = RawSound(std::vector<int16_t>(480, 1000));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    // Nothing is mixed between the plays, so the first two sounds cannot have ended and both
    // channels are still taken.
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_ERR_CHANNEL_ALLOC);
    // The variable still held the second play's channel, so the null shows that a refused play
    // clears it.
    EXPECT_EQ(channel, nullptr);
    EXPECT_STREQ(FMOD_ErrorString(FMOD_ERR_CHANNEL_ALLOC), "Error trying to allocate a channel.");
}

class AudioKitOneRealVoice : public ManualSystem
{
protected:
    // One channel may be mixed at a time while MaxChannels still allows 32 to play, so the second
    // one has to go virtual.
    void Configure() override { m_System->setSoftwareChannels(1); }
};

TEST_F(AudioKitOneRealVoice, TheMostImportantChannelIsMixedAndTheOtherGoesOnSilently)
{
    FMOD::Sound* sound = RawSound(std::vector<int16_t>(4800, 16384));
    FMOD::Channel* minor = nullptr;
    FMOD::Channel* major = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &minor), FMOD_OK);
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &major), FMOD_OK);
    // A lower number is more important: 10 wins over 200. Opposite pans show which channel was
    // really mixed.
    minor->setPriority(200);
    minor->setPan(-1.0f);
    major->setPriority(10);
    major->setPan(1.0f);
    minor->setPaused(false);
    major->setPaused(false);
    // The virtual state is checked after this update and before any mixing, so the choice has to
    // be made here.
    m_System->update();
    bool isVirtual = false;
    ASSERT_EQ(minor->isVirtual(&isVirtual), FMOD_OK);
    EXPECT_TRUE(isVirtual);
    m_System->mixFrames(512);
    unsigned int position = 0;
    minor->getPosition(&position, FMOD_TIMEUNIT_PCM);
    // The virtual channel adds nothing to the left side but still moves on by the 512 frames
    // mixed, so it could return at the right place.
    EXPECT_EQ(position, 512u);
    const WavContents wav = Finish();
    EXPECT_EQ(PeakOf(wav, 0, 0, 512), 0.0f);
    EXPECT_NEAR(wav.At(100, 1), 0.5f, 1e-5f);
}

TEST(AudioKitErrors, EveryPublishedCodeHasItsOwnTextAndOthersAreUnknown)
{
    std::set<std::string> texts;
    for (int code = 0; code <= 95; ++code)
    {
        const std::string text = FMOD_ErrorString(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text, "Unknown error.") << code;
        texts.insert(text);
    }
    // Codes 0 to 95 are 96 values, so a set of 96 texts means that no two share one.
    EXPECT_EQ(texts.size(), 96u);
    // The first code past the table, one far beyond it and a negative one cover both ends of the
    // range check.
    EXPECT_STREQ(FMOD_ErrorString(96), "Unknown error.");
    EXPECT_STREQ(FMOD_ErrorString(1000), "Unknown error.");
    EXPECT_STREQ(FMOD_ErrorString(-1), "Unknown error.");
}
} // namespace

namespace
{
// Distances are never negative, so -1 means that the callback has not run.
float g_LastDistance = -1.0f;
std::thread::id g_RolloffThread;
// The result ignores the distance, so a gain of 0.5 in the file can be told from the built-in
// rolloff's 0.25. Plain variables are enough because the test requires the call to come on its own
// thread.
float HalfAlways(FMOD::Channel*, float distance)
{
    g_LastDistance = distance;
    g_RolloffThread = std::this_thread::get_id();
    return 0.5f;
}

int g_DeviceChanges = 0;
// Counts device-list changes and lets other callback types pass, so an unrelated event cannot
// disturb the count.
FMOD_RESULT CountDeviceChanges(FMOD::System*, int type, void*, void*)
{
    if (type == FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        ++g_DeviceChanges;
    return FMOD_OK;
}

class AudioKit3D : public kittest::ManualSystem
{
};

TEST_F(AudioKit3D, DistanceAttenuatesAndTheSideOfTheListenerPans)
{
    const std::vector<int16_t> half(48000, 16384);
    FMOD::Sound* sound = RawSound(half, 1, 48000, FMOD_3D);
    // With forward along +z and up along +y, +x is the listener's right, where the source is
    // placed 4 units away.
    const FMOD_VECTOR origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    m_System->set3DListenerAttributes(0, &origin, nullptr, &forward, &up);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    channel->set3DMinMaxDistance(1.0f, 100.0f);
    const FMOD_VECTOR right{4.0f, 0.0f, 0.0f};
    ASSERT_EQ(channel->set3DAttributes(&right, nullptr), FMOD_OK);
    channel->setPaused(false);
    // The update comes between the 3D settings and the mix, so that the position is turned into
    // gains before the block is rendered.
    m_System->update();
    m_System->mixFrames(512);
    // With the custom rolloff the callback decides the gain, inside the update.
    m_System->set3DRolloffCallback(HalfAlways);
    // At pan level 0 the position no longer steers the sides, but the rolloff still scales the
    // level: 0.5 × 0.5 = 0.25 on both.
    channel->set3DPanLevel(0.0f);
    m_System->update();
    EXPECT_FLOAT_EQ(g_LastDistance, 4.0f);
    EXPECT_EQ(g_RolloffThread, std::this_thread::get_id());
    m_System->mixFrames(512);

    const kittest::WavContents wav = Finish();
    // 1 / (1 + (4 − 1)) = 0.25 of 0.5, all of it on the right.
    EXPECT_NEAR(wav.At(100, 1), 0.125f, 1e-5f);
    EXPECT_NEAR(wav.At(100, 0), 0.0f, 1e-5f);
    // Frame 612 is 100 frames into the second block of 512, the one mixed with the callback in
    // place.
    EXPECT_NEAR(wav.At(612, 0), 0.25f, 1e-5f);
    EXPECT_NEAR(wav.At(612, 1), 0.25f, 1e-5f);
    // A closed system still creates sounds, and RawSound expects that to succeed; playing one is
    // what it refuses.
    FMOD::Sound* flat = RawSound(half);
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, flat, true, &channel), FMOD_ERR_NOTINITIALIZED) << "closed";
}

TEST(AudioKitOutputs, WithoutADeviceListTheNullOutputRunsAndADeviceChangeReachesTheCallback)
{
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    int drivers = 0;
    ASSERT_EQ(system->getNumDrivers(&drivers), FMOD_OK);
    EXPECT_EQ(drivers, 1);
    ASSERT_EQ(system->setCallback(CountDeviceChanges), FMOD_OK);
    ASSERT_EQ(system->init(8, 0, nullptr), FMOD_OK);
    g_DeviceChanges = 0;
    system->update();
    EXPECT_EQ(g_DeviceChanges, 0);
    // One simulated change followed by two updates must count once, so the event is used up by the
    // update that reports it.
    FMOD_Kit_SimulateDeviceListChange();
    system->update();
    system->update();
    EXPECT_EQ(g_DeviceChanges, 1);
    // A running system refuses a second init and a new speaker mode. The same calls succeed after
    // close, which shows that close really ends the run.
    EXPECT_EQ(system->init(8, 0, nullptr), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(system->setSpeakerMode(FMOD_SPEAKERMODE_5POINT1), FMOD_ERR_INITIALIZED);
    ASSERT_EQ(system->close(), FMOD_OK);
    // Closed, the settings change and the system starts again.
    ASSERT_EQ(system->setSpeakerMode(FMOD_SPEAKERMODE_5POINT1), FMOD_OK);
    ASSERT_EQ(system->init(8, 0, nullptr), FMOD_OK);
    int outputChannels = 0;
    system->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
    // 5.1 is five full channels and one for low frequencies, six in all.
    EXPECT_EQ(outputChannels, 6);
    system->release();
    // The default set at the top is process-wide and has to go back for the tests that follow.
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
}

TEST(AudioKitOutputThreads, OpenALPlaysThroughItsNullBackendInRealTime)
{
    // OpenAL Soft's null backend stands for a sound card here.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_OPENAL), FMOD_OK);
    ASSERT_EQ(system->setDSPBufferSize(512, 4), FMOD_OK);
    const FMOD_RESULT result = system->init(8, 0, nullptr);
    // A machine without an OpenAL device skips the test, but the created system must be released
    // first. Any other failure fails the assertion below.
    if (result == FMOD_ERR_OUTPUT_NODRIVERS)
    {
        system->release();
        GTEST_SKIP() << "this OpenAL lists no device";
    }
    ASSERT_EQ(result, FMOD_OK);
    EXPECT_EQ(system->setSpeakerMode(FMOD_SPEAKERMODE_STEREO), FMOD_ERR_INITIALIZED);
    unsigned int high = 0, low = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The low half alone is enough, as 4096 is far below its wrap. The deadline ends the loop if
    // the clock stands still.
    while (low < 4096 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        system->getDSPClock(&high, &low);
    }
    // 4096 frames are twice the 4 × 512 = 2048 set as buffers, so a mixer that filled them once
    // and stopped would not get this far.
    EXPECT_GE(low, 4096u) << "the mixer thread keeps OpenAL's queue full";
    system->release();
    ::unsetenv("ALSOFT_DRIVERS");
}
// Plays a second of a 440 Hz tone through OpenAL for 0.7 s in real time, the kit keeping what it
// handed OpenAL in `handed`. OpenAL Soft reads its configuration once a process, so this runs in a
// process of its own (the test below starts it); elsewhere it does nothing.
TEST(AudioKitOutputThreads, OpenALWaveBackendRunOfItsOwnProcess)
{
    const char* handed = std::getenv("ORLEN_OPENAL_HANDED");
    // In an ordinary run of the whole binary the variable is missing and the test skips. The
    // parent test sets it to the path for the recording.
    if (handed == nullptr)
        GTEST_SKIP() << "started by OpenALPlaysWhatTheKitHandedItSampleForSample";
    // The output type stays automatic here; the call is made for the path, where the kit records
    // what it hands to OpenAL.
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, handed);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_OPENAL), FMOD_OK);
    ASSERT_EQ(system->setDSPBufferSize(512, 4), FMOD_OK);
    // A skipped test still exits with 0, so the parent sees a clean run and finds out from the
    // missing recordings that there was nothing to compare.
    if (system->init(8, 0, nullptr) != FMOD_OK)
    {
        system->release();
        GTEST_SKIP() << "OpenAL Soft has no wave backend here";
    }
    const std::vector<int16_t> tone = SineTone(440.0, 48000, 48000);
    FMOD_CREATESOUNDEXINFO info = kittest::RawInfo(tone, 1, 48000);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(tone.data()), FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_SOFTWARE | FMOD_LOOP_OFF,
                                  &info, &sound),
              FMOD_OK);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    // 0.7 s is shorter than the one-second tone, so the sound is still playing when the run ends.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < end)
    {
        system->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sound->release();
    system->release();
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
}

// What the sound card hears: OpenAL Soft's wave-file backend records what OpenAL played, and that
// is what the kit handed it, which the kit's own recording of a real-time run (-wav) keeps.
TEST(AudioKitOutputThreads, OpenALPlaysWhatTheKitHandedItSampleForSample)
{
    // The paths carry this process's id, so the child cannot work them out itself; it gets them
    // through the configuration file and the environment.
    const std::string played = kittest::TemporaryPath("openal-played") + ".wav";
    const std::string handed = kittest::TemporaryPath("openal-handed") + ".wav";
    const std::string config = kittest::TemporaryPath("openal") + ".conf";
    {
        FILE* file = std::fopen(config.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // Its own format and no dithering or limiting: OpenAL's output is then its input.
        std::fprintf(file, "[general]\nfrequency = 48000\nchannels = stereo\nsample-type = int16\ndither = false\n"
                           "output-limiter = false\n[wave]\nfile = %s\n",
                     played.c_str());
        std::fclose(file);
    }
    // This test binary again, alone (no shard or shuffle of the outer run), on the wave backend.
    char self[4096] = {};
    // readlink adds no terminator, so the buffer starts zeroed and its last byte is held back.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    // The sharding and shuffle variables are removed because the child inherits the environment,
    // and a shard setting could leave its single test out. The quotes keep paths with spaces
    // whole.
    const std::string run = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHUFFLE ALSOFT_CONF='" + config +
                            "' ALSOFT_DRIVERS=wave ORLEN_OPENAL_HANDED='" + handed + "' '" + self +
                            "' --gtest_filter=AudioKitOutputThreads.OpenALWaveBackendRunOfItsOwnProcess > /dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;

    // Both recordings hold 16-bit samples, so they go through ReadWav; ReadFloatWav would return
    // an empty record.
    const WavContents heard = kittest::ReadWav(played);
    const WavContents kept = kittest::ReadWav(handed);
    // Both files missing means that the child skipped. If just one is missing, the channel checks
    // below fail.
    if (heard.channels == 0 && kept.channels == 0)
        GTEST_SKIP() << "OpenAL Soft has no wave backend here";
    ASSERT_EQ(heard.channels, 2);
    ASSERT_EQ(kept.channels, 2);
    EXPECT_EQ(heard.rate, 48000);
    // OpenAL plays silence until the kit's first buffer: line the two up at the tone's first sample.
    auto firstSound = [](const std::vector<int16_t>& pcm) {
        // Finds the first sample that is not zero and rounds down to an even index, so that the
        // comparison starts on a left sample: a first sound at 7 gives 6. A silent recording gives
        // its full length, which the checks below turn into a failure.
        size_t at = 0;
        while (at < pcm.size() && pcm[at] == 0)
            ++at;
        return at & ~size_t(1);
    };
    const size_t heardStart = firstSound(heard.pcm16), keptStart = firstSound(kept.pcm16);
    ASSERT_LT(keptStart, kept.pcm16.size());
    ASSERT_LT(heardStart, heard.pcm16.size()) << "OpenAL played the tone";
    // At most 19200 samples are compared, 9600 stereo frames or 0.2 s. The starts were checked
    // against the sizes first, as these unsigned subtractions would otherwise wrap.
    const size_t compared = std::min({heard.pcm16.size() - heardStart, kept.pcm16.size() - keptStart, size_t(2 * 9600)});
    ASSERT_GE(compared, size_t(2 * 4800)) << "a tenth of a second at least";
    int worst = 0;
    for (size_t i = 0; i < compared; ++i)
        worst = std::max(worst, std::abs(int(heard.pcm16[heardStart + i]) - int(kept.pcm16[keptStart + i])));
    // The samples are widened to int before subtracting, so large differences cannot overflow. One
    // step of 16 bits is allowed for rounding on the way through OpenAL.
    EXPECT_LE(worst, 1) << "OpenAL's output differs from what the kit handed it";
    std::remove(played.c_str());
    std::remove(handed.c_str());
    std::remove(config.c_str());
}
} // namespace
