// The default OpenAL device: the mixer thread keeps a few blocks queued on one streaming source,
// whose channels go to the device's as they are (the mix is final). With a WAV path, every block
// handed to OpenAL is written to that file too, as OpenAL took it. Only this file includes
// OpenAL's headers.
#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>
#include "Platform/Threads/PlatformThread.h"
#include "Platform/AudioKit/KitObjects.h"
#include "Platform/AudioKit/Output.h"
#include "Platform/AudioKit/WavFile.h"

namespace audiokit
{
namespace
{
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL's back-ends report every device they fail to open (no sound server, no sound card) on
// standard error; the kit answers such a machine with no driver instead. OpenAL's own log stays
// as the environment sets it; ALSA's reports, which OpenAL cannot silence, are dropped.
void QuietSoundBackends()
{
    static std::once_flag once;
    std::call_once(once, [] {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        snd_lib_error_set_handler(&IgnoreAlsaError);
    });
}

class OpenALOutput : public Output
{
public:
    explicit OpenALOutput(std::string wavPath) : m_WavPath(std::move(wavPath)) {}
    ~OpenALOutput() override
    {
        Stop();
        Close();
    }

    FMOD_RESULT Start(SystemImpl& system) override
    {
        QuietSoundBackends();
        m_Device = alcOpenDevice(nullptr);
        if (m_Device == nullptr)
            return FMOD_ERR_OUTPUT_INIT;
        m_Context = alcCreateContext(m_Device, nullptr);
        if (m_Context == nullptr || !alcMakeContextCurrent(m_Context))
        {
            Close();
            return FMOD_ERR_OUTPUT_INIT;
        }
        // OpenAL takes mono and stereo streams: a wider mix is folded to stereo.
        m_Channels = system.outputChannels;
        m_Buffers.resize(size_t(std::max(2, system.bufferCount)));
        alGenSources(1, &m_Source);
        alGenBuffers(ALsizei(m_Buffers.size()), m_Buffers.data());
        if (alGetError() != AL_NO_ERROR)
        {
            Close();
            return FMOD_ERR_OUTPUT_INIT;
        }
        // No panning of the mix's two channels over virtual speakers: left to left, right to right.
        if (alIsExtensionPresent("AL_SOFT_direct_channels"))
            alSourcei(m_Source, kDirectChannelsSoft, AL_TRUE);
        if (!m_WavPath.empty() && !m_Wav.Open(m_WavPath, 2, system.sampleRate, WavFile::kPcm16))
        {
            Close();
            return FMOD_ERR_OUTPUT_INIT;
        }
        m_Mix.assign(size_t(system.bufferLength) * size_t(m_Channels), 0.0f);
        m_Pcm.assign(size_t(system.bufferLength) * 2, 0);
        for (ALuint buffer : m_Buffers)
            FillAndQueue(system, buffer);
        alSourcePlay(m_Source);
        m_Quit.store(false);
        // The mixer thread runs the scripts' custom filters.
        if (m_Thread.Start([this, &system] { Run(system); }) != 0)
            return FMOD_ERR_OUTPUT_INIT;
        return FMOD_OK;
    }

    void Stop() override
    {
        m_Quit.store(true);
        m_Thread.Join();
    }

    bool IsRealTime() const override { return true; }

private:
    void FillAndQueue(SystemImpl& system, ALuint buffer)
    {
        const unsigned int frames = system.bufferLength;
        system.MixBlock(m_Mix.data(), frames);
        for (unsigned int frame = 0; frame < frames; ++frame)
        {
            const float* in = &m_Mix[size_t(frame) * size_t(m_Channels)];
            const float left = in[0];
            const float right = m_Channels > 1 ? in[1] : in[0];
            m_Pcm[frame * 2] = int16_t(std::clamp(left, -1.0f, 1.0f) * 32767.0f);
            m_Pcm[frame * 2 + 1] = int16_t(std::clamp(right, -1.0f, 1.0f) * 32767.0f);
        }
        alBufferData(buffer, AL_FORMAT_STEREO16, m_Pcm.data(), ALsizei(m_Pcm.size() * sizeof(int16_t)),
                     ALsizei(system.sampleRate));
        m_Wav.WritePcm16(m_Pcm.data(), frames);
        alSourceQueueBuffers(m_Source, 1, &buffer);
    }

    void Run(SystemImpl& system)
    {
        alcMakeContextCurrent(m_Context);
        const auto pause = std::chrono::microseconds(
            std::max<int64_t>(500, int64_t(250000.0 * system.bufferLength / std::max(1, system.sampleRate))));
        while (!m_Quit.load())
        {
            ALint processed = 0;
            alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
            while (processed-- > 0)
            {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(m_Source, 1, &buffer);
                FillAndQueue(system, buffer);
            }
            // An underrun stops the source; it starts again with what is queued.
            ALint state = AL_PLAYING;
            alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING)
                alSourcePlay(m_Source);
            std::this_thread::sleep_for(pause);
        }
        alSourceStop(m_Source);
    }

    void Close()
    {
        if (m_Source != 0)
        {
            alSourceStop(m_Source);
            alSourcei(m_Source, AL_BUFFER, 0);
            alDeleteSources(1, &m_Source);
            m_Source = 0;
        }
        if (!m_Buffers.empty())
        {
            alDeleteBuffers(ALsizei(m_Buffers.size()), m_Buffers.data());
            m_Buffers.clear();
        }
        if (m_Context != nullptr)
        {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_Context);
            m_Context = nullptr;
        }
        if (m_Device != nullptr)
        {
            alcCloseDevice(m_Device);
            m_Device = nullptr;
        }
        m_Wav.Close();
    }

    // AL_DIRECT_CHANNELS_SOFT, of OpenAL Soft's extension header.
    static constexpr ALenum kDirectChannelsSoft = 0x1033;

    std::string m_WavPath;
    WavFile m_Wav;
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    ALuint m_Source = 0;
    std::vector<ALuint> m_Buffers;
    std::vector<float> m_Mix;
    std::vector<int16_t> m_Pcm;
    int m_Channels = 2;
    plat::PlatformThread m_Thread;
    std::atomic<bool> m_Quit{false};
};
} // namespace

std::unique_ptr<Output> CreateOpenALOutput(const std::string& wavPath)
{
    return std::make_unique<OpenALOutput>(wavPath);
}

int CountOpenALDevices()
{
    // OpenAL lists the devices its back-ends know of even where none of them can play (no sound
    // server, no sound card): a default device that does not open means there is no driver.
    QuietSoundBackends();
    ALCdevice* probe = alcOpenDevice(nullptr);
    if (probe == nullptr)
        return 0;
    alcCloseDevice(probe);
    // The enumeration lists device names separated by one zero and ended by two.
    const ALCchar* names = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") == ALC_TRUE)
        names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    int count = 0;
    for (const ALCchar* name = names; name != nullptr && *name != '\0'; name += std::strlen(name) + 1)
        ++count;
    return count;
}
} // namespace audiokit
