#pragma once
// One playing of a sound. The channel object exists before the kit has a channel for it (while
// its sound loads, or right after a play request) and buffers every parameter the engine sets, so
// that they reach the kit channel, in a fixed order, as soon as one is attached. Main thread only.
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/Sound/SoundChannelListNode.h"
#include "Runtime/Audio/Sound/SoundHandle.h"
#include "Runtime/Audio/Sound/SoundUserData.h"
#include "Runtime/Core/Foundation/Containers/WeakPtrSharedData.h"

// The object that plays a channel and is told when the channel stops (the audio source).
class SoundChannelOwner
{
public:
    virtual void OnChannelStopped(SoundChannelInstance& channel) = 0;
    // The kit gave a channel that had waited for one (its sound loading, or no voice free) its
    // kit channel; the buffered parameters are applied already.
    virtual void OnChannelStarted(SoundChannelInstance&) {}

protected:
    ~SoundChannelOwner() = default;
};

// The control block SoundChannel handles share; it reads null once the channel is destroyed.
class SoundChannelSharedData final : public WeakPtrSharedData
{
public:
    explicit SoundChannelSharedData(SoundChannelInstance* channel) : WeakPtrSharedData(kMemAudio), instance(channel) {}
    void* GetObject() const override { return instance; }
    SoundChannelInstance* instance;
};

class SoundChannelInstance
{
public:
    // The buffered parameters, each with its pending mark.
    struct ParameterBuffer
    {
        enum Parameter : uint32_t
        {
            kPosition,
            kVelocity,
            kConeOrientation,
            kConeSettings,
            kDopplerLevel,
            kMinDistance,
            kMaxDistance,
            kPanLevel,
            kSpread,
            kCallback,
            kChannelGroup,
            kDelayHigh,                       // one mark per delay type
            kDelayLow = kDelayHigh + FMOD_DELAYTYPE_MAX, // one mark per delay type
            kPan = kDelayLow + FMOD_DELAYTYPE_MAX,
            kPositionPCM,
            kPositionMS,
            kPriority,
            kReverbProperties,
            kMute,
            kLoop,
            kAnyPending,
        };
        static_assert(kAnyPending < 32, "the marks fit two 16-bit words");

        bool IsPending(uint32_t parameter) const { return (pending[parameter >> 4] >> (parameter & 15)) & 1u; }
        void MarkPending(uint32_t parameter)
        {
            pending[parameter >> 4] |= uint16_t(1u << (parameter & 15));
            pending[kAnyPending >> 4] |= uint16_t(1u << (kAnyPending & 15));
        }
        void ClearPending(uint32_t parameter) { pending[parameter >> 4] &= uint16_t(~(1u << (parameter & 15))); }
        // Sends every pending parameter to the channel in the fixed order, clearing their marks.
        void Apply(FMOD::Channel* channel);

        FMOD_VECTOR position;
        FMOD_VECTOR velocity;
        FMOD_VECTOR coneOrientation;
        float coneInsideAngle;
        float coneOutsideAngle;
        float coneOutsideVolume;
        float dopplerLevel;
        float minDistance;
        float maxDistance;
        float panLevel;
        float spread;
        FMOD_CHANNEL_CALLBACK callback;
        FMOD::ChannelGroup* channelGroup;
        uint32_t delayHigh[FMOD_DELAYTYPE_MAX];
        uint32_t delayLow[FMOD_DELAYTYPE_MAX];
        float pan;
        uint32_t positionPCM;
        uint32_t positionMS;
        int32_t priority;
        FMOD_REVERB_CHANNELPROPERTIES reverbProperties;
        bool mute;
        bool loop;
        uint16_t pending[2];
    };

    virtual ~SoundChannelInstance();

    // Buffered setters: the kit's result, 0 when the value was only buffered.
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT set3DMinMaxDistance(float minDistance, float maxDistance);
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT set3DSpread(float spread);
    FMOD_RESULT setChannelGroup(FMOD::ChannelGroup* group);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE type, uint32_t high, uint32_t low);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT setPriority(int32_t priority);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    // A kit channel not ready yet keeps the position pending for Update; other errors are logged.
    FMOD_RESULT SetPositionPCM(uint32_t frame);
    FMOD_RESULT SetLoop(bool loop);

    // The buffered words; the kit is not asked.
    FMOD_RESULT getDelay(FMOD_DELAYTYPE type, uint32_t* high, uint32_t* low) const;
    // The buffered properties, overwritten by the kit's when a kit channel exists.
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT isPlaying(bool* playing) const;

    // Attaches the kit channel and applies everything buffered.
    void SetFMODChannel(FMOD::Channel* channel);
    void ApplyBufferedParameters();
    // Push the owner's volume, pitch and pause flag to the kit channel.
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();

    // A channel that never had a kit channel is marked stopped; a kit channel is stopped, and its
    // end callback destroys this object before Stop returns.
    void Stop();
    // Per frame: retries a position the kit was not ready for.
    void Update();
    static FMOD_RESULT FMODChannelCallback(FMOD::Channel* channel, int type, void* data1, void* data2);

    FMOD::Channel* GetFMODChannel() const { return m_FMODChannel; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }
    const ParameterBuffer& GetBuffer() const { return m_Buffer; }
    bool IsStopped() const { return m_Stopped; }
    bool IsPendingStart() const { return m_PendingNode.IsLinked(); }

    float volume = 1.0f;
    float m_Pitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    bool paused;
    SoundChannelOwner* owner = nullptr;

private:
    friend class SoundChannel;
    friend class SoundHandle;
    friend class SoundManager;

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    void TellOwnerStopped();

    ParameterBuffer m_Buffer;
    SoundUserDataGeneric m_UserData;
    FMOD::Channel* m_FMODChannel = nullptr;
    SoundHandle m_Sound;

public:
    // On its sound's pending-start list, on its sound's channel list, on the manager's list.
    SoundChannelListNode m_PendingNode{this};
    SoundChannelListNode m_SoundChannelsNode{this};
    SoundChannelListNode m_ManagerNode{this};

private:
    bool m_Stopped = false;
    SoundChannelSharedData* m_SharedData;
};

// A counted handle of a channel; reads null once the channel is gone.
class SoundChannel
{
public:
    SoundChannel() = default;
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    // A new channel object for the sound (no kit channel yet), joined to the manager's list.
    static SoundChannel Create(const SoundHandle& sound, bool paused);

    // Checks the main thread; null once the channel was destroyed.
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* Get() const;
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    void Release();

private:
    explicit SoundChannel(SoundChannelSharedData* data) : m_Data(data) {}
    SoundChannelSharedData* m_Data = nullptr;
};
