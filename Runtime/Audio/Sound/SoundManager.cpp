/*
 * Carries each sound instance from creation to destruction by moving one list node between the
 * loading, loaded and disposed lists, so the list an instance is on decides what happens to it
 * next. Creation calls file it under loading when the mode has FMOD_NONBLOCKING and under loaded
 * otherwise. Update then drives everything: it advances load states, starts or retries the
 * channels waiting on a sound, and destroys disposed sounds whose loading has ended. Disposing
 * therefore only marks and moves an instance, and memory is freed in a later walk. Handles,
 * channels and clips share these instances, so calls belong on the main thread.
 */
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Audio/Clips/SampleClip.h"
#include <chrono>
#include <cstring>
#include <thread>
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
constexpr uint32_t kLoopPointStartFrame = 2112;
constexpr int32_t kLoopPointCompressionFormat = 7;


// Walks a sound list with the watchdog guarding every pass; the handler may unlink or destroy the
// owner it is given.
template<class Node, class Handler>
void ForEachNode(Node& head, int line, Handler&& handle)
{
    const AudioLoopWatchdog watchdog(kSoundManagerFile, line);
    ForEachInList(head, [&](auto& owner) {
        watchdog.Check();
        handle(owner);
    });
}
} // namespace

#define CHECK_KIT(call, text) ORLEN_CHECK_KIT(kSoundManagerFile, call, text)

SoundManager::SoundManager(FMOD::System* system) : m_System(system)
{
    m_Channels.MakeEmptyHead();
    m_Loading.MakeEmptyHead();
    m_Loaded.MakeEmptyHead();
    m_Disposed.MakeEmptyHead();
    m_ModifiedClips.MakeEmptyHead();
}

SoundManager::~SoundManager()
{
    ORLEN_AUDIO_MAIN_THREAD();
    {
        // Loading has to be drained first, because the disposal walk below covers the loaded list
        // alone. Update takes sounds off the loading list once they load or fail, while the kit's
        // own update and the short sleep give its loader room to progress.
        ORLEN_AUDIO_LOOP_WATCHDOG(watchdog, kSoundManagerFile);
        while (!m_Loading.IsEmptyHead())
        {
            watchdog.Check();
            Update();
            m_System->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ForEachNode(m_Loaded, __LINE__, [this](SoundHandle::Instance& instance) { DisposeSound(instance); });
    FlushDisposedSounds();
    EndRefusalFlood();
    // Channels and clips are not owned here. Their nodes are only unlinked, so that none is left
    // pointing at a list head that dies with the manager.
    UnlinkAllInList(m_Channels);
    UnlinkAllInList(m_ModifiedClips);
}

SoundHandle::Instance* SoundManager::NewInstance(FMOD_MODE mode, uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
{
    return ORLEN_NEW(SoundHandle::Instance, kMemAudio)(*this, mode, flags, clip, clipInstanceID);
}

// An instance has a single manager node, so unlinking it before the insert keeps it on one list at
// a time. Inserting before the head puts it at the tail.
void SoundManager::MoveTo(SoundHandle::ListNode& list, SoundHandle::Instance& instance)
{
    instance.m_ManagerNode.Unlink();
    instance.m_ManagerNode.InsertBefore(list);
}

// All three lists are searched, since a disposed sound may still be loading and would keep the
// pointer. Once it is null, ApplyClipLoopPoints skips the instance.
void SoundManager::ForgetClip(const SampleClip& clip)
{
    for (SoundHandle::ListNode* list : {&m_Loading, &m_Loaded, &m_Disposed})
        ForEachNode(*list, __LINE__, [&](SoundHandle::Instance& instance) {
            if (instance.m_ClipCache == &clip)
                instance.m_ClipCache = nullptr;
        });
}

int32_t SoundManager::GetChannelCount() const
{
    return CountInList(m_Channels);
}

void SoundManager::ApplyLoopPoints(const SoundClipFormat& clip, FMOD::Sound* sound)
{
    if (clip.compressionFormat != kLoopPointCompressionFormat || sound == nullptr)
        return;
    // The start offset is added to the end as well, so the loop keeps the clip's full length: 2 s
    // at 44100 Hz gives 88200 + 2112 = 90312.
    const uint32_t end = uint32_t(clip.length * clip.frequency + float(kLoopPointStartFrame));
    sound->setLoopPoints(kLoopPointStartFrame, FMOD_TIMEUNIT_PCM, end, FMOD_TIMEUNIT_PCM);
}

void SoundManager::ApplyClipLoopPoints(const SoundHandle::Instance& instance, FMOD::Sound* sound) const
{
    SoundClipFormat format;
    // The clip is null when the sound was made without one or after ForgetClip; the kit's loop
    // points then stay as they are.
    if (instance.m_ClipCache != nullptr && GetSampleClipSoundFormat(instance.m_ClipCache, format))
        ApplyLoopPoints(format, sound);
}

// Returns a handle to a matching loaded sound unless a unique one is asked for, and otherwise
// opens the byte range as a new instance. A non-blocking request comes back while still loading,
// so a non-empty handle does not mean the sound is ready.
SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int32_t subSoundIndex, FMOD_MODE mode, uint32_t flags,
                                    SampleClip* clip, int32_t clipInstanceID, bool unique)
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (!unique)
    {
        SoundHandle::Instance* shared = nullptr;
        // Only loaded sounds are candidates: a second request made while the first is still
        // loading gets its own instance. The shareable flag tested is the one the existing
        // instance was made with, not the caller's. The walk cannot stop early, so the null test
        // keeps the first match.
        ForEachNode(m_Loaded, __LINE__, [&](SoundHandle::Instance& instance) {
            if (shared == nullptr && (instance.m_Flags & kSoundFlagShareable) != 0 && instance.m_Resource == resource &&
                instance.m_SubSoundIndex == subSoundIndex && instance.m_Mode == mode)
                shared = &instance;
        });
        if (shared != nullptr)
            return SoundHandle(*shared);
    }

    SoundHandle::Instance* instance = NewInstance(mode, flags, clip, clipInstanceID);
    instance->m_SubSoundIndex = subSoundIndex;
    instance->m_Resource = resource;
    instance->m_LoadState = kSoundLoadOpeningContainer;
    const bool nonBlocking = (mode & FMOD_NONBLOCKING) != 0;
    MoveTo(nonBlocking ? m_Loading : m_Loaded, *instance);

    FMOD_CREATESOUNDEXINFO exinfo;
    std::memset(&exinfo, 0, sizeof(exinfo));
    exinfo.cbsize = sizeof(exinfo);
    // The kit keeps this address, so the record lives inside the instance and must stay valid as
    // long as the kit sound does.
    exinfo.userdata = &instance->m_UserData;
    exinfo.fileoffset = uint32_t(resource.m_Offset);
    exinfo.length = uint32_t(resource.m_Size);
    // A non-blocking call returns before the data has been read, so a wrong hint would not show up
    // as FMOD_ERR_FORMAT below. The bank hint is therefore given to blocking opens alone, where
    // the retry can catch it.
    exinfo.suggestedsoundtype = nonBlocking ? FMOD_SOUND_TYPE_UNKNOWN : FMOD_SOUND_TYPE_SAMPLEBANK;
    FMOD_RESULT result = m_System->createSound(resource.m_Source.c_str(), mode, &exinfo, &instance->m_FSB);
    if (result == FMOD_ERR_FORMAT)
    {
        // Not a sample bank after all: let the kit detect the format.
        exinfo.suggestedsoundtype = FMOD_SOUND_TYPE_UNKNOWN;
        result = m_System->createSound(resource.m_Source.c_str(), mode, &exinfo, &instance->m_FSB);
    }
    if (result != FMOD_OK)
    {
        ErrorString(Format("Error: Cannot create FMOD::Sound instance for resource %s, (%s)", resource.m_Source.c_str(),
                           FMOD_ErrorString(result)));
        // Cleared so that DestroyInstance does not release a sound the kit never made.
        instance->m_FSB = nullptr;
        DestroyInstance(instance);
        return SoundHandle();
    }
    if (nonBlocking || AwaitLoading(*instance))
    {
        ApplyClipLoopPoints(*instance, instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound);
        return SoundHandle(*instance);
    }
    DestroyInstance(instance);
    return SoundHandle();
}

FMOD_RESULT SoundManager::createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, SoundHandle& out,
                                      uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
{
    ORLEN_AUDIO_MAIN_THREAD();
    SoundHandle::Instance* instance = NewInstance(mode, flags, clip, clipInstanceID);
    // There is no container stage on this path: the kit sound goes straight into m_Sound, and a
    // blocking creation passes AwaitLoading at its first test.
    instance->m_LoadState = kSoundLoadLoaded;
    const bool nonBlocking = (mode & FMOD_NONBLOCKING) != 0;
    MoveTo(nonBlocking ? m_Loading : m_Loaded, *instance);
    // Writes into the caller's structure: whatever userdata it held is replaced by the instance's
    // record.
    if (exinfo != nullptr)
        exinfo->userdata = &instance->m_UserData;
    const FMOD_RESULT result = m_System->createSound(nameOrData, mode, exinfo, &instance->m_Sound);
    if (result != FMOD_OK)
    {
        instance->m_Sound = nullptr;
        DestroyInstance(instance);
        out = SoundHandle();
        return result;
    }
    if (nonBlocking || AwaitLoading(*instance))
    {
        ApplyClipLoopPoints(*instance, instance->m_Sound);
        out = SoundHandle(*instance);
        return FMOD_OK;
    }
    DestroyInstance(instance);
    out = SoundHandle();
    return FMOD_ERR_FILE_NOTFOUND;
}

// Takes over ownership: DestroyInstance will release the adopted sound, so the caller must not. A
// sound already held by a loaded instance yields another handle to that instance, which keeps the
// release to one; the flags and clip passed in are then ignored.
SoundHandle SoundManager::GetHandleFromFMODSound(FMOD::Sound* sound, uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (sound == nullptr)
        return SoundHandle();
    SoundHandle::Instance* found = nullptr;
    ForEachNode(m_Loaded, __LINE__, [&](SoundHandle::Instance& instance) {
        if (found == nullptr && instance.m_LoadState == kSoundLoadLoaded && instance.m_Sound == sound)
            found = &instance;
    });
    if (found != nullptr)
        return SoundHandle(*found);
    // The mode starts at 0 and is read back from the kit two lines below.
    SoundHandle::Instance* instance = NewInstance(0, flags, clip, clipInstanceID);
    instance->m_Sound = sound;
    CHECK_KIT(sound->getMode(&instance->m_Mode), "sound->getMode(&instance->m_Mode)");
    instance->m_LoadState = kSoundLoadLoaded;
    MoveTo(m_Loaded, *instance);
    return SoundHandle(*instance);
}

// Returns false for a failed load alone; a state still in between after both updates counts as
// success.
bool SoundManager::AwaitLoading(SoundHandle::Instance& instance)
{
    ORLEN_AUDIO_MAIN_THREAD();
    // A blocking creation has finished when the kit returns: two updates take it to its end.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (instance.m_LoadState == kSoundLoadLoaded || instance.m_LoadState == kSoundLoadFailed)
            return instance.m_LoadState != kSoundLoadFailed;
        instance.UpdateLoadState();
    }
    return instance.m_LoadState != kSoundLoadFailed;
}

void SoundManager::UpdateChannels()
{
    ORLEN_AUDIO_MAIN_THREAD();
    ForEachNode(m_Channels, __LINE__, [](SoundChannelInstance& channel) { channel.Update(); });
}

// Starts the pending channels of a sound that has just loaded; when every one had been stopped
// meanwhile the sound is disposed (the clip makes a new one at its next play).
void SoundManager::StartPendingChannels(SoundHandle::Instance& instance)
{
    bool everyOneStopped = true;
    ForEachNode(instance.m_PendingChannels, __LINE__, [&](SoundChannelInstance& channel) {
        if (channel.m_Stopped)
        {
            channel.m_PendingNode.Unlink();
            return;
        }
        // Set before the start is tried, so a channel the kit refuses still counts as wanted and
        // keeps the sound from being disposed. A refused channel also keeps its node, which lets
        // RetryPendingChannels find it later.
        everyOneStopped = false;
        const FMOD_RESULT result = instance.StartChannel(channel);
        if (result != FMOD_OK)
        {
            // Said once for the channel: later retries are quiet.
            instance.ReportPlayFailure(result);
            if (result == FMOD_ERR_CHANNEL_ALLOC)
                m_NoFreeChannel = true;
            return;
        }
        channel.ApplyBufferedParameters();
        channel.m_PendingNode.Unlink();
    });
    if (everyOneStopped)
        DisposeSound(instance);
}

void SoundManager::Update()
{
    ORLEN_AUDIO_MAIN_THREAD();
    // A refusal is remembered for one update. Cleared here, it can be set while loading sounds
    // start their channels and then spares the loaded walk from asking the kit again.
    m_NoFreeChannel = false;
    UpdateChannels();
    ForEachNode(m_Loading, __LINE__, [this](SoundHandle::Instance& instance) {
        ++instance.m_UpdateCount;
        instance.UpdateLoadState();
        if (instance.m_LoadState == kSoundLoadLoaded)
        {
            // StartPendingChannels treats an empty list as "every one stopped" and disposes the
            // sound, so it must not be called for a sound that simply has nothing waiting.
            const bool hadPending = !instance.m_PendingChannels.IsEmptyHead();
            if (hadPending)
                StartPendingChannels(instance);
            // StartPendingChannels may have disposed the instance. Moving it to the loaded list
            // then would strand it, as DisposeSound ignores an instance already marked.
            if (!instance.m_Disposed)
                MoveTo(m_Loaded, instance);
        }
        else if (instance.m_LoadState == kSoundLoadFailed)
        {
            DisposeSound(instance);
        }
    });
    // Channels the kit refused while their sound was already loaded are retried here each frame.
    ForEachNode(m_Loaded, __LINE__, [this](SoundHandle::Instance& instance) { RetryPendingChannels(instance); });
    ForEachNode(m_Disposed, __LINE__, [this](SoundHandle::Instance& instance) {
        // A sound disposed while still loading finishes opening first, so that its kit sound is
        // released once, when the kit is done with it.
        if (instance.m_LoadState != kSoundLoadLoaded && instance.m_LoadState != kSoundLoadFailed)
            instance.UpdateLoadState();
        if (instance.m_LoadState == kSoundLoadLoaded || instance.m_LoadState == kSoundLoadFailed)
            DestroyInstance(&instance);
    });
    if (!m_RefusedSinceUpdate)
        EndRefusalFlood();
    m_RefusedSinceUpdate = false;
}

void SoundManager::RetryPendingChannels(SoundHandle::Instance& instance)
{
    ForEachNode(instance.m_PendingChannels, __LINE__, [&](SoundChannelInstance& channel) {
        // Tested before the refusal flag, so stopped channels leave the list even in an update
        // with no free channel.
        if (channel.m_Stopped)
        {
            channel.m_PendingNode.Unlink();
            return;
        }
        // Once the kit refused one, every later channel waits for the next update: asking again
        // costs a search of the kit's channels each.
        if (m_NoFreeChannel)
            return;
        const FMOD_RESULT result = instance.StartChannel(channel);
        if (result == FMOD_OK)
            channel.m_PendingNode.Unlink();
        else if (result == FMOD_ERR_CHANNEL_ALLOC)
        {
            m_NoFreeChannel = true;
            m_RefusedSinceUpdate = true;
        }
    });
}

// With five refusals in one flood, the first is warned about with its object and the other four
// are counted; EndRefusalFlood then reports "4 further sounds".
void SoundManager::ReportChannelRefused(int32_t instanceID)
{
    ORLEN_AUDIO_MAIN_THREAD();
    m_RefusedSinceUpdate = true;
    if (!m_RefusalSaid)
    {
        m_RefusalSaid = true;
        WarningStringObject("Ran out of virtual channels. Sound will not be played.", instanceID);
        return;
    }
    ++m_RefusalsUnsaid;
}

void SoundManager::EndRefusalFlood()
{
    if (m_RefusalsUnsaid > 0)
        WarningString(Format("Ran out of virtual channels for %d further %s, refused without another message.",
                             m_RefusalsUnsaid, m_RefusalsUnsaid == 1 ? "sound" : "sounds"));
    m_RefusalSaid = false;
    m_RefusalsUnsaid = 0;
}

// Runs whole updates, so a load that fails meanwhile joins the disposed list and is flushed too. A
// sound disposed while loading keeps the loop going until its loading ends.
void SoundManager::FlushDisposedSounds()
{
    ORLEN_AUDIO_MAIN_THREAD();
    ORLEN_AUDIO_LOOP_WATCHDOG(watchdog, kSoundManagerFile);
    while (!m_Disposed.IsEmptyHead())
    {
        watchdog.Check();
        Update();
        m_System->update();
        // Sleeps only if something is left, so a flush that finishes in one pass does not wait.
        if (!m_Disposed.IsEmptyHead())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Does not free anything, so the reference stays usable until an update destroys the instance.
// Repeated calls do nothing.
void SoundManager::DisposeSound(SoundHandle::Instance& instance)
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (instance.m_Disposed)
        return;
    instance.m_Disposed = true;
    MoveTo(m_Disposed, instance);
}

void SoundManager::DestroyInstance(SoundHandle::Instance* instance)
{
    // Nothing plays it any more: a channel released below must not dispose it again.
    instance->m_Disposed = true;
    ORLEN_AUDIO_LOOP_WATCHDOG(watchdog, kSoundManagerFile);
    while (!instance->m_Channels.IsEmptyHead())
    {
        watchdog.Check();
        SoundChannelInstance* channel = instance->m_Channels.next->owner;
        if (!channel->m_Stopped)
            channel->Stop(); // a started kit channel's end callback destroys the channel object
        // If the same channel is still first, Stop did not destroy it, so it is deleted here. Its
        // kit channel loses its user data beforehand, or a later kit callback could reach the
        // deleted object. The loop relies on destruction taking the channel off this list.
        if (instance->m_Channels.next->owner == channel)
        {
            // Stopped before it ever played, or its kit channel would not stop.
            if (FMOD::Channel* kitChannel = channel->m_FMODChannel)
                kitChannel->setUserData(nullptr);
            ORLEN_DELETE(channel, kMemAudio);
        }
    }
    // Runs after the channels are gone. FMOD frees subsounds together with their parent, so when a
    // container is held only that is released; m_Sound is released on its own just when there is
    // none.
    if (instance->m_FSB != nullptr)
        CHECK_KIT(instance->m_FSB->release(), "m_FSB->release()");
    else if (instance->m_Sound != nullptr)
        CHECK_KIT(instance->m_Sound->release(), "m_Sound->release()");
    ORLEN_DELETE(instance, kMemAudio);
}

void SoundManager::RegisterModifiedClip(ModifiedClipNode& clip)
{
    ORLEN_AUDIO_MAIN_THREAD();
    // Unlinking first makes a repeated registration harmless: the clip keeps one node, now at the
    // tail.
    clip.Unlink();
    clip.InsertBefore(m_ModifiedClips);
}

void SoundManager::UnloadDynamicClip(ModifiedClipNode& clip, SoundHandle::Instance* clipSound)
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (clipSound != nullptr)
        DynamicUnload(*clipSound);
    clip.Unlink();
}

void SoundManager::DynamicUnload(SoundHandle::Instance& instance)
{
    ORLEN_AUDIO_MAIN_THREAD();
    ORLEN_AUDIO_LOOP_WATCHDOG(watchdog, kSoundManagerFile);
    // An instance alone in its ring points to itself. For a ring A, B, C, unloading A disposes B,
    // leaving A and C, then C, leaving A pointing to itself. A goes last because the loop reads
    // its link.
    while (instance.m_CloneNext != &instance)
    {
        watchdog.Check();
        instance.m_CloneNext->Dispose(); // leaves the ring
    }
    instance.Dispose();
}

#undef CHECK_KIT
