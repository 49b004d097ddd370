#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include <atomic>
#include <cstdio>
#include <string>

namespace
{
// Installed on the main thread before other threads log; relaxed atomics keep the unsynchronised
// reads from other threads well-defined without costing anything.
std::atomic<LogPreprocessHook> s_PreprocessHook{nullptr};
std::atomic<ConsoleOutputHook> s_ConsoleHook{nullptr};
std::atomic<LogEntryListener> s_EntryListener{nullptr};
std::atomic<LogCallbackHook> s_CallbackHook{nullptr};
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

void SetLogPreprocessHook(LogPreprocessHook hook) { s_PreprocessHook.store(hook, std::memory_order_relaxed); }
LogPreprocessHook GetLogPreprocessHook() { return s_PreprocessHook.load(std::memory_order_relaxed); }
void SetConsoleOutputHook(ConsoleOutputHook hook) { s_ConsoleHook.store(hook, std::memory_order_relaxed); }
ConsoleOutputHook GetConsoleOutputHook() { return s_ConsoleHook.load(std::memory_order_relaxed); }
void SetLogEntryListener(LogEntryListener listener) { s_EntryListener.store(listener, std::memory_order_relaxed); }

void LogMessageSink(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                    int instanceID, int identifier, uint64_t /*extra*/)
{
    // An entry raised while this thread already reports one is dropped here, before the
    // preprocessing hook, so that a hook that logs (or fails to allocate) cannot recurse.
    if (t_InsideFormatter)
        return;

    const char* messageText = message ? message : "";
    const char* fileName = file ? file : "";
    LogPreprocessHook hook = s_PreprocessHook.load(std::memory_order_relaxed);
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
    if (LogCallbackHook callback = s_CallbackHook.load(std::memory_order_relaxed))
    {
        const bool onMainThread = CurrentThreadIsMainThread();
        if (onMainThread || s_CallbackOnAnyThread.load(std::memory_order_relaxed))
            callback(message ? message : "", text1 ? text1 : "", LogTypeForMode(mode), onMainThread);
    }
    if (LogEntryListener listener = s_EntryListener.load(std::memory_order_relaxed))
        listener(message ? message : "", text1 ? text1 : "", text2 ? text2 : "", errorNumber, file ? file : "", line, mode,
                 instanceID);

    std::string consoleText(message ? message : "");
    consoleText += '\n';
    consoleText += text2 ? text2 : "";

    const char* fileName = file ? file : "";
    const int channel = ConsoleChannelForMode(mode);
    if (errorNumber != 0)
        WriteConsole(channel, "%s \n(Error: %i Filename: %s Line: %i)\n\n", consoleText.c_str(), errorNumber, fileName, line);
    else
        WriteConsole(channel, "%s \n(Filename: %s Line: %i)\n\n", consoleText.c_str(), fileName, line);
}

void ConsoleOutput(int channel, const char* format, va_list args)
{
    if (ConsoleOutputHook hook = s_ConsoleHook.load(std::memory_order_relaxed))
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

void SetLogCallbackHook(LogCallbackHook hook, bool anyThread)
{
    s_CallbackOnAnyThread.store(anyThread, std::memory_order_relaxed);
    s_CallbackHook.store(hook, std::memory_order_relaxed);
}

LogCallbackHook GetLogCallbackHook()
{
    return s_CallbackHook.load(std::memory_order_relaxed);
}

void CleanupLogSink()
{
    // The sink keeps no listeners and no retained text in this system: nothing to release.
}
