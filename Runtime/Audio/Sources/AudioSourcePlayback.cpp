// The audio source's running side: play, pause and stop, its channel groups and effect chain, and
// the setters that push settings to the playing channel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Audio/Sources/AudioSourceKitCalls.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Filters/AudioCustomFilter.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

namespace
{

// Starts, pauses and stops one audio source's sound and pushes its settings to the channel held in
// m_Channel. Play takes a channel from the clip, or from a script filter when there is no clip,
// then connects the groups, applies the settings and hands the start to the audio manager. The
// channel may still lack a kit voice at that point, so ConnectVoice does nothing until there is
// one and OnChannelStarted runs it again. Stop and OnChannelStopped undo this. The setters store
// their value even without a channel, which lets ApplySettings replay them on a new one.
AudioCustomFilter* FilterOfDSP(FMOD::DSP* dsp)
{
    void* userData = nullptr;
    if (dsp == nullptr || dsp->getUserData(&userData) != FMOD_OK)
        return nullptr;
    return static_cast<AudioCustomFilter*>(userData);
}
} // namespace

// The delay goes unchanged to the manager's ScheduleSource. It has no effect when the call merely
// resumes a paused channel.
void AudioSource::Play(double delay)
{
    if (IsAudioDisabled())
        return;
    if (!IsAddedToManager())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    AudioClip* clip = m_audioClip.Resolve();
    // Only a clip in the "none" load state is asked to load, so one that is already loading or
    // loaded is not asked again.
    if (clip != nullptr && clip->GetLoadState() == kSoundLoadNone)
        clip->LoadAudioData();

    if (SoundChannelInstance* channel = m_Channel.Get())
    {
        // The flag is also set while the manager pauses the source, so Play then only withdraws
        // the source's own pause request. UpdatePauseState keeps the channel paused until the
        // manager's pause ends too.
        if (channel->paused)
        {
            // Play resumes a paused source where it stopped.
            ApplySettings();
            m_PauseRequest = false;
            UpdatePauseState();
            return;
        }
        // A sound still running is ended before m_Channel is overwritten. Otherwise the old
        // channel would keep this source as its owner.
        Stop();
    }

    if (clip != nullptr)
    {
        // Without a free voice the channel waits for one, keeping the source's play state.
        m_Channel = clip->CreateChannel(true, 0, true);
        if (!m_Channel.IsValid())
            return;
        // RolloffCallback finds its way from a kit channel back to this source through the owner.
        m_Channel->owner = this;
    }
    else if (!PlayFilterOnItsOwn())
        return;

    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr)
        return;
    // The groups come before the settings because ApplySettings routes them and may change the
    // spatializer in them.
    ConnectVoice();
    ApplySettings();
    m_PauseRequest = false;
    channel->SetPositionPCM(0);
    // Scheduling comes last, when routing, settings and the rewind to sample 0 are already in
    // place.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->ScheduleSource(*this, delay);
}

// A source without a clip plays the first script filter of its game object as its sound.
bool AudioSource::PlayFilterOnItsOwn()
{
    dynamic_array<FMOD::DSP*> dsps;
    // Passing true lets the behaviours create their units now, so a filter that has not run yet
    // can still be the sound.
    if (!GetFilterDSPs(true, dsps))
    {
        WarningStringObject(Format("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                                   "audiosource (%s).",
                                   GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : ""),
                            GetInstanceID());
        return false;
    }
    // GetFilterDSPs returned true, so the list has at least one entry. The first follows the order
    // of the components.
    FMOD::DSP* dsp = dsps[0];
    AudioCustomFilter* filter = FilterOfDSP(dsp);
    // A unit that already serves a listener can't be the sound of a source as well, so Play gives
    // up here.
    if (filter != nullptr && filter->m_OwnerListener != nullptr)
    {
        WarningStringObject(kFilterServesOtherComponent, GetInstanceID());
        return false;
    }
    if (filter != nullptr)
        filter->m_PlayingSource = this;
    // AttachFilterDSPs skips the unit remembered here: it is the sound itself, not an effect in
    // the wet group.
    m_PlayingDSP = dsp;
    SourceCall(m_PlayingDSP->remove(), 499, "m_PlayingDSP->remove()");
    FMOD::System* system = GetFMODSystem();
    FMOD::Channel* kitChannel = nullptr;
    // The unit starts paused, so nothing is heard before the groups and settings are applied. A
    // missing system is turned into an error code and takes the general error path below.
    const FMOD_RESULT result = system != nullptr ? system->playDSP(FMOD_CHANNEL_FREE, dsp, true, &kitChannel) : FMOD_ERR_INVALID_HANDLE;
    // Running out of channels is kept apart from other errors and goes to the sound manager if
    // there is one, otherwise straight to the log.
    if (result == FMOD_ERR_CHANNEL_ALLOC)
    {
        if (SoundManager* sounds = GetSoundManager())
            sounds->ReportChannelRefused(GetInstanceID());
        else
            WarningStringObject("Ran out of virtual channels. Sound will not be played.", GetInstanceID());
        return false;
    }
    if (result != FMOD_OK)
    {
        ErrorStringObject(Format("Sound could not be played. FMOD Error: %s", FMOD_ErrorString(result)), GetInstanceID());
        return false;
    }
    // The 3-D mode makes the position and distance settings of the per-frame update count for a
    // filter as they do for a clip.
    SourceCall(kitChannel->setMode(FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL), 509, "fmodChannel->setMode (mode)");
    int sampleRate = 0;
    SourceCall(system->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr), 512,
               "GetAudioManager().GetFMODSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL)");
    // Running at the mixer's own rate gives one filter sample per output sample: a 48000 Hz mixer
    // sets a frequency of 48000.
    SourceCall(kitChannel->setFrequency(float(sampleRate)), 513, "fmodChannel->setFrequency(samplerate)");
    // The channel object wraps the kit channel with an empty sound handle, so the rest of the
    // class can treat a played filter like a clip.
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    m_Channel->SetFMODChannel(kitChannel);
    m_Channel->owner = this;
    return true;
}

// Ends the sound and takes apart what Play and ConnectVoice set up. It also works without a
// channel: the groups, filter links and manager entry are still cleared.
void AudioSource::Stop()
{
    m_HasScheduledStart = false;
    if (SoundChannelInstance* channel = m_Channel.Get())
    {
        // The owner is cleared before the channel stops, so the stopping channel no longer leads
        // back to this source.
        channel->owner = nullptr;
        channel->Stop();
    }
    m_Channel.Release();
    ReleaseVoiceGroups();
    if (m_PlayingDSP != nullptr)
    {
        SourceCall(m_PlayingDSP->remove(), 716, "m_PlayingDSP->remove()");
        void* userData = nullptr;
        // The played filter is reached through its unit's user data, and its back pointer is
        // cleared before the unit is forgotten.
        if (SourceCall(m_PlayingDSP->getUserData(&userData), 720, "m_PlayingDSP->getUserData((void**)&filter)") &&
            userData != nullptr)
            static_cast<AudioCustomFilter*>(userData)->m_PlayingSource = nullptr;
        m_PlayingDSP = nullptr;
    }
    dynamic_array<FMOD::DSP*> dsps;
    // Passing false collects only units that exist already. Stopping must not create filter units
    // just to remove them.
    GetFilterDSPs(false, dsps);
    for (FMOD::DSP* dsp : dsps)
        SourceCall(dsp->remove(), 735, "dsp->remove()");
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioSource(*this);
}

// The request is stored even without a channel, but the next Play clears it, so pausing before
// Play does not hold the sound back.
void AudioSource::Pause()
{
    m_PauseRequest = true;
    UpdatePauseState();
}

// Combines two independent reasons to pause, the manager's and the source's own. m_PauseClock
// holds the DSP clock at which the manager's pause was first seen, and 0 means no such pause is
// being timed.
void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    const bool managerPaused = manager != nullptr && manager->IsSourcePaused(false);
    // The clock is taken only once per pause. Taking it again on later calls would make the pause
    // look shorter than it was.
    if (managerPaused && m_PauseClock == 0)
        m_PauseClock = manager->GetDSPClock();
    else if (!managerPaused && m_PauseClock != 0)
    {
        // The DSP clock runs on during the pause, so a scheduled start moves by the pause's
        // length. Paused at 48000 and resumed at 96000, a start set for 60000 moves to 108000,
        // still 12000 ticks after the clock at which the pause began plus its length.
        if (m_HasScheduledStart && manager != nullptr)
            ShiftScheduledTimes(manager->GetDSPClock() - m_PauseClock);
        m_PauseClock = 0;
    }
    if (SoundChannelInstance* channel = m_Channel.Get())
    {
        // Either reason is enough, so resuming the manager does not wake a source that was paused
        // by Pause.
        channel->paused = managerPaused || m_PauseRequest;
        channel->UpdatePauseState();
    }
}

void AudioSource::ShiftScheduledTimes(uint64_t delta)
{
    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr)
        return;
    uint32_t high = 0;
    uint32_t low = 0;
    channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    // The two halves are joined before adding so that a carry reaches the high word: high 0, low
    // 0xFFFFFFF0 plus 0x20 becomes high 1, low 0x10.
    const uint64_t shifted = ((uint64_t(high) << 32) | low) + delta;
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, uint32_t(shifted >> 32), uint32_t(shifted));
}

bool AudioSource::IsPlaying() const
{
    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr)
        return false;
    bool playing = false;
    // A paused channel counts as not playing, and so does one whose state can't be read.
    return channel->isPlaying(&playing) == FMOD_OK && playing && !channel->paused;
}

SoundChannelInstance* AudioSource::GetScheduledChannel()
{
    return m_Channel.Get();
}

void AudioSource::OnScheduledPlayStarted()
{
    // Position and distance levels are refreshed before the pause state is pushed, because the
    // source may have moved since it was scheduled.
    UpdateChannels();
    UpdatePauseState();
}

void AudioSource::OnChannelStarted(SoundChannelInstance& channel)
{
    // A notice from a channel this source no longer holds is ignored, or it would apply settings
    // on behalf of an old sound.
    if (m_Channel.Get() != &channel)
        return;
    // The channel now has its voice, so the groups and filters that ConnectVoice skipped during
    // Play are connected here, and the settings are sent again.
    ConnectVoice();
    ApplySettings();
}

void AudioSource::OnChannelStopped(SoundChannelInstance& channel)
{
    // Without this check the late end of a replaced channel would release the groups of the sound
    // now playing.
    if (m_Channel.Get() != &channel)
        return;
    m_Channel.Release();
    ReleaseVoiceGroups();
    m_HasScheduledStart = false;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UnScheduleSource(*this);
}

// ---- groups and effects ----

// The groups, the spatializer and the filters' place in the wet group come with a voice: a source
// whose channel waits for one (its sound loading, or every voice taken) holds none of their mix
// units and buffers, and gets them in OnChannelStarted.
void AudioSource::ConnectVoice()
{
    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr || channel->GetFMODChannel() == nullptr)
        return;
    // The order matters: the channel needs the dry group to exist, and the filters need the wet
    // group.
    CreateGroups();
    channel->setChannelGroup(m_dryGroup);
    AttachFilterDSPs();
}

// The voice has gone: the groups go with it. The filters' units are only cut out of the wet group
// (they stay their behaviours'), and the next voice puts them back.
void AudioSource::ReleaseVoiceGroups()
{
    // The spatializer's unit sits in the dry group, so it is released before that group.
    ReleaseSpatializer();
    if (m_dryGroup != nullptr)
        SourceCall(m_dryGroup->release(), 662, "m_dryGroup->release()");
    if (m_wetGroup != nullptr)
        SourceCall(m_wetGroup->release(), 668, "m_wetGroup->release()");
    // Null pointers make a second call harmless and tell CreateGroups to build new groups for the
    // next voice.
    m_dryGroup = nullptr;
    m_wetGroup = nullptr;
}

// Creates only what is missing, so it can be called again. SetSpatialize relies on this to add or
// drop the spatializer while the groups stay.
void AudioSource::CreateGroups()
{
    FMOD::System* system = GetFMODSystem();
    if (system == nullptr)
        return;
    if (m_dryGroup == nullptr)
        SourceCall(system->createChannelGroup("ASrcDryGroup", &m_dryGroup), 317,
                   "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcDryGroup\", &m_dryGroup)");
    if (m_wetGroup == nullptr)
        SourceCall(system->createChannelGroup("ASrcWetGroup", &m_wetGroup), 324,
                   "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcWetGroup\", &m_wetGroup)");
    if (!Spatialize)
        ReleaseSpatializer();
    else if (m_SpatializerDSP == nullptr)
    {
        AudioManager* manager = GetAudioManagerPtr();
        EffectDefinitionEntry* spatializer = manager != nullptr ? manager->GetSpatializerDefinition() : nullptr;
        if (spatializer == nullptr)
            WarningStringObject("Failed to initialize spatializer. No plugin has been selected. Please check that the project "
                                "audio settings and the plugin importer settings have been set up correctly.",
                                GetInstanceID());
        else
        {
            // The instance also fills m_SpatializerData, through which the update code passes
            // matrices, blend and spread to the plugin.
            m_SpatializerDSP = spatializer->CreateInstance(system, this, &m_SpatializerData);
            if (m_SpatializerDSP != nullptr && m_dryGroup != nullptr)
                m_dryGroup->addDSP(m_SpatializerDSP, nullptr);
        }
    }
    // The groups are linked first. The update then fills a new spatializer's data, or gives the
    // channel its own panning back after the spatializer was released.
    SetupGroups();
    UpdateChannels();
}

// Routes the sound as dry to wet to output, or with BypassEffects as dry to output, which leaves
// out the filters in the wet group. It can be called repeatedly, since a group is moved only when
// its parent differs.
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_dryGroup == nullptr || m_wetGroup == nullptr || manager == nullptr)
        return;
    // BypassListenerEffects picks the manager's group without effects as the end of the chain.
    FMOD::ChannelGroup* output = BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume() : manager->GetChannelGroup_FX_UseVolume();
    if (output == nullptr)
        return;
    FMOD::ChannelGroup* parent = nullptr;
    if (BypassEffects)
    {
        SourceCall(m_dryGroup->getParentGroup(&parent), 395, "m_dryGroup->getParentGroup(&parentGroup)");
        if (parent != output)
            SourceCall(output->addGroup(m_dryGroup), 398, "newParentGroup->addGroup(m_dryGroup)");
        return;
    }
    SourceCall(m_dryGroup->getParentGroup(&parent), 406, "m_dryGroup->getParentGroup(&parentGroup)");
    if (parent != m_wetGroup)
        SourceCall(m_wetGroup->addGroup(m_dryGroup), 409, "m_wetGroup->addGroup(m_dryGroup)");
    SourceCall(m_wetGroup->getParentGroup(&parent), 411, "m_wetGroup->getParentGroup(&parentGroup)");
    if (parent != output)
        SourceCall(output->addGroup(m_wetGroup), 414, "newParentGroup->addGroup(m_wetGroup)");
}

// Appends the filter units in component order and returns whether the list holds any. With create
// false, behaviours without a unit are passed over.
bool AudioSource::GetFilterDSPs(bool create, dynamic_array<FMOD::DSP*>& dsps)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        auto* behaviour = ObjectCast<MonoBehaviour>(gameObject->GetComponentAt(i));
        if (behaviour == nullptr)
            continue;
        AudioDSP* dsp = create ? behaviour->GetOrCreateAudioFilterDSP() : behaviour->GetAudioFilterDSP();
        if (dsp != nullptr)
            dsps.push_back(reinterpret_cast<FMOD::DSP*>(dsp));
    }
    return !dsps.empty();
}

void AudioSource::AttachFilterDSPs()
{
    if (m_wetGroup == nullptr)
        return;
    dynamic_array<FMOD::DSP*> dsps;
    GetFilterDSPs(true, dsps);
    for (FMOD::DSP* dsp : dsps)
    {
        if (dsp == m_PlayingDSP)
            continue;
        if (AudioCustomFilter* filter = FilterOfDSP(dsp))
        {
            // The filter now belongs to this source, so a listener's claim on it is dropped.
            filter->m_OwnerSource = this;
            filter->m_OwnerListener = nullptr;
        }
        // Taking the unit out of its old place first keeps a repeated call from connecting it
        // twice.
        SourceCall(dsp->remove(), 1647, "dsp->remove()");
        SourceCall(m_wetGroup->addDSP(dsp, nullptr), 1648, "m_wetGroup->addDSP(dsp, 0)");
    }
}

void AudioSource::ReleaseSpatializer()
{
    // ApplyVolume tests only this data pointer, so it must not outlive the unit it was created
    // with.
    m_SpatializerData = nullptr;
    if (m_SpatializerDSP != nullptr)
        m_SpatializerDSP->release();
    m_SpatializerDSP = nullptr;
}

// Goes further than Stop: the script filters' own units are released too. Stop runs first so that
// none of them is still playing or linked to a group.
void AudioSource::ReleaseGroups()
{
    Stop();
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            auto* behaviour = ObjectCast<MonoBehaviour>(gameObject->GetComponentAt(i));
            if (behaviour != nullptr && behaviour->GetAudioCustomFilter() != nullptr)
                behaviour->GetAudioCustomFilter()->ReleaseDSP();
        }
    }
    ReleaseVoiceGroups();
}

// ---- settings pushed to the channel ----

void AudioSource::ApplySettings()
{
    // Routing is checked first, since the bypass flags may have changed since the groups were
    // built.
    SetupGroups();
    SetDopplerLevel(DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(Priority);
    // The minimum goes before the maximum because SetMaxDistance raises its value to MinDistance:
    // with 5 and 3 stored, the maximum becomes 5.
    SetMinDistance(MinDistance);
    SetMaxDistance(MaxDistance);
    // Clamping alone would let NaN through, so it becomes the centre. This must precede
    // UpdateChannels, which sends the pan to the channel.
    Pan2D = std::isnan(Pan2D) ? 0.0f : std::clamp(Pan2D, -1.0f, 1.0f);
    UpdateChannels();
    SetVolume(m_Volume);
    SetLoop(Loop);
    SetMute(Mute);
    SetSpatialize(Spatialize);
}

// A NaN a script hands in is ignored: clamped, it would stay NaN and spread through the whole mix.
void AudioSource::SetDopplerLevel(float level)
{
    if (std::isnan(level))
        return;
    DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    if (SoundChannelInstance* channel = m_Channel.Get())
        channel->set3DDopplerLevel(DopplerLevel);
}

void AudioSource::SetPriority(int priority)
{
    // The kit treats 0 as the most important and 256 as the least.
    Priority = std::clamp(priority, 0, 256);
    if (SoundChannelInstance* channel = m_Channel.Get())
        channel->setPriority(Priority);
}

void AudioSource::SetMinDistance(float distance)
{
    if (std::isnan(distance))
        return;
    // MaxDistance is not raised here, even if the new minimum exceeds it; that happens in the next
    // SetMaxDistance.
    MinDistance = std::max(distance, 0.0f);
    if (SoundChannelInstance* channel = m_Channel.Get())
        channel->set3DMinMaxDistance(MinDistance, MaxDistance);
}

void AudioSource::SetMaxDistance(float distance)
{
    if (std::isnan(distance))
        return;
    MaxDistance = std::max(distance, MinDistance);
    if (SoundChannelInstance* channel = m_Channel.Get())
        channel->set3DMinMaxDistance(MinDistance, MaxDistance);
}

void AudioSource::SetLoop(bool loop)
{
    Loop = loop;
    if (SoundChannelInstance* channel = m_Channel.Get())
        channel->SetLoop(Loop);
}

void AudioSource::SetMute(bool mute)
{
    Mute = mute;
    if (SoundChannelInstance* channel = m_Channel.Get())
        channel->setMute(Mute);
}

void AudioSource::SetSpatialize(bool spatialize)
{
    Spatialize = spatialize;
    // Acts only when the wish and the existing spatializer differ. Without groups or a channel the
    // flag is just stored, and CreateGroups reads it when the next voice comes.
    if (m_dryGroup != nullptr && m_Channel.IsValid() && Spatialize != (m_SpatializerDSP != nullptr))
        CreateGroups();
}

void AudioSource::SetVolume(float volume)
{
    if (std::isnan(volume))
        return;
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::ApplyVolume()
{
    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr)
        return;
    float sent = m_Volume;
    // With a spatializer the channel's own 3-D level is 0, so distance attenuation is mixed in
    // here by the blend. Volume 0.8, attenuation 0.25 and blend 0.5 give 0.8 * 0.625 = 0.5; blend
    // 0 leaves the volume unchanged.
    if (m_SpatializerData != nullptr)
        sent *= (GetAttenuation() - 1.0f) * m_SpatializerData->spatialBlend + 1.0f;
    channel->volume = sent;
    channel->UpdateVolume();
}

bool AudioSource::IsMovieClip() const
{
    const AudioClip* clip = m_audioClip.Resolve();
    return clip != nullptr && clip->GetMovie() != nullptr;
}

// A refused value returns before m_Pitch is written, so the previous pitch stays in force. Without
// a clip, any finite pitch is accepted, negative ones included.
void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        WarningStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        WarningStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (const AudioClip* clip = m_audioClip.Resolve())
    {
        // Negative pitch plays backwards, which is refused for compressed data unless it is
        // decompressed at load.
        if (pitch < 0.0f && clip->GetCompressionFormat() != 0 && clip->GetLoadType() != kAudioClipDecompressOnLoad)
        {
            WarningStringObject("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only "
                                "supported for AudioClips which are stored in an uncompressed format or will be "
                                "decompressed at load time.",
                                GetInstanceID());
            return;
        }
        // A movie's pitch is limited rather than refused, so -1 becomes 0 and 5 becomes 3.
        if (IsMovieClip())
            pitch = std::clamp(pitch, 0.0f, 3.0f);
    }
    m_Pitch = pitch;
    if (SoundChannelInstance* channel = m_Channel.Get())
    {
        channel->m_Pitch = m_Pitch;
        channel->UpdatePitch();
    }
}
