// 32 looping stereo voices at 48 kHz mixed in 1024-frame blocks through the audio kit's group tree
// (master ← "FX_IgnoreVol" ← "FX_UseVol", the voices in the last), against a plain loop mixing the
// same buffers with the same volumes.
#include "Benchmarks/Common/RatioReporter.h"
#include <cmath>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"

namespace
{
// Synthesises 32 stereo sine loops once and keeps each as 16-bit and as float samples. One
// benchmark loads the 16-bit form into a system without sound output and times only the mixing
// call, with all set-up before the loop. The other sums the float form by hand, keeping a play
// position for each voice across iterations. The gains of 0.5 per voice and 0.8 for the group are
// written out in both functions and have to be changed together.
constexpr int kVoices = 32;
constexpr int kRate = 48000;
constexpr unsigned int kBlock = 1024;
constexpr size_t kSoundFrames = 48000;

struct VoiceData
{
    // Samples are interleaved, left then right, so each voice holds 96000 values for its one
    // second.
    std::vector<std::vector<int16_t>> pcm;
    std::vector<std::vector<float>> floats;
    VoiceData()
    {
        for (int voice = 0; voice < kVoices; ++voice)
        {
            std::vector<int16_t> samples(kSoundFrames * 2);
            std::vector<float> converted(kSoundFrames * 2);
            for (size_t index = 0; index < samples.size(); ++index)
            {
                // The peak of 8000 fits 16 bits with room to spare, and each voice has a different
                // frequency.
                samples[index] = int16_t(std::lround(8000.0 * std::sin(double(index) * 0.001 * (voice + 1))));
                // Dividing by 32768 maps 16-bit samples to the range from -1 up to just below 1;
                // the peak of 8000 becomes about 0.244.
                converted[index] = float(samples[index]) / 32768.0f;
            }
            pcm.push_back(std::move(samples));
            floats.push_back(std::move(converted));
        }
    }
};

VoiceData& GetVoiceData()
{
    static VoiceData data;
    return data;
}

void MixVoicesAudioKit(benchmark::State& state)
{
    VoiceData& data = GetVoiceData();
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    // The format and block size must be set before init, which fixes them.
    system->setSoftwareFormat(kRate, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, 1);
    system->setDSPBufferSize(kBlock, 4);
    system->init(64, 0, nullptr);
    FMOD::ChannelGroup* ignoreVolume = nullptr;
    FMOD::ChannelGroup* useVolume = nullptr;
    FMOD::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    system->createChannelGroup("FX_IgnoreVol", &ignoreVolume);
    system->createChannelGroup("FX_UseVol", &useVolume);
    master->addGroup(ignoreVolume);
    // The groups are nested, so a voice passes through both on its way to the master.
    ignoreVolume->addGroup(useVolume);
    useVolume->setVolume(0.8f);
    for (int voice = 0; voice < kVoices; ++voice)
    {
        FMOD_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof(info);
        // The length is in bytes: 96000 samples of two bytes make 192000.
        info.length = unsigned(data.pcm[size_t(voice)].size() * 2);
        info.numchannels = 2;
        info.defaultfrequency = kRate;
        info.format = FMOD_SOUND_FORMAT_PCM16;
        FMOD::Sound* sound = nullptr;
        // Raw data has no header, so the channel count, rate and format are taken from the info
        // filled in above.
        system->createSound(reinterpret_cast<const char*>(data.pcm[size_t(voice)].data()),
                            FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL | FMOD_SOFTWARE, &info, &sound);
        FMOD::Channel* channel = nullptr;
        // The voice starts paused, so its group and volume are in place before it is first mixed.
        system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel);
        channel->setChannelGroup(useVolume);
        channel->setVolume(0.5f);
        channel->setPaused(false);
    }
    for (auto _ : state)
        system->mixFrames(kBlock);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
    system->release();
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
}

void MixVoicesPlainLoop(benchmark::State& state)
{
    VoiceData& data = GetVoiceData();
    std::vector<float> out(kBlock * 2);
    std::vector<size_t> positions(kVoices, 0);
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int voice = 0; voice < kVoices; ++voice)
        {
            const std::vector<float>& samples = data.floats[size_t(voice)];
            size_t position = positions[size_t(voice)];
            for (unsigned int frame = 0; frame < kBlock; ++frame)
            {
                out[frame * 2] += samples[position * 2] * 0.5f;
                out[frame * 2 + 1] += samples[position * 2 + 1] * 0.5f;
                // 48000 frames are not a multiple of 1024, so the loop point falls inside a block:
                // in the 47th, after 896 frames, the last 128 come from the start again.
                if (++position == kSoundFrames)
                    position = 0;
            }
            positions[size_t(voice)] = position;
        }
        // The group gain is applied once to the finished sum, which equals scaling each voice by
        // 0.5 * 0.8 = 0.4.
        for (float& sample : out)
            sample *= 0.8f;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
}
} // namespace

BENCHMARK(MixVoicesAudioKit)->Name("Mix32Voices1024Frames/Orlen");
BENCHMARK(MixVoicesPlainLoop)->Name("Mix32Voices1024Frames/Peer:plain loop");
ORLEN_BENCHMARK_MAIN()
