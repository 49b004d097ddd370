#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include <atomic>
#include <cstdio>
#include <string>
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"

// Installed on the main thread before other threads log; other threads read them.
ORLEN_DEFINE_HOOK_SLOT(LogPreprocessHook, LogPreprocessHook)
ORLEN_DEFINE_HOOK_SLOT(ConsoleOutputHook, ConsoleHook)
ORLEN_DEFINE_TEST_HOOK(LogEntryListener, LogEntryListener)
ORLEN_DEFINE_HOOK_SLOT(LogCallbackHook, LogCallbackHook)

namespace
{
std::atomic<bool> s_CallbackOnAnyThread{false};

// Set while this thread formats an entry: anything logged meanwhile (from a hook, or from an
// allocation failure inside the formatter) is dropped instead of recursing.
thread_local bool t_InsideFormatter = false;

// Clears the flag however the scope is left: a throwing hook must not silence this thread for good.
struct ReentryGuard
{
    ReentryGuard() { t_InsideFormatter = true; }
    ~ReentryGuard() { t_InsideFormatter = false; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
};

void WriteConsole(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteConsole(int channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleOutput(channel, format, args);
    va_end(args);
}
}

LogType LogTypeForMode(uint32_t mode)
{
    if (mode & kLogModeExceptionMask)
        return kLogTypeException;
    if (mode & kLogModeErrorMask)
        return kLogTypeError;
    if (mode & kLogModeAssertMask)
        return kLogTypeAssert;
    if (mode & kLogModeWarningMask)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int ConsoleChannelForMode(uint32_t mode)
{
    if (mode & kLogModeLogChannelMask)
        return 3;
    if (mode & kLogModeWarningChannelMask)
        return 2;
    if (mode & kLogModeAssertChannelMask)
        return 1;
    return 0;
}


void LogMessageSink(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                    int instanceID, int identifier, uint64_t /*extra*/)
{
    // An entry raised while this thread already reports one is dropped here, before the
    // preprocessing hook, so that a hook that logs (or fails to allocate) cannot recurse.
    if (t_InsideFormatter)
        return;

    const char* messageText = message ? message : "";
    const char* fileName = file ? file : "";
    LogPreprocessHook hook = GetLogPreprocessHook();
    if (hook == nullptr)
    {
        LogMessageFormatAndDispatch(messageText, "", "", errorNumber, fileName, line, mode, instanceID, identifier);
        return;
    }

    std::string text1;
    std::string text2;
    std::string fileCopy(fileName);
    {
        ReentryGuard guard;
        hook(std::string(messageText), text1, text2, errorNumber, fileCopy, line, mode, instanceID);
    }
    LogMessageFormatAndDispatch(messageText, text1.c_str(), text2.c_str(), errorNumber, fileCopy.c_str(), line, mode,
                                instanceID, identifier);
}

void LogMessageFormatAndDispatch(const char* message, const char* text1, const char* text2, int errorNumber,
                                 const char* file, int line, uint32_t mode, int instanceID, int /*identifier*/)
{
    if (t_InsideFormatter)
        return;
    ReentryGuard guard;
    if (LogCallbackHook callback = GetLogCallbackHook())
    {
        const bool onMainThread = CurrentThreadIsMainThread();
        if (onMainThread || s_CallbackOnAnyThread.load(std::memory_order_relaxed))
            callback(message ? message : "", text1 ? text1 : "", LogTypeForMode(mode), onMainThread);
    }
    if (LogEntryListener listener = GetLogEntryListener())
        listener(message ? message : "", text1 ? text1 : "", text2 ? text2 : "", errorNumber, file ? file : "", line, mode,
                 instanceID);

    // Formatted straight to the console: the out-of-memory report comes through here, when any
    // allocation may fail.
    const char* messageText = message ? message : "";
    const char* trace = text2 ? text2 : "";
    const char* fileName = file ? file : "";
    const int channel = ConsoleChannelForMode(mode);
    if (errorNumber != 0)
        WriteConsole(channel, "%s\n%s \n(Error: %i Filename: %s Line: %i)\n\n", messageText, trace, errorNumber, fileName,
                     line);
    else
        WriteConsole(channel, "%s\n%s \n(Filename: %s Line: %i)\n\n", messageText, trace, fileName, line);
}

void ConsoleOutput(int channel, const char* format, va_list args)
{
    if (ConsoleOutputHook hook = GetConsoleHook())
    {
        va_list hookArgs;
        va_copy(hookArgs, args);
        int keepGoing = hook(channel, format, hookArgs);
        va_end(hookArgs);
        if (keepGoing == 0)
            return;
    }
    // Looked up on each call rather than cached, so a redirected stdout is honoured.
    FILE* out = stdout;
    if (out == nullptr)
        return;
    vfprintf(out, format, args);
    fflush(out);
}

void PrintfConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleOutput(kConsoleChannelPrintf, format, args);
    va_end(args);
}

void SetLogCallbackOnAnyThread(bool anyThread) { s_CallbackOnAnyThread.store(anyThread, std::memory_order_relaxed); }

void CleanupLogSink()
{
    // The sink keeps no listeners and no retained text in this system: nothing to release.
}
