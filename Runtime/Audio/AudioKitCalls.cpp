/*
 * Turns failed kit calls, calls from the wrong thread and endless list walks into messages, the
 * last two also ending the process.
 */
#include "Runtime/Audio/AudioKitCalls.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"

namespace
{
constexpr double kStuckLoopSeconds = 15.0;
}

// The message names the caller's file and line, while the log entry itself carries this file's
// position.
bool CheckKitCall(FMOD_RESULT result, const char* file, int line, const char* callText)
{
    if (result == FMOD_OK)
        return true;
    const std::string message = Format("%s(%d) : Error executing %s (%s)", file, line, callText, FMOD_ErrorString(result));
    LogMessageSink(message.c_str(), 0, __FILE__, __LINE__, kLogModeKitCall, 0, 0, 0);
    return false;
}

// Returns only on the main thread; every other caller ends in the abort below.
void AssertAudioMainThread(const char* signature)
{
    if (CurrentThreadIsMainThread())
        return;
    const std::string message = Format("Function %s may only be called from main thread!", signature);
    LogMessageSink(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
    std::fprintf(stderr, "%s\n", message.c_str());
    // The sound lists are not guarded: going on from another thread would corrupt them.
    LogMessageSink("Assertion failed: audio call off the main thread", 0, __FILE__, __LINE__, kLogModeFatal, 0, 0, 0);
    // The managed runtime takes SIGABRT for its own crash reports and may return from it.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

AudioLoopWatchdog::AudioLoopWatchdog(const char* file, int line)
    : m_Start(plat::GetTimeSinceStartup()), m_File(file), m_Line(line)
{
}

// The time runs from construction and covers the whole loop, not one pass. Exactly 15 seconds
// still passes. The file pointer is kept without a copy, so the text must outlive the watchdog.
void AudioLoopWatchdog::Check() const
{
    if (plat::GetTimeSinceStartup() - m_Start <= kStuckLoopSeconds)
        return;
    const std::string message = Format("Stuck in loop at %s line %d", m_File, m_Line);
    std::fprintf(stderr, "%s\n", message.c_str());
    ErrorString(message);
    std::exit(1);
}
