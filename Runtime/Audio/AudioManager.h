#pragma once
// The project's audio manager (manager slot 3) and the only owner of the kit's system object. It
// holds the serialised audio settings, starts the kit with its fall-backs, builds the channel-group
// tree every sound plays into, owns the sound manager and the master DSP, drives the playing
// sources and the listeners, keeps the pause bookkeeping of the audio clock, restarts the kit when
// the settings or the default device change and tells scripts about it. Main thread only.
#include <cstdint>
#include <string>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioEffectAdapter.h"
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"

class SoundManager;
class CustomFilterBuffers;
class SoundChannelInstance;
class GameObject;
class AudioSourceEntry;
class AudioListenerEntry;

struct AudioSourceListNode : IntrusiveListNode<AudioSourceListNode, AudioSourceEntry>
{
    using IntrusiveListNode::IntrusiveListNode;
};
struct AudioListenerListNode : IntrusiveListNode<AudioListenerListNode, AudioListenerEntry>
{
    using IntrusiveListNode::IntrusiveListNode;
};

// What the audio manager drives of an audio source; the source embeds its list nodes.
class AudioSourceEntry
{
public:
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    // The pause flags changed.
    virtual void UpdatePauseState() = 0;
    // A scheduled play came due: the channel the start delay goes to (null when none), the flag
    // that the start was scheduled, then the update of its channels and pause state.
    virtual SoundChannelInstance* GetScheduledChannel() = 0;
    virtual void SetHasScheduledStart() = 0;
    virtual void OnScheduledPlayStarted() = 0;

    AudioSourceListNode playingNode{this};
    AudioSourceListNode scheduledNode{this};
    double scheduledTime = 0.0; // seconds: > 0 on the audio clock, < 0 a delay from now

protected:
    ~AudioSourceEntry() = default;
};

// What the audio manager drives of an audio listener.
class AudioListenerEntry
{
public:
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    // After a reload of the kit system: puts its script filters back on "FX_IgnoreVol".
    virtual void ApplyFilters() = 0;

    AudioListenerListNode listenerNode{this};

protected:
    ~AudioListenerEntry() = default;
};

// The settings the running kit system was started with.
struct ActiveAudioSettings
{
    int32_t speakerMode = 0;
    int32_t sampleRate = 0;
    int32_t dspBufferSize = 0;
    int32_t virtualVoiceCount = 0;
    int32_t realVoiceCount = 0;

    bool operator==(const ActiveAudioSettings&) const = default;
};

class AudioManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager, false)
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    // Applies the settings: starts the kit system, or restarts it when its start settings changed.
    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    // AudioManagerTransfer.cpp.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    bool InitializeAudioSystem();
    void CloseAudioSystem();
    void ReloadAudioSystem();

    void Update();
    void FixedUpdate();

    void SetPause(bool paused);
    void SetApplicationPause(bool paused);
    bool IsSourcePaused(bool ignoreListenerPause) const { return m_ApplicationPaused || (m_Paused && !ignoreListenerPause); }
    bool GetPause() const { return m_Paused; }
    bool GetApplicationPause() const { return m_ApplicationPaused; }
    uint64_t GetPausedTicks() const { return m_PausedTicks; }
    uint64_t GetDSPClock() const;

    void ScheduleSource(AudioSourceEntry& source, double time);
    void UnScheduleSource(AudioSourceEntry& source);
    void RemoveAudioSource(AudioSourceEntry& source);
    void AddAudioListener(AudioListenerEntry& listener);
    void RemoveAudioListener(AudioListenerEntry& listener);
    AudioListenerEntry* GetAudioListener() const;
    void SetListenerAttributes(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity, const FMOD_VECTOR& forward,
                               const FMOD_VECTOR& up);
    // 1 (the fixed step) for an object with a rigid body on it or an ancestor, else 2 (the frame).
    // While no rigid-body class is registered no object can have one, and the hierarchy is not read.
    int ChooseUpdatePhase(GameObject& gameObject) const;
    // The hierarchy levels ChooseUpdatePhase read in this process so far: tests hold a chain of
    // listeners to a count that does not grow with each one's depth.
    static uint64_t GetUpdatePhaseLevelCount();

    // Sounds for clips that are not resources; null without a kit system or on a failed creation.
    // downloadCallbacks: the download's open, close, read and seek callbacks.
    FMOD::Sound* CreateSoundFromDownload(const void* nameOrData, int audioType, int sampleFormat, int frequency,
                                         int channels, bool stream, bool compressed,
                                         const FMOD_CREATESOUNDEXINFO& downloadCallbacks);
    FMOD::Sound* CreateMovieStream(void* clip, FMOD_SOUND_PCMREADCALLBACK pcmRead);

    EffectDefinitionEntry* GetSpatializerDefinition();
    EffectDefinitionEntry** GetEffectDefinitions(uint32_t& count);

    SoundManager* GetSoundManager() const { return m_SoundManager; }
    // The managed arrays of script filters and script-fed clips; made on first request.
    CustomFilterBuffers& GetCustomFilterBuffers();
    FMOD::System* GetFMODSystem() const { return m_System; }
    FMOD::ChannelGroup* GetChannelGroup_FMODMaster() const { return m_ChannelGroup_FMODMaster; }
    FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVol; }
    FMOD::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVol; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVol; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVol; }
    FMOD::DSP* GetMasterDSP() const { return m_MasterDSP; }
    const ActiveAudioSettings& GetActiveSettings() const { return m_ActiveSettings; }
    float GetCurrentVolume() const { return m_CurrentVolume; }

    // The kit's system callback: a changed default device is selected, or a reload requested.
    static FMOD_RESULT DeviceListChangedCallback(FMOD::System* system, int type, void* data1, void* data2);

    // Scripts hear of a reconfigured audio system through this; the managed AudioSettings class by
    // default.
    using ConfigurationChangedHandler = void (*)(bool deviceWasChanged);
    static ConfigurationChangedHandler GetConfigurationChangedHandler();
    static void SetConfigurationChangedHandlerForTesting(ConfigurationChangedHandler handler);
    static void InvokeManagedConfigurationChanged(bool deviceWasChanged);

    static void InitializeClass();
    // Sizes the script arrays again for the current kit format and managed domain.
    static void ReallocateCustomFilterBuffers();
    static void CleanupClass();

    // The stored settings (AudioManagerTransfer.cpp has their names and ranges).
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;  // "Rolloff Scale"
    float m_DopplerFactor = 1.0f; // "Doppler Factor"
    int32_t m_DefaultSpeakerMode = FMOD_SPEAKERMODE_STEREO; // "Default Speaker Mode"
    int32_t m_SampleRate = 0;
    int32_t m_DSPBufferSize = 0;
    int32_t m_VirtualVoiceCount = 512;
    int32_t m_RealVoiceCount = 32;
    LabelledString m_SpatializerPlugin;
    bool m_DisableAudio = false;

private:
    // Start-up from the output on, on a system object that exists.
    bool StartKitSystem();
    bool SetupOutput();
    void ReleaseGroupsAndMasterDSP();
    void RerouteReverbToMaster();
    void ProcessScheduledSources();
    void UpdatePauseState();
    void DeliverConfigurationChanged();
    // "<text><kit error>" logged as an error for a failed start-up call.
    static bool CheckKitResult(FMOD_RESULT result, const char* text);
    bool ActiveSettingsDiffer() const;

    FMOD::System* m_System = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_IgnoreVol = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_UseVol = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVol = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_UseVol = nullptr;
    FMOD::DSP* m_MasterDSP = nullptr;
    EffectDefinitionEntry* m_MasterDSPDefinition = nullptr;
    unsigned int m_DriverCaps = 0;
    int m_DriverSpeakerMode = 0;
    ActiveAudioSettings m_ActiveSettings;
    float m_CurrentVolume = 1.0f;
    bool m_Paused = false;
    bool m_ApplicationPaused = false;
    uint64_t m_PauseStartClock = 0;
    uint64_t m_PausedTicks = 0;
    AudioSourceListNode m_PlayingSources;
    AudioSourceListNode m_ScheduledSources;
    AudioListenerListNode m_Listeners;
    uint8_t m_ConfigurationChanged = 0;
    uint8_t m_DeviceWasChanged = 0;
    uint8_t m_ReloadRequested = 0;
    int32_t m_ConfigurationChangedDepth = 0;
    SoundManager* m_SoundManager = nullptr;
    CustomFilterBuffers* m_CustomFilterBuffers = nullptr;
    EffectDefinitionList m_EffectDefinitions;
};

// The player's pause state (0 running), read into the audio host state each frame; set by the player.
using PlayerPauseQuery = int (*)();
PlayerPauseQuery GetPlayerPauseQuery();
void SetPlayerPauseQuery(PlayerPauseQuery query);

// The manager of slot 3; null before the global managers exist.
AudioManager* GetAudioManagerPtr();
AudioManager& GetAudioManager();
// The running kit system, or null.
FMOD::System* GetFMODSystem();
// The audio manager's sound manager; null without a kit system.
SoundManager* GetSoundManager();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_AudioManager();
