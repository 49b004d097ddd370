#pragma once
// What every engine-side audio file shares: the logging of a failed kit call, the main-thread
// check of the sound handles and channels, and the watchdog of their list walks.
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"

// Failed kit calls are logged with this mode (an error without a managed stack trace).
inline constexpr uint32_t kLogModeKitCall = 0x10;

// Logs "<file>(<line>) : Error executing <call> (<kit error text>)" when result is not 0; true
// when the call succeeded. file is the short source name the audio code reports.
bool CheckKitCall(FMOD_RESULT result, const char* file, int line, const char* callText);
#define ORLEN_CHECK_KIT(file, call, callText) CheckKitCall((call), (file), __LINE__, (callText))

// Sound handles and channels are main-thread objects: from any other thread this logs
// "Function <signature> may only be called from main thread!" and stops at a fatal assertion.
void AssertAudioMainThread(const char* signature);
#define ORLEN_AUDIO_MAIN_THREAD() AssertAudioMainThread(__PRETTY_FUNCTION__)

// Guards a loop over the sound lists: a loop still running 15 s after it began prints and logs
// "Stuck in loop at <file> line <line>" and ends the process with status 1.
class AudioLoopWatchdog
{
public:
    AudioLoopWatchdog(const char* file, int line);
    // Once per pass.
    void Check() const;

private:
    double m_Start;
    const char* m_File;
    int m_Line;
};
#define ORLEN_AUDIO_LOOP_WATCHDOG(name, file) const AudioLoopWatchdog name((file), __LINE__)
