#pragma once
// Keeps every engine sound on one of its lists (loading, loaded, disposed), finishes non-blocking
// loads, starts the channels asked for while a sound was still loading, and destroys sounds once
// nobody refers to them and their loading has ended. Owned by the audio manager. Main thread only.
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/Sound/SoundChannel.h"
#include "Runtime/Audio/Sound/SoundHandle.h"

class SampleClip;

// The source name the sound manager and handles report kit errors and stuck loops under.
inline constexpr const char* kSoundManagerFile = "Runtime/Audio/sound/SoundManager";

// The node a clip whose sound was loaded on demand joins the modified-clip list with.
struct ModifiedClipNode : IntrusiveListNode<ModifiedClipNode, SampleClip>
{
    using IntrusiveListNode::IntrusiveListNode;
};

// What the loop points of a clip are computed from.
struct SoundClipFormat
{
    int32_t compressionFormat = 0;
    float length = 0.0f;    // seconds
    float frequency = 0.0f; // Hz
};

class SoundManager
{
public:
    explicit SoundManager(FMOD::System* system);
    // Waits for the sounds still loading, disposes and flushes every sound.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A sound from a byte range of a resource file; empty when the kit cannot create it.
    SoundHandle GetHandle(const StreamedResource& resource, int32_t subSoundIndex, FMOD_MODE mode, uint32_t flags,
                          SampleClip* clip, int32_t clipInstanceID, bool unique);
    // A sound from a name or memory with the caller's creation info.
    FMOD_RESULT createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, SoundHandle& out,
                            uint32_t flags, SampleClip* clip, int32_t clipInstanceID);
    // Adopts a kit sound made elsewhere.
    SoundHandle GetHandleFromFMODSound(FMOD::Sound* sound, uint32_t flags, SampleClip* clip, int32_t clipInstanceID);
    bool AwaitLoading(SoundHandle::Instance& instance);

    // Per frame, after the audio manager's update.
    void Update();
    void UpdateChannels();
    // Repeats the update and the kit's update until every disposed sound is destroyed.
    void FlushDisposedSounds();

    void DisposeSound(SoundHandle::Instance& instance);
    void RegisterModifiedClip(ModifiedClipNode& clip);
    // clipSound: the clip's sound instance, if any.
    void UnloadDynamicClip(ModifiedClipNode& clip, SoundHandle::Instance* clipSound);
    // Disposes the instance and every instance of its clone ring.
    void DynamicUnload(SoundHandle::Instance& instance);

    // Format 7 clips loop from frame 2112 to length × frequency + 2112.
    static void ApplyLoopPoints(const SoundClipFormat& clip, FMOD::Sound* sound);

    FMOD::System* GetSystem() const { return m_System; }
    // A clip going away: no sound made for it names it any more (its sounds may play on in
    // clones). The caller holds the lock the mixer thread's clip callbacks read the clip under.
    void ForgetClip(const SampleClip& clip);
    int32_t GetLoadingCount() const { return CountInList(m_Loading); }
    int32_t GetLoadedCount() const { return CountInList(m_Loaded); }
    int32_t GetDisposedCount() const { return CountInList(m_Disposed); }
    int32_t GetChannelCount() const;

    // A play the kit refused for want of a free channel. The first refusal of a flood is said
    // ("Ran out of virtual channels. ..."); the later ones are counted and said as one message
    // when the flood ends (an update with no refusal since the last) or the manager goes.
    void ReportChannelRefused(int32_t instanceID);
    int32_t GetRefusalsUnsaid() const { return m_RefusalsUnsaid; }

private:
    friend class SoundHandle;
    friend class SoundChannelInstance;

    SoundHandle::Instance* NewInstance(FMOD_MODE mode, uint32_t flags, SampleClip* clip, int32_t clipInstanceID);
    void DestroyInstance(SoundHandle::Instance* instance);
    void MoveTo(SoundHandle::ListNode& list, SoundHandle::Instance& instance);
    void ApplyClipLoopPoints(const SoundHandle::Instance& instance, FMOD::Sound* sound) const;
    void StartPendingChannels(SoundHandle::Instance& instance);
    // Quietly retries the pending channels of a sound already on the loaded list, until the kit
    // has no channel free in this update.
    void RetryPendingChannels(SoundHandle::Instance& instance);
    void EndRefusalFlood();

    FMOD::System* m_System;
    SoundChannelListNode m_Channels;
    SoundHandle::ListNode m_Loading;
    SoundHandle::ListNode m_Loaded;
    SoundHandle::ListNode m_Disposed;
    ModifiedClipNode m_ModifiedClips;
    bool m_RefusalSaid = false;
    bool m_RefusedSinceUpdate = false;
    bool m_NoFreeChannel = false; // in this update
    int32_t m_RefusalsUnsaid = 0;
};
