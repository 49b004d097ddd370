/*
 * Lets callers set up and control a channel before the kit has one. SoundChannelInstance stores
 * each setting in its ParameterBuffer and marks it pending; SetFMODChannel later attaches the kit
 * channel and sends what is marked, and from then on setters go straight to the kit. The kit's end
 * callback deletes the instance. SoundChannel handles point to counted shared data rather than to
 * the instance, so a handle that outlives the channel finds null. Instance calls belong on the
 * main thread.
 */
#include "Runtime/Audio/Sound/SoundChannel.h"
#include <cstring>
#include <utility>
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Audio/Sound/SoundManager.h"

namespace
{
constexpr const char* kSoundChannelFile = "Runtime/Audio/sound/SoundChannel";
using Buffer = SoundChannelInstance::ParameterBuffer;

FMOD_MODE LoopMode(bool loop)
{
    return loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF;
}
} // namespace

#define CHECK_KIT(call, text) ORLEN_CHECK_KIT(kSoundChannelFile, call, text)

// ---- the buffer ----

void Buffer::Apply(FMOD::Channel* channel)
{
    // One mark stands for the whole buffer, so a channel with nothing waiting skips the separate
    // tests below.
    if (!IsPending(kAnyPending))
        return;
    ClearPending(kAnyPending);
    // Sends the parameter when pending and clears its mark; a failure is logged and the next goes.
    auto send = [this](uint32_t parameter, auto&& call) {
        if (!IsPending(parameter))
            return;
        // The mark goes before the call, so whatever the kit answers, the parameter is sent once.
        ClearPending(parameter);
        call();
    };
    send(kMute, [&] { CHECK_KIT(channel->setMute(mute), "channel->setMute(mute)"); });
    send(kCallback, [&] { CHECK_KIT(channel->setCallback(callback), "channel->setCallback(callback)"); });
    send(kLoop, [&] { channel->setMode(LoopMode(loop)); });
    send(kPositionPCM, [&] {
        CHECK_KIT(channel->setPosition(positionPCM, FMOD_TIMEUNIT_PCM), "channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM)");
    });
    // With both positions pending this one is sent second and decides where playback starts.
    send(kPositionMS, [&] {
        CHECK_KIT(channel->setPosition(positionMS, FMOD_TIMEUNIT_MS), "channel->setPosition(position_ms, FMOD_TIMEUNIT_MS)");
    });
    send(kChannelGroup, [&] { CHECK_KIT(channel->setChannelGroup(channelGroup), "channel->setChannelGroup(group)"); });
    send(kPriority, [&] { CHECK_KIT(channel->setPriority(priority), "channel->setPriority(priority)"); });
    send(kReverbProperties, [&] {
        CHECK_KIT(channel->setReverbProperties(&reverbProperties), "channel->setReverbProperties(&reverbproperties)");
    });
    // Delay type 0 is kept but never sent; a delay goes when its high word is marked.
    static constexpr const char* kDelayTexts[FMOD_DELAYTYPE_MAX] = {
        nullptr,
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_START])",
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_END])",
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE])",
    };
    // Marks for one delay type sit at the same offset from kDelayHigh and kDelayLow: type 2 uses
    // kDelayHigh + 2, kDelayLow + 2 and element 2 of both arrays.
    for (int type = FMOD_DELAYTYPE_DSPCLOCK_START; type < FMOD_DELAYTYPE_MAX; ++type)
    {
        send(kDelayHigh + uint32_t(type), [&] {
            // Both halves travel in one kit call, so the low mark is cleared along with the high
            // one.
            ClearPending(kDelayLow + uint32_t(type));
            CHECK_KIT(channel->setDelay(FMOD_DELAYTYPE(type), delayHigh[type], delayLow[type]), kDelayTexts[type]);
        });
    }
    send(kPan, [&] { CHECK_KIT(channel->setPan(pan), "channel->setPan(pan)"); });
    // A velocity alone waits for a position: the kit takes both together.
    send(kPosition, [&] {
        ClearPending(kVelocity);
        CHECK_KIT(channel->set3DAttributes(&position, &velocity), "channel->set3DAttributes(&pos, &vel)");
    });
    send(kConeOrientation, [&] {
        CHECK_KIT(channel->set3DConeOrientation(&coneOrientation), "channel->set3DConeOrientation(&orientation)");
    });
    send(kConeSettings, [&] {
        CHECK_KIT(channel->set3DConeSettings(coneInsideAngle, coneOutsideAngle, coneOutsideVolume),
                  "channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume)");
    });
    send(kDopplerLevel, [&] { CHECK_KIT(channel->set3DDopplerLevel(dopplerLevel), "channel->set3DDopplerLevel(dopplerlevel)"); });
    // Either mark sends the pair, because the kit takes both distances in one call; that is why
    // this does not go through send.
    if (IsPending(kMinDistance) || IsPending(kMaxDistance))
    {
        ClearPending(kMinDistance);
        ClearPending(kMaxDistance);
        CHECK_KIT(channel->set3DMinMaxDistance(minDistance, maxDistance), "channel->set3DMinMaxDistance(minDist, maxDist)");
    }
    send(kPanLevel, [&] { CHECK_KIT(channel->set3DPanLevel(panLevel), "channel->set3DPanLevel(panlevel)"); });
    send(kSpread, [&] { CHECK_KIT(channel->set3DSpread(spread), "channel->set3DSpread(spread)"); });
}

// ---- the instance ----

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool startPaused)
    : paused(startPaused), m_Sound(sound)
{
    // Clears the values and the pending marks together, so the buffer has to stay plain data. A
    // getter called before its setter reads zeros.
    std::memset(&m_Buffer, 0, sizeof(m_Buffer));
    // The end callback checks this tag before it casts the user data's instance pointer.
    m_UserData.tag = kSoundUserDataTagChannelInstance;
    m_UserData.instance = this;
    m_UserData.typeText = "SoundChannelInstance";
    m_SharedData = ORLEN_NEW(SoundChannelSharedData, kMemAudio)(this);
    // The channel joins the manager's list only when the handle still has a sound instance.
    if (SoundHandle::Instance* instance = m_Sound.GetInstance())
        m_ManagerNode.InsertBefore(instance->m_Manager.m_Channels);
}

SoundChannelInstance::~SoundChannelInstance()
{
    // The owner hears first, while the instance is still whole and linked.
    TellOwnerStopped();
    m_PendingNode.Unlink();
    m_SoundChannelsNode.Unlink();
    m_ManagerNode.Unlink();
    // Handles may keep the shared data alive after this; the null tells them the channel is gone.
    // The instance then gives up its own reference.
    m_SharedData->instance = nullptr;
    m_SharedData->Release();
    // May dispose the sound when this was its last user.
    m_Sound.Release();
}

void SoundChannelInstance::TellOwnerStopped()
{
    if (SoundChannelOwner* stoppedOwner = owner)
    {
        // Cleared before the call, so the owner is told once even if it calls back into this
        // instance, or if Stop has told it before the destructor runs.
        owner = nullptr;
        stoppedOwner->OnChannelStopped(*this);
    }
}

// Every buffered setter: store, then mark pending without a kit channel or send with one.
#define BUFFERED_SET(parameter, store, call, text) \
    ORLEN_AUDIO_MAIN_THREAD();                     \
    store;                                         \
    if (m_FMODChannel == nullptr)                  \
    {                                              \
        m_Buffer.MarkPending(parameter);           \
        return FMOD_OK;                            \
    }                                              \
    m_Buffer.ClearPending(parameter);              \
    const FMOD_RESULT result = (call);             \
    CHECK_KIT(result, text);                       \
    return result

FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity)
{
    ORLEN_AUDIO_MAIN_THREAD();
    // A null argument leaves that half untouched: its stored value and its mark stay as they were.
    if (position != nullptr)
        m_Buffer.position = *position;
    if (velocity != nullptr)
        m_Buffer.velocity = *velocity;
    if (m_FMODChannel == nullptr)
    {
        if (position != nullptr)
            m_Buffer.MarkPending(Buffer::kPosition);
        if (velocity != nullptr)
            m_Buffer.MarkPending(Buffer::kVelocity);
        return FMOD_OK;
    }
    // The stored copy is kept, but a pending mark would let a later Apply send the same value
    // again.
    if (position != nullptr)
        m_Buffer.ClearPending(Buffer::kPosition);
    if (velocity != nullptr)
        m_Buffer.ClearPending(Buffer::kVelocity);
    const FMOD_RESULT result = m_FMODChannel->set3DAttributes(position, velocity);
    CHECK_KIT(result, "m_FMODChannel->set3DAttributes(pos, vel)");
    return result;
}

FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float level)
{
    // The macro contains the function's return statements, so nothing written after it would run.
    // The value is stored even when it goes straight to the kit.
    BUFFERED_SET(Buffer::kDopplerLevel, m_Buffer.dopplerLevel = level, m_FMODChannel->set3DDopplerLevel(level),
                 "m_FMODChannel->set3DDopplerLevel(dopplerlevel)");
}

FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    ORLEN_AUDIO_MAIN_THREAD();
    m_Buffer.minDistance = minDistance;
    m_Buffer.maxDistance = maxDistance;
    if (m_FMODChannel == nullptr)
    {
        // Both marks are set here and cleared together below, which keeps the pair in step with
        // the single kit call in Apply.
        m_Buffer.MarkPending(Buffer::kMinDistance);
        m_Buffer.MarkPending(Buffer::kMaxDistance);
        return FMOD_OK;
    }
    m_Buffer.ClearPending(Buffer::kMinDistance);
    m_Buffer.ClearPending(Buffer::kMaxDistance);
    const FMOD_RESULT result = m_FMODChannel->set3DMinMaxDistance(minDistance, maxDistance);
    CHECK_KIT(result, "m_FMODChannel->set3DMinMaxDistance(minDist, maxDist)");
    return result;
}

FMOD_RESULT SoundChannelInstance::set3DPanLevel(float level)
{
    BUFFERED_SET(Buffer::kPanLevel, m_Buffer.panLevel = level, m_FMODChannel->set3DPanLevel(level),
                 "m_FMODChannel->set3DPanLevel(panlevel)");
}

FMOD_RESULT SoundChannelInstance::set3DSpread(float spread)
{
    BUFFERED_SET(Buffer::kSpread, m_Buffer.spread = spread, m_FMODChannel->set3DSpread(spread),
                 "m_FMODChannel->set3DSpread(spread)");
}

FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup* group)
{
    // The buffer holds the bare pointer, so a group set early has to live until the kit channel is
    // attached.
    BUFFERED_SET(Buffer::kChannelGroup, m_Buffer.channelGroup = group, m_FMODChannel->setChannelGroup(group),
                 "m_FMODChannel->setChannelGroup(group)");
}

FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE type, uint32_t high, uint32_t low)
{
    ORLEN_AUDIO_MAIN_THREAD();
    // The unsigned cast also turns away negative values: -1 becomes 4294967295. Without the test
    // the type would index past the delay arrays.
    if (uint32_t(type) >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    m_Buffer.delayHigh[type] = high;
    m_Buffer.delayLow[type] = low;
    if (m_FMODChannel == nullptr)
    {
        m_Buffer.MarkPending(Buffer::kDelayHigh + uint32_t(type));
        m_Buffer.MarkPending(Buffer::kDelayLow + uint32_t(type));
        return FMOD_OK;
    }
    m_Buffer.ClearPending(Buffer::kDelayHigh + uint32_t(type));
    m_Buffer.ClearPending(Buffer::kDelayLow + uint32_t(type));
    const FMOD_RESULT result = m_FMODChannel->setDelay(type, high, low);
    CHECK_KIT(result, "m_FMODChannel->setDelay(delaytype, delayhi, delaylo)");
    return result;
}

FMOD_RESULT SoundChannelInstance::setMute(bool mute)
{
    BUFFERED_SET(Buffer::kMute, m_Buffer.mute = mute, m_FMODChannel->setMute(mute), "m_FMODChannel->setMute(mute)");
}

FMOD_RESULT SoundChannelInstance::setPan(float pan)
{
    BUFFERED_SET(Buffer::kPan, m_Buffer.pan = pan, m_FMODChannel->setPan(pan), "m_FMODChannel->setPan(pan)");
}

FMOD_RESULT SoundChannelInstance::setPriority(int32_t priority)
{
    BUFFERED_SET(Buffer::kPriority, m_Buffer.priority = priority, m_FMODChannel->setPriority(priority),
                 "m_FMODChannel->setPriority(priority)");
}

FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    ORLEN_AUDIO_MAIN_THREAD();
    // Null changes nothing in the buffer. Without a kit channel the call then just succeeds; with
    // one, the null is passed on for the kit to judge.
    if (properties != nullptr)
    {
        m_Buffer.reverbProperties = *properties;
        if (m_FMODChannel == nullptr)
            m_Buffer.MarkPending(Buffer::kReverbProperties);
        else
            m_Buffer.ClearPending(Buffer::kReverbProperties);
    }
    if (m_FMODChannel == nullptr)
        return FMOD_OK;
    const FMOD_RESULT result = m_FMODChannel->setReverbProperties(properties);
    CHECK_KIT(result, "m_FMODChannel->setReverbProperties(reverbproperties)");
    return result;
}

FMOD_RESULT SoundChannelInstance::SetPositionPCM(uint32_t frame)
{
    ORLEN_AUDIO_MAIN_THREAD();
    m_Buffer.positionPCM = frame;
    if (m_FMODChannel == nullptr)
    {
        m_Buffer.MarkPending(Buffer::kPositionPCM);
        return FMOD_OK;
    }
    m_Buffer.ClearPending(Buffer::kPositionPCM);
    const FMOD_RESULT result = m_FMODChannel->setPosition(frame, FMOD_TIMEUNIT_PCM);
    // Not ready is the one failure that is tried again. Others are logged, and the caller gets
    // FMOD_OK in every case, so the return value does not tell whether the seek happened.
    if (result == FMOD_ERR_NOTREADY)
        m_Buffer.MarkPending(Buffer::kPositionPCM); // a stream still buffering: Update retries
    else
        CHECK_KIT(result, "result");
    return FMOD_OK;
}

FMOD_RESULT SoundChannelInstance::SetLoop(bool loop)
{
    BUFFERED_SET(Buffer::kLoop, m_Buffer.loop = loop, m_FMODChannel->setMode(LoopMode(loop)),
                 "m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF)");
}

#undef BUFFERED_SET

FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE type, uint32_t* high, uint32_t* low) const
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (uint32_t(type) >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    // Answered from the buffer, not the kit, so it works before the channel starts. Either pointer
    // may be null when only one half is wanted.
    if (high != nullptr)
        *high = m_Buffer.delayHigh[type];
    if (low != nullptr)
        *low = m_Buffer.delayLow[type];
    return FMOD_OK;
}

FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *properties = m_Buffer.reverbProperties;
    // The struct already holds the stored values at this point; a kit channel is then asked to
    // fill in its live ones.
    return m_FMODChannel != nullptr ? m_FMODChannel->getReverbProperties(properties) : FMOD_OK;
}

FMOD_RESULT SoundChannelInstance::isPlaying(bool* playing) const
{
    ORLEN_AUDIO_MAIN_THREAD();
    // A channel still waiting for its kit channel reports that it is not playing, which looks the
    // same as a stopped one.
    if (m_FMODChannel == nullptr)
    {
        *playing = false;
        return FMOD_OK;
    }
    return m_FMODChannel->isPlaying(playing);
}

void SoundChannelInstance::SetFMODChannel(FMOD::Channel* fmodchannel)
{
    ORLEN_AUDIO_MAIN_THREAD();
    m_FMODChannel = fmodchannel;
    // Passing null only detaches: no parameters are sent and the owner is not told.
    if (fmodchannel == nullptr)
        return;
    // User data goes in before the callback, which finds the instance through it.
    CHECK_KIT(fmodchannel->setUserData(&m_UserData), "fmodchannel->setUserData(&m_UserData)");
    CHECK_KIT(fmodchannel->setCallback(FMODChannelCallback), "fmodchannel->setCallback(FMODChannelCallback)");
    // Has to be read before the parameters are applied, because UpdatePitch multiplies by it and
    // overwrites the channel's frequency.
    CHECK_KIT(fmodchannel->getFrequency(&m_BaseFrequency), "fmodchannel->getFrequency(&m_BaseFrequency)");
    ApplyBufferedParameters();
    // The owner is told last, so it sees a channel that already has its buffered settings.
    if (owner != nullptr)
        owner->OnChannelStarted(*this);
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (m_FMODChannel == nullptr)
        return;
    // The pause state goes last, so a kit channel handed over paused is let go only once its
    // buffer, volume and pitch are in place. Volume, pitch and pause have no pending marks here;
    // they are sent from their fields each time.
    m_Buffer.Apply(m_FMODChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

void SoundChannelInstance::UpdateVolume()
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (m_FMODChannel != nullptr)
        CHECK_KIT(m_FMODChannel->setVolume(volume), "m_FMODChannel->setVolume(mixVolume)");
}

void SoundChannelInstance::UpdatePitch()
{
    ORLEN_AUDIO_MAIN_THREAD();
    // The pitch is a factor on the sound's own rate: 1.5 on a base of 44100 asks for 66150.
    // Starting from the stored base keeps repeated calls from compounding.
    if (m_FMODChannel != nullptr)
        CHECK_KIT(m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency), "m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency)");
}

void SoundChannelInstance::UpdatePauseState()
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (m_FMODChannel != nullptr)
        CHECK_KIT(m_FMODChannel->setPaused(paused), "m_FMODChannel->setPaused(paused)");
}

void SoundChannelInstance::Stop()
{
    ORLEN_AUDIO_MAIN_THREAD();
    // An instance still in the pending list tells its owner here, since it may have no kit channel
    // whose end callback would do so.
    if (m_PendingNode.IsLinked())
    {
        TellOwnerStopped();
        m_Stopped = true;
    }
    // The end callback runs inside stop and destroys this object.
    if (m_FMODChannel != nullptr)
        CHECK_KIT(m_FMODChannel->stop(), "m_FMODChannel->stop()");
}

void SoundChannelInstance::Update()
{
    ORLEN_AUDIO_MAIN_THREAD();
    if (m_FMODChannel == nullptr)
        return;
    // Retries a seek the kit was not ready for. The mark stays until a call succeeds, and failures
    // here are not logged because they are expected while a stream buffers.
    if (m_Buffer.IsPending(Buffer::kPositionPCM) && m_FMODChannel->setPosition(m_Buffer.positionPCM, FMOD_TIMEUNIT_PCM) == FMOD_OK)
        m_Buffer.ClearPending(Buffer::kPositionPCM);
    if (m_Buffer.IsPending(Buffer::kPositionMS) && m_FMODChannel->setPosition(m_Buffer.positionMS, FMOD_TIMEUNIT_MS) == FMOD_OK)
        m_Buffer.ClearPending(Buffer::kPositionMS);
}

FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD::Channel* fmodchannel, int type, void*, void*)
{
    ORLEN_AUDIO_MAIN_THREAD();
    SoundUserDataGeneric* userData = nullptr;
    CHECK_KIT(fmodchannel->getUserData((void**)&userData), "fmodchannel->getUserData ((void**)&userData)");
    // Only the end event of a channel carrying this class's tag goes further; other events and
    // foreign user data are ignored.
    if (userData == nullptr || userData->tag != kSoundUserDataTagChannelInstance || type != FMOD_CHANNEL_CALLBACKTYPE_END ||
        userData->instance == nullptr)
        return FMOD_OK;
    // The user data lives inside the instance about to be deleted, so the kit's pointer to it is
    // cleared first.
    CHECK_KIT(fmodchannel->setUserData(nullptr), "fmodchannel->setUserData(NULL)");
    SoundChannelInstance* instance = static_cast<SoundChannelInstance*>(userData->instance);
    // The destructor tells the owner, leaves the lists and empties the shared data, so remaining
    // handles return null from here on.
    ORLEN_DELETE(instance, kMemAudio);
    return FMOD_OK;
}

// ---- the handle ----

SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    ORLEN_AUDIO_MAIN_THREAD();
    SoundChannelInstance* instance = ORLEN_NEW(SoundChannelInstance, kMemAudio)(sound, paused);
    // The instance keeps its own reference; the handle returned takes another.
    SoundChannelSharedData* data = instance->m_SharedData;
    // Two references now exist: dropping the returned handle does not end the channel, and the end
    // of the channel does not free data the handle still uses.
    data->Retain();
    return SoundChannel(data);
}

SoundChannel::SoundChannel(const SoundChannel& other) : m_Data(other.m_Data)
{
    if (m_Data != nullptr)
        m_Data->Retain();
}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    if (other.m_Data != nullptr)
        other.m_Data->Retain();
    Release();
    m_Data = other.m_Data;
    return *this;
}

SoundChannel::~SoundChannel()
{
    Release();
}

void SoundChannel::Release()
{
    // The member is emptied before the reference is dropped, so releasing an empty or already
    // released handle does nothing.
    if (SoundChannelSharedData* data = std::exchange(m_Data, nullptr))
        data->Release();
}

SoundChannelInstance* SoundChannel::operator->() const
{
    ORLEN_AUDIO_MAIN_THREAD();
    // Returns null once the channel has ended, so a handle kept across frames has to be checked
    // before it is used.
    return Get();
}

SoundChannelInstance* SoundChannel::Get() const
{
    // Null covers both an empty handle and one whose instance has been destroyed. Unlike the arrow
    // operator, this does not check the thread.
    return m_Data != nullptr ? m_Data->instance : nullptr;
}

#undef CHECK_KIT
