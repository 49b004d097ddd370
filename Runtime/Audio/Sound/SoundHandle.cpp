/*
 * Opens kit sounds step by step, starts or queues their channels, and ends their life through
 * counted handles. UpdateLoadState polls the kit until a sound is loaded or failed; CreateChannel
 * then plays it at once, or puts the channel on a pending list. Handles and instance share one
 * control block, whose count decides when the sound goes to the manager for disposal. Streams that
 * need one kit sound per channel are cloned on a second play, and the clones are linked in a ring.
 */
#include "Runtime/Audio/Sound/SoundHandle.h"
#include <utility>
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Audio/Sound/SoundChannel.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

#define CHECK_KIT(call, text) ORLEN_CHECK_KIT(kSoundManagerFile, call, text)

// ---- the instance ----

SoundHandle::Instance::Instance(SoundManager& manager, FMOD_MODE mode, uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
    : m_Manager(manager), m_Mode(mode), m_ClipInstanceID(clipInstanceID), m_ClipCache(clip), m_Flags(flags)
{
    m_UserData.tag = kSoundUserDataTagSoundInstance;
    m_UserData.instance = this;
    m_UserData.typeText = "SoundHandle::Instance";
    // Both heads must be ready before a channel joins, since list walks such as the one in Dispose
    // end on meeting the head again.
    m_Channels.MakeEmptyHead();
    m_PendingChannels.MakeEmptyHead();
    // The instance's own reference; every handle adds one.
    m_SharedData = ORLEN_NEW(SharedData, kMemAudio)(this);
}

SoundHandle::Instance::~Instance()
{
    // Dispose may have given the block up already; the exchange makes sure the instance's own
    // reference is dropped once. Handles that outlive the instance keep the block alive and read
    // null from it.
    if (SharedData* data = std::exchange(m_SharedData, nullptr))
    {
        data->instance = nullptr;
        data->Release();
    }
    LeaveCloneRing();
    m_ManagerNode.Unlink();
}

int32_t SoundHandle::Instance::GetChannelCount() const
{
    return CountInList(m_Channels);
}

// A channel queued by CreateChannel is on both lists, so with two playing and one waiting this
// gives 1 and GetChannelCount gives 3.
int32_t SoundHandle::Instance::GetPendingChannelCount() const
{
    return CountInList(m_PendingChannels);
}

// Takes at most one state step per call, so a container with sub-sounds needs at least two calls
// to reach loaded. A failed state query changes nothing, and the next call asks again.
void SoundHandle::Instance::UpdateLoadState()
{
    ORLEN_AUDIO_MAIN_THREAD();
    int openState = FMOD_OPENSTATE_LOADING;
    unsigned int percentBuffered = 0;
    bool starving = false;
    bool diskBusy = false;
    if (m_LoadState == kSoundLoadOpeningContainer)
    {
        if (m_FSB == nullptr || m_FSB->getOpenState(&openState, &percentBuffered, &starving, &diskBusy) != FMOD_OK)
            return;
        if (openState == FMOD_OPENSTATE_ERROR)
        {
            m_LoadState = kSoundLoadFailed;
            return;
        }
        if (openState != FMOD_OPENSTATE_READY)
            return;
        CHECK_KIT(m_FSB->setUserData(&m_UserData), "m_FSB->setUserData(&m_UserData)");
        int numSubSounds = 0;
        CHECK_KIT(m_FSB->getNumSubSounds(&numSubSounds), "m_FSB->getNumSubSounds(&numSubSounds)");
        // Without sub-sounds the container is itself the playable sound. It moves to m_Sound and
        // leaves m_FSB null, so one kit sound is never held by both pointers, and it already
        // carries the user data set above.
        if (numSubSounds == 0)
        {
            m_Sound = std::exchange(m_FSB, nullptr);
            m_LoadState = kSoundLoadLoaded;
        }
        else if (m_FSB->getSubSound(m_SubSoundIndex, &m_Sound) == FMOD_OK)
        {
            m_LoadState = kSoundLoadOpeningSubSound;
        }
    }
    else if (m_LoadState == kSoundLoadOpeningSubSound)
    {
        if (m_Sound == nullptr || m_Sound->getOpenState(&openState, &percentBuffered, &starving, &diskBusy) != FMOD_OK)
            return;
        if (openState == FMOD_OPENSTATE_READY)
        {
            CHECK_KIT(m_Sound->setUserData(&m_UserData), "m_Sound->setUserData(&m_UserData)");
            m_LoadState = kSoundLoadLoaded;
        }
        else if (openState == FMOD_OPENSTATE_ERROR)
        {
            m_LoadState = kSoundLoadFailed;
        }
    }
}

void SoundHandle::Instance::Dispose()
{
    ORLEN_AUDIO_MAIN_THREAD();
    ORLEN_AUDIO_LOOP_WATCHDOG(watchdog, kSoundManagerFile);
    for (SoundChannelListNode* node = m_Channels.next; node != &m_Channels;)
    {
        watchdog.Check();
        // Read before Stop, because the node is part of the channel and goes away with it.
        SoundChannelListNode* next = node->next;
        node->owner->Stop(); // a started channel is destroyed inside
        node = next;
    }
    // From here every handle reads null, and ReleaseIfNotReferenced returns early on the null
    // block, so handles released later cannot dispose this sound again.
    if (SharedData* data = std::exchange(m_SharedData, nullptr))
    {
        data->instance = nullptr;
        data->Release();
    }
    LeaveCloneRing();
    m_Manager.DisposeSound(*this);
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    ORLEN_AUDIO_MAIN_THREAD();
    // A count of 1 is the instance's own reference. With two handles the count is 3, and releasing
    // both brings it to 1.
    if (m_SharedData == nullptr || m_SharedData->GetRefCount() != 1)
        return;
    // A sound still loading stays until its loading ends or the manager goes.
    if (m_LoadState == kSoundLoadLoaded || m_LoadState == kSoundLoadFailed)
        m_Manager.DisposeSound(*this);
}

void SoundHandle::Instance::JoinCloneRingAfter(Instance& previous)
{
    LeaveCloneRing();
    m_ClonePrevious = &previous;
    m_CloneNext = previous.m_CloneNext;
    // The old neighbour must be relinked before previous.m_CloneNext is overwritten. Adding C
    // after A in the ring A, B gives A, C, B.
    previous.m_CloneNext->m_ClonePrevious = this;
    previous.m_CloneNext = this;
}

// For an instance alone in its ring, every write stores the value already there, so repeated calls
// do no harm.
void SoundHandle::Instance::LeaveCloneRing()
{
    m_ClonePrevious->m_CloneNext = m_CloneNext;
    m_CloneNext->m_ClonePrevious = m_ClonePrevious;
    m_ClonePrevious = m_CloneNext = this;
}

FMOD_RESULT SoundHandle::Instance::StartChannel(SoundChannelInstance& channel)
{
    FMOD::Channel* kitChannel = nullptr;
    // Started paused, so the buffered parameters reach the kit channel before anything is heard.
    const FMOD_RESULT result = m_Manager.GetSystem()->playSound(FMOD_CHANNEL_FREE, m_Sound, true, &kitChannel);
    if (result == FMOD_OK)
        channel.SetFMODChannel(kitChannel); // applies the buffered parameters
    return result;
}

void SoundHandle::Instance::ReportPlayFailure(FMOD_RESULT result) const
{
    if (result == FMOD_ERR_CHANNEL_ALLOC)
        m_Manager.ReportChannelRefused(m_ClipInstanceID);
    else if (result == FMOD_ERR_NOTREADY)
        WarningStringObject(Format("Streaming system overload -- deferring playback. FMOD Error: %s", FMOD_ErrorString(result)),
                            m_ClipInstanceID);
    else
        ErrorStringObject(Format("Sound could not be played. FMOD Error: %s", FMOD_ErrorString(result)), m_ClipInstanceID);
}

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused, bool waitForVoice)
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (m_LoadState == kSoundLoadFailed)
        return SoundChannel();
    if (m_Disposed)
    {
        ErrorStringObject("Error: Trying to play disposed sound!\n", m_ClipInstanceID);
        return SoundChannel();
    }
    if ((m_Flags & kSoundFlagInstancePerChannel) != 0 && !m_Channels.IsEmptyHead())
    {
        // A stream plays once per kit sound: a second play opens the resource again.
        SoundHandle clone = m_Manager.GetHandle(m_Resource, m_SubSoundIndex, m_Mode, m_Flags, m_ClipCache, m_ClipInstanceID, true);
        Instance* cloneInstance = clone.GetInstance();
        if (cloneInstance == nullptr)
            return SoundChannel();
        // Joined before the load state is looked at; for a failed clone, Dispose takes it out of
        // the ring again.
        cloneInstance->JoinCloneRingAfter(*this);
        if (cloneInstance->m_LoadState == kSoundLoadFailed)
        {
            cloneInstance->Dispose();
            return SoundChannel();
        }
        // This changes the caller's own handle: after the play it refers to the clone. The new
        // channel is built from it and so keeps the clone referenced, not this instance.
        handle = clone;
        if (cloneInstance->m_LoadState == kSoundLoadLoaded)
            return cloneInstance->CreateChannel(handle, paused, waitForVoice);
        SoundChannel channel = SoundChannel::Create(handle, paused);
        channel.Get()->m_PendingNode.InsertBefore(cloneInstance->m_PendingChannels);
        channel.Get()->m_SoundChannelsNode.InsertBefore(cloneInstance->m_Channels);
        return channel;
    }

    SoundChannel channel = SoundChannel::Create(handle, paused);
    SoundChannelInstance* instance = channel.Get();
    if (m_LoadState == kSoundLoadLoaded)
    {
        const FMOD_RESULT result = StartChannel(*instance);
        if (result == FMOD_OK)
        {
            instance->m_SoundChannelsNode.InsertBefore(m_Channels);
            return channel;
        }
        ReportPlayFailure(result);
        // Not ready always falls through to the pending list. No free channel does so only with
        // waitForVoice; otherwise, as for other errors, the channel is deleted.
        if (result != FMOD_ERR_NOTREADY && !(waitForVoice && result == FMOD_ERR_CHANNEL_ALLOC))
        {
            channel.Release();
            ORLEN_DELETE(instance, kMemAudio);
            return SoundChannel();
        }
    }
    // Still loading, the kit not ready, or no voice free for a play that waits for one: the
    // manager's update starts it.
    instance->m_PendingNode.InsertBefore(m_PendingChannels);
    // A waiting channel also counts as a channel of the sound: Dispose reaches it, and a further
    // play of a per-channel stream makes a clone.
    instance->m_SoundChannelsNode.InsertBefore(m_Channels);
    return channel;
}

// ---- the handle ----

SoundHandle::SoundHandle(Instance& instance) : m_Data(instance.m_SharedData)
{
    if (m_Data != nullptr)
        m_Data->Retain();
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Data(other.m_Data)
{
    if (m_Data != nullptr)
        m_Data->Retain();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    // Retained before the release, so assigning a handle to itself cannot drop the last handle
    // reference and dispose the sound.
    if (other.m_Data != nullptr)
        other.m_Data->Retain();
    Release();
    m_Data = other.m_Data;
    return *this;
}

SoundHandle::~SoundHandle()
{
    Release();
}

void SoundHandle::Release()
{
    SharedData* data = std::exchange(m_Data, nullptr);
    if (data == nullptr)
        return;
    // While the instance lives it holds a reference of its own, so the block outlives this call.
    Instance* instance = data->instance;
    // The instance pointer is read first, since this may free the block when the instance is
    // already gone. The count must fall before ReleaseIfNotReferenced compares it with 1.
    data->Release();
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}

SoundChannel SoundHandle::CreateChannel(bool paused, bool waitForVoice)
{
    ORLEN_AUDIO_MAIN_THREAD();
    Instance* instance = GetInstance();
    if (instance == nullptr)
        return SoundChannel();
    return instance->CreateChannel(*this, paused, waitForVoice);
}

int32_t SoundHandleAPI::GetLoadState(const SoundHandle& handle)
{
    const SoundHandle::Instance* instance = handle.GetInstance();
    // A handle whose sound was disposed also gives kSoundLoadNone, even if that sound had loaded.
    return instance != nullptr ? instance->GetLoadState() : kSoundLoadNone;
}

#undef CHECK_KIT
