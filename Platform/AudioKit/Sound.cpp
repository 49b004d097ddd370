/*
 * Implements the calls on a public sound handle: the handle is cast to its SoundImpl, and that
 * object is read or changed, as a rule under the owning system's recursive mutex, which the loader
 * thread also takes to hand over decoded data. Calls that depend on the data ask Readiness first,
 * so a loading sound answers FMOD_ERR_NOTREADY and a failed one repeats its load error. Positions
 * are kept in frames, and ToFrames and FromFrames convert them at the edge of the interface.
 * Releasing a sound waits for the loader before freeing it.
 */
#include <algorithm>
#include "Platform/AudioKit/KitObjects.h"

using namespace audiokit;

namespace
{
// createSound and Adopt make sounds as SoundImpl objects, so the cast is unchecked: a Sound of
// another origin must not get here.
SoundImpl& Self(FMOD::Sound* sound)
{
    return *static_cast<SoundImpl*>(sound);
}

using Guard = std::lock_guard<std::recursive_mutex>;

// A sound the loader has not finished is not ready for what needs its data.
FMOD_RESULT Readiness(const SoundImpl& sound)
{
    // The state is read before the result. The loader stores them the other way round, so a reader
    // that sees the error state also gets the error that belongs to it.
    switch (sound.openState.load())
    {
        case FMOD_OPENSTATE_READY:
            return FMOD_OK;
        case FMOD_OPENSTATE_LOADING:
            return FMOD_ERR_NOTREADY;
        default:
            return sound.openResult.load();
    }
}
} // namespace

namespace FMOD
{
FMOD_RESULT Sound::release()
{
    SoundImpl& self = Self(this);
    SystemImpl& system = *self.system;
    // Sub-sounds go with their container.
    if (self.parent != nullptr)
        return FMOD_ERR_SUBSOUNDS;
    // The loader hands its result over under the system's mutex: wait for it with the mutex free.
    system.WaitUntilLoaded(&self);
    Guard guard(system.mutex);
    system.FreeSound(&self);
    return FMOD_OK;
}

FMOD_RESULT Sound::getSystemObject(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = Self(this).system;
    return FMOD_OK;
}

FMOD_RESULT Sound::getSubSound(int index, Sound** subSound)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    if (subSound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *subSound = nullptr;
    // The out pointer is already null here, so a caller that ignores the error is not left with a
    // stale sound.
    if (const FMOD_RESULT ready = Readiness(self); ready != FMOD_OK)
        return ready;
    // A sound that is not a bank has an empty list, so every index fails, 0 included.
    if (index < 0 || index >= int(self.subSounds.size()))
        return FMOD_ERR_INVALID_PARAM;
    *subSound = self.subSounds[size_t(index)];
    return FMOD_OK;
}

FMOD_RESULT Sound::getNumSubSounds(int* count)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Without this test a bank still loading would report 0 sub-sounds, as if it were empty.
    if (const FMOD_RESULT ready = Readiness(self); ready != FMOD_OK)
        return ready;
    *count = int(self.subSounds.size());
    return FMOD_OK;
}

// Reads the atomic state without the system's mutex, so polling a load does not wait for other
// calls. Sounds are decoded whole: the percentage jumps from 0 to 100, and stays at 0 after an
// error.
FMOD_RESULT Sound::getOpenState(int* openState, unsigned int* percentBuffered, bool* starving, bool* diskBusy)
{
    SoundImpl& self = Self(this);
    const int state = self.openState.load();
    if (openState != nullptr)
        *openState = state;
    if (percentBuffered != nullptr)
        *percentBuffered = state == FMOD_OPENSTATE_READY ? 100 : 0;
    if (starving != nullptr)
        *starving = false;
    if (diskBusy != nullptr)
        *diskBusy = state == FMOD_OPENSTATE_LOADING;
    return FMOD_OK;
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    // Only the loop and the 2-D / 3-D bits change after creation.
    constexpr FMOD_MODE kLoop = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    constexpr FMOD_MODE kSpace = FMOD_2D | FMOD_3D;
    // The group is cleared before it is set, so FMOD_LOOP_NORMAL replaces FMOD_LOOP_OFF instead of
    // joining it. A mode without bits of a group leaves that group as it was.
    if ((mode & kLoop) != 0)
        self.mode = (self.mode & ~kLoop) | (mode & kLoop);
    if ((mode & kSpace) != 0)
        self.mode = (self.mode & ~kSpace) | (mode & kSpace);
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mode = self.mode;
    return FMOD_OK;
}

FMOD_RESULT Sound::setLoopCount(int loopCount)
{
    return loopCount < -1 ? FMOD_ERR_INVALID_PARAM : FMOD_OK;
}

// Rounds down to whole frames; an unsupported unit returns false and leaves frames untouched. At
// 44100 Hz, 22 ms is 22 * 44100 / 1000 = 970 frames. Bytes count four per channel, as decoded
// floats, whatever the source's sample size: 80 bytes of stereo are 10 frames.
static bool ToFrames(const SoundImpl& sound, unsigned int value, FMOD_TIMEUNIT unit, uint64_t& frames)
{
    if (unit == FMOD_TIMEUNIT_PCM)
        frames = value;
    else if (unit == FMOD_TIMEUNIT_MS)
        frames = uint64_t(value) * uint64_t(std::max(sound.data.rate, 1)) / 1000;
    else if (unit == FMOD_TIMEUNIT_PCMBYTES)
        frames = value / uint64_t(std::max(1, sound.data.channels * 4));
    else
        return false;
    return true;
}

// Rounds down too, so a round trip can lose frames: 1000 frames at 44100 Hz give 22 ms, which
// ToFrames turns into 970. A unit other than milliseconds or bytes is answered in frames. The
// lower bound of 1 prevents a division by a zero rate.
static unsigned int FromFrames(const SoundImpl& sound, uint64_t frames, FMOD_TIMEUNIT unit)
{
    if (unit == FMOD_TIMEUNIT_MS)
        return unsigned(frames * 1000 / uint64_t(std::max(sound.data.rate, 1)));
    if (unit == FMOD_TIMEUNIT_PCMBYTES)
        return unsigned(frames * uint64_t(std::max(1, sound.data.channels * 4)));
    return unsigned(frames);
}

FMOD_RESULT Sound::setLoopPoints(unsigned int loopStart, FMOD_TIMEUNIT startUnit, unsigned int loopEnd,
                                 FMOD_TIMEUNIT endUnit)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    // Points set during a load would be lost, because Adopt resets both when the data arrives.
    if (const FMOD_RESULT ready = Readiness(self); ready != FMOD_OK)
        return ready;
    uint64_t start = 0;
    uint64_t end = 0;
    if (!ToFrames(self, loopStart, startUnit, start) || !ToFrames(self, loopEnd, endUnit, end))
        return FMOD_ERR_INVALID_PARAM;
    // The end is inclusive: 1000 frames allow an end of 999 at most, and a loop spans at least two
    // frames. For an empty sound the limit is 1, so no loop passes.
    if (start >= end || end >= std::max<uint64_t>(self.LengthFrames(), 1))
        return FMOD_ERR_INVALID_PARAM;
    self.loopStart = start;
    self.loopEnd = end;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLoopPoints(unsigned int* loopStart, FMOD_TIMEUNIT startUnit, unsigned int* loopEnd,
                                 FMOD_TIMEUNIT endUnit)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    // There is no readiness test here: a sound still loading answers with the points it holds at
    // the moment.
    if (loopStart != nullptr)
        *loopStart = FromFrames(self, self.loopStart, startUnit);
    if (loopEnd != nullptr)
        *loopEnd = FromFrames(self, self.loopEnd, endUnit);
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT unit)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    if (length == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (const FMOD_RESULT ready = Readiness(self); ready != FMOD_OK)
        return ready;
    *length = FromFrames(self, std::min<uint64_t>(self.LengthFrames(), UINT32_MAX), unit);
    return FMOD_OK;
}

FMOD_RESULT Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    if (const FMOD_RESULT ready = Readiness(self); ready != FMOD_OK)
        return ready;
    if (type != nullptr)
        *type = self.data.type;
    if (format != nullptr)
        *format = self.data.format;
    if (channels != nullptr)
        *channels = self.data.channels;
    if (bits != nullptr)
        *bits = self.data.bits;
    return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    // The frequency is the one answer taken from the sound; the other three are constants.
    if (frequency != nullptr)
        *frequency = float(self.data.rate);
    if (volume != nullptr)
        *volume = 1.0f;
    if (pan != nullptr)
        *pan = 0.0f;
    if (priority != nullptr)
        *priority = 128;
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* userData)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    self.userData = userData;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userData)
{
    SoundImpl& self = Self(this);
    Guard guard(self.system->mutex);
    if (userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userData = self.userData;
    return FMOD_OK;
}
} // namespace FMOD
