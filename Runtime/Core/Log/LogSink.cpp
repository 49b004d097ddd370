/*
 * Turns a message and its mode bits into console text. LogMessageSink runs the preprocess hook if
 * one is set, LogMessageFormatAndDispatch builds the entry, and ConsoleOutput offers it to the
 * console hook before it reaches stdout. The per-thread flag spans both the hook call and the
 * formatting, while PrintfConsole goes straight to ConsoleOutput and ignores the flag.
 */
#include "Runtime/Core/Log/LogAssert.h"
#include <cstdio>
#include <string>

namespace
{
LogPreprocessHook s_PreprocessHook = nullptr;
ConsoleOutputHook s_ConsoleHook = nullptr;

// Set while this thread formats an entry: anything logged meanwhile (from a hook, or from an
// allocation failure inside the formatter) is dropped instead of recursing.
thread_local bool t_InsideFormatter = false;

void WriteConsole(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteConsole(int channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleOutput(channel, format, args);
    va_end(args);
}
}

// The first matching mask wins, so the order of the tests is the priority: 0x20001 matches the
// first two masks and is an exception. A mode that matches no mask is a plain log.
LogType LogTypeForMode(uint32_t mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x200002)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// These masks differ from those of LogTypeForMode: 0x1000 is a warning there but gets channel 0
// here.
int ConsoleChannelForMode(uint32_t mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x200002)
        return 1;
    return 0;
}

void SetLogPreprocessHook(LogPreprocessHook hook) { s_PreprocessHook = hook; }
void SetConsoleOutputHook(ConsoleOutputHook hook) { s_ConsoleHook = hook; }

void LogMessageSink(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                    int instanceID, int identifier, uint64_t /*extra*/)
{
    std::string text1;
    std::string text2;
    const char* fileName = file ? file : "";
    if (s_PreprocessHook != nullptr)
    {
        // The hook may log itself; the guard keeps such entries from recursing.
        if (t_InsideFormatter)
            return;
        std::string fileCopy(fileName);
        t_InsideFormatter = true;
        s_PreprocessHook(std::string(message ? message : ""), text1, text2, errorNumber, fileCopy, line, mode, instanceID);
        // Must be cleared before the dispatch, which returns without output while the flag is set.
        t_InsideFormatter = false;
        LogMessageFormatAndDispatch(message, text1.c_str(), text2.c_str(), errorNumber, fileCopy.c_str(), line, mode,
                                    instanceID, identifier);
        return;
    }
    LogMessageFormatAndDispatch(message, "", "", errorNumber, fileName, line, mode, instanceID, identifier);
}

void LogMessageFormatAndDispatch(const char* message, const char* /*text1*/, const char* text2, int errorNumber,
                                 const char* file, int line, uint32_t mode, int /*instanceID*/, int /*identifier*/)
{
    if (t_InsideFormatter)
        return;
    t_InsideFormatter = true;

    std::string consoleText(message ? message : "");
    consoleText += '\n';
    consoleText += text2 ? text2 : "";

    const int channel = ConsoleChannelForMode(mode);
    if (errorNumber != 0)
        WriteConsole(channel, "%s \n(Error: %i Filename: %s Line: %i)\n\n", consoleText.c_str(), errorNumber, file, line);
    else
        WriteConsole(channel, "%s \n(Filename: %s Line: %i)\n\n", consoleText.c_str(), file, line);

    t_InsideFormatter = false;
}

void ConsoleOutput(int channel, const char* format, va_list args)
{
    if (s_ConsoleHook != nullptr)
    {
        // The hook gets its own copy, since reading a va_list uses it up and vfprintf still needs
        // the original. A hook result of 0 keeps the text from stdout.
        va_list hookArgs;
        va_copy(hookArgs, args);
        int keepGoing = s_ConsoleHook(channel, format, hookArgs);
        va_end(hookArgs);
        if (keepGoing == 0)
            return;
    }
    FILE* out = stdout;
    if (out == nullptr)
        return;
    vfprintf(out, format, args);
    // Flushed after each write, as text left in the stdio buffer would be lost in a crash.
    fflush(out);
}

void PrintfConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleOutput(kConsoleChannelPrintf, format, args);
    va_end(args);
}
