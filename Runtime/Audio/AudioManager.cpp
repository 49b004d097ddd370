/*
 * Runs the kit's system object and what hangs on it: output setup, channel groups, the master DSP,
 * the sound manager and the lists of playing sources, scheduled sources and listeners. Loading the
 * settings starts the system, or restarts it when they differ from the running ones. Each Update
 * then starts scheduled sources, updates the list members, runs the kit and handles reloads last.
 * A restart goes through CloseAudioSystem, which keeps the system object, and
 * InitializeAudioSystem, which configures it again. m_System is null before start-up and after a
 * failed one, so entry points that use the kit test it first.
 */
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Filters/AudioCustomFilter.h"
#include "Runtime/Audio/Filters/CustomFilterBuffers.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Audio/Sound/SoundChannel.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

ORLEN_DEFINE_HOOK_SLOT(PlayerPauseQuery, PlayerPauseQuery)
ORLEN_DEFINE_TEST_HOOK(AudioManager::ConfigurationChangedHandler, ConfigurationChangedTestHandler)

namespace
{
constexpr const char* kAudioManagerFile = "Runtime/Audio/AudioManager";
constexpr unsigned int kStreamBufferBytes = 64000;
constexpr int kMaxInputChannels = 8;
constexpr int kMaxNestedConfigurationChanges = 2;
// Host-state flags the manager writes each frame.
constexpr uint32_t kHostFlagRunning = 1u << 0;
constexpr uint32_t kHostFlagPlayerPaused = 1u << 1;


// The 8-byte record the iOS output takes as driver data: the audio session's category and
// whether other apps' audio may mix in.
struct IOSDriverData
{
    uint32_t audioCategory;
    uint8_t reserved;
    uint8_t allowMixingWithOthers;
    uint8_t padding[2];
};
static_assert(sizeof(IOSDriverData) == 8, "the driver data keeps its published size");

// Joins the two 32-bit halves into one tick count: high 1 and low 5 give 4294967301. Ticks are
// output samples, which is why times in seconds are multiplied by SoftwareRate before they are
// compared with this clock.
uint64_t ReadDSPClock(FMOD::System* system)
{
    unsigned int high = 0;
    unsigned int low = 0;
    system->getDSPClock(&high, &low);
    return (uint64_t(high) << 32) | low;
}

int SoftwareRate(FMOD::System* system)
{
    int rate = 0;
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

} // namespace

#define CHECK_KIT(call, text) ORLEN_CHECK_KIT(kAudioManagerFile, call, text)

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The lists are circular around a head node, and an empty one points at itself.
    // GetAudioListener relies on that, so the heads must be set before anything is linked.
    m_PlayingSources.MakeEmptyHead();
    m_ScheduledSources.MakeEmptyHead();
    m_Listeners.MakeEmptyHead();
}

void AudioManager::Reset()
{
    Super::Reset();
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    // Zero means no preference for the sample rate and the buffer size: SetupOutput then keeps the
    // values the kit already has.
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = 512;
    m_RealVoiceCount = 32;
    m_SpatializerPlugin = "";
    m_DisableAudio = false;
}

// Brings loaded values into range before start-up hands them to the kit. A buffer size of 10000
// becomes 8192, and a voice count of 0 becomes 1.
void AudioManager::CheckConsistency()
{
    Super::CheckConsistency();
    auto clamp = [](auto& value, auto low, auto high) {
        // A NaN volume or scale is out of every range: it becomes the low end.
        if (!(value >= low))
            value = low;
        else if (value > high)
            value = high;
    };
    // A NaN volume silences the whole mix: it takes the default, not the low end.
    m_Volume = HeldStoredSetting("volume", m_Volume, 0.0f, 1.0f, 1.0f);
    clamp(m_RolloffScale, 0.0f, 10.0f);
    clamp(m_DopplerFactor, 0.0f, 10.0f);
    clamp(m_DefaultSpeakerMode, 1, 7);
    // The low end stays 0 here and for the buffer size, because 0 is the "no preference" value and
    // must survive.
    clamp(m_SampleRate, 0, 96000);
    clamp(m_DSPBufferSize, 0, 8192);
    clamp(m_VirtualVoiceCount, 1, 4095);
    clamp(m_RealVoiceCount, 1, 255);
}

// Start-up steps report through this one. The kit's error text is appended directly to the given
// text, so callers end theirs with a separator.
bool AudioManager::CheckKitResult(FMOD_RESULT result, const char* text)
{
    if (result == FMOD_OK)
        return true;
    ErrorString(std::string(text) + FMOD_ErrorString(result));
    return false;
}

// ---- start-up ----

bool AudioManager::InitializeAudioSystem()
{
    if (m_DisableAudio)
        return false;
    FMOD::Debug_SetLevel(unsigned(std::strtoul(GetFirstCommandLineOptionValue("fmoddebuglevel").c_str(), nullptr, 10)));
    if (m_System == nullptr)
    {
        // The allocator has to be in place before the first system is created, so that whatever
        // the kit allocates comes from and returns to the same callbacks. A restart finds m_System
        // still set and skips this whole block.
        FMOD::Memory_Initialize(nullptr, 0, AudioKitAlloc, AudioKitRealloc, AudioKitFree, FMOD_MEMORY_ALL);
        FMOD::System* system = nullptr;
        if (!CheckKitResult(FMOD::System_Create(&system), "FMOD failed to initialize ... "))
            return false;
        m_System = system;
        m_System->setFileSystem(AudioKitFileOpen, AudioKitFileClose, AudioKitFileRead, AudioKitFileSeek, nullptr, nullptr, -1);
    }
    if (StartKitSystem())
        return true;
    // A half-started system is no use to anyone and would hold the device: it goes.
    ReleaseGroupsAndMasterDSP();
    CHECK_KIT(m_System->release(), "m_FMODSystem->release()");
    m_System = nullptr;
    return false;
}

// Configures and initializes the system, then builds the objects on it. Any false return leaves
// the parts made so far in the members, and InitializeAudioSystem releases them.
bool AudioManager::StartKitSystem()
{
    if (!SetupOutput())
        return false;
    if (!CheckKitResult(m_System->setStreamBufferSize(kStreamBufferBytes, FMOD_TIMEUNIT_RAWBYTES), "FMOD failed to initialize ... "))
        return false;
    if (!CheckKitResult(m_System->setCallback(DeviceListChangedCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckKitResult(m_System->set3DRolloffCallback(&AudioSource::RolloffCallback), "FMOD failed to setup channel callbacks ... "))
        return false;
    if (!CheckKitResult(m_System->getMasterChannelGroup(&m_ChannelGroup_FMODMaster), "FMOD failed to setup channel groups ... "))
        return false;

    // The host state is filled before the master DSP is created, because the new instance is given
    // a pointer to it.
    HostState& host = GetAudioHostState();
    host.sampleRate = uint32_t(SoftwareRate(m_System));
    host.dspBufferSize = uint32_t(m_DSPBufferSize);
    host.dspClock = ReadDSPClock(m_System);

    // The definition must outlive the instance made from it; ReleaseGroupsAndMasterDSP takes them
    // down in the opposite order. A null instance is tolerated, and start-up goes on without it.
    m_MasterDSPDefinition = EffectDefinitionEntry::Create(MakeMasterDSPDefinition(), false);
    m_MasterDSP = m_MasterDSPDefinition->CreateInstance(m_System, &host, nullptr);
    if (m_MasterDSP != nullptr)
        CHECK_KIT(m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, nullptr), "m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, NULL)");

    // Builds two chains under the master: FX_IgnoreVol with FX_UseVol inside it, and
    // NoFX_IgnoreVol with NoFX_UseVol inside it. Volume is set on the two inner groups only, so
    // sounds placed directly in an outer group keep their level. The && chain stops at the first
    // failure, leaving the later pointers null for the release code to skip.
    const bool groupsMade =
        CheckKitResult(m_System->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVol), "FMOD failed to setup channel groups ... ") &&
        CheckKitResult(m_System->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVol), "FMOD failed to setup channel groups ... ") &&
        CheckKitResult(m_System->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVol), "FMOD failed to setup channel groups ... ") &&
        CheckKitResult(m_System->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVol), "FMOD failed to setup channel groups ... ") &&
        CheckKitResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVol), "FMOD failed to setup channel groups ... ") &&
        CheckKitResult(m_ChannelGroup_FX_IgnoreVol->addGroup(m_ChannelGroup_FX_UseVol), "FMOD failed to setup channel groups ... ") &&
        CheckKitResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVol), "FMOD failed to setup channel groups ... ") &&
        CheckKitResult(m_ChannelGroup_NoFX_IgnoreVol->addGroup(m_ChannelGroup_NoFX_UseVol), "FMOD failed to setup channel groups ... ");
    if (!groupsMade)
        return false;

    RerouteReverbToMaster();

    // Records what was asked for, not what the device granted. A fallback to stereo or to another
    // sample rate therefore doesn't look like a settings change, and the next load doesn't restart
    // the system for it.
    m_ActiveSettings = ActiveAudioSettings{m_DefaultSpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount};
    m_SoundManager = ORLEN_NEW(SoundManager, kMemAudio)(m_System);
    return true;
}

// Everything that shapes the mixer (output, speaker mode, buffer size, format, software channels)
// is set before init, since the kit takes these settings only on a system that isn't initialized.
// CloseAudioSystem puts the system back into that state, which lets a restart run the same steps.
bool AudioManager::SetupOutput()
{
    int driverCount = 0;
    if (!CheckKitResult(m_System->getNumDrivers(&driverCount), "FMOD failed to get number of drivers ... "))
        return false;
    // Without a device the null output is chosen, so the system still starts and its clock and
    // sources keep working silently.
    if (driverCount == 0 || m_DisableAudio)
    {
        if (!CheckKitResult(m_System->setOutput(FMOD_OUTPUTTYPE_NOSOUND), "FMOD failed to initialize nosound device ... "))
            return false;
    }
    int driver = 0;
    m_System->getDriver(&driver);
    if (!CheckKitResult(m_System->getDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerMode),
                        "FMOD failed to get driver capabilities ... "))
        return false;

    // The project's mode is capped at what the driver reports: a wanted 6 on a driver reporting 2
    // becomes 2. Prologic is exempt because it is encoded into a stereo signal, so its higher
    // number doesn't mean more output channels.
    int speakerMode = m_DefaultSpeakerMode;
    if (m_DriverSpeakerMode < speakerMode && speakerMode != FMOD_SPEAKERMODE_PROLOGIC)
        speakerMode = m_DriverSpeakerMode;
    // Looked up for the profiler; this kit has none to connect.
    (void)HasCommandLineOption("fmodprofiler");

    IOSDriverData driverData{};
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool overrideIPodMusic = settings != nullptr && settings->m_OverrideIPodMusic;
    const bool prepareForRecording = settings != nullptr && settings->m_PrepareIOSForRecording;
    // Recording wins over the music override when both are set. Missing player settings count as
    // both off, which gives category 1 with mixing allowed.
    driverData.audioCategory = prepareForRecording ? 4u : overrideIPodMusic ? 2u : 1u;
    driverData.allowMixingWithOthers = overrideIPodMusic ? 0 : 1;

    if (m_System->setSpeakerMode(speakerMode) != FMOD_OK)
    {
        LogMessageSink("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.", 0,
                       __FILE__, __LINE__, kLogModeWarning, 0, 0, 0);
        if (!CheckKitResult(m_System->setSpeakerMode(FMOD_SPEAKERMODE_STEREO), "FMOD failed to set speaker mode ... "))
            return false;
    }
    // Only the length is replaced. The buffer count is read first and handed back, because the kit
    // sets both in one call.
    if (m_DSPBufferSize != 0)
    {
        unsigned int length = 0;
        int count = 0;
        if (!CheckKitResult(m_System->getDSPBufferSize(&length, &count), "FMOD failed to get DSP Buffer size ... "))
            return false;
        if (!CheckKitResult(m_System->setDSPBufferSize(unsigned(m_DSPBufferSize), count), "FMOD failed to set DSP Buffer size ... "))
            return false;
    }
    int rate = 0;
    int format = 0;
    int outputChannels = 0;
    int inputChannels = 0;
    int resampler = 0;
    if (!CheckKitResult(m_System->getSoftwareFormat(&rate, &format, &outputChannels, &inputChannels, &resampler, nullptr),
                        "FMOD failed to get driver capabilities ... "))
        return false;
    // A sample rate of 0 keeps the rate just read. If the kit refuses the project's rate as
    // invalid, the call is repeated with the rate just read; other errors go straight to the check
    // below and end start-up.
    FMOD_RESULT result = m_System->setSoftwareFormat(m_SampleRate != 0 ? m_SampleRate : rate, format, 0, kMaxInputChannels, resampler);
    if (result == FMOD_ERR_INVALID_PARAM)
        result = m_System->setSoftwareFormat(rate, format, 0, kMaxInputChannels, resampler); // the device's rate
    if (!CheckKitResult(result, "FMOD failed to get driver capabilities ... "))
        return false;
    if (!CheckKitResult(m_System->setSoftwareChannels(m_RealVoiceCount), "FMOD failed to set software channel count ... "))
        return false;
    // A device that can't be opened isn't fatal: the null output is tried once with the same voice
    // count, and only a second failure ends start-up. driverData lives on this stack frame, so it
    // is valid just for the init calls.
    if (m_System->init(m_VirtualVoiceCount, 0, &driverData) != FMOD_OK)
    {
        ErrorString("FMOD failed to initialize the output device, attempting to initialize the null output.");
        m_System->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
        if (!CheckKitResult(m_System->init(m_VirtualVoiceCount, 0, &driverData), "FMOD failed to initialize ... "))
            return false;
    }
    return true;
}

// Moves the kit's reverb units from beside the master group's head to a unit two inputs below it,
// so their output passes through the master group's own chain. If a link on the way is missing,
// the graph stays as it is and start-up continues.
void AudioManager::RerouteReverbToMaster()
{
    FMOD::DSP* dspMaster = nullptr;
    FMOD::DSP* dspMasterParent = nullptr;
    FMOD::DSP* dspTarget = nullptr;
    if (!CHECK_KIT(m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster), "m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster)") ||
        dspMaster == nullptr)
        return;
    // The head's output leads to the parent, whose inputs hold the reverb units to look for. The
    // head's first input, followed once more through its own first input, gives the new target.
    if (!CHECK_KIT(dspMaster->getOutput(0, &dspMasterParent, nullptr), "dspMaster->getOutput(0, &dspMasterParent, NULL)") ||
        dspMasterParent == nullptr)
        return;
    if (!CHECK_KIT(dspMaster->getInput(0, &dspTarget, nullptr), "dspMaster->getInput(0, &dspTarget, NULL)") || dspTarget == nullptr)
        return;
    if (!CHECK_KIT(dspTarget->getInput(0, &dspTarget, nullptr), "dspTarget->getInput(0, &dspTarget, NULL)") || dspTarget == nullptr)
        return;
    int numInputs = 0;
    if (!CHECK_KIT(dspMasterParent->getNumInputs(&numInputs), "dspMasterParent->getNumInputs(&numInputs)"))
        return;
    for (int n = 0; n < numInputs; ++n)
    {
        FMOD::DSP* dspToBeRerouted = nullptr;
        if (!CHECK_KIT(dspMasterParent->getInput(n, &dspToBeRerouted, nullptr), "dspMasterParent->getInput(n, &dspToBeRerouted, NULL)") ||
            dspToBeRerouted == nullptr)
            continue;
        char namebuf[32] = {};
        CHECK_KIT(dspToBeRerouted->getInfo(namebuf, nullptr, nullptr, nullptr, nullptr), "dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL)");
        if (std::strcmp(namebuf, "SFX Reverb") != 0)
            continue;
        // Drops the unit's outputs and keeps its inputs, so whatever feeds the reverb stays
        // connected while it moves.
        CHECK_KIT(dspToBeRerouted->disconnectAll(false, true), "dspToBeRerouted->disconnectAll(false, true)");
        CHECK_KIT(dspTarget->addInput(dspToBeRerouted, nullptr), "dspTarget->addInput(dspToBeRerouted, NULL)");
        // The unit left the parent's inputs: the next one took its index.
        --n;
        // With three inputs and the reverb at index 1, n falls to 0 and the count to 2. The loop
        // then reads index 1 again, which now holds the former third input.
        --numInputs;
    }
}

// Compares the loaded settings with those recorded at the last successful start. Volume, Doppler
// factor and rolloff scale are not part of it, since they can change on a running system.
bool AudioManager::ActiveSettingsDiffer() const
{
    return !(m_ActiveSettings ==
             ActiveAudioSettings{m_DefaultSpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount});
}

void AudioManager::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (m_DisableAudio)
        return;
    if (m_System == nullptr)
    {
        // A start-up that fails releases what it made: no system, and no retry until the next load.
        InitializeAudioSystem();
        m_Paused = false;
        if (m_System == nullptr)
            return;
    }
    // Right after a first start the two sets are equal, so this restarts only a system that was
    // already running. The reload can fail and leave no system, hence the second test.
    if (ActiveSettingsDiffer())
    {
        ReloadAudioSystem();
        if (m_System == nullptr)
            return;
    }
    // The volume goes to the two inner groups, never to the master, so the outer groups stay
    // unaffected. It is applied after a possible reload because the groups are then new objects.
    m_CurrentVolume = m_Volume;
    if (m_ChannelGroup_FX_UseVol != nullptr)
        CHECK_KIT(m_ChannelGroup_FX_UseVol->setVolume(m_CurrentVolume), "m_ChannelGroup_FX_UseVol->setVolume(m_Volume)");
    if (m_ChannelGroup_NoFX_UseVol != nullptr)
        CHECK_KIT(m_ChannelGroup_NoFX_UseVol->setVolume(m_CurrentVolume), "m_ChannelGroup_NoFX_UseVol->setVolume(m_Volume)");
    CHECK_KIT(m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale), "m_FMODSystem->set3DSettings(m_DopplerFactor, 1, m_RolloffScale)");
}

// ---- per frame ----

void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    // Scheduled sources move to the playing list first, so one that starts in this frame also gets
    // its update in this frame.
    ProcessScheduledSources();
    ForEachInList(m_Listeners, [](AudioListenerEntry& listener) { listener.Update(); });
    ForEachInList(m_PlayingSources, [](AudioSourceEntry& source) { source.Update(); });

    HostState& host = GetAudioHostState();
    host.sampleRate = uint32_t(SoftwareRate(m_System));
    uint32_t flags = host.flags.load() | kHostFlagRunning;
    const PlayerPauseQuery pauseQuery = GetPlayerPauseQuery();
    const bool playerPaused = pauseQuery != nullptr && pauseQuery() != 0;
    flags = playerPaused ? (flags | kHostFlagPlayerPaused) : (flags & ~kHostFlagPlayerPaused);
    // The running flag is set again each frame, and the pause flag follows the player's answer.
    // Without a pause query the player counts as not paused.
    host.flags = flags;

    CHECK_KIT(m_System->update(), "m_FMODSystem->update()");
    // The device callback only raises this flag, because a reload closes the system that is making
    // the callback. The flag is cleared before the reload, so a request raised during it is kept
    // for the next frame.
    if (m_ReloadRequested)
    {
        m_ReloadRequested = 0;
        ReloadAudioSystem();
    }
    DeliverConfigurationChanged();
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    ForEachInList(m_Listeners, [](AudioListenerEntry& listener) { listener.FixedUpdate(); });
    ForEachInList(m_PlayingSources, [](AudioSourceEntry& source) { source.FixedUpdate(); });
}

// Gives each scheduled source its start tick and moves it to the playing list. The callback
// unlinks the entry being visited, so the walk relies on ForEachInList tolerating that.
void AudioManager::ProcessScheduledSources()
{
    const uint64_t now = ReadDSPClock(m_System);
    ForEachInList(m_ScheduledSources, [&](AudioSourceEntry& source) {
        const double time = source.scheduledTime;
        // Zero means start at once: no delay is set on the channel, and the source only changes
        // lists.
        if (time != 0.0)
        {
            const double rate = double(SoftwareRate(m_System));
            // A positive time is on the audio clock, which stands still while paused; a negative
            // one is a delay from now.
            const uint64_t start = time > 0.0 ? uint64_t(time * rate) + m_PausedTicks : uint64_t(-time * rate) + now;
            // At 48000 Hz with 24000 paused ticks, a time of 2.0 starts at tick 96000 + 24000 =
            // 120000, while -0.5 starts 24000 ticks after now. The kit takes the tick as two
            // 32-bit halves.
            if (SoundChannelInstance* channel = source.GetScheduledChannel())
                channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, uint32_t(start >> 32), uint32_t(start));
            source.SetHasScheduledStart();
        }
        source.scheduledNode.Unlink();
        // Unlinked first because the source may already be in the playing list, and one node can
        // hold only one place.
        source.playingNode.Unlink();
        source.playingNode.InsertBefore(m_PlayingSources);
        source.OnScheduledPlayStarted();
    });
    UnlinkAllInList(m_ScheduledSources);
}

// ---- pause ----

void AudioManager::SetPause(bool paused)
{
    if (m_Paused == paused)
        return;
    m_Paused = paused;
    UpdatePauseState();
}

void AudioManager::SetApplicationPause(bool paused)
{
    if (m_ApplicationPaused == paused)
        return;
    m_ApplicationPaused = paused;
    UpdatePauseState();
}

// Measures paused time on the kit's clock, which keeps running during a pause. Both pause flags
// share one interval: it opens with the first and closes when neither is set. Paused at tick 1000
// and resumed at 5000, the total grows by 4000, which ProcessScheduledSources adds to later
// absolute start times.
void AudioManager::UpdatePauseState()
{
    if (m_System == nullptr)
        return;
    const uint64_t now = ReadDSPClock(m_System);
    if (m_Paused || m_ApplicationPaused)
    {
        // Zero marks "no pause open". A second pause flag set during a pause must not move the
        // start, or the ticks before it would be lost.
        if (m_PauseStartClock == 0)
            m_PauseStartClock = now;
    }
    else if (m_PauseStartClock != 0)
    {
        m_PausedTicks += now - m_PauseStartClock;
        m_PauseStartClock = 0;
    }
    ForEachInList(m_PlayingSources, [](AudioSourceEntry& source) { source.UpdatePauseState(); });
}

uint64_t AudioManager::GetDSPClock() const
{
    return m_System != nullptr ? ReadDSPClock(m_System) : 0;
}

// ---- sources and listeners ----

void AudioManager::ScheduleSource(AudioSourceEntry& source, double time)
{
    // Scheduling again moves the source to the end of the queue and replaces its time, so it is
    // never queued twice.
    source.scheduledNode.Unlink();
    source.scheduledNode.InsertBefore(m_ScheduledSources);
    source.scheduledTime = time;
}

void AudioManager::UnScheduleSource(AudioSourceEntry& source)
{
    source.scheduledNode.Unlink();
}

// The list nodes live inside the source, so it has to leave both lists before it is destroyed;
// otherwise the next walk would follow a dangling node.
void AudioManager::RemoveAudioSource(AudioSourceEntry& source)
{
    source.scheduledNode.Unlink();
    source.playingNode.Unlink();
}

void AudioManager::AddAudioListener(AudioListenerEntry& listener)
{
    listener.listenerNode.Unlink();
    listener.listenerNode.InsertBefore(m_Listeners);
}

void AudioManager::RemoveAudioListener(AudioListenerEntry& listener)
{
    listener.listenerNode.Unlink();
}

AudioListenerEntry* AudioManager::GetAudioListener() const
{
    // The head's next node is the longest-linked listener. Adding a listener again moves it to the
    // end and can change which one is returned.
    return m_Listeners.next != &m_Listeners ? m_Listeners.next->owner : nullptr;
}

void AudioManager::SetListenerAttributes(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity, const FMOD_VECTOR& forward,
                                         const FMOD_VECTOR& up)
{
    if (m_System != nullptr)
        CHECK_KIT(m_System->set3DListenerAttributes(0, &position, &velocity, &forward, &up),
                  "m_FMODSystem->set3DListenerAttributes(0, &pos, &vel, &forward, &up)");
}

namespace
{
std::atomic<uint64_t> s_UpdatePhaseLevels{0};
}

// Returns 1 when the object or one of its ancestors carries a Rigidbody, otherwise 2. The search
// stops at the nearest one: with the body on the grandparent it visits three transforms and
// returns 1.
int AudioManager::ChooseUpdatePhase(GameObject& gameObject) const
{
    // Each listener and source asks once; walking every one's ancestors would cost a chain of them
    // its depth squared, for an answer known beforehand.
    if (!IsClassRegistered(kClassRigidbody))
        return 2;
    for (Transform* transform = gameObject.GetTransformComponent(); transform != nullptr; transform = transform->GetParent())
    {
        s_UpdatePhaseLevels.fetch_add(1, std::memory_order_relaxed);
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner != nullptr && owner->FindComponentByExactClass(kClassRigidbody) != nullptr)
            return 1;
    }
    // An object without a transform never enters the loop, so its own components are checked here.
    if (gameObject.GetTransformComponent() == nullptr && gameObject.FindComponentByExactClass(kClassRigidbody) != nullptr)
        return 1;
    return 2;
}

uint64_t AudioManager::GetUpdatePhaseLevelCount()
{
    return s_UpdatePhaseLevels.load(std::memory_order_relaxed);
}

// ---- sounds that are not resources ----

FMOD::Sound* AudioManager::CreateSoundFromDownload(const void* nameOrData, int audioType, int sampleFormat, int frequency,
                                                   int channels, bool stream, bool compressed,
                                                   const FMOD_CREATESOUNDEXINFO& downloadCallbacks)
{
    if (m_System == nullptr)
        return nullptr;
    // Only the four file callbacks are taken from the caller's structure; the rest starts at zero
    // and is filled from the arguments. cbsize must hold the structure's size, because the kit
    // uses it to recognize the layout.
    FMOD_CREATESOUNDEXINFO exinfo;
    std::memset(&exinfo, 0, sizeof(exinfo));
    exinfo.cbsize = sizeof(exinfo);
    exinfo.decodebuffersize = 16384;
    exinfo.defaultfrequency = frequency;
    exinfo.format = sampleFormat;
    exinfo.numchannels = channels;
    exinfo.suggestedsoundtype = audioType;
    // The same pointer serves as the sound's name and as its user data. With file callbacks set,
    // the kit passes it to them instead of opening a file itself.
    exinfo.userdata = const_cast<void*>(nameOrData);
    exinfo.useropen = downloadCallbacks.useropen;
    exinfo.userclose = downloadCallbacks.userclose;
    exinfo.userread = downloadCallbacks.userread;
    exinfo.userseek = downloadCallbacks.userseek;
    FMOD_MODE mode = FMOD_3D | FMOD_SOFTWARE | FMOD_LOOP_NORMAL;
    mode |= audioType == FMOD_SOUND_TYPE_MPEG ? FMOD_MPEGSEARCH : FMOD_IGNORETAGS;
    // Streaming takes precedence: compressed matters only when stream is false. A raw sound has no
    // header, so FMOD_OPENRAW makes the kit rely on the format, channel count and frequency given
    // above.
    mode |= stream ? FMOD_CREATESTREAM : compressed ? FMOD_CREATECOMPRESSEDSAMPLE : FMOD_CREATESAMPLE;
    if (audioType == FMOD_SOUND_TYPE_RAW)
        mode |= FMOD_OPENRAW;
    FMOD::Sound* sound = nullptr;
    if (m_System->createSound(static_cast<const char*>(nameOrData), mode, &exinfo, &sound) != FMOD_OK)
        return nullptr;
    // The sound is created with looping enabled and then switched to play once.
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

// Creates a stream without a file behind it: the kit asks pcmRead for samples, and the clip
// travels along as user data.
FMOD::Sound* AudioManager::CreateMovieStream(void* clip, FMOD_SOUND_PCMREADCALLBACK pcmRead)
{
    if (m_System == nullptr)
        return nullptr;
    FMOD_CREATESOUNDEXINFO exinfo;
    std::memset(&exinfo, 0, sizeof(exinfo));
    exinfo.cbsize = sizeof(exinfo);
    // The movie's length isn't known, so the largest value stands in for it. In mono 16-bit at
    // 22050 Hz that is 44100 bytes a second, or about 27 hours.
    exinfo.length = 0xFFFFFFFFu;
    exinfo.numchannels = 1;
    exinfo.defaultfrequency = 22050;
    exinfo.format = FMOD_SOUND_FORMAT_PCM16;
    // Counted in samples, so each refill covers 4096 / 22050, about 0.19 seconds.
    exinfo.decodebuffersize = 4096;
    exinfo.pcmreadcallback = pcmRead;
    exinfo.userdata = clip;
    const FMOD_MODE mode = FMOD_IGNORETAGS | FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
    FMOD::Sound* sound = nullptr;
    if (m_System->createSound(nullptr, mode, &exinfo, &sound) != FMOD_OK)
        return nullptr;
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

EffectDefinitionEntry* AudioManager::GetSpatializerDefinition()
{
    return m_EffectDefinitions.FindSpatializer(m_DisableAudio, m_SpatializerPlugin.c_str());
}

EffectDefinitionEntry** AudioManager::GetEffectDefinitions(uint32_t& count)
{
    return m_EffectDefinitions.Refresh(m_DisableAudio, count);
}

// ---- device changes, reloads and their notification ----

FMOD_RESULT AudioManager::DeviceListChangedCallback(FMOD::System* system, int type, void*, void*)
{
    if (type != FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return FMOD_OK;
    int driverCount = 0;
    const FMOD_RESULT countResult = system->getNumDrivers(&driverCount);
    if (countResult != FMOD_OK || driverCount == 0)
        return countResult;
    const FMOD_RESULT result = system->setDriver(0);
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr)
    {
        // Both flags are set even when the switch succeeds, so scripts hear of a new device
        // without a reload. Only a failed switch also asks for one.
        manager->m_ConfigurationChanged = 1;
        manager->m_DeviceWasChanged = 1;
    }
    if (result != FMOD_OK)
    {
        const std::string message = std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                                    FMOD_ErrorString(result) + "). Attempting to reset sound system.";
        WarningString(message);
        if (manager != nullptr)
            manager->m_ReloadRequested = 1;
    }
    return result;
}

// Restarts the system and rebuilds what depended on it, in order: clips first, because closing
// released their sounds, then the sources that play them, then listener and script filters. A
// failed restart still runs these steps and leaves m_System null, so callers test it afterwards.
void AudioManager::ReloadAudioSystem()
{
    if (m_System == nullptr)
        return;
    CloseAudioSystem();
    InitializeAudioSystem();
    ForEachLiveObject<AudioClip>([](AudioClip& clip) {
        // A clip made at run time (a download, a script) has no stored form to read again.
        if (clip.IsPersistent())
            clip.ReloadFromDisk();
        else
            clip.ReloadSound();
    });
    ForEachLiveObject<AudioSource>([](AudioSource& source) { source.AwakeAfterLoad(0); });
    ForEachInList(m_Listeners, [](AudioListenerEntry& listener) { listener.ApplyFilters(); });
    ForEachLiveObject<MonoBehaviour>([](MonoBehaviour& behaviour) {
        // The unit may be created anew here, while the saved bypass state lives in the filter
        // object and is put back. Without a filter object the bypass follows the script: enabled
        // means not bypassed.
        auto* dsp = reinterpret_cast<FMOD::DSP*>(behaviour.GetOrCreateAudioFilterDSP());
        if (dsp == nullptr)
            return;
        void* filter = nullptr;
        if (dsp->getUserData(&filter) != FMOD_OK || filter == nullptr)
        {
            ErrorString("result = dsp->getUserData((void**)&customFilter)");
            CHECK_KIT(dsp->setBypass(!behaviour.GetEnabled()), "dsp->setBypass(!behaviour->GetEnabled())");
        }
        else
            CHECK_KIT(dsp->setBypass(static_cast<AudioCustomFilter*>(filter)->m_SavedBypassState),
                      "dsp->setBypass(customFilter->m_SavedBypassState)");
    });
    // A reload is always reported. The handler is told that the device changed only if the device
    // callback had set its flag before.
    m_ConfigurationChanged = 1;
    DeliverConfigurationChanged();
}

void AudioManager::SetConfigurationChangedHandlerForTesting(ConfigurationChangedHandler handler)
{
    SetConfigurationChangedTestHandlerForTesting(handler);
}

AudioManager::ConfigurationChangedHandler AudioManager::GetConfigurationChangedHandler()
{
    // A test handler replaces the managed call; otherwise the default is returned, so the result
    // can be called without a null check.
    ConfigurationChangedHandler handler = GetConfigurationChangedTestHandler();
    return handler != nullptr ? handler : &AudioManager::InvokeManagedConfigurationChanged;
}

void AudioManager::InvokeManagedConfigurationChanged(bool deviceWasChanged)
{
    if (!IsScriptingRuntimeRunning())
        return;
    ScriptingInvocation invocation("OrlenEngine.dll", "OrlenEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged");
    // If the managed method isn't found, the notification is dropped silently.
    if (invocation.method.IsNull())
        return;
    invocation.arguments.AddBoolean(deviceWasChanged);
    ScriptingExceptionPtr exception = nullptr;
    invocation.InvokeWithOptions(&exception, 0);
}


void AudioManager::DeliverConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    // Both flags are cleared before the handler runs, so a change it causes counts as new and
    // isn't wiped out on return.
    m_ConfigurationChanged = 0;
    const bool deviceWasChanged = m_DeviceWasChanged != 0;
    m_DeviceWasChanged = 0;
    // A handler that resets the audio comes back here through ReloadAudioSystem. Depths 0 and 1
    // call it, and the third nested delivery, at depth 2, only logs the error. The counter rises
    // in every case, which matches the single decrement below.
    if (m_ConfigurationChangedDepth++ < kMaxNestedConfigurationChanges)
        GetConfigurationChangedHandler()(deviceWasChanged);
    else
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been "
                    "aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration "
                    "in response to device changes.");
    --m_ConfigurationChangedDepth;
}

// ---- shutdown ----

void AudioManager::ReleaseGroupsAndMasterDSP()
{
    FMOD::ChannelGroup** groups[] = {&m_ChannelGroup_FX_IgnoreVol, &m_ChannelGroup_NoFX_IgnoreVol, &m_ChannelGroup_FX_UseVol,
                                     &m_ChannelGroup_NoFX_UseVol};
    for (FMOD::ChannelGroup** group : groups)
    {
        if (*group != nullptr)
            CHECK_KIT((*group)->release(), "channelGroup->release()");
        *group = nullptr;
    }
    if (m_MasterDSP != nullptr)
        CHECK_KIT(m_MasterDSP->release(), "m_MasterDSP->release()");
    m_MasterDSP = nullptr;
    if (m_MasterDSPDefinition != nullptr)
        m_MasterDSPDefinition->Destroy();
    m_MasterDSPDefinition = nullptr;
    // Only forgotten, not released: the master group was obtained from the system, not created
    // here.
    m_ChannelGroup_FMODMaster = nullptr;
}

// Takes down everything on the system but keeps the system object, so InitializeAudioSystem can
// configure it again. Bypass states are read first, while the DSP units still exist. Clips release
// their sounds before the sound manager goes, and the kit is closed last.
void AudioManager::CloseAudioSystem()
{
    if (m_System == nullptr)
        return;
    // Script filters keep their bypass across the restart; sources give back their groups.
    ForEachLiveObject<MonoBehaviour>([](MonoBehaviour& behaviour) {
        auto* dsp = reinterpret_cast<FMOD::DSP*>(behaviour.GetAudioFilterDSP());
        if (dsp == nullptr)
            return;
        void* filter = nullptr;
        if (CHECK_KIT(dsp->getUserData(&filter), "result = dsp->getUserData((void**)&customFilter)") && filter != nullptr)
            CHECK_KIT(dsp->getBypass(&static_cast<AudioCustomFilter*>(filter)->m_SavedBypassState),
                      "result = dsp->getBypass(&customFilter->m_SavedBypassState)");
    });
    ForEachLiveObject<AudioSource>([](AudioSource& source) { source.ReleaseGroups(); });
    ReleaseGroupsAndMasterDSP();
    ForEachLiveObject<AudioClip>([](AudioClip& clip) { clip.ReleaseSound(); });
    if (m_SoundManager != nullptr)
        ORLEN_DELETE(m_SoundManager, kMemAudio); // waits for sounds still loading
    m_SoundManager = nullptr;
    CHECK_KIT(m_System->close(), "m_FMODSystem->close()");
}

void AudioManager::CleanupBeforeDestroy()
{
    // Sources and listeners can outlive the manager. Unlinking them first keeps their nodes from
    // pointing at list heads that are about to disappear.
    UnlinkAllInList(m_PlayingSources);
    UnlinkAllInList(m_ScheduledSources);
    UnlinkAllInList(m_Listeners);
    if (m_System != nullptr)
    {
        CloseAudioSystem();
        CHECK_KIT(m_System->release(), "m_FMODSystem->release()");
        m_System = nullptr;
    }
    // The buffers survive reloads and go only here, after the system that runs the filters has
    // been closed.
    if (m_CustomFilterBuffers != nullptr)
        ORLEN_DELETE(m_CustomFilterBuffers, kMemAudio);
    m_CustomFilterBuffers = nullptr;
    m_EffectDefinitions.Clear();
    Super::CleanupBeforeDestroy();
}

// ---- access ----

AudioManager* GetAudioManagerPtr()
{
    return ObjectCast<AudioManager>(GetManagerFromSlot(kAudioManagerSlot));
}

AudioManager& GetAudioManager()
{
    // The caller must know that the manager exists; code that may run without one uses
    // GetAudioManagerPtr and tests the result.
    return *GetAudioManagerPtr();
}

FMOD::System* GetFMODSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Null means either no manager or no running system, so one test covers both.
    return manager != nullptr ? manager->GetFMODSystem() : nullptr;
}

SoundManager* GetSoundManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSoundManager() : nullptr;
}

CustomFilterBuffers& AudioManager::GetCustomFilterBuffers()
{
    // Created on first use, by a filter or by the start-up callback below, and then kept until
    // CleanupBeforeDestroy.
    if (m_CustomFilterBuffers == nullptr)
        m_CustomFilterBuffers = ORLEN_NEW(CustomFilterBuffers, kMemAudio)();
    return *m_CustomFilterBuffers;
}

void AudioManager::ReallocateCustomFilterBuffers()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->GetCustomFilterBuffers().Reallocate();
}

void AudioManager::InitializeClass()
{
    // The global managers include the scripting manager, so the managed domain the pool's arrays
    // belong to exists by then.
    GetCallbackListRegistry().afterGlobalManagersPreloaded.Register(&AudioManager::ReallocateCustomFilterBuffers);
}

void AudioManager::CleanupClass()
{
    // Must name the same function as InitializeClass registered, or the registry would keep
    // calling it after the class is cleaned up.
    GetCallbackListRegistry().afterGlobalManagersPreloaded.Unregister(&AudioManager::ReallocateCustomFilterBuffers);
}

void RegisterClassCallbacks_AudioManager()
{
    RegisterClassCallbacks(AudioManager::kClassID, &RegisterObjectClass<AudioManager>, &AudioManager::InitializeClass, nullptr,
                           &AudioManager::CleanupClass);
}

#undef CHECK_KIT
