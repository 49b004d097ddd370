#pragma once
// Every kit sound the engine makes is owned by one SoundHandle::Instance; everything else refers
// to it through counted SoundHandle values, which read null once the instance is destroyed. The
// sound manager keeps every instance on one of its lists and destroys it only when nobody refers
// to it and its loading has ended. Main thread only; handle counts change atomically.
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/Sound/SoundChannelListNode.h"
#include "Runtime/Audio/Sound/SoundUserData.h"
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Containers/WeakPtrSharedData.h"
#include "Runtime/Files/FileSystem/AsyncRead/StreamedResource.h"

class SampleClip;
class SoundChannel;
class SoundManager;

// Load states of a sound.
enum SoundLoadState : int32_t
{
    kSoundLoadNone = 0,
    kSoundLoadOpeningContainer = 1, // m_FSB is opening
    kSoundLoadOpeningSubSound = 2,  // the chosen sub-sound is opening
    kSoundLoadLoaded = 3,           // m_Sound can be played
    kSoundLoadFailed = 4,
};

// Instance flags.
enum : uint32_t
{
    kSoundFlagShareable = 1u << 0,
    kSoundFlagInstancePerChannel = 1u << 1, // streams: every channel needs its own kit sound
};

class SoundHandle
{
public:
    class Instance;
    struct ListNode : IntrusiveListNode<ListNode, Instance>
    {
        using IntrusiveListNode::IntrusiveListNode;
    };

    class SharedData final : public WeakPtrSharedData
    {
    public:
        explicit SharedData(Instance* sound) : WeakPtrSharedData(kMemAudio), instance(sound) {}
        void* GetObject() const override { return instance; }
        Instance* instance;
    };

    class Instance
    {
    public:
        // Only the sound manager destroys instances (SoundManager::DestroyInstance).
        ~Instance();
        // Advances a loading sound by what the kit reports of its open state.
        void UpdateLoadState();
        // Stops every channel, empties every handle, leaves the clone ring and is disposed.
        void Dispose();
        // Disposes a loaded or failed sound nobody refers to any more.
        void ReleaseIfNotReferenced();
        // The clip the sound belongs to (its kit callbacks find their clip through this).
        SampleClip* GetClip() const { return m_ClipCache; }
        int32_t GetClipInstanceID() const { return m_ClipInstanceID; }

        int32_t GetLoadState() const { return m_LoadState; }
        bool IsDisposed() const { return m_Disposed; }
        FMOD::Sound* GetFSB() const { return m_FSB; }
        FMOD::Sound* GetSound() const { return m_Sound; }
        FMOD_MODE GetMode() const { return m_Mode; }
        uint32_t GetFlags() const { return m_Flags; }
        const StreamedResource& GetResource() const { return m_Resource; }
        int32_t GetSubSoundIndex() const { return m_SubSoundIndex; }
        int32_t GetUpdateCount() const { return m_UpdateCount; }
        Instance* GetCloneNext() const { return m_CloneNext; }
        int32_t GetChannelCount() const;
        int32_t GetPendingChannelCount() const;
        SharedData* GetSharedData() const { return m_SharedData; }

    private:
        friend class SoundHandle;
        friend class SoundManager;
        friend class SoundChannelInstance;

        Instance(SoundManager& manager, FMOD_MODE mode, uint32_t flags, SampleClip* clip, int32_t clipInstanceID);
        // The channel for a play request; empty when the sound failed or the kit refused. With
        // waitForVoice a play the kit refuses for want of a free channel stays pending instead, and
        // the sound manager starts it when a channel frees.
        SoundChannel CreateChannel(SoundHandle& handle, bool paused, bool waitForVoice);
        // Asks the kit to play m_Sound on any free channel, started paused, and attaches it.
        FMOD_RESULT StartChannel(SoundChannelInstance& channel);
        void ReportPlayFailure(FMOD_RESULT result) const;
        void JoinCloneRingAfter(Instance& previous);
        void LeaveCloneRing();

        SoundManager& m_Manager;
        ListNode m_ManagerNode{this};
        SoundUserDataGeneric m_UserData;
        int32_t m_SubSoundIndex = -1;
        SoundChannelListNode m_Channels;
        FMOD::Sound* m_FSB = nullptr;
        FMOD::Sound* m_Sound = nullptr;
        int32_t m_LoadState = kSoundLoadNone;
        FMOD_MODE m_Mode = 0;
        int32_t m_ClipInstanceID = 0;
        SampleClip* m_ClipCache = nullptr;
        uint32_t m_Flags = 0;
        StreamedResource m_Resource;
        SoundChannelListNode m_PendingChannels;
        Instance* m_ClonePrevious = this;
        Instance* m_CloneNext = this;
        int32_t m_UpdateCount = 0;
        bool m_Disposed = false;
        SharedData* m_SharedData;
    };

    SoundHandle() = default;
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    // The instance, or null for an empty handle or a destroyed instance.
    Instance* GetInstance() const { return m_Data != nullptr ? m_Data->instance : nullptr; }
    bool IsValid() const { return GetInstance() != nullptr; }
    // Empty handle or failed sound: an empty channel. waitForVoice: see Instance::CreateChannel.
    SoundChannel CreateChannel(bool paused, bool waitForVoice = false);
    void Release();

private:
    friend class SoundManager;
    explicit SoundHandle(Instance& instance);
    SharedData* m_Data = nullptr;
};

namespace SoundHandleAPI
{
// The sound's load state; 0 for an empty handle.
int32_t GetLoadState(const SoundHandle& handle);
} // namespace SoundHandleAPI
