#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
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
std::mutex g_DefaultsMutex;
int g_DefaultOutput = FMOD_OUTPUTTYPE_AUTODETECT;
std::string g_DefaultWavPath;
std::atomic<uint64_t> g_DeviceListGeneration{0};

class NullOrWavOutput : public Output
{
public:
    NullOrWavOutput(bool wav, bool realTime, std::string path) : m_Wav(wav), m_RealTime(realTime), m_Path(std::move(path))
    {
    }
    ~NullOrWavOutput() override { Stop(); }

    FMOD_RESULT Start(SystemImpl& system) override
    {
        if (m_Wav && !m_File.Open(m_Path.empty() ? "orlen-audio.wav" : m_Path, system.outputChannels, system.sampleRate, WavFile::kFloat32))
            return FMOD_ERR_OUTPUT_INIT;
        m_Block.assign(size_t(system.bufferLength) * size_t(system.outputChannels), 0.0f);
        if (!m_RealTime)
            return FMOD_OK;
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
        m_File.Close();
    }

    bool IsRealTime() const override { return m_RealTime; }

    FMOD_RESULT MixFrames(SystemImpl& system, unsigned int frames) override
    {
        if (m_RealTime)
            return FMOD_ERR_UNSUPPORTED;
        while (frames > 0)
        {
            const unsigned int count = frames < system.bufferLength ? frames : system.bufferLength;
            system.MixBlock(m_Block.data(), count);
            if (m_Wav)
                m_File.WriteFloat(m_Block.data(), count);
            frames -= count;
        }
        return FMOD_OK;
    }

private:
    // One block per block length of real time, on the clock rather than after each sleep, so the
    // DSP clock keeps pace with the wall clock. A block that overran its time (a slow script
    // filter, a busy machine) is still followed by a pause: catching up block after block would
    // hold the system's lock from every other thread for as long. The DSP clock falls behind
    // instead, as a device's does on an underrun.
    void Run(SystemImpl& system)
    {
        using Clock = std::chrono::steady_clock;
        const auto blockTime =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(system.bufferLength) / double(system.sampleRate)));
        auto due = Clock::now();
        while (!m_Quit.load())
        {
            system.MixBlock(m_Block.data(), system.bufferLength);
            if (m_Wav)
                m_File.WriteFloat(m_Block.data(), system.bufferLength);
            due = std::max(due + blockTime, Clock::now() + blockTime / 2);
            std::this_thread::sleep_until(due);
        }
    }

    bool m_Wav;
    bool m_RealTime;
    std::string m_Path;
    WavFile m_File;
    std::vector<float> m_Block;
    plat::PlatformThread m_Thread;
    std::atomic<bool> m_Quit{false};
};
} // namespace

std::unique_ptr<Output> CreateNullOrWavOutput(bool wav, bool realTime, const std::string& path)
{
    return std::make_unique<NullOrWavOutput>(wav, realTime, path);
}

int DefaultOutputType()
{
    std::lock_guard<std::mutex> guard(g_DefaultsMutex);
    return g_DefaultOutput;
}

std::string DefaultWavPath()
{
    std::lock_guard<std::mutex> guard(g_DefaultsMutex);
    return g_DefaultWavPath;
}

uint64_t DeviceListGeneration()
{
    return g_DeviceListGeneration.load();
}
} // namespace audiokit

void FMOD_Kit_SetDefaultOutput(int outputType, const char* wavPath)
{
    std::lock_guard<std::mutex> guard(audiokit::g_DefaultsMutex);
    audiokit::g_DefaultOutput = outputType;
    audiokit::g_DefaultWavPath = wavPath != nullptr ? wavPath : "";
}

void FMOD_Kit_SimulateDeviceListChange()
{
    audiokit::g_DeviceListGeneration.fetch_add(1);
}
