#pragma once
// Where the mix goes. A real-time output mixes on a thread of its own at the output's pace; a
// non-real-time one mixes only what System::mixFrames asks for, on the caller's thread.
#include <memory>
#include <string>
#include "Platform/AudioKit/AudioKit.h"

namespace audiokit
{
class SystemImpl;

class Output
{
public:
    virtual ~Output() = default;
    virtual FMOD_RESULT Start(SystemImpl& system) = 0;
    // Stops the mixer thread; called without the system's mutex held.
    virtual void Stop() = 0;
    virtual bool IsRealTime() const = 0;
    // Non-real-time outputs: mixes `frames` frames and takes them.
    virtual FMOD_RESULT MixFrames(SystemImpl&, unsigned int) { return FMOD_ERR_UNSUPPORTED; }
};

// Discards the mix (nosound) or writes it to a WAV file (wavwriter), in real time or on request.
std::unique_ptr<Output> CreateNullOrWavOutput(bool wav, bool realTime, const std::string& path);
// The default OpenAL device; null when OpenAL has none.
std::unique_ptr<Output> CreateOpenALOutput(const std::string& wavPath);
int CountOpenALDevices();

// The process default of FMOD_OUTPUTTYPE_AUTODETECT and the WAV writers' file.
int DefaultOutputType();
std::string DefaultWavPath();
uint64_t DeviceListGeneration();
} // namespace audiokit
