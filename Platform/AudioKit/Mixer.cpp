// The mix of one block: from the soundcard unit down, every unit mixes its inputs once per block
// (a group's mixer adds its channels), then processes them; channels resample their sound
// linearly and honour their start, end and pause clocks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/AudioKit/KitObjects.h"

namespace audiokit
{
namespace
{
// The loops over a block's samples run its length whatever the sound holds: coverage-guided
// fuzzing learns nothing from them, and in the fuzz build the tracing of their loop tests took half
// of the audio clip target's time. Only the fuzz build (clang) instruments for coverage.
#if defined(__clang__)
#define ORLEN_SAMPLE_LOOP __attribute__((no_sanitize("coverage")))
#else
#define ORLEN_SAMPLE_LOOP
#endif

ORLEN_SAMPLE_LOOP void AddSamples(float* into, const float* from, size_t samples)
{
    for (size_t index = 0; index < samples; ++index)
        into[index] += from[index];
}

ORLEN_SAMPLE_LOOP void ScaleSamples(float* out, const float* in, float gain, size_t samples)
{
    for (size_t index = 0; index < samples; ++index)
        out[index] = in[index] * gain;
}

// Adds frames [first, last) of `produced`, each channel times its gain.
ORLEN_SAMPLE_LOOP void AddFramesWithGains(float* accumulator, const float* produced, unsigned int first, unsigned int last,
                                          int outChannels, const float* gains)
{
    for (unsigned int frame = first; frame < last; ++frame)
        for (int c = 0; c < outChannels; ++c)
            accumulator[frame * unsigned(outChannels) + unsigned(c)] += produced[frame * unsigned(outChannels) + unsigned(c)] * gains[c];
}

void ClearSamples(float* out, size_t samples) { std::memset(out, 0, samples * sizeof(float)); }

// The frame `index` of a user-read stream, read ahead in pieces as the channel plays on. Frames
// before what is at hand start the reader over from there.
void StreamFrame(ChannelImpl& channel, uint64_t index, float* frame)
{
    SoundImpl& sound = *channel.sound;
    const int channels = sound.data.channels;
    auto held = [&] { return uint64_t(channel.streamBuffer.size() / size_t(channels)); };
    if (index < channel.streamStart)
    {
        channel.streamBuffer.clear();
        channel.streamStart = index;
        channel.streamNext = index;
        if (sound.pcmSetPosition != nullptr)
            sound.pcmSetPosition(&sound, 0, unsigned(index), FMOD_TIMEUNIT_PCM);
    }
    while (index >= channel.streamStart + held())
    {
        // Keep one frame before the new piece for the interpolation.
        const uint64_t keepFrom = index > 0 ? index - 1 : 0;
        if (keepFrom > channel.streamStart)
        {
            const uint64_t drop = std::min(keepFrom - channel.streamStart, held());
            channel.streamBuffer.erase(channel.streamBuffer.begin(),
                                       channel.streamBuffer.begin() + long(drop * uint64_t(channels)));
            channel.streamStart += drop;
        }
        const unsigned int count = std::max(1u, sound.decodeFrames);
        const int sampleBytes = BytesPerSample(sound.data.format);
        uint8_t bytes[16384];
        const unsigned int frameBytes = unsigned(sampleBytes * channels);
        const unsigned int piece = std::max(1u, std::min<unsigned>(count, sizeof(bytes) / frameBytes));
        std::memset(bytes, 0, size_t(piece) * frameBytes);
        if (sound.pcmRead != nullptr)
            sound.pcmRead(&sound, bytes, piece * frameBytes);
        const size_t old = channel.streamBuffer.size();
        channel.streamBuffer.resize(old + size_t(piece) * size_t(channels));
        ConvertPCM(bytes, sound.data.format, size_t(piece) * size_t(channels), channel.streamBuffer.data() + old);
        channel.streamNext += piece;
    }
    const float* at = channel.streamBuffer.data() + size_t(index - channel.streamStart) * size_t(channels);
    std::memcpy(frame, at, sizeof(float) * size_t(channels));
}

// Adds `count` frames of decoded data from `position` on, stepping `step` frames per output frame;
// every frame read and its successor lie below `limit`, except that the last frame's successor is
// `wrap`. Specialised by the sound's channel count: the mix of every voice runs through here.
template <int Channels>
void AddFrames(const float* samples, double position, double step, unsigned int count, uint64_t limit, uint64_t wrap,
               float* out, int outChannels, const float* gains)
{
    const int channels = Channels > 0 ? Channels : 0;
    const double whole = std::floor(position);
    if (step == 1.0 && position == whole)
    {
        // The common case: the sound's own rate, no interpolation.
        const float* from = samples + size_t(whole) * size_t(channels);
        for (unsigned int frame = 0; frame < count; ++frame, from += channels, out += outChannels)
        {
            if constexpr (Channels == 1)
            {
                out[0] += from[0] * gains[0];
                if (outChannels > 1)
                    out[1] += from[0] * gains[1];
            }
            else
            {
                out[0] += from[0] * gains[0];
                if (outChannels > 1)
                    out[1] += from[1] * gains[1];
            }
        }
        return;
    }
    for (unsigned int frame = 0; frame < count; ++frame, position += step, out += outChannels)
    {
        // Rounding may carry the run's last position onto `limit`: it reads the frame before.
        const uint64_t index = std::min(uint64_t(position), limit - 1);
        const float fraction = float(position - double(index));
        const uint64_t following = index + 1 < limit ? index + 1 : wrap;
        const float* current = samples + size_t(index) * size_t(channels);
        const float* next = samples + size_t(following) * size_t(channels);
        if constexpr (Channels == 1)
        {
            const float value = current[0] + (next[0] - current[0]) * fraction;
            out[0] += value * gains[0];
            if (outChannels > 1)
                out[1] += value * gains[1];
        }
        else
        {
            out[0] += (current[0] + (next[0] - current[0]) * fraction) * gains[0];
            if (outChannels > 1)
                out[1] += (current[1] + (next[1] - current[1]) * fraction) * gains[1];
        }
    }
}

// A sound of more than two channels: each goes to the output channel of its number.
void AddFramesWide(const float* samples, int channels, double position, double step, unsigned int count,
                   uint64_t limit, uint64_t wrap, float* out, int outChannels, const float* gains)
{
    for (unsigned int frame = 0; frame < count; ++frame, position += step, out += outChannels)
    {
        // Rounding may carry the run's last position onto `limit`: it reads the frame before.
        const uint64_t index = std::min(uint64_t(position), limit - 1);
        const float fraction = float(position - double(index));
        const uint64_t following = index + 1 < limit ? index + 1 : wrap;
        const float* current = samples + size_t(index) * size_t(channels);
        const float* next = samples + size_t(following) * size_t(channels);
        for (int c = 0; c < std::min(channels, outChannels); ++c)
            out[c] += (current[c] + (next[c] - current[c]) * fraction) * gains[c];
    }
}

// A user-read stream, frame by frame as the reader gives them.
void AddStreamFrames(ChannelImpl& channel, double position, double step, unsigned int count, uint64_t limit,
                     uint64_t wrap, float* out, int outChannels, const float* gains)
{
    const int channels = channel.sound->data.channels;
    float current[kMaxMixChannels];
    float next[kMaxMixChannels];
    for (unsigned int frame = 0; frame < count; ++frame, position += step, out += outChannels)
    {
        // Rounding may carry the run's last position onto `limit`: it reads the frame before.
        const uint64_t index = std::min(uint64_t(position), limit - 1);
        const float fraction = float(position - double(index));
        const uint64_t following = index + 1 < limit ? index + 1 : wrap;
        StreamFrame(channel, index, current);
        StreamFrame(channel, std::max(following, index), next);
        if (channels == 1)
        {
            const float value = current[0] + (next[0] - current[0]) * fraction;
            for (int c = 0; c < std::min(outChannels, 2); ++c)
                out[c] += value * gains[c];
        }
        else
        {
            for (int c = 0; c < std::min(channels, outChannels); ++c)
                out[c] += (current[c] + (next[c] - current[c]) * fraction) * gains[c];
        }
    }
}

// Adds `gain` × the sound's frames [first, last) of the block to the accumulator, in runs up to
// the next loop wrap or the end. Returns false when the sound ran out.
bool RenderSound(ChannelImpl& channel, float* accumulator, unsigned int first, unsigned int last, int outChannels,
                 double step, const float* gains, bool audible)
{
    SoundImpl& sound = *channel.sound;
    const int channels = sound.data.channels;
    const uint64_t length = sound.LengthFrames();
    if (length == 0 || step <= 0.0)
        return length > 0;
    const bool loop = (channel.mode & FMOD_LOOP_NORMAL) != 0;
    const uint64_t loopStart = std::min(sound.loopStart, length - 1);
    const uint64_t loopEnd = std::max(loopStart, std::min(sound.loopEnd, length - 1));
    // Positions stay below `limit`; a loop's last frame blends into its start.
    const uint64_t limit = loop ? loopEnd + 1 : length;
    const uint64_t wrap = loop ? loopStart : length - 1;
    for (unsigned int frame = first; frame < last;)
    {
        if (!loop && channel.position >= double(length))
            return false;
        if (loop && channel.position >= double(limit))
            channel.position = double(loopStart) + std::fmod(channel.position - double(loopStart), double(limit - loopStart));
        const double remaining = (double(limit) - channel.position) / step;
        const unsigned int run =
            unsigned(std::min<double>(double(last - frame), std::max(1.0, std::ceil(remaining))));
        if (audible)
        {
            float* out = accumulator + size_t(frame) * size_t(outChannels);
            if (sound.userStream)
                AddStreamFrames(channel, channel.position, step, run, limit, wrap, out, outChannels, gains);
            else if (channels == 1)
                AddFrames<1>(sound.data.samples.data(), channel.position, step, run, limit, wrap, out, outChannels, gains);
            else if (channels == 2)
                AddFrames<2>(sound.data.samples.data(), channel.position, step, run, limit, wrap, out, outChannels, gains);
            else
                AddFramesWide(sound.data.samples.data(), channels, channel.position, step, run, limit, wrap, out,
                              outChannels, gains);
        }
        channel.position += double(run) * step;
        frame += run;
    }
    if (loop && channel.position >= double(limit))
        channel.position = double(loopStart) + std::fmod(channel.position - double(loopStart), double(limit - loopStart));
    return loop || channel.position < double(length);
}
} // namespace

bool MixUnit(SystemImpl& system, UnitImpl& unit, unsigned int frames, uint64_t clock);

void RenderChannel(SystemImpl& system, ChannelImpl& channel, float* accumulator, unsigned int frames, uint64_t clock)
{
    if (!channel.inUse || channel.ended)
        return;
    if (channel.paused || (channel.group != nullptr && channel.group->IsPaused()))
        return;
    const uint64_t blockEnd = clock + frames;
    unsigned int first = 0;
    unsigned int last = frames;
    const uint64_t start = channel.Delay(FMOD_DELAYTYPE_DSPCLOCK_START);
    if (start > clock)
    {
        if (start >= blockEnd)
            return;
        first = unsigned(start - clock);
    }
    const uint64_t pauseAt = channel.Delay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE);
    bool pausing = false;
    if (pauseAt != 0 && pauseAt < blockEnd)
    {
        last = pauseAt > clock ? std::max(first, unsigned(pauseAt - clock)) : first;
        pausing = true;
    }
    const uint64_t endAt = channel.Delay(FMOD_DELAYTYPE_DSPCLOCK_END);
    bool ending = false;
    if (endAt != 0 && endAt < blockEnd)
    {
        last = std::min(last, endAt > clock ? std::max(first, unsigned(endAt - clock)) : first);
        ending = true;
    }

    const int outChannels = system.outputChannels;
    float pan = channel.pan;
    if ((channel.mode & FMOD_3D) != 0)
        pan = pan * (1.0f - channel.panLevel3D) + channel.pan3D * channel.panLevel3D;
    const float volume = channel.mute ? 0.0f : channel.volume * channel.gain3D;
    float gains[kMaxMixChannels];
    for (float& gain : gains)
        gain = volume;
    if (outChannels >= 2)
    {
        gains[0] = volume * (pan <= 0.0f ? 1.0f : 1.0f - pan);
        gains[1] = volume * (pan >= 0.0f ? 1.0f : 1.0f + pan);
    }
    const bool audible = !channel.isVirtual;

    if (channel.generator != nullptr)
    {
        if (audible)
        {
            MixUnit(system, *channel.generator, frames, clock);
            AddFramesWithGains(accumulator, channel.generator->output.data(), first, last, outChannels, gains);
        }
    }
    else if (channel.sound != nullptr)
    {
        const double step = double(channel.frequency) * double(channel.doppler) / double(system.sampleRate);
        if (!RenderSound(channel, accumulator, first, last, outChannels, step, gains, audible))
            channel.ended = true;
    }
    if (pausing)
    {
        channel.paused = true;
        channel.delayHigh[FMOD_DELAYTYPE_DSPCLOCK_PAUSE] = 0;
        channel.delayLow[FMOD_DELAYTYPE_DSPCLOCK_PAUSE] = 0;
    }
    if (ending)
        channel.ended = true;
}

namespace
{
void ProcessBuiltin(SystemImpl& system, UnitImpl& unit, const float* in, float* out, unsigned int frames, int channels)
{
    const size_t samples = size_t(frames) * size_t(channels);
    const float parameter = unit.parameters.empty() ? 0.0f : unit.parameters[0];
    switch (unit.builtinType)
    {
        case FMOD_DSP_TYPE_OSCILLATOR:
        {
            const double increment = 2.0 * 3.14159265358979323846 * double(parameter) / double(system.sampleRate);
            for (unsigned int frame = 0; frame < frames; ++frame)
            {
                const float value = float(std::sin(unit.phase));
                unit.phase = std::fmod(unit.phase + increment, 2.0 * 3.14159265358979323846);
                for (int c = 0; c < channels; ++c)
                    out[frame * unsigned(channels) + unsigned(c)] = in[frame * unsigned(channels) + unsigned(c)] + value;
            }
            break;
        }
        case FMOD_DSP_TYPE_LOWPASS:
        case FMOD_DSP_TYPE_HIGHPASS:
        {
            // One pole: y += a (x − y); the high-pass is what the low-pass takes away.
            const float a = float(1.0 - std::exp(-2.0 * 3.14159265358979323846 * double(parameter) / double(system.sampleRate)));
            for (size_t index = 0; index < samples; ++index)
            {
                float& low = unit.history[index % size_t(channels)];
                low += a * (in[index] - low);
                out[index] = unit.builtinType == FMOD_DSP_TYPE_LOWPASS ? low : in[index] - low;
            }
            break;
        }
        case FMOD_DSP_TYPE_SFXREVERB:
        {
            // A 50 ms feedback delay mixed in at the wet level.
            const size_t delaySamples = size_t(system.sampleRate / 20) * size_t(channels);
            if (unit.delayLine.size() != delaySamples)
            {
                unit.delayLine.assign(delaySamples, 0.0f);
                unit.delayPosition = 0;
            }
            for (size_t index = 0; index < samples; ++index)
            {
                float& delayed = unit.delayLine[unit.delayPosition];
                const float wet = delayed;
                delayed = in[index] + wet * 0.5f;
                unit.delayPosition = (unit.delayPosition + 1) % delaySamples;
                out[index] = in[index] + wet * parameter;
            }
            break;
        }
        default:
            std::memcpy(out, in, samples * sizeof(float));
            break;
    }
}
} // namespace

namespace
{
// A channel whose samples reach its group's mix this block (a virtual one only moves on).
bool IsAudible(const ChannelImpl& channel)
{
    return channel.inUse && !channel.ended && !channel.isVirtual && !channel.paused;
}
} // namespace

// Mixes the unit's block once; returns whether its output holds sound. A group mixer with no
// audible channel and no input that sounds gives its buffers back and reads as silence, so groups
// of refused, virtual or paused voices hold no mix memory.
bool MixUnit(SystemImpl& system, UnitImpl& unit, unsigned int frames, uint64_t clock)
{
    if (unit.mixedBlock == system.blockCounter)
        return unit.mixedSound;
    unit.mixedBlock = system.blockCounter;
    const int channels = system.outputChannels;
    const size_t samples = size_t(frames) * size_t(channels);
    bool anyInput = false;
    for (UnitImpl* input : unit.inputs)
        anyInput = MixUnit(system, *input, frames, clock) || anyInput;
    if (unit.kind == UnitImpl::Kind::GroupMixer && !anyInput)
    {
        GroupImpl& group = *unit.group;
        const bool groupPaused = group.IsPaused();
        const bool audible = !groupPaused && std::any_of(group.channels.begin(), group.channels.end(),
                                                         [](const ChannelImpl* channel) { return IsAudible(*channel); });
        if (!audible)
        {
            // Virtual voices still move on through their sounds; they write nothing.
            if (!groupPaused)
                for (ChannelImpl* channel : group.channels)
                    RenderChannel(system, *channel, nullptr, frames, clock);
            system.ReleaseUnitBuffers(&unit);
            unit.mixedSound = false;
            return false;
        }
    }
    unit.mixedSound = true;
    system.AllocateUnitBuffers(&unit);
    float* in = unit.input.data();
    float* out = unit.output.data();
    ClearSamples(in, samples);
    for (UnitImpl* input : unit.inputs)
        if (input->mixedSound)
            AddSamples(in, input->output.data(), samples);
    switch (unit.kind)
    {
        case UnitImpl::Kind::GroupMixer:
        {
            GroupImpl& group = *unit.group;
            for (ChannelImpl* channel : group.channels)
                RenderChannel(system, *channel, in, frames, clock);
            ScaleSamples(out, in, group.mute ? 0.0f : group.volume, samples);
            break;
        }
        case UnitImpl::Kind::Soundcard:
            std::memcpy(out, in, samples * sizeof(float));
            break;
        case UnitImpl::Kind::Builtin:
            if (unit.bypass || !unit.active)
                std::memcpy(out, in, samples * sizeof(float));
            else
                ProcessBuiltin(system, unit, in, out, frames, channels);
            break;
        case UnitImpl::Kind::Effect:
            if (unit.bypass || !unit.active || unit.description.read == nullptr)
                std::memcpy(out, in, samples * sizeof(float));
            else
            {
                // A read that writes nothing leaves silence, never the last block's output.
                ClearSamples(out, samples);
                unit.description.read(&unit.state, in, out, frames, channels, channels);
            }
            break;
    }
    return true;
}

void SystemImpl::MixBlock(float* out, unsigned int frames)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    frames = std::min(frames, bufferLength);
    const size_t samples = size_t(frames) * size_t(outputChannels);
    if (soundcard == nullptr)
    {
        std::fill(out, out + samples, 0.0f);
        return;
    }
    ++blockCounter;
    const uint64_t clock = dspClock.load();
    MixUnit(*this, *soundcard, frames, clock);
    std::memcpy(out, soundcard->output.data(), samples * sizeof(float));
    dspClock.store(clock + frames);
}

void SystemImpl::Mix(float* out, unsigned int frames)
{
    while (frames > 0)
    {
        const unsigned int count = std::min(frames, bufferLength);
        MixBlock(out, count);
        out += size_t(count) * size_t(outputChannels);
        frames -= count;
    }
}
} // namespace audiokit
