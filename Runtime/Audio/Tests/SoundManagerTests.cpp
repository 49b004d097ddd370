/*
 * Tests the life of a sound in the manager, from loading through loaded to disposed and destroyed,
 * and what happens to channels asked for at each point. Sounds are requested through handles, and
 * the manager's Update moves them on, starts channels that waited and destroys disposed sounds,
 * which the tests follow through its counts. Closing g_OpenGate holds a non-blocking load open, so
 * that a test can act in the middle of it; opening the gate and polling with updates lets the load
 * finish. The last tests cover loop points and the main-thread check.
 */
#include <gtest/gtest.h>
#include <thread>
#include "Runtime/Audio/Tests/SoundTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using soundtest::g_OpenGate;

class SoundManagerTest : public soundtest::SoundSystem
{
};

TEST_F(SoundManagerTest, ResourceSoundsLoadThroughTheirStates)
{
    // A plain WAV refused under the sample-bank hint is opened again with detection, and a
    // container without sub-sounds becomes the playable sound itself.
    SoundHandle plain = Load();
    ASSERT_TRUE(plain.IsValid());
    EXPECT_EQ(SoundHandleAPI::GetLoadState(plain), kSoundLoadLoaded);
    EXPECT_EQ(plain.GetInstance()->GetFSB(), nullptr);
    EXPECT_NE(plain.GetInstance()->GetSound(), nullptr);
    EXPECT_EQ(m_Manager->GetLoadedCount(), 1);

    // A bank's chosen sub-sound is opened after the container.
    const std::vector<uint8_t> shortTone = kittest::WavBytes(kittest::SineTone(440, 48000, 100), 1, 48000);
    // The lengths tell the two sub-sounds apart: index 1, asked for below, must give 300 frames,
    // while index 0 would give 100.
    const std::vector<uint8_t> longTone = kittest::WavBytes(kittest::SineTone(440, 48000, 300), 1, 48000);
    const std::string bankPath = WriteFile("bank.oksb", soundtest::SampleBank({shortTone, longTone}));
    SoundHandle bank = m_Manager->GetHandle(Resource(bankPath), 1, FMOD_SOFTWARE | FMOD_NONBLOCKING, 0, nullptr, 0, true);
    ASSERT_TRUE(bank.IsValid());
    EXPECT_EQ(m_Manager->GetLoadingCount(), 1);
    // The container and its sub-sound open one after the other, so the state is polled over
    // several updates rather than checked after one.
    ASSERT_TRUE(UpdateUntil([&] { return SoundHandleAPI::GetLoadState(bank) == kSoundLoadLoaded; }));
    unsigned int frames = 0;
    ASSERT_EQ(bank.GetInstance()->GetSound()->getLength(&frames, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(frames, 300u);
    EXPECT_NE(bank.GetInstance()->GetFSB(), nullptr);
    EXPECT_GT(bank.GetInstance()->GetUpdateCount(), 0);
    EXPECT_EQ(m_Manager->GetLoadingCount(), 0);
    // The plain sound's handle is still held, so the bank makes two.
    EXPECT_EQ(m_Manager->GetLoadedCount(), 2);

    // A resource the kit cannot open gives an empty handle and says why.
    LogCapture log;
    SoundHandle missing = Load(0, 0, "/nonexistent/sound.wav");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(SoundHandleAPI::GetLoadState(missing), kSoundLoadNone);
    EXPECT_EQ(log.CountContaining("Error: Cannot create FMOD::Sound instance for resource /nonexistent/sound.wav, ("), 1);
    // The failed open adds nothing to the loaded sounds.
    EXPECT_EQ(m_Manager->GetLoadedCount(), 2);
}

TEST_F(SoundManagerTest, PlayBeforeLoadIsStartedByTheUpdateThatFindsTheSoundLoaded)
{
    g_OpenGate = false;
    SoundHandle sound = Load(FMOD_NONBLOCKING);
    ASSERT_TRUE(sound.IsValid());
    SoundChannel channel = sound.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    // A channel asked for during loading is valid but has no kit channel yet. What is set on it
    // below has to wait in the instance until the start.
    EXPECT_TRUE(channel->IsPendingStart());
    EXPECT_EQ(channel->GetFMODChannel(), nullptr);
    channel->volume = 0.25f;
    channel->setMute(true);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 4800);
    m_Manager->Update();
    // An update alone does not start the channel; the sound must have finished loading as well.
    EXPECT_EQ(channel->GetFMODChannel(), nullptr);

    g_OpenGate = true;
    ASSERT_TRUE(UpdateUntil([&] { return channel->GetFMODChannel() != nullptr; }));
    EXPECT_FALSE(channel->IsPendingStart());
    FMOD::Channel* kit = channel->GetFMODChannel();
    float volume = 0.0f;
    bool muted = false;
    bool paused = true;
    // Both words begin with values other than the expected 0 and 4800, so a getter that writes
    // nothing is noticed.
    unsigned int high = 1;
    unsigned int low = 0;
    EXPECT_EQ(kit->getVolume(&volume), FMOD_OK);
    EXPECT_EQ(kit->getMute(&muted), FMOD_OK);
    EXPECT_EQ(kit->getPaused(&paused), FMOD_OK);
    EXPECT_EQ(kit->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low), FMOD_OK);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    EXPECT_TRUE(muted);
    EXPECT_FALSE(paused);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 4800u);
    EXPECT_EQ(m_Manager->GetLoadedCount(), 1);
}

TEST_F(SoundManagerTest, PlayThenStopBeforeLoadNeverStartsAndDestroysTheSound)
{
    g_OpenGate = false;
    SoundHandle sound = Load(FMOD_NONBLOCKING);
    SoundChannel channel = sound.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    // Stopping a waiting channel marks it and leaves the instance in place, so the handle can
    // still be read until an update drops it.
    channel->Stop();
    EXPECT_TRUE(channel->IsStopped());
    g_OpenGate = true;
    // The update that finds the sound loaded drops the stopped channel, disposes the sound and
    // destroys it, though the clip's handle still refers to it.
    ASSERT_TRUE(UpdateUntil([&] { return !sound.IsValid(); }));
    EXPECT_FALSE(channel.IsValid());
    int playing = -1;
    EXPECT_EQ(m_System->getChannelsPlaying(&playing), FMOD_OK);
    EXPECT_EQ(playing, 0);
    // No count can be below zero, so a sum of 0 shows that the sound is in none of the three
    // states.
    EXPECT_EQ(m_Manager->GetLoadingCount() + m_Manager->GetLoadedCount() + m_Manager->GetDisposedCount(), 0);
    EXPECT_EQ(m_Manager->GetChannelCount(), 0);
}

TEST_F(SoundManagerTest, ReleasingTheLastHandleDisposesOnlyAFinishedSound)
{
    SoundHandle loaded = Load();
    loaded.Release();
    // Release moves a loaded sound to the disposed ones at once; destroying it is left to the next
    // Update.
    EXPECT_EQ(m_Manager->GetDisposedCount(), 1);
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetDisposedCount(), 0);
    EXPECT_EQ(m_Manager->GetLoadedCount(), 0);

    // A sound still loading stays; it moves on when its loading ends.
    g_OpenGate = false;
    SoundHandle loading = Load(FMOD_NONBLOCKING);
    loading.Release();
    EXPECT_EQ(m_Manager->GetLoadingCount(), 1);
    EXPECT_EQ(m_Manager->GetDisposedCount(), 0);
    g_OpenGate = true;
    ASSERT_TRUE(UpdateUntil([&] { return m_Manager->GetLoadingCount() == 0; }));
    // No handle refers to the sound any longer, yet the end of its loading makes it a loaded
    // sound, not a disposed one.
    EXPECT_EQ(m_Manager->GetLoadedCount(), 1);
}

TEST_F(SoundManagerTest, PlayRefusalsAreReported)
{
    SoundHandle sound = Load();
    SoundHandle keep = sound;
    m_Manager->DisposeSound(*sound.GetInstance());
    LogCapture log;
    // Playing through the handle of a disposed sound must give an empty channel and exactly one
    // message.
    EXPECT_FALSE(sound.CreateChannel(false).IsValid());
    EXPECT_EQ(log.Count("Error: Trying to play disposed sound!\n"), 1);

    // A failed sound plays nothing and says nothing.
    log.Clear();
    // These seven bytes are the RIFF tag and three more, fewer than the 12 bytes that begin a WAV
    // file, so opening must fail.
    const std::string brokenPath = WriteFile("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    g_OpenGate = false;
    SoundHandle broken = Load(FMOD_NONBLOCKING, 0, brokenPath);
    // The channel is made while the gate is closed, before the failure can be known. The failure
    // then has to empty both the sound's handle and this channel.
    SoundChannel pending = broken.CreateChannel(false);
    EXPECT_TRUE(pending.IsValid());
    g_OpenGate = true;
    ASSERT_TRUE(UpdateUntil([&] { return !broken.IsValid(); }));
    EXPECT_FALSE(pending.IsValid());
    EXPECT_TRUE(log.Messages().empty());
}

// The same set-up with room for one channel, so that the second play is already refused.
class SoundManagerOneChannel : public soundtest::SoundSystem
{
protected:
    int MaxChannels() const override { return 1; }
};

TEST_F(SoundManagerOneChannel, NoFreeChannelIsAWarningAndAnEmptyChannel)
{
    SoundHandle sound = Load();
    SoundChannel first = sound.CreateChannel(false);
    ASSERT_TRUE(first.IsValid());
    LogCapture log;
    EXPECT_FALSE(sound.CreateChannel(false).IsValid());
    EXPECT_EQ(log.Count("Ran out of virtual channels. Sound will not be played."), 1);
    // The refused play leaves no channel behind in the sound; the one counted is the first.
    EXPECT_EQ(sound.GetInstance()->GetChannelCount(), 1);
}

TEST_F(SoundManagerTest, StreamsOpenTheirResourceOncePerChannel)
{
    SoundHandle clip = Load(FMOD_CREATESTREAM, kSoundFlagInstancePerChannel);
    SoundHandle::Instance* first = clip.GetInstance();
    // The first channel uses the instance the clip already has. A stream has a single read
    // position, so the second channel makes the manager open the resource again, and the clip's
    // handle moves on to the new instance.
    SoundChannel one = clip.CreateChannel(false);
    ASSERT_TRUE(one.IsValid());
    EXPECT_EQ(clip.GetInstance(), first);
    SoundChannel two = clip.CreateChannel(false);
    ASSERT_TRUE(two.IsValid());
    SoundHandle::Instance* second = clip.GetInstance();
    ASSERT_NE(second, first);
    EXPECT_NE(second->GetSound(), first->GetSound());
    // The instances are linked in a ring: with two of them, each is the other's next. That is how
    // unloading the second can reach the first.
    EXPECT_EQ(first->GetCloneNext(), second);
    EXPECT_EQ(second->GetCloneNext(), first);

    // Unloading the clip disposes both, stopping their channels.
    m_Manager->DynamicUnload(*second);
    // The three handles are empty as soon as the call returns, while the instances are checked to
    // be gone after the next Update.
    EXPECT_FALSE(clip.IsValid());
    EXPECT_FALSE(one.IsValid());
    EXPECT_FALSE(two.IsValid());
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetLoadedCount() + m_Manager->GetDisposedCount(), 0);
}

TEST_F(SoundManagerTest, ASoundDisposedWhileLoadingIsReleasedWhenItsOpeningEnds)
{
    g_OpenGate = false;
    SoundHandle sound = Load(FMOD_NONBLOCKING);
    SoundHandle::Instance* instance = sound.GetInstance();
    instance->Dispose();
    // Dispose empties the handle at once although the opening is still under way. The instance has
    // to outlast that opening, so the Update below leaves it among the disposed sounds.
    EXPECT_FALSE(sound.IsValid());
    EXPECT_EQ(m_Manager->GetDisposedCount(), 1);
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetDisposedCount(), 1);
    g_OpenGate = true;
    // The gate opens first, and the flush is called once without polling. The opening may still be
    // running then, so the flush itself has to see it through.
    m_Manager->FlushDisposedSounds();
    EXPECT_EQ(m_Manager->GetDisposedCount(), 0);
}

TEST_F(SoundManagerTest, AChannelTheKitWasNotReadyForStartsOnceTheSoundIs)
{
    // A memory sound made without blocking counts as loaded at once; the kit answers "not ready"
    // until its loader has opened it.
    g_OpenGate = false;
    SoundHandle sound;
    ASSERT_EQ(m_Manager->createSound(m_TonePath.c_str(), FMOD_SOFTWARE | FMOD_NONBLOCKING, nullptr, sound, 0, nullptr, 0),
              FMOD_OK);
    LogCapture log;
    SoundChannel channel = sound.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_EQ(log.CountContaining("Streaming system overload -- deferring playback. FMOD Error: "), 1);
    m_Manager->Update();
    // The manager counts the sound as loaded while the kit is still held back, so being loaded is
    // not enough to start the channel, and it stays pending across the update.
    EXPECT_EQ(m_Manager->GetLoadedCount(), 1);
    EXPECT_TRUE(channel->IsPendingStart());
    g_OpenGate = true;
    // Nothing asks for the play again: the updates retry the start until the kit accepts it.
    ASSERT_TRUE(UpdateUntil([&] { return channel->GetFMODChannel() != nullptr; }));
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
}

TEST_F(SoundManagerTest, AdoptedKitSoundsAreWrappedOnce)
{
    // A null kit sound gives an empty handle.
    EXPECT_FALSE(m_Manager->GetHandleFromFMODSound(nullptr, 0, nullptr, 0).IsValid());
    FMOD::Sound* kitSound = nullptr;
    ASSERT_EQ(m_System->createSound(m_TonePath.c_str(), FMOD_SOFTWARE | FMOD_3D, nullptr, &kitSound), FMOD_OK);
    SoundHandle first = m_Manager->GetHandleFromFMODSound(kitSound, 0, nullptr, 0);
    SoundHandle second = m_Manager->GetHandleFromFMODSound(kitSound, 0, nullptr, 0);
    ASSERT_TRUE(first.IsValid());
    // Wrapping the same kit sound again finds the existing instance, so two handles share one
    // loaded sound.
    EXPECT_EQ(first.GetInstance(), second.GetInstance());
    // The mode passed in is 0; the 3-D flag comes from the kit sound.
    EXPECT_EQ(first.GetInstance()->GetMode() & FMOD_3D, FMOD_3D);
    EXPECT_EQ(m_Manager->GetLoadedCount(), 1);
}

TEST(SoundManagerLoopPoints, CompressionFormat7LoopsPastTheEncoderDelay)
{
    // The default output holds for the whole process and is read when a system is created, so it
    // is set first and put back at the end for the tests that follow.
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(4, 0, nullptr), FMOD_OK);
    const std::vector<int16_t> samples(70000, 0);
    FMOD_CREATESOUNDEXINFO info = kittest::RawInfo(samples, 1, 44100);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(samples.data()), FMOD_OPENMEMORY | FMOD_OPENRAW, &info, &sound),
              FMOD_OK);
    unsigned int start = 0;
    unsigned int end = 0;
    ASSERT_EQ(sound->getLoopPoints(&start, FMOD_TIMEUNIT_PCM, &end, FMOD_TIMEUNIT_PCM), FMOD_OK);
    const unsigned int defaultEnd = end;
    // Format 6 must leave the loop points as they were.
    SoundManager::ApplyLoopPoints({6, 1.5f, 44100.0f}, sound);
    ASSERT_EQ(sound->getLoopPoints(&start, FMOD_TIMEUNIT_PCM, &end, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(end, defaultEnd);
    // For format 7 the loop starts at 2112 and keeps its full length: 1.5 s x 44100 = 66150
    // frames, so it ends at 2112 + 66150 = 68262. The 70000 frames of silence above leave room for
    // that.
    SoundManager::ApplyLoopPoints({7, 1.5f, 44100.0f}, sound);
    ASSERT_EQ(sound->getLoopPoints(&start, FMOD_TIMEUNIT_PCM, &end, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(start, 2112u);
    EXPECT_EQ(end, 68262u);
    system->release();
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
}

using SoundManagerDeathTest = SoundManagerTest;

// The alias gives the suite a name ending in DeathTest, which gtest runs ahead of the other
// suites.
TEST_F(SoundManagerDeathTest, CallsOffTheMainThreadStopTheProcess)
{
    // The threadsafe style starts the test program anew for the child and runs this test from its
    // beginning, instead of forking a process in which other threads may hold locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, hence the escaped parentheses. The lambda runs on
    // a new thread, so Update sees a caller other than the main thread.
    EXPECT_DEATH(std::thread([this] { m_Manager->Update(); }).join(),
                 "Function void SoundManager::Update\\(\\) may only be called from main thread!");
}
} // namespace
