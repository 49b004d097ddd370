/*
 * Starts sounds and DSP units on channels and reads or changes the settings of a channel while it
 * plays. System::playSound and System::playDSP take a slot through TakeSlot, reset it through
 * Start, then attach the sound or unit that feeds it. The Channel methods work on that same slot
 * object under the system mutex, and nearly all enter through KIT_CHANNEL, which takes the lock
 * before it looks at inUse. The mutex is recursive, so a method can be called again from a
 * callback that runs on the thread holding it. Setters mostly store plain values in ChannelImpl
 * and do no mixing here.
 */
#include <cmath>
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/KitObjects.h"

using namespace audiokit;

namespace
{
using Guard = std::lock_guard<std::recursive_mutex>;

// A channel that ended (or was never started) answers every call as a stale handle.
#define KIT_CHANNEL                                                   \
    ChannelImpl& self = *static_cast<ChannelImpl*>(this);            \
    Guard guard(self.system->mutex);                                   \
    if (!self.inUse)                                                   \
        return FMOD_ERR_INVALID_HANDLE;

// Finds the slot a play takes: any free one, or the one asked for (whose channel stops first).
FMOD_RESULT TakeSlot(SystemImpl& system, int channelIndex, ChannelImpl*& slot)
{
    if (channelIndex == FMOD_CHANNEL_FREE)
    {
        // Reuses an idle slot before growing the list. The slot is handed over as it is, because
        // nothing plays on it and Start rebuilds it anyway.
        for (ChannelImpl* channel : system.channelSlots)
        {
            if (!channel->inUse)
            {
                slot = channel;
                return FMOD_OK;
            }
        }
        if (int(system.channelSlots.size()) >= system.maxChannels)
            return FMOD_ERR_CHANNEL_ALLOC;
        // Asks for the index just past the end, so the loop below creates exactly one slot.
        channelIndex = int(system.channelSlots.size());
    }
    if (channelIndex < 0 || channelIndex >= system.maxChannels)
        return FMOD_ERR_INVALID_PARAM;
    // Slots are created on demand and index must equal place in the list, so gaps are filled too.
    // With 2 slots and a request for index 5, slots 2, 3, 4 and 5 are created and the last is
    // returned. If memory runs out midway, the slots already added stay in the list for later
    // plays.
    while (int(system.channelSlots.size()) <= channelIndex)
    {
        ChannelImpl* created = New<ChannelImpl>();
        if (created == nullptr)
            return FMOD_ERR_MEMORY;
        created->system = &system;
        created->index = int(system.channelSlots.size());
        system.channelSlots.push_back(created);
    }
    slot = system.channelSlots[size_t(channelIndex)];
    system.StopChannel(slot, true);
    return FMOD_OK;
}

// Turns a stopped slot into a fresh channel. The slot must not be in a group's list any more,
// since it is appended to the master group's list without a search for duplicates. The caller sets
// sound or generator afterwards, because the rebuild here would wipe them.
void Start(SystemImpl& system, ChannelImpl& channel, bool paused, float frequency, FMOD_MODE mode)
{
    // Saved first, because the destructor ends the life of the object that holds them.
    const int index = channel.index;
    SystemImpl* owner = channel.system;
    channel.~ChannelImpl();
    // Rebuilding in place returns volume, pan, callback, 3D settings and the rest to their
    // defaults, so nothing carries over from the last play. The address stays the same, which
    // keeps the pointers in channelSlots valid.
    new (&channel) ChannelImpl();
    channel.system = owner;
    channel.index = index;
    channel.inUse = true;
    channel.paused = paused;
    channel.frequency = frequency;
    channel.mode = mode;
    channel.group = system.masterGroup;
    system.masterGroup->channels.push_back(&channel);
}
} // namespace

namespace FMOD
{
// Plays a sound at its own rate and with its own mode. The output pointer is cleared before the
// other checks, so a failed call leaves the caller with null and not an old channel. The sound is
// checked completely before TakeSlot, so an unusable sound does not stop the channel on the
// requested slot.
FMOD_RESULT System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
{
    SystemImpl& self = *static_cast<SystemImpl*>(this);
    Guard guard(self.mutex);
    if (channel != nullptr)
        *channel = nullptr;
    if (!self.initialized)
        return FMOD_ERR_NOTINITIALIZED;
    if (sound == nullptr || channel == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    SoundImpl& source = *static_cast<SoundImpl*>(sound);
    const int state = source.openState.load();
    if (state == FMOD_OPENSTATE_LOADING)
        return FMOD_ERR_NOTREADY;
    // A sound that failed to open reports the reason stored at that time, not a general error.
    if (state == FMOD_OPENSTATE_ERROR)
        return source.openResult.load();
    // A sound that only holds sub-sounds has no frames of its own to play; one with both
    // sub-sounds and frames passes.
    if (!source.subSounds.empty() && source.data.frames == 0)
        return FMOD_ERR_SUBSOUNDS;
    ChannelImpl* slot = nullptr;
    if (const FMOD_RESULT result = TakeSlot(self, channelIndex, slot); result != FMOD_OK)
        return result;
    Start(self, *slot, paused, float(source.data.rate), source.mode);
    slot->sound = &source;
    // Counted only after a slot was found, so a failed play leaves the count alone.
    ++source.channelsPlaying;
    // An earlier play may have left the user's reader at another frame, so it is sent back to
    // frame 0. This happens for a paused start too.
    if (source.userStream && source.pcmSetPosition != nullptr)
        source.pcmSetPosition(&source, 0, 0, FMOD_TIMEUNIT_PCM);
    *channel = slot;
    return FMOD_OK;
}

// Plays a unit as the source of a channel. Such a channel has no sound, runs at the system's
// sample rate and starts as 2D, so set3DAttributes refuses it until setMode turns on FMOD_3D.
FMOD_RESULT System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
{
    SystemImpl& self = *static_cast<SystemImpl*>(this);
    Guard guard(self.mutex);
    if (channel != nullptr)
        *channel = nullptr;
    if (!self.initialized)
        return FMOD_ERR_NOTINITIALIZED;
    if (dsp == nullptr || channel == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    UnitImpl& unit = *static_cast<UnitImpl*>(dsp);
    if (unit.kind == UnitImpl::Kind::GroupMixer || unit.kind == UnitImpl::Kind::Soundcard)
        return FMOD_ERR_INVALID_PARAM;
    // A unit plays on one channel at a time.
    if (unit.playingChannel != nullptr)
        self.StopChannel(unit.playingChannel, true);
    // The unit's earlier channel is stopped before this search. If TakeSlot then fails, for
    // example on an index out of range, that earlier play has still ended.
    ChannelImpl* slot = nullptr;
    if (const FMOD_RESULT result = TakeSlot(self, channelIndex, slot); result != FMOD_OK)
        return result;
    Start(self, *slot, paused, float(self.sampleRate), FMOD_2D);
    slot->generator = &unit;
    // The link back to the slot is what lets the next playDSP of this unit find and stop this
    // channel.
    unit.playingChannel = slot;
    *channel = slot;
    return FMOD_OK;
}

FMOD_RESULT Channel::stop()
{
    KIT_CHANNEL
    self.system->StopChannel(&self, true);
    return FMOD_OK;
}

FMOD_RESULT Channel::setPaused(bool paused)
{
    KIT_CHANNEL
    self.paused = paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* paused)
{
    KIT_CHANNEL
    if (paused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *paused = self.paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::setVolume(float volume)
{
    KIT_CHANNEL
    self.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); // NaN would spread through the mix
    return FMOD_OK;
}

FMOD_RESULT Channel::getVolume(float* volume)
{
    KIT_CHANNEL
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = self.volume;
    return FMOD_OK;
}

// Negative rates become 0 and there is no upper limit. The argument order matters: std::max
// returns its first argument when the comparison is false, so NaN also gives 0.
FMOD_RESULT Channel::setFrequency(float frequency)
{
    KIT_CHANNEL
    self.frequency = std::max(0.0f, frequency);
    return FMOD_OK;
}

FMOD_RESULT Channel::getFrequency(float* frequency)
{
    KIT_CHANNEL
    if (frequency == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *frequency = self.frequency;
    return FMOD_OK;
}

// Limits the pan to -1 to 1, with NaN falling back to the centre.
FMOD_RESULT Channel::setPan(float pan)
{
    KIT_CHANNEL
    self.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    return FMOD_OK;
}

// The type is used as an array index, so it is checked before either half of the delay is stored.
FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE type, unsigned int high, unsigned int low)
{
    KIT_CHANNEL
    if (type < 0 || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    self.delayHigh[type] = high;
    self.delayLow[type] = low;
    return FMOD_OK;
}

// Either output may be null when the caller wants only one half.
FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE type, unsigned int* high, unsigned int* low)
{
    KIT_CHANNEL
    if (type < 0 || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    if (high != nullptr)
        *high = self.delayHigh[type];
    if (low != nullptr)
        *low = self.delayLow[type];
    return FMOD_OK;
}

FMOD_RESULT Channel::setMute(bool mute)
{
    KIT_CHANNEL
    self.mute = mute;
    return FMOD_OK;
}

FMOD_RESULT Channel::getMute(bool* mute)
{
    KIT_CHANNEL
    if (mute == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mute = self.mute;
    return FMOD_OK;
}

// Both ends are allowed, 0 and 256. A value outside is refused, not clamped as volume is.
FMOD_RESULT Channel::setPriority(int priority)
{
    KIT_CHANNEL
    if (priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    self.priority = priority;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPriority(int* priority)
{
    KIT_CHANNEL
    if (priority == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *priority = self.priority;
    return FMOD_OK;
}

// Moves a sound to a frame or a time. At 44100 Hz, 1500 ms gives 1500 * 44100 / 1000 = frame
// 66150. The product is taken in 64 bits, since 100000 ms at that rate already exceeds 32 bits.
// All checks come before the first change, so a refused call leaves the position as it was.
FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT unit)
{
    KIT_CHANNEL
    // A channel that plays a unit has no position to move.
    if (self.sound == nullptr)
        return FMOD_OK;
    uint64_t frame = 0;
    if (unit == FMOD_TIMEUNIT_PCM)
        frame = position;
    else if (unit == FMOD_TIMEUNIT_MS)
        frame = uint64_t(position) * uint64_t(self.sound->data.rate) / 1000;
    else
        return FMOD_ERR_INVALID_PARAM;
    // The last valid frame is length - 1. The minimum of 1 still lets an empty sound be set to
    // frame 0.
    if (frame >= std::max<uint64_t>(self.sound->LengthFrames(), 1))
        return FMOD_ERR_INVALID_POSITION;
    self.position = double(frame);
    if (self.sound->userStream)
    {
        // The reader starts over from the new frame.
        self.streamBuffer.clear();
        self.streamStart = frame;
        self.streamNext = frame;
        if (self.sound->pcmSetPosition != nullptr)
            self.sound->pcmSetPosition(self.sound, 0, unsigned(frame), FMOD_TIMEUNIT_PCM);
    }
    return FMOD_OK;
}

// Reports whole frames or milliseconds, both rounded down, so a time may read back lower than it
// was set: 1 ms at 44100 Hz is stored as frame 44, which reads as 0 ms.
FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit)
{
    KIT_CHANNEL
    if (position == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    const uint64_t frame = uint64_t(self.position);
    // A channel playing a unit has no sound to give a rate, so the system's rate converts its
    // frames. The minimum of 1 below prevents a division by zero.
    const int rate = self.sound != nullptr ? self.sound->data.rate : self.system->sampleRate;
    if (unit == FMOD_TIMEUNIT_PCM)
        *position = unsigned(frame);
    else if (unit == FMOD_TIMEUNIT_MS)
        *position = unsigned(frame * 1000 / uint64_t(std::max(rate, 1)));
    else
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}

FMOD_RESULT Channel::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    KIT_CHANNEL
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    self.reverb = *properties;
    return FMOD_OK;
}

FMOD_RESULT Channel::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    KIT_CHANNEL
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *properties = self.reverb;
    return FMOD_OK;
}

// Moves the channel between group lists; null means the master group. Leaving the old list first
// keeps the channel in one list only. Setting the group it already has moves it to the end of that
// list.
FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    KIT_CHANNEL
    GroupImpl* target = group != nullptr ? static_cast<GroupImpl*>(group) : self.system->masterGroup;
    if (self.group != nullptr)
    {
        KitVector<ChannelImpl*>& list = self.group->channels;
        list.erase(std::remove(list.begin(), list.end(), &self), list.end());
    }
    self.group = target;
    target->channels.push_back(&self);
    return FMOD_OK;
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** group)
{
    KIT_CHANNEL
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = self.group;
    return FMOD_OK;
}

FMOD_RESULT Channel::setCallback(FMOD_CHANNEL_CALLBACK callback)
{
    KIT_CHANNEL
    self.callback = callback;
    return FMOD_OK;
}

// Null leaves that vector unchanged, so position and velocity can be updated separately.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity)
{
    KIT_CHANNEL
    if ((self.mode & FMOD_3D) == 0)
        return FMOD_ERR_NEEDS3D;
    if (position != nullptr)
        self.position3D = *position;
    if (velocity != nullptr)
        self.velocity3D = *velocity;
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity)
{
    KIT_CHANNEL
    if (position != nullptr)
        *position = self.position3D;
    if (velocity != nullptr)
        *velocity = self.velocity3D;
    return FMOD_OK;
}

// The minimum must be above 0, while a maximum equal to it is accepted.
FMOD_RESULT Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    KIT_CHANNEL
    if (minDistance <= 0.0f || maxDistance < minDistance)
        return FMOD_ERR_INVALID_PARAM;
    self.minDistance = minDistance;
    self.maxDistance = maxDistance;
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    KIT_CHANNEL
    if (minDistance != nullptr)
        *minDistance = self.minDistance;
    if (maxDistance != nullptr)
        *maxDistance = self.maxDistance;
    return FMOD_OK;
}

// Angles must satisfy 0 <= inside <= outside <= 360. One bad value refuses all three, so the
// stored cone does not mix old and new settings.
FMOD_RESULT Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    KIT_CHANNEL
    if (insideAngle < 0.0f || insideAngle > 360.0f || outsideAngle < insideAngle || outsideAngle > 360.0f ||
        outsideVolume < 0.0f || outsideVolume > 1.0f)
        return FMOD_ERR_INVALID_PARAM;
    self.coneInside = insideAngle;
    self.coneOutside = outsideAngle;
    self.coneOutsideVolume = outsideVolume;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR* orientation)
{
    KIT_CHANNEL
    if (orientation == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    self.coneOrientation = *orientation;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DSpread(float angle)
{
    KIT_CHANNEL
    if (angle < 0.0f || angle > 360.0f)
        return FMOD_ERR_INVALID_PARAM;
    self.spread = angle;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DPanLevel(float level)
{
    KIT_CHANNEL
    if (level < 0.0f || level > 1.0f)
        return FMOD_ERR_INVALID_PARAM;
    self.panLevel3D = level;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DDopplerLevel(float level)
{
    KIT_CHANNEL
    if (level < 0.0f || level > 5.0f)
        return FMOD_ERR_INVALID_PARAM;
    self.dopplerLevel = level;
    return FMOD_OK;
}

// Does without KIT_CHANNEL because a stale handle must still write false before the error is
// returned. A channel that is in use but has ended gives false with FMOD_OK.
FMOD_RESULT Channel::isPlaying(bool* playing)
{
    ChannelImpl& self = *static_cast<ChannelImpl*>(this);
    Guard guard(self.system->mutex);
    if (playing == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *playing = self.inUse && !self.ended;
    return self.inUse ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT Channel::isVirtual(bool* isVirtual)
{
    KIT_CHANNEL
    if (isVirtual == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *isVirtual = self.isVirtual;
    return FMOD_OK;
}

// Changes only the groups of bits that the caller names. On a channel with FMOD_3D and
// FMOD_LOOP_NORMAL, passing FMOD_LOOP_OFF replaces the loop bit and keeps FMOD_3D. Other bits
// taken from the sound stay, and any flag outside the accepted ones refuses the whole call.
FMOD_RESULT Channel::setMode(FMOD_MODE mode)
{
    KIT_CHANNEL
    constexpr FMOD_MODE kLoop = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    constexpr FMOD_MODE kSpace = FMOD_2D | FMOD_3D;
    // Every channel is mixed in software: asking for it changes nothing.
    if ((mode & ~(kLoop | kSpace | FMOD_SOFTWARE)) != 0)
        return FMOD_ERR_INVALID_PARAM;
    if ((mode & kLoop) != 0)
        self.mode = (self.mode & ~kLoop) | (mode & kLoop);
    if ((mode & kSpace) != 0)
        self.mode = (self.mode & ~kSpace) | (mode & kSpace);
    return FMOD_OK;
}

FMOD_RESULT Channel::getMode(FMOD_MODE* mode)
{
    KIT_CHANNEL
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mode = self.mode;
    return FMOD_OK;
}

// Gives null with FMOD_OK for a channel that plays a unit.
FMOD_RESULT Channel::getCurrentSound(Sound** sound)
{
    KIT_CHANNEL
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = self.sound;
    return FMOD_OK;
}

FMOD_RESULT Channel::setUserData(void* userData)
{
    KIT_CHANNEL
    self.userData = userData;
    return FMOD_OK;
}

FMOD_RESULT Channel::getUserData(void** userData)
{
    KIT_CHANNEL
    if (userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userData = self.userData;
    return FMOD_OK;
}
} // namespace FMOD
