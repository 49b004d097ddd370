#pragma once
// The component that plays an audio clip at its game object's position: its stored settings and
// distance curves (AudioSource.cpp, AudioSourceTransfer.cpp), and its running side — one kit
// channel of the clip, a dry and a wet channel group carrying its effects into the manager's
// output groups (made when the channel gets its voice and released when it loses it: a source
// that waits for a voice holds its play state alone), the per-frame 3-D update and the pause
// bookkeeping (AudioSourcePlayback.cpp, AudioSourceUpdate.cpp). Main thread only.
#include <cstdint>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/AudioBehaviour.h"
#include "Runtime/Audio/Sound/SoundChannel.h"
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

class AudioClip;
// No class registers under this name: stored mixer-group references never resolve, and a source
// always routes to the audio manager's groups.
class AudioMixerGroup;
template<>
struct LibraryClassName<AudioMixerGroup>
{
    static constexpr const char* kName = "AudioMixerGroup";
};

enum AudioRolloffMode : int32_t
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2,
};

class AudioSource : public AudioBehaviour, public AudioSourceEntry, public SoundChannelOwner
{
    ORLEN_DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour, false)
public:
    static constexpr int16_t kStoredVersion = 4;

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    static void InitializeClass();
    // "OnDidAddComponent" puts new script filters into the chain.
    static void RegisterMessageHandlers();
    static void CleanupClass() {}

    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Playback.
    void Play(double delay);
    void Stop();
    void Pause();
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;
    bool IsPlaying() const;

    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPriority(int priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    void SetSpatialize(bool spatialize);

    // The manager's calls (AudioSourceEntry) and the channel's (SoundChannelOwner).
    void Update() override;
    void FixedUpdate() override {}
    void UpdatePauseState() override;
    SoundChannelInstance* GetScheduledChannel() override;
    void SetHasScheduledStart() override { m_HasScheduledStart = true; }
    void OnScheduledPlayStarted() override;
    void OnChannelStarted(SoundChannelInstance& channel) override;
    void OnChannelStopped(SoundChannelInstance& channel) override;

    void ReleaseGroups();
    void ApplySettings();
    void UpdateChannels();
    // Puts the script filters of the game object into the wet group ("OnDidAddComponent").
    void AttachFilterDSPs();
    void ShiftScheduledTimes(uint64_t delta);

    // The distance level of the rolloff mode at distance D, and with the spatializer's say.
    float CalculateRolloff(float distance) const;
    float GetAttenuation() const;
    static float RolloffCallback(FMOD::Channel* channel, float distance);

    // Data older than version 2 stored three rolloff values in place of the custom curve.
    void ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume);

    const SoundChannel& GetChannel() const { return m_Channel; }
    FMOD::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_wetGroup; }
    FMOD::DSP* GetPlayingDSP() const { return m_PlayingDSP; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    bool HasLegacyConversion() const { return m_LegacyConversion; }
    float GetSpatialBlendLevel() const { return m_SpatialBlendLevel; }

    // Stored settings.
    PPtr<AudioMixerGroup> OutputAudioMixerGroup;
    PPtr<AudioClip> m_audioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool Loop = false;
    bool Mute = false;
    bool Spatialize = false;
    int32_t Priority = 128;
    float DopplerLevel = 1.0f;
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;
    float Pan2D = 0.0f;
    int32_t rolloffMode = kRolloffLogarithmic;
    bool BypassEffects = false;
    bool BypassListenerEffects = false;
    bool BypassReverbZones = false;
    AnimationCurve rolloffCustomCurve;
    AnimationCurve panLevelCustomCurve;
    AnimationCurve spreadCustomCurve;
    AnimationCurve reverbZoneMixCustomCurve;

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

private:
    void CreateGroups();
    void SetupGroups();
    // Creates the groups and routes the channel once it has a kit channel (a voice).
    void ConnectVoice();
    void ReleaseVoiceGroups();
    // Collects the script filters' units in component order; creates missing ones when asked.
    bool GetFilterDSPs(bool create, dynamic_array<FMOD::DSP*>& dsps);
    bool PlayFilterOnItsOwn();
    void ReleaseSpatializer();
    void UpdateChannel(SoundChannelInstance& channel);
    void ApplyDistanceCurves(float distance, SoundChannelInstance& channel);
    void ApplyReverbMix(float distance, SoundChannelInstance& channel);
    // A curve at distance / MaxDistance, or its first key's value when it has exactly one key.
    float EvaluateDistanceCurve(AnimationCurve& curve, float distance) const;
    float DistanceToListener() const;
    void ApplyVolume();
    bool IsMovieClip() const;

    SoundChannel m_Channel;
    FMOD::ChannelGroup* m_dryGroup = nullptr;
    FMOD::ChannelGroup* m_wetGroup = nullptr;
    FMOD::DSP* m_PlayingDSP = nullptr;
    FMOD::DSP* m_SpatializerDSP = nullptr;
    SpatializerData* m_SpatializerData = nullptr;
    Vector3f m_PreviousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    uint64_t m_PauseClock = 0;
    float m_SpatialBlendLevel = 0.0f;
    bool m_HasScheduledStart = false;
    bool m_PauseRequest = true;
    bool m_LegacyConversion = false;
};

void RegisterClassCallbacks_AudioSource();
