// The system object: settings, start and stop of the output, the per-frame update, and creation
// of sounds, units, groups and channels.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/KitObjects.h"
#include "Platform/AudioKit/Output.h"

namespace audiokit
{
namespace
{
// Raised by System_Create and lowered at the very end of release. Memory_Initialize refuses to
// change the allocator while this is above zero.
std::atomic<int> g_SystemCount{0};
// Zero silences KitWarning and every other value turns it on; there are no graded levels. It is
// atomic because both the setter and KitWarning use it without a lock.
std::atomic<unsigned int> g_DebugLevel{0};

// Stereo, raw and unlisted modes all fall to the default of two channels, so the result is never
// zero and can be used as a channel count directly.
int ChannelsOfSpeakerMode(int mode)
{
    switch (mode)
    {
        case FMOD_SPEAKERMODE_MONO:
            return 1;
        case FMOD_SPEAKERMODE_QUAD:
            return 4;
        case FMOD_SPEAKERMODE_SURROUND:
            return 5;
        case FMOD_SPEAKERMODE_5POINT1:
            return 6;
        case FMOD_SPEAKERMODE_7POINT1:
            return 8;
        default:
            return 2;
    }
}

// The cast is unchecked: it relies on the handle having been made by System_Create, which hands
// out SystemImpl objects.
SystemImpl& Self(FMOD::System* system)
{
    return *static_cast<SystemImpl*>(system);
}

using Guard = std::lock_guard<std::recursive_mutex>;
} // namespace

void KitWarning(const char* format, ...)
{
    if (g_DebugLevel.load() == 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::fputs("audiokit: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
}

// Pausing a group takes effect on everything below it without touching the children's own flags,
// so resuming the parent leaves a child that was paused by itself still paused.
bool GroupImpl::IsPaused() const
{
    for (const GroupImpl* group = this; group != nullptr; group = group->parent)
        if (group->paused)
            return true;
    return false;
}

SystemImpl::SystemImpl() = default;

SystemImpl::~SystemImpl() = default;

// Makes a unit and enters it in the units list, without connections or buffers. The back pointer
// in state leads from the state handed to callbacks to the unit. Returns null when the allocation
// fails.
UnitImpl* SystemImpl::NewUnit(UnitImpl::Kind kind)
{
    UnitImpl* unit = New<UnitImpl>();
    if (unit == nullptr)
        return nullptr;
    unit->system = this;
    unit->kind = kind;
    unit->state.instance = unit;
    units.push_back(unit);
    return unit;
}

// Unlinks the unit from both sides of the graph before deleting it. Every connection must be
// stored twice, in the source's outputs and in the target's inputs: the erase calls take it for
// granted that find succeeds. The loops run over copies, so erasing cannot disturb the list being
// walked.
void SystemImpl::FreeUnit(UnitImpl* unit)
{
    for (UnitImpl* input : KitVector<UnitImpl*>(unit->inputs))
        input->outputs.erase(std::find(input->outputs.begin(), input->outputs.end(), unit));
    for (UnitImpl* output : KitVector<UnitImpl*>(unit->outputs))
        output->inputs.erase(std::find(output->inputs.begin(), output->inputs.end(), unit));
    // This changes the units list, so a caller that frees units in a loop has to walk a copy, as
    // release does.
    units.erase(std::remove(units.begin(), units.end(), unit), units.end());
    Delete(unit);
}

void SystemImpl::ReleaseUnitBuffers(UnitImpl* unit)
{
    // Swapping with an empty temporary gives the memory back, whereas clear would keep the
    // capacity, which FMOD_Kit_GetMixMemory counts.
    BufferVector().swap(unit->input);
    BufferVector().swap(unit->output);
}

void SystemImpl::AllocateUnitBuffers(UnitImpl* unit)
{
    // Room for the widest mix in each buffer, whatever the present channel count: a block length
    // of 1024 needs 1024 times kMaxMixChannels floats.
    const size_t samples = size_t(bufferLength) * size_t(kMaxMixChannels);
    // Buffers only grow here. Testing the input alone is enough because both are filled and
    // released together. After a close and a longer setDSPBufferSize, this test is what enlarges
    // the buffers of units that survived.
    if (unit->input.size() < samples)
    {
        unit->input.assign(samples, 0.0f);
        unit->output.assign(samples, 0.0f);
    }
}

// Pairs the group with a GroupMixer unit of its own. The head is the unit that feeds whatever
// comes after the group, and it starts out as that mixer. Parent and output connections are left
// to the caller; init makes them for the master group.
GroupImpl* SystemImpl::NewGroup(const char* name, bool isMaster)
{
    GroupImpl* group = New<GroupImpl>();
    if (group == nullptr)
        return nullptr;
    group->system = this;
    group->name = name != nullptr ? name : "";
    group->master = isMaster;
    group->mixer = NewUnit(UnitImpl::Kind::GroupMixer);
    group->mixer->group = group;
    std::snprintf(group->mixer->description.name, sizeof(group->mixer->description.name), "ChannelGroup");
    // Its buffers come with the first block it has something audible to mix (MixUnit): a group
    // of refused or virtual voices costs the two objects alone.
    group->head = group->mixer;
    groups.push_back(group);
    return group;
}

// The mixer goes first because its pointer is read from the group. Links to the parent, children
// and channels are not cut here; Shutdown clears them before it frees the master group.
void SystemImpl::FreeGroup(GroupImpl* group)
{
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
    FreeUnit(group->mixer);
    Delete(group);
}

// Ends a voice and empties its slot. The callback runs while sound and group are still set, so it
// can ask about them. The ChannelImpl itself stays in channelSlots until Shutdown. Stopping a free
// slot does nothing.
void SystemImpl::StopChannel(ChannelImpl* channel, bool runCallback)
{
    if (!channel->inUse)
        return;
    // The mixer leaves an ended channel alone; the callback may look at the channel and change its
    // user data, or stop it again, which does nothing.
    channel->ended = true;
    FMOD_CHANNEL_CALLBACK callback = channel->callback;
    // Cleared before the call so that a stop from inside the callback cannot deliver END twice.
    // The fields below are read again after the callback, so whatever a nested stop already set to
    // null is skipped and the sound's playing count drops only once.
    channel->callback = nullptr;
    if (runCallback && callback != nullptr)
        callback(channel, FMOD_CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
    if (channel->group != nullptr)
    {
        KitVector<ChannelImpl*>& list = channel->group->channels;
        list.erase(std::remove(list.begin(), list.end(), channel), list.end());
    }
    if (channel->sound != nullptr)
        --channel->sound->channelsPlaying;
    if (channel->generator != nullptr)
        channel->generator->playingChannel = nullptr;
    channel->sound = nullptr;
    channel->generator = nullptr;
    channel->group = nullptr;
    channel->userData = nullptr;
    channel->inUse = false;
}

// Stops the channels playing this sound first, because their END callbacks may still look at it,
// then frees the sub-sounds recursively, each stopping its own channels. The caller holds the
// mutex.
void SystemImpl::FreeSound(SoundImpl* sound)
{
    for (ChannelImpl* channel : channelSlots)
        if (channel->inUse && channel->sound == sound)
            StopChannel(channel, true);
    for (SoundImpl* sub : sound->subSounds)
        FreeSound(sub);
    // Only sounds without a parent are erased from the system's list; a sub-sound is reached
    // through its parent. A caller looping over that list needs a copy.
    if (sound->parent == nullptr)
        sounds.erase(std::remove(sounds.begin(), sounds.end(), sound), sounds.end());
    Delete(sound);
}

// Turns listener and channel positions into gain3D, pan3D and doppler for each live channel. It
// has to run before UpdateVirtualVoices, which ranks voices by gain3D.
void SystemImpl::Update3D()
{
    // With up (0,1,0) and forward (0,0,1) the cross product gives right as (1,0,0), so a source at
    // positive x pans right. The vectors are used at the length the caller set; nothing here
    // normalizes them.
    const FMOD_VECTOR& up = listenerUp;
    const FMOD_VECTOR& forward = listenerForward;
    // Left-handed axes: right = up × forward.
    const FMOD_VECTOR right{up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
                            up.x * forward.y - up.y * forward.x};
    // Speed of sound in world units per second, with distanceFactor as units per metre: at 100
    // units per metre it is 34000.
    const float speedOfSound = 340.0f * distanceFactor;
    for (ChannelImpl* channel : channelSlots)
    {
        if (!channel->inUse || channel->ended)
            continue;
        if ((channel->mode & FMOD_3D) == 0)
        {
            // Neutral values are written every time, so a channel switched from 3D to 2D does not
            // keep its last position's gain, pan or pitch.
            channel->gain3D = 1.0f;
            channel->pan3D = 0.0f;
            channel->doppler = 1.0f;
            continue;
        }
        const FMOD_VECTOR offset{channel->position3D.x - listenerPosition.x, channel->position3D.y - listenerPosition.y,
                                 channel->position3D.z - listenerPosition.z};
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        float gain;
        // The callback replaces the whole curve, including the limits: it gets the true distance,
        // not one clamped to the channel's range. The cone below still applies to its result.
        if (rolloffCallback != nullptr)
            gain = rolloffCallback(channel, distance);
        else
        {
            // std::clamp requires its upper bound not to be below the lower one, so a maximum
            // distance smaller than the minimum is raised to it.
            const float clamped = std::clamp(distance, channel->minDistance, std::max(channel->minDistance, channel->maxDistance));
            // Inverse rolloff, full volume up to the minimum distance. With minimum 1, maximum 100
            // and scale 1, a distance of 4 gives 1 / (1 + 3) = 0.25, and everything past 100 stays
            // at 0.01. A larger scale falls off faster; scale 0 turns attenuation off.
            gain = channel->minDistance / (channel->minDistance + rolloffScale * (clamped - channel->minDistance));
        }
        // Unit vector from listener to source. When both are at the same point it stays zero,
        // which avoids a division by zero and leaves the sound centred, without cone or Doppler
        // shift.
        FMOD_VECTOR direction{0.0f, 0.0f, 0.0f};
        if (distance > 0.0f)
            direction = FMOD_VECTOR{offset.x / distance, offset.y / distance, offset.z / distance};
        // The cone: full volume inside, its outside volume outside, blended between.
        if (channel->coneInside < 360.0f && distance > 0.0f)
        {
            const FMOD_VECTOR& axis = channel->coneOrientation;
            const float axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
            // An orientation of zero length has no direction, so the cone is skipped and the
            // distance gain stands.
            if (axisLength > 0.0f)
            {
                // The sign is flipped because direction points from listener to source while the
                // cone axis points out of the source. A cosine of 1 means the source faces the
                // listener.
                const float cosine = -(axis.x * direction.x + axis.y * direction.y + axis.z * direction.z) / axisLength;
                // Cone angles are full widths, so the angle off the axis is doubled before
                // comparing: a listener 30 degrees off axis counts as 60. The clamp keeps rounding
                // from pushing the cosine outside the domain of acos, which would give NaN.
                const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 2.0f * 57.29578f;
                float coneGain = 1.0f;
                // With inside 90, outside 180 and outside volume 0.2, an angle of 135 lies halfway
                // and gives 1 - 0.8 * 45 / 90 = 0.6.
                if (angle >= channel->coneOutside)
                    coneGain = channel->coneOutsideVolume;
                else if (angle > channel->coneInside)
                    coneGain = 1.0f + (channel->coneOutsideVolume - 1.0f) * (angle - channel->coneInside) /
                                          std::max(1e-6f, channel->coneOutside - channel->coneInside);
                gain *= coneGain;
            }
        }
        channel->gain3D = gain;
        // The projection on the right axis is the pan, -1 for left and 1 for right. Spread pulls
        // it to the middle: 0.7 with a spread of 180 becomes 0.35, and 360 centres it.
        const float side = direction.x * right.x + direction.y * right.y + direction.z * right.z;
        channel->pan3D = std::clamp(side * (1.0f - channel->spread / 360.0f), -1.0f, 1.0f);
        // Speeds are measured along the line from listener to source, so a positive source speed
        // means it moves away and a positive listener speed means the listener approaches.
        const float sourceSpeed = channel->velocity3D.x * direction.x + channel->velocity3D.y * direction.y +
                                  channel->velocity3D.z * direction.z;
        const float listenerSpeed = listenerVelocity.x * direction.x + listenerVelocity.y * direction.y +
                                    listenerVelocity.z * direction.z;
        // With sound at 340, a source leaving at 34 gives 340 / 374, about 0.91, and one
        // approaching at 34 gives 340 / 306, about 1.11. The lower bound on the divisor covers a
        // source approaching at or above the speed of sound, where it would reach zero or turn
        // negative.
        float shift = (speedOfSound + listenerSpeed) / std::max(1e-3f, speedOfSound + sourceSpeed);
        // Only the departure from 1 is scaled, so a scale or level of 0 means no shift and 2
        // doubles it. The clamp then bounds the pitch factor.
        shift = 1.0f + (shift - 1.0f) * dopplerScale * channel->dopplerLevel;
        channel->doppler = std::clamp(shift, 0.1f, 10.0f);
    }
}

// Decides afresh on every update which voices count as real: all live channels are first marked
// real, then those beyond softwareChannels are marked virtual. Virtual channels stay in use and
// can come back on a later update.
void SystemImpl::UpdateVirtualVoices()
{
    KitVector<ChannelImpl*> playing;
    for (ChannelImpl* channel : channelSlots)
    {
        if (channel->inUse && !channel->ended)
        {
            channel->isVirtual = false;
            playing.push_back(channel);
        }
    }
    if (int(playing.size()) <= softwareChannels)
        return;
    // The most important first; among equals the loudest.
    std::stable_sort(playing.begin(), playing.end(), [](const ChannelImpl* a, const ChannelImpl* b) {
        if (a->priority != b->priority)
            return a->priority < b->priority;
        return a->volume * a->gain3D > b->volume * b->gain3D;
    });
    for (size_t index = size_t(std::max(0, softwareChannels)); index < playing.size(); ++index)
        playing[index]->isVirtual = true;
}

// Takes down what init built, both for close and for an init whose output failed to start. The
// output must already be gone and the mutex held. Channels stop first, while their groups and
// sounds still exist for the END callbacks.
void SystemImpl::Shutdown()
{
    for (ChannelImpl* channel : channelSlots)
        StopChannel(channel, true);
    // Units and groups the caller made stay and are only cut loose; the kit's own go.
    for (UnitImpl* unit : units)
    {
        // Both lists are emptied on every unit, so no half connection is left for the later
        // FreeUnit calls to search for.
        unit->inputs.clear();
        unit->outputs.clear();
        unit->mixedBlock = UINT64_MAX;
    }
    // Walks a copy because FreeGroup erases the master from the list.
    for (GroupImpl* group : KitVector<GroupImpl*>(groups))
    {
        group->parent = nullptr;
        group->children.clear();
        group->channels.clear();
        // Units that were chained after the mixer have just been disconnected, so the head falls
        // back to the mixer itself.
        group->head = group->mixer;
        if (group->master)
            FreeGroup(group);
    }
    masterGroup = nullptr;
    if (soundcard != nullptr)
        FreeUnit(soundcard);
    soundcard = nullptr;
    for (ChannelImpl* channel : channelSlots)
        Delete(channel);
    // Channel objects are deleted only here, so channel pointers held by the caller are invalid
    // after close, not merely stopped.
    channelSlots.clear();
    initialized = false;
}
} // namespace audiokit

using namespace audiokit;

namespace FMOD
{
// Must come before the first System_Create or after the last release. The pool pointer and its
// length are ignored; memory comes through the callbacks.
FMOD_RESULT Memory_Initialize(void*, int, FMOD_MEMORY_ALLOCCALLBACK allocate, FMOD_MEMORY_REALLOCCALLBACK reallocate,
                              FMOD_MEMORY_FREECALLBACK release, FMOD_MEMORY_TYPE typeFlags)
{
    // Memory already handed out must go back where it came from.
    if (g_SystemCount.load() != 0)
        return FMOD_ERR_INITIALIZED;
    SetMemoryCallbacks(allocate, reallocate, release, typeFlags);
    return FMOD_OK;
}

FMOD_RESULT System_Create(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    SystemImpl* created = New<SystemImpl>();
    if (created == nullptr)
        return FMOD_ERR_MEMORY;
    g_SystemCount.fetch_add(1);
    // Starts from the present generation, so the first update does not report device changes older
    // than the system.
    created->deviceListGeneration = DeviceListGeneration();
    *system = created;
    return FMOD_OK;
}

FMOD_RESULT Debug_SetLevel(unsigned int level)
{
    g_DebugLevel.store(level);
    return FMOD_OK;
}

// The order matters: close ends the mixing, then the loader thread is joined, and only then are
// sounds, groups and units freed, when neither can still be using them. Objects the caller did not
// release go with the system.
FMOD_RESULT System::release()
{
    SystemImpl& self = Self(this);
    close();
    {
        // The flag is set under the loader's mutex so that the wake-up cannot fall between the
        // loader's test of the flag and its wait.
        std::lock_guard<std::mutex> guard(self.loaderMutex);
        self.loaderQuit = true;
    }
    self.loaderWake.notify_all();
    // Joined without holding the system mutex, so a loader waiting for that mutex can still
    // finish. A thread that was never started is not joinable.
    if (self.loader.joinable())
        self.loader.join();
    {
        Guard guard(self.mutex);
        for (SoundImpl* sound : KitVector<SoundImpl*>(self.sounds))
            self.FreeSound(sound);
        // Groups go before the unit loop and take their mixer units with them, so the copy of the
        // units list below holds no unit that is already freed.
        for (GroupImpl* group : KitVector<GroupImpl*>(self.groups))
            self.FreeGroup(group);
        for (UnitImpl* unit : KitVector<UnitImpl*>(self.units))
        {
            // An effect's own release callback runs while its state still exists, so it can free
            // what it hung there.
            if (unit->kind == UnitImpl::Kind::Effect && unit->description.release != nullptr)
                unit->description.release(&unit->state);
            self.FreeUnit(unit);
        }
    }
    // The guard's block has ended by now, because the mutex is a member and must be unlocked
    // before it is destroyed. The count drops last, so the allocator cannot be swapped until this
    // memory is back.
    Delete(&self);
    g_SystemCount.fetch_sub(1);
    return FMOD_OK;
}

// Stores the request as given; autodetect is resolved only when something needs the real type.
// Refused while running.
FMOD_RESULT System::setOutput(int outputType)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (self.initialized)
        return FMOD_ERR_INITIALIZED;
    switch (outputType)
    {
        case FMOD_OUTPUTTYPE_AUTODETECT:
        case FMOD_OUTPUTTYPE_NOSOUND:
        case FMOD_OUTPUTTYPE_WAVWRITER:
        case FMOD_OUTPUTTYPE_NOSOUND_NRT:
        case FMOD_OUTPUTTYPE_WAVWRITER_NRT:
        case FMOD_OUTPUTTYPE_OPENAL:
            self.outputType = outputType;
            return FMOD_OK;
        default:
            return FMOD_ERR_INVALID_PARAM;
    }
}

FMOD_RESULT System::getOutput(int* outputType)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (outputType == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *outputType = self.outputType;
    return FMOD_OK;
}

// The output an output type stands for: the autodetected one is the process default, else OpenAL.
static int ResolveOutputType(int outputType)
{
    if (outputType != FMOD_OUTPUTTYPE_AUTODETECT)
        return outputType;
    const int preferred = DefaultOutputType();
    return preferred != FMOD_OUTPUTTYPE_AUTODETECT ? preferred : FMOD_OUTPUTTYPE_OPENAL;
}

FMOD_RESULT System::getNumDrivers(int* count)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Outputs other than OpenAL have no device list and report a single driver.
    const int type = ResolveOutputType(self.outputType);
    *count = type == FMOD_OUTPUTTYPE_OPENAL ? CountOpenALDevices() : 1;
    return FMOD_OK;
}

FMOD_RESULT System::setDriver(int driver)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    int count = 0;
    // Locks the same mutex again, which works because it is recursive.
    getNumDrivers(&count);
    // Accepts -1 and stores it as 0 below. Counting at least one driver lets 0 be chosen even when
    // no device is present.
    if (driver < -1 || driver >= std::max(count, 1))
        return FMOD_ERR_INVALID_PARAM;
    // Choosing the driver of a running system reopens nothing: the default device is the one used.
    self.driver = std::max(driver, 0);
    return FMOD_OK;
}

FMOD_RESULT System::getDriver(int* driver)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (driver == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *driver = self.driver;
    return FMOD_OK;
}

// Each result pointer may be null. The rate is a fixed 48000, not asked of the device.
FMOD_RESULT System::getDriverCaps(int id, unsigned int* caps, int* controlPanelOutputRate, int* controlPanelSpeakerMode)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    int count = 0;
    getNumDrivers(&count);
    if (id < 0 || id >= std::max(count, 1))
        return FMOD_ERR_INVALID_PARAM;
    // OpenAL takes stereo; the null and WAV outputs take any speaker mode.
    const bool openAL = ResolveOutputType(self.outputType) == FMOD_OUTPUTTYPE_OPENAL;
    if (caps != nullptr)
        *caps = openAL ? FMOD_CAPS_NONE : FMOD_CAPS_OUTPUT_MULTICHANNEL;
    if (controlPanelOutputRate != nullptr)
        *controlPanelOutputRate = 48000;
    if (controlPanelSpeakerMode != nullptr)
        *controlPanelSpeakerMode = openAL ? FMOD_SPEAKERMODE_STEREO : FMOD_SPEAKERMODE_7POINT1;
    return FMOD_OK;
}

// Checked against the output type in force now, so choose the output first. Asking for 5.1 while
// the output resolves to OpenAL is refused as unsupported.
FMOD_RESULT System::setSpeakerMode(int speakerMode)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (self.initialized)
        return FMOD_ERR_INITIALIZED;
    if (speakerMode < FMOD_SPEAKERMODE_RAW || speakerMode >= FMOD_SPEAKERMODE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    // OpenAL mixes mono and stereo only.
    if (ResolveOutputType(self.outputType) == FMOD_OUTPUTTYPE_OPENAL && ChannelsOfSpeakerMode(speakerMode) > 2)
        return FMOD_ERR_UNSUPPORTED;
    self.speakerMode = speakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::getSpeakerMode(int* speakerMode)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (speakerMode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *speakerMode = self.speakerMode;
    return FMOD_OK;
}

// Limits the voices that are real at one time, not the channels that can play. Zero is allowed and
// makes UpdateVirtualVoices mark every voice virtual.
FMOD_RESULT System::setSoftwareChannels(int count)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (self.initialized)
        return FMOD_ERR_INITIALIZED;
    if (count < 0 || count > 4096)
        return FMOD_ERR_INVALID_PARAM;
    self.softwareChannels = count;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareChannels(int* count)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = self.softwareChannels;
    return FMOD_OK;
}

// The output channel count is range-checked but not stored: the number of channels follows from
// the speaker mode.
FMOD_RESULT System::setSoftwareFormat(int sampleRate, int format, int numOutputChannels, int maxInputChannels,
                                      int resampleMethod)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (self.initialized)
        return FMOD_ERR_INITIALIZED;
    if (sampleRate < 8000 || sampleRate > 192000 || maxInputChannels < 0 || maxInputChannels > kMaxMixChannels ||
        numOutputChannels < 0 || numOutputChannels > kMaxMixChannels)
        return FMOD_ERR_INVALID_PARAM;
    self.sampleRate = sampleRate;
    self.softwareFormat = format;
    self.maxInputChannels = maxInputChannels;
    self.resampler = resampleMethod;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels,
                                      int* resampleMethod, int* bits)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (sampleRate != nullptr)
        *sampleRate = self.sampleRate;
    if (format != nullptr)
        *format = self.softwareFormat;
    // Once running, this is the count init settled on; before that, it is what the speaker mode
    // implies, such as 6 for 5.1.
    if (numOutputChannels != nullptr)
        *numOutputChannels = self.initialized ? self.outputChannels : ChannelsOfSpeakerMode(self.speakerMode);
    if (maxInputChannels != nullptr)
        *maxInputChannels = self.maxInputChannels;
    if (resampleMethod != nullptr)
        *resampleMethod = self.resampler;
    // The mix buffers hold 32-bit floats, whatever format was asked for.
    if (bits != nullptr)
        *bits = 32;
    return FMOD_OK;
}

// Fixed while running, because the unit buffers are sized from the block length.
FMOD_RESULT System::setDSPBufferSize(unsigned int bufferLength, int bufferCount)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (self.initialized)
        return FMOD_ERR_INITIALIZED;
    if (bufferLength < 16 || bufferLength > 16384 || bufferCount < 2 || bufferCount > 32)
        return FMOD_ERR_INVALID_PARAM;
    self.bufferLength = bufferLength;
    self.bufferCount = bufferCount;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPBufferSize(unsigned int* bufferLength, int* bufferCount)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (bufferLength != nullptr)
        *bufferLength = self.bufferLength;
    if (bufferCount != nullptr)
        *bufferCount = self.bufferCount;
    return FMOD_OK;
}

FMOD_RESULT System::setFileSystem(FMOD_FILE_OPENCALLBACK open, FMOD_FILE_CLOSECALLBACK close,
                                  FMOD_FILE_READCALLBACK read, FMOD_FILE_SEEKCALLBACK seek,
                                  FMOD_FILE_ASYNCREADCALLBACK, FMOD_FILE_ASYNCCANCELCALLBACK, int)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    // All four or none: a half set would open files it cannot read.
    const bool all = open != nullptr && close != nullptr && read != nullptr && seek != nullptr;
    const bool none = open == nullptr && close == nullptr && read == nullptr && seek == nullptr;
    if (!all && !none)
        return FMOD_ERR_INVALID_PARAM;
    // Passing four nulls clears callbacks set earlier. The asynchronous callbacks and the block
    // alignment are not used.
    self.fileOpen = open;
    self.fileClose = close;
    self.fileRead = read;
    self.fileSeek = seek;
    return FMOD_OK;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int size, FMOD_TIMEUNIT unit)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (size == 0 || (unit != FMOD_TIMEUNIT_MS && unit != FMOD_TIMEUNIT_PCM && unit != FMOD_TIMEUNIT_PCMBYTES &&
                      unit != FMOD_TIMEUNIT_RAWBYTES))
        return FMOD_ERR_INVALID_PARAM;
    self.streamBufferSize = size;
    return FMOD_OK;
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    self.systemCallback = callback;
    return FMOD_OK;
}

// Builds the smallest graph, a master group feeding the soundcard unit, and only then starts the
// output, so there is something to mix from the first block. The mutex is held throughout. The
// flags and the extra driver data are ignored.
FMOD_RESULT System::init(int maxChannels, unsigned int, void*)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (self.initialized)
        return FMOD_ERR_INITIALIZED;
    if (maxChannels <= 0 || maxChannels > 4095)
        return FMOD_ERR_INVALID_PARAM;
    int type = ResolveOutputType(self.outputType);
    // Fails before anything has changed, so the caller can pick another output, such as no sound,
    // and call init again.
    if (type == FMOD_OUTPUTTYPE_OPENAL && CountOpenALDevices() == 0)
        return FMOD_ERR_OUTPUT_NODRIVERS;
    self.maxChannels = maxChannels;
    self.outputChannels = ChannelsOfSpeakerMode(self.speakerMode);
    // The speaker mode may have been set while another output was selected, so a wide mode is cut
    // to stereo here.
    if (type == FMOD_OUTPUTTYPE_OPENAL)
        self.outputChannels = std::min(self.outputChannels, 2);
    self.activeOutputType = type;
    self.soundcard = self.NewUnit(UnitImpl::Kind::Soundcard);
    std::snprintf(self.soundcard->description.name, sizeof(self.soundcard->description.name), "Soundcard");
    self.AllocateUnitBuffers(self.soundcard);
    // Covers units made before init or kept through an earlier close, whose buffers may be absent
    // or too short for the present block length. Group mixers are left out because theirs are
    // allocated on demand.
    for (UnitImpl* unit : self.units)
        if (unit->kind != UnitImpl::Kind::GroupMixer)
            self.AllocateUnitBuffers(unit);
    self.masterGroup = self.NewGroup("ChannelGroup", true);
    // Both ends of the connection are recorded, as FreeUnit expects.
    self.soundcard->inputs.push_back(self.masterGroup->head);
    self.masterGroup->head->outputs.push_back(self.soundcard);
    self.dspClock.store(0);
    self.initialized = true;

    const std::string wavPath = DefaultWavPath();
    switch (type)
    {
        case FMOD_OUTPUTTYPE_OPENAL:
            self.output = CreateOpenALOutput(wavPath);
            break;
        case FMOD_OUTPUTTYPE_WAVWRITER:
        case FMOD_OUTPUTTYPE_WAVWRITER_NRT:
            // The second argument is true for the plain type and false for its NRT variant; the
            // null outputs below follow the same pattern.
            self.output = CreateNullOrWavOutput(true, type == FMOD_OUTPUTTYPE_WAVWRITER, wavPath);
            break;
        default:
            self.output = CreateNullOrWavOutput(false, type == FMOD_OUTPUTTYPE_NOSOUND, wavPath);
            break;
    }
    const FMOD_RESULT result = self.output->Start(self);
    if (result != FMOD_OK)
    {
        // The output goes before the graph it reads from, the same order as in close.
        self.output.reset();
        self.Shutdown();
        return result;
    }
    return FMOD_OK;
}

// Closing a system that is not running succeeds and does nothing, so release can call it
// unconditionally. Otherwise init may be called again afterwards.
FMOD_RESULT System::close()
{
    SystemImpl& self = Self(this);
    std::unique_ptr<Output> output;
    {
        Guard guard(self.mutex);
        if (!self.initialized)
            return FMOD_OK;
        output = std::move(self.output);
    }
    // The mixer thread takes the mutex for every block: it is stopped with the mutex free.
    if (output != nullptr)
        output->Stop();
    output.reset();
    Guard guard(self.mutex);
    self.Shutdown();
    return FMOD_OK;
}

// Meant to be called once per frame. END callbacks for finished sounds run here, on the caller's
// thread and with the recursive mutex held, so they may call back into the system.
FMOD_RESULT System::update()
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    const uint64_t generation = DeviceListGeneration();
    if (generation != self.deviceListGeneration)
    {
        // Stored before the callback so that an update made from inside it does not report the
        // same change again. Several changes between two updates give one callback, and a system
        // that is not initialized gets it too.
        self.deviceListGeneration = generation;
        if (self.systemCallback != nullptr)
            self.systemCallback(this, FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
    }
    if (!self.initialized)
        return FMOD_OK;
    // Gains first, because the ranking of voices uses them.
    self.Update3D();
    self.UpdateVirtualVoices();
    // Walks a copy of the slot list, since an END callback may start another sound and make the
    // list grow.
    for (ChannelImpl* channel : KitVector<ChannelImpl*>(self.channelSlots))
    {
        // Set by the mixer: the sound ran out or its end delay came.
        if (channel->inUse && channel->ended)
        {
            channel->ended = false;
            self.StopChannel(channel, true);
        }
    }
    return FMOD_OK;
}

// Lets the caller drive the mix by hand; what the request means is up to the active output.
FMOD_RESULT System::mixFrames(unsigned int frames)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (!self.initialized)
        return FMOD_ERR_NOTINITIALIZED;
    return self.output->MixFrames(self, frames);
}

FMOD_RESULT System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    // distanceFactor has to be above zero because the speed of sound is multiplied by it in
    // Update3D. The other two may be zero, which switches Doppler or rolloff off.
    if (dopplerScale < 0.0f || distanceFactor <= 0.0f || rolloffScale < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    self.dopplerScale = dopplerScale;
    self.distanceFactor = distanceFactor;
    self.rolloffScale = rolloffScale;
    return FMOD_OK;
}

FMOD_RESULT System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (dopplerScale != nullptr)
        *dopplerScale = self.dopplerScale;
    if (distanceFactor != nullptr)
        *distanceFactor = self.distanceFactor;
    if (rolloffScale != nullptr)
        *rolloffScale = self.rolloffScale;
    return FMOD_OK;
}

// A null pointer leaves that attribute as it was, so the position alone can be moved each frame.
// Channels feel the change at the next update. Only listener 0 exists.
FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (position != nullptr)
        self.listenerPosition = *position;
    if (velocity != nullptr)
        self.listenerVelocity = *velocity;
    if (forward != nullptr)
        self.listenerForward = *forward;
    if (up != nullptr)
        self.listenerUp = *up;
    return FMOD_OK;
}

FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* position, FMOD_VECTOR* velocity,
                                            FMOD_VECTOR* forward, FMOD_VECTOR* up)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (position != nullptr)
        *position = self.listenerPosition;
    if (velocity != nullptr)
        *velocity = self.listenerVelocity;
    if (forward != nullptr)
        *forward = self.listenerForward;
    if (up != nullptr)
        *up = self.listenerUp;
    return FMOD_OK;
}

FMOD_RESULT System::set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    // Null goes back to the built-in inverse curve.
    self.rolloffCallback = callback;
    return FMOD_OK;
}

// The group exists only between init and close; a pointer kept beyond that is invalid, since
// Shutdown frees the master group.
FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!self.initialized)
        return FMOD_ERR_NOTINITIALIZED;
    *group = self.masterGroup;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPClock(unsigned int* high, unsigned int* low)
{
    SystemImpl& self = Self(this);
    // Read once without the mutex, so both halves come from the same value: a clock of 4294967301
    // gives high 1 and low 5.
    const uint64_t clock = self.dspClock.load();
    if (high != nullptr)
        *high = unsigned(clock >> 32);
    if (low != nullptr)
        *low = unsigned(clock & 0xFFFFFFFFu);
    return FMOD_OK;
}

// Counts slots in use, which includes virtual voices and those that have ended but still wait for
// update to free them.
FMOD_RESULT System::getChannelsPlaying(int* channels)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (channels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channels = int(std::count_if(self.channelSlots.begin(), self.channelSlots.end(),
                                  [](const ChannelImpl* channel) { return channel->inUse; }));
    return FMOD_OK;
}

FMOD_RESULT System::setUserData(void* userData)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    self.userData = userData;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userData)
{
    SystemImpl& self = Self(this);
    Guard guard(self.mutex);
    if (userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userData = self.userData;
    return FMOD_OK;
}
} // namespace FMOD

// The result is zeroed before the system is looked at, so a null system yields zeros rather than
// leftovers.
void FMOD_Kit_GetMixMemory(FMOD::System* system, FMOD_KIT_MIXMEMORY* memory)
{
    if (memory == nullptr)
        return;
    *memory = FMOD_KIT_MIXMEMORY{0, 0, 0};
    if (system == nullptr)
        return;
    SystemImpl& self = Self(system);
    Guard guard(self.mutex);
    memory->groups = int(self.groups.size());
    memory->units = int(self.units.size());
    // Sums capacity, not size, to give the memory actually held; units whose buffers were never
    // allocated or were released add nothing for them.
    for (const UnitImpl* unit : self.units)
        memory->bufferBytes += (unit->input.capacity() + unit->output.capacity() + unit->delayLine.capacity()) * sizeof(float);
}
