/*
 * Checks the audio manager against a running FMOD kit system, from its stored settings through
 * start-up, pausing, scheduling and reloads to a start-up that fails. The fixture installs a
 * recorder for configuration changes around the shared base fixture. Tests write the manager's
 * fields, bring the kit up with Start() or AwakeAfterLoad, and read the results back from the kit
 * itself. Time moves by mixing frames by hand, so clock values are exact numbers. Two further
 * tests call the kit's memory and file callbacks directly, without the fixture.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/Tests/SoundTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// The handler is installed as a function pointer and can carry no state, so what it hears is kept
// at namespace scope, one entry per call in order. The list outlives a test, which is why SetUp
// empties it.
std::vector<bool> g_Notifications;
void RecordNotification(bool deviceWasChanged)
{
    g_Notifications.push_back(deviceWasChanged);
}

// Shares its name with the base in audiotest, so calls to the base have to be qualified with that
// namespace.
class AudioManagerTest : public audiotest::AudioManagerTest
{
protected:
    void SetUp() override
    {
        g_Notifications.clear();
        // Installed before the base set-up runs, so a notification raised while the manager is
        // being made would be recorded too.
        AudioManager::SetConfigurationChangedHandlerForTesting(&RecordNotification);
        audiotest::AudioManagerTest::SetUp();
    }

    void TearDown() override
    {
        audiotest::AudioManagerTest::TearDown();
        // Removed after the base tear-down, so the recorder stays in place until the manager's own
        // clean-up is over.
        AudioManager::SetConfigurationChangedHandlerForTesting(nullptr);
    }
};

// The expected list pins names, types and order together: renaming, retyping or moving a stored
// field fails here. Some names contain spaces and have to stay exactly so.
TEST_F(AudioManagerTest, TheStoredSettingsKeepTheirOrderTypesAndFlag)
{
    TypeTree tree;
    BuildTypeTreeOfObject(*m_Manager, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "AudioManager");
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + " " + field.Type());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Volume float", "Rolloff Scale float", "Doppler Factor float",
                                                "Default Speaker Mode int", "m_SampleRate int", "m_DSPBufferSize int",
                                                "m_VirtualVoiceCount int", "m_RealVoiceCount int",
                                                "m_SpatializerPlugin string", "m_DisableAudio bool"}));
    // Tests the bit on the first field, m_Volume; other bits may be set as well.
    EXPECT_NE(tree.Root().FirstChild().GetNode()->metaFlags & 0x800u, 0u);

    m_Manager->m_Volume = 0.75f;
    // The start-up test finds 32 real voices when nobody sets them, so a 12 in the copy has to
    // come from the saved bytes.
    m_Manager->m_RealVoiceCount = 12;
    m_Manager->m_SpatializerPlugin = "Spatial";
    m_Manager->m_DisableAudio = true;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(*m_Manager, bytes, 0);
    // This second manager belongs to the test, which destroys it by hand at the end.
    AudioManager* copy = ObjectCast<AudioManager>(CreateObjectOfClass(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    LoadObjectFromBytes(*copy, bytes, 0);
    EXPECT_FLOAT_EQ(copy->m_Volume, 0.75f);
    EXPECT_EQ(copy->m_RealVoiceCount, 12);
    EXPECT_STREQ(copy->m_SpatializerPlugin.c_str(), "Spatial");
    EXPECT_TRUE(copy->m_DisableAudio);
    DestroyObject(copy);
}

// Shows the limits from both sides: volume 0 to 1, speaker mode 1 to 7, sample rate 0 to 96000,
// buffer size 0 to 8192, virtual voices 1 to 4095 and real voices 1 to 255.
TEST_F(AudioManagerTest, LoadedSettingsAreClampedIntoTheirRanges)
{
    struct Case
    {
        float volume;
        int speakerMode, sampleRate, bufferSize, virtualVoices, realVoices;
        float expectedVolume;
        int expectedSpeakerMode, expectedSampleRate, expectedBufferSize, expectedVirtualVoices, expectedRealVoices;
    };
    // The first two rows push fields past their limits, for example 5000 virtual voices becoming
    // 4095 and 0 becoming 1. The third row is in range throughout and must come back unchanged.
    const Case cases[] = {
        {-0.5f, 0, 200000, -1, 5000, 0, 0.0f, 1, 96000, 0, 4095, 1},
        {1.5f, 9, -5, 10000, 0, 300, 1.0f, 7, 0, 8192, 1, 255},
        {0.5f, 5, 44100, 1024, 64, 16, 0.5f, 5, 44100, 1024, 64, 16},
    };
    for (const Case& c : cases)
    {
        m_Manager->m_Volume = c.volume;
        m_Manager->m_DefaultSpeakerMode = c.speakerMode;
        m_Manager->m_SampleRate = c.sampleRate;
        m_Manager->m_DSPBufferSize = c.bufferSize;
        m_Manager->m_VirtualVoiceCount = c.virtualVoices;
        m_Manager->m_RealVoiceCount = c.realVoices;
        // Set again for every row because CheckConsistency overwrites both: 20 comes down to 10
        // and -1 comes up to 0.
        m_Manager->m_RolloffScale = 20.0f;
        m_Manager->m_DopplerFactor = -1.0f;
        m_Manager->CheckConsistency();
        EXPECT_FLOAT_EQ(m_Manager->m_Volume, c.expectedVolume);
        EXPECT_EQ(m_Manager->m_DefaultSpeakerMode, c.expectedSpeakerMode);
        EXPECT_EQ(m_Manager->m_SampleRate, c.expectedSampleRate);
        EXPECT_EQ(m_Manager->m_DSPBufferSize, c.expectedBufferSize);
        EXPECT_EQ(m_Manager->m_VirtualVoiceCount, c.expectedVirtualVoices);
        EXPECT_EQ(m_Manager->m_RealVoiceCount, c.expectedRealVoices);
        EXPECT_FLOAT_EQ(m_Manager->m_RolloffScale, 10.0f);
        EXPECT_FLOAT_EQ(m_Manager->m_DopplerFactor, 0.0f);
    }
}

// A stored volume out of its range takes the nearest sound value, a NaN one, which silences the
// whole mix, the default; each says so once.
TEST_F(AudioManagerTest, AStoredVolumePastItsRangeOrNoNumberTakesTheNearestSoundValueWithOneMessage)
{
    const std::string named = "AudioManager 'AudioManager' has a stored volume ";
    // An empty message marks a value that is already in range, including the two ends 0 and 1, and
    // for which nothing may be logged.
    const struct
    {
        float stored;
        float kept;
        std::string message;
    } rows[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, named + "that is not a number; it takes 1."},
        {-0.5f, 0.0f, named + "of -0.5, below 0; it is clamped to 0."},
        {-std::numeric_limits<float>::infinity(), 0.0f, named + "of -inf, below 0; it is clamped to 0."},
        {1.5f, 1.0f, named + "of 1.5, past the limit of 1; it is clamped to 1."},
        {1e30f, 1.0f, named + "of 1e+30, past the limit of 1; it is clamped to 1."},
        {0.0f, 0.0f, ""},
        {0.25f, 0.25f, ""},
        {1.0f, 1.0f, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        // A fresh capture per row keeps one row's message from counting towards the next.
        LogCapture capture;
        m_Manager->m_Volume = row.stored;
        m_Manager->CheckConsistency();
        // The second call finds the value already repaired, so it has to stay silent. A NaN, for
        // example, became 1 in the first call, and 1 is in range.
        m_Manager->CheckConsistency();
        // Exact equality is meant: the replacements are exactly 0 or 1, and a NaN left in place
        // would equal nothing and fail.
        EXPECT_EQ(m_Manager->m_Volume, row.kept);
        EXPECT_EQ(capture.Messages(), row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
    }
}

// Settings are written before Start(), since start-up is what carries them into the kit.
TEST_F(AudioManagerTest, StartUpBuildsTheGroupTreeUnderTheMasterDSP)
{
    m_Manager->m_Volume = 0.5f;
    m_Manager->m_DopplerFactor = 2.0f;
    m_Manager->m_RolloffScale = 3.0f;
    Start();
    ASSERT_NE(m_Manager->GetSoundManager(), nullptr);
    // The free functions and the manager's own accessors must lead to the same objects.
    EXPECT_EQ(GetSoundManager(), m_Manager->GetSoundManager());
    EXPECT_EQ(GetFMODSystem(), Kit());

    FMOD::ChannelGroup* master = m_Manager->GetChannelGroup_FMODMaster();
    struct Expected
    {
        FMOD::ChannelGroup* group;
        const char* name;
        FMOD::ChannelGroup* parent;
        float volume;
    };
    // The stored volume of 0.5 sits on the two UseVol groups alone. Their IgnoreVol parents stay
    // at 1, so sound routed straight to a parent is not scaled, while sound in a UseVol group
    // plays at 1 x 0.5 = 0.5.
    const Expected groups[] = {
        {m_Manager->GetChannelGroup_FX_IgnoreVolume(), "FX_IgnoreVol", master, 1.0f},
        {m_Manager->GetChannelGroup_FX_UseVolume(), "FX_UseVol", m_Manager->GetChannelGroup_FX_IgnoreVolume(), 0.5f},
        {m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), "NoFX_IgnoreVol", master, 1.0f},
        {m_Manager->GetChannelGroup_NoFX_UseVolume(), "NoFX_UseVol", m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), 0.5f},
    };
    for (const Expected& expected : groups)
    {
        // Stops the test here on a missing group, since the calls below go through the pointer.
        ASSERT_NE(expected.group, nullptr) << expected.name;
        EXPECT_EQ(NameOf(expected.group), expected.name);
        FMOD::ChannelGroup* parent = nullptr;
        expected.group->getParentGroup(&parent);
        EXPECT_EQ(parent, expected.parent) << expected.name;
        float volume = 0.0f;
        expected.group->getVolume(&volume);
        EXPECT_FLOAT_EQ(volume, expected.volume) << expected.name;
    }
    // The head is the last unit a group's signal passes through, so a DSP found there on the
    // master group sees the whole mix.
    FMOD::DSP* head = nullptr;
    ASSERT_EQ(master->getDSPHead(&head), FMOD_OK);
    EXPECT_EQ(head, m_Manager->GetMasterDSP());
    char name[32] = {};
    head->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, "MasterDSP");

    float doppler = 0.0f;
    float distance = 0.0f;
    float rolloff = 0.0f;
    Kit()->get3DSettings(&doppler, &distance, &rolloff);
    // Doppler and rolloff come from the settings; the distance factor between them is expected to
    // be 1, so one unit is one metre to the kit.
    EXPECT_FLOAT_EQ(doppler, 2.0f);
    EXPECT_FLOAT_EQ(distance, 1.0f);
    EXPECT_FLOAT_EQ(rolloff, 3.0f);
    EXPECT_EQ(m_Manager->GetActiveSettings().realVoiceCount, 32);

    // The master DSP runs the host clock along with the kit's.
    Kit()->mixFrames(1024);
    EXPECT_EQ(m_Manager->GetDSPClock(), 1024u);
    EXPECT_EQ(GetAudioHostState().dspClock.load(), 1024u);
}

TEST_F(AudioManagerTest, AnOutputThatWillNotStartFallsBackToTheNullOutput)
{
    // A WAV writer aimed at a folder that does not exist makes the output fail without depending
    // on the machine's sound hardware. It has to be chosen before Start(), which opens the output.
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_WAVWRITER, "/nonexistent-folder/out.wav");
    LogCapture log;
    Start();
    EXPECT_EQ(log.Count("FMOD failed to initialize the output device, attempting to initialize the null output."), 1);
    int output = -1;
    Kit()->getOutput(&output);
    EXPECT_EQ(output, FMOD_OUTPUTTYPE_NOSOUND);
    // The fallback still counts as a successful start: the sound manager exists although nothing
    // is heard.
    EXPECT_NE(m_Manager->GetSoundManager(), nullptr);
}

// With audio disabled there is no kit system behind the manager, so every entry point called here
// has to cope with a null one, and the clocks read 0.
TEST_F(AudioManagerTest, DisabledAudioMakesNoKitSystem)
{
    m_Manager->m_DisableAudio = true;
    m_Manager->AwakeAfterLoad(0);
    m_Manager->Update();
    m_Manager->FixedUpdate();
    m_Manager->SetPause(true);
    EXPECT_EQ(m_Manager->GetFMODSystem(), nullptr);
    EXPECT_EQ(GetSoundManager(), nullptr);
    EXPECT_EQ(m_Manager->GetDSPClock(), 0u);
    EXPECT_EQ(m_Manager->GetPausedTicks(), 0u);
    // Even an explicit request to initialize is refused while the flag is set.
    EXPECT_FALSE(m_Manager->InitializeAudioSystem());
}

// The two pause flags overlap: one is set from 1000 to 2000, the other from 1500 to 2500. The
// paused time is the span in which at least one is set, 2500 - 1000 = 1500; adding up each flag's
// own span would give 2000.
TEST_F(AudioManagerTest, PausedTimeIsCountedOnceWhateverTheFlagOrder)
{
    Start();
    Kit()->mixFrames(1000);
    m_Manager->SetApplicationPause(true); // clock 1000
    Kit()->mixFrames(500);
    m_Manager->SetPause(true);
    m_Manager->SetPause(true); // unchanged: nothing
    Kit()->mixFrames(500);
    m_Manager->SetApplicationPause(false);
    Kit()->mixFrames(500);
    // Still 0 because the other flag holds the pause; the span is added when the last flag clears.
    EXPECT_EQ(m_Manager->GetPausedTicks(), 0u);
    m_Manager->SetPause(false); // clock 2500
    EXPECT_EQ(m_Manager->GetPausedTicks(), 1500u);
    EXPECT_TRUE(m_Manager->IsSourcePaused(true) == false && m_Manager->IsSourcePaused(false) == false);
    m_Manager->SetPause(true);
    EXPECT_TRUE(m_Manager->IsSourcePaused(false));
    // Passing true exempts a source from SetPause, whereas passing false lets it be paused.
    EXPECT_FALSE(m_Manager->IsSourcePaused(true));
}

// A source that counts the manager's calls instead of playing by itself, so a test can tell which
// callbacks ran and how often. It keeps the channel handle that the manager reaches through
// GetScheduledChannel.
class ScheduledSource : public AudioSourceEntry
{
public:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void UpdatePauseState() override { ++pauseUpdates; }
    SoundChannelInstance* GetScheduledChannel() override { return channel.Get(); }
    void SetHasScheduledStart() override { hasScheduledStart = true; }
    void OnScheduledPlayStarted() override { ++started; }

    SoundChannel channel;
    int updates = 0;
    int fixedUpdates = 0;
    int pauseUpdates = 0;
    int started = 0;
    bool hasScheduledStart = false;
};

TEST_F(AudioManagerTest, ScheduledSourcesStartOnTheAudioClock)
{
    Start();
    const std::vector<int16_t> samples = kittest::SineTone(440, 48000, 48000);
    FMOD_CREATESOUNDEXINFO info = kittest::RawInfo(samples, 1, 48000);
    SoundHandle sound;
    // Raw samples have no header, so the kit learns their format from info.
    ASSERT_EQ(m_Manager->GetSoundManager()->createSound(reinterpret_cast<const char*>(samples.data()),
                                                        FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_SOFTWARE, &info, sound, 0, nullptr, 0),
              FMOD_OK);
    int rate = 0;
    Kit()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The tick counts expected below assume 48000 ticks per second, so another rate would make
    // them meaningless.
    ASSERT_EQ(rate, 48000);

    ScheduledSource delayed, onClock, now;
    delayed.channel = sound.CreateChannel(true);
    onClock.channel = sound.CreateChannel(true);
    now.channel = sound.CreateChannel(true);
    // After these steps the clock stands at 4900, 100 of which passed while paused.
    Kit()->mixFrames(4800);
    m_Manager->SetPause(true);
    Kit()->mixFrames(100);
    m_Manager->SetPause(false); // 100 paused ticks
    // The sign selects the meaning of the time: negative is a delay in seconds from now, positive
    // is a moment on the audio clock, which leaves out paused time, and zero starts at once.
    m_Manager->ScheduleSource(delayed, -0.5);
    m_Manager->ScheduleSource(onClock, 1.0);
    m_Manager->ScheduleSource(now, 0.0);
    // Scheduling alone sets no start; this update gives the channels their delays and moves the
    // sources to the playing list.
    m_Manager->Update();

    // The kit hands out its 64-bit clock as two 32-bit halves. The high half is widened before the
    // shift, as shifting a 32-bit value by 32 is undefined.
    auto startDelay = [](ScheduledSource& source) {
        unsigned int high = 0;
        unsigned int low = 0;
        source.channel->GetFMODChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
        return (uint64_t(high) << 32) | low;
    };
    // Half a second is 24000 ticks, counted from the current clock of 4900: 28900.
    EXPECT_EQ(startDelay(delayed), 4900u + 24000u);
    // One second is tick 48000 on the audio clock; the 100 paused ticks are added to turn it into
    // a kit clock value, 48100.
    EXPECT_EQ(startDelay(onClock), 48000u + 100u);
    // An immediate start sets no delay, and its source is not told that it has a scheduled start.
    EXPECT_EQ(startDelay(now), 0u);
    EXPECT_TRUE(delayed.hasScheduledStart);
    EXPECT_FALSE(now.hasScheduledStart);
    for (ScheduledSource* source : {&delayed, &onClock, &now})
    {
        EXPECT_EQ(source->started, 1);
        EXPECT_EQ(source->updates, 1); // on the playing list for this very update
    }
    m_Manager->FixedUpdate();
    EXPECT_EQ(now.fixedUpdates, 1);
    m_Manager->SetApplicationPause(true);
    EXPECT_EQ(now.pauseUpdates, 1);
    // The sources are locals, so they are taken off the manager's list before they go out of
    // scope. The update that follows shows it: the count stays at 1.
    m_Manager->RemoveAudioSource(delayed);
    m_Manager->RemoveAudioSource(onClock);
    m_Manager->RemoveAudioSource(now);
    m_Manager->Update();
    EXPECT_EQ(now.updates, 1);
}

TEST_F(AudioManagerTest, ReloadsNotifyScriptsAtMostTwiceNested)
{
    Start();
    // Unchanged start settings only re-apply the volume.
    m_Manager->AwakeAfterLoad(0);
    EXPECT_TRUE(g_Notifications.empty());
    // A changed voice count restarts the kit system and tells scripts the device stayed.
    m_Manager->m_RealVoiceCount = 16;
    m_Manager->AwakeAfterLoad(0);
    // One entry, and it is false: the restart came from a setting, not from a new device.
    EXPECT_EQ(g_Notifications, std::vector<bool>{false});
    EXPECT_EQ(m_Manager->GetActiveSettings().realVoiceCount, 16);
    EXPECT_NE(m_Manager->GetSoundManager(), nullptr);

    // A handler that reconfigures audio each time it hears of it.
    g_Notifications.clear();
    // Replaces the recorder for the rest of this test; TearDown clears it. The reload inside the
    // handler raises the next notification before the current one returns, which makes the
    // recursion.
    AudioManager::SetConfigurationChangedHandlerForTesting([](bool deviceWasChanged) {
        g_Notifications.push_back(deviceWasChanged);
        GetAudioManager().ReloadAudioSystem();
    });
    LogCapture log;
    m_Manager->ReloadAudioSystem();
    // The outer reload notifies once and the reload inside that handler notifies a second time.
    // The third reload, started by the second call, is where notifying stops and the one message
    // is logged.
    EXPECT_EQ(g_Notifications.size(), 2u);
    EXPECT_EQ(log.CountContaining("It appears that OnAudioConfigurationChanged is being called recursively and therefore the "
                                  "calls have been aborted after two recursions."),
              1);
}

TEST_F(AudioManagerTest, AChangedDefaultDeviceIsSelectedAndReported)
{
    Start();
    // The change is merely signalled here; the manager acts on it in its next Update.
    FMOD_Kit_SimulateDeviceListChange();
    m_Manager->Update();
    EXPECT_EQ(g_Notifications, std::vector<bool>{true});
    m_Manager->Update();
    // The change is used up by the first update, so a second one reports nothing new.
    EXPECT_EQ(g_Notifications.size(), 1u);
    EXPECT_EQ(AudioManager::DeviceListChangedCallback(Kit(), 7, nullptr, nullptr), FMOD_OK);
}

// The earliest listener added is the current one, and removing it hands the role to the next in
// line.
TEST_F(AudioManagerTest, ListenersAreKeptInOrder)
{
    struct Listener : AudioListenerEntry
    {
        void Update() override { ++updates; }
        void FixedUpdate() override {}
        void ApplyFilters() override { ++filterPasses; }
        int updates = 0;
        int filterPasses = 0;
    };
    EXPECT_EQ(m_Manager->GetAudioListener(), nullptr);
    Listener first, second;
    m_Manager->AddAudioListener(first);
    m_Manager->AddAudioListener(second);
    EXPECT_EQ(m_Manager->GetAudioListener(), &first);
    Start();
    m_Manager->Update();
    m_Manager->ReloadAudioSystem();
    // The second listener is updated although it is not the current one.
    EXPECT_EQ(second.updates, 1);
    // One pass in total over Start(), Update() and the reload.
    EXPECT_EQ(second.filterPasses, 1);
    m_Manager->RemoveAudioListener(first);
    EXPECT_EQ(m_Manager->GetAudioListener(), &second);
    // Both listeners are locals, so the manager has to let go of them before the test ends.
    m_Manager->RemoveAudioListener(second);

    const FMOD_VECTOR position{1, 2, 3}, velocity{0, 0, 1}, forward{0, 0, 1}, up{0, 1, 0};
    m_Manager->SetListenerAttributes(position, velocity, forward, up);
    FMOD_VECTOR read{};
    Kit()->get3DListenerAttributes(0, &read, nullptr, nullptr, nullptr);
    EXPECT_EQ(read.y, 2.0f);
}

TEST(AudioKitCallbacks, MemoryTypesPickTheirLabels)
{
    // Both stream types share one label, and the DSP output buffer has a label apart from the
    // general one.
    const std::pair<FMOD_MEMORY_TYPE, MemoryLabel> cases[] = {
        {FMOD_MEMORY_STREAM_FILE, kMemFMODStream}, {FMOD_MEMORY_STREAM_DECODE, kMemFMODStream},
        {FMOD_MEMORY_SAMPLEDATA, kMemFMODSample},  {FMOD_MEMORY_DSP_OUTPUTBUFFER, kMemFMODExtraDSP},
        {FMOD_MEMORY_NORMAL, kMemFMOD},           {0x10004u, kMemFMODSample},
    };
    for (const auto& [type, label] : cases)
        EXPECT_EQ(AudioKitMemoryLabel(type), label) << type;
    void* block = AudioKitAlloc(100, FMOD_MEMORY_SAMPLEDATA, "test");
    ASSERT_NE(block, nullptr);
    // Blocks must start on a 16-byte boundary, as SIMD code that uses aligned loads requires.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    // Growing from 100 to 4000 bytes may move the block, so the pointer is replaced and the old
    // one is not used again.
    block = AudioKitRealloc(block, 4000, FMOD_MEMORY_SAMPLEDATA, "test");
    ASSERT_NE(block, nullptr);
    AudioKitFree(block, FMOD_MEMORY_SAMPLEDATA, "test");
}

TEST(AudioKitCallbacks, FilesOpenOnlyFromThePlayersFolders)
{
    LocalFileSystemHandler* local = GetFileSystem().GetLocalHandler();
    const std::string data = local->GetDataPath();
    EXPECT_TRUE(IsAudioKitPathAllowed(data + "/Sounds/theme.wav"));
    // This path begins with the data folder but climbs out of it, so comparing prefixes without
    // resolving the ".." steps would let it through.
    EXPECT_FALSE(IsAudioKitPathAllowed(data + "/../../outside.wav"));
    // The folder itself is refused; a path has to lead to something inside it.
    EXPECT_FALSE(IsAudioKitPathAllowed(data));
    EXPECT_FALSE(IsAudioKitPathAllowed("/etc/passwd"));

    unsigned int size = 0;
    void* handle = nullptr;
    // A refused path is reported as a missing file, and the handle stays null.
    EXPECT_EQ(AudioKitFileOpen("/etc/passwd", 0, &size, &handle, nullptr), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(handle, nullptr);

    // A mounted file system holds the player's own data.
    GetFileSystem().MountMemoryFileSystem();
    const char bytes[] = "0123456789";
    // Writes 10 bytes, which leaves out the string's closing zero; the size read back below
    // depends on it.
    ASSERT_TRUE(WriteBytesToFile(bytes, 10, "mem:/sound.bin"));
    ASSERT_EQ(AudioKitFileOpen("mem:/sound.bin", 0, &size, &handle, nullptr), FMOD_OK);
    EXPECT_EQ(size, 10u);
    char buffer[16] = {};
    unsigned int read = 0;
    // From offset 4, reading 4 bytes gives "4567" and leaves the position at 8. The next read asks
    // for 8 with 2 left, so it delivers those 2 and reports the end of the file in the same call.
    EXPECT_EQ(AudioKitFileSeek(handle, 4, nullptr), FMOD_OK);
    EXPECT_EQ(AudioKitFileRead(handle, buffer, 4, &read, nullptr), FMOD_OK);
    EXPECT_EQ(std::string(buffer, read), "4567");
    EXPECT_EQ(AudioKitFileRead(handle, buffer, 8, &read, nullptr), FMOD_ERR_FILE_EOF);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(AudioKitFileClose(handle, nullptr), FMOD_OK);
    EXPECT_EQ(AudioKitFileRead(nullptr, buffer, 1, &read, nullptr), FMOD_ERR_FILE_HANDLE);
    EXPECT_EQ(AudioKitFileSeek(nullptr, 0, nullptr), FMOD_ERR_FILE_HANDLE);
    // Closing a null handle gives a different error from reading or seeking with one.
    EXPECT_EQ(AudioKitFileClose(nullptr, nullptr), FMOD_ERR_FILE_BAD);
}
} // namespace

namespace
{
// A failed start must leave no half-built system: both pointers are null, Update still runs, and
// the same manager can start later.
TEST_F(AudioManagerTest, AStartUpThatFailsReleasesTheKitSystem)
{
    m_Manager->m_DSPBufferSize = 8; // a length the kit refuses
    LogCapture log;
    m_Manager->AwakeAfterLoad(0);
    EXPECT_EQ(log.CountContaining("FMOD failed to set DSP Buffer size ... "), 1);
    EXPECT_EQ(m_Manager->GetFMODSystem(), nullptr);
    EXPECT_EQ(m_Manager->GetSoundManager(), nullptr);
    m_Manager->Update();
    // The next load of the settings starts afresh.
    m_Manager->m_DSPBufferSize = 256;
    m_Manager->AwakeAfterLoad(0);
    ASSERT_NE(m_Manager->GetFMODSystem(), nullptr);
    unsigned int length = 0;
    m_Manager->GetFMODSystem()->getDSPBufferSize(&length, nullptr);
    // Read from the kit rather than the settings, so it shows that the new length really reached
    // the restarted system.
    EXPECT_EQ(length, 256u);
}
} // namespace
