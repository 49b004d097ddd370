#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

// The one entry point for every message, warning, error, assertion and exception report.

// Modes the engine passes to LogMessageSink.
enum LogMode : uint32_t
{
    kLogModeError = 0x1,
    kLogModeGraveError = 0x11,
    kLogModeFatal = 0x8011,          // grave errors such as the out-of-memory report
    kLogModeWarning = 0x200,
    kLogModeLog = 0x4,
    kLogModeErrorOnLogChannel = 0x804,
    kLogModeNoStackTrace = 0x40000,  // a log entry without a managed stack trace
    kLogModeManagedException = 0x20104,
    kLogModeDontAppendFileLine = 0x4000,
    kLogModeAssert = 0x200002,       // a failed debug assertion
};

// Mode masks tested in this order: the first that matches gives the log type (kLogTypeLog when none
// does).
enum LogModeTypeMask : uint32_t
{
    kLogModeExceptionMask = 0x20000,
    kLogModeErrorMask = 0x102951,
    kLogModeAssertMask = 0x200002,
    kLogModeWarningMask = 0x1280,
};

// Mode masks tested in this order: the first that matches gives the console channel, log (3),
// warning (2) or assert (1); channel 0 when none does.
enum LogModeChannelMask : uint32_t
{
    kLogModeLogChannelMask = 0x404,
    kLogModeWarningChannelMask = 0x280,
    kLogModeAssertChannelMask = 0x200002,
};

// The log type a mode is classified as.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

LogType LogTypeForMode(uint32_t mode);
int ConsoleChannelForMode(uint32_t mode);
inline constexpr int kConsoleChannelPrintf = 5;

void LogMessageSink(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                    int instanceID, int identifier, uint64_t extra);

void LogMessageFormatAndDispatch(const char* message, const char* text1, const char* text2, int errorNumber,
                                 const char* file, int line, uint32_t mode, int instanceID, int identifier);

// Logs (message, mode, instance ID) only the first time since the once-only set was last cleared.
void LogMessageOnce(const std::string& message, uint32_t mode, int instanceID);
void ClearLogMessagesOnce();

// Console output: PrintfConsole writes on channel 5; ConsoleOutput is the writer behind every entry.
void PrintfConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleOutput(int channel, const char* format, va_list args);
void PrintLongText(const char* text, int maximumLineLength = -1);

// (message, out text 1, out text 2, error number, in/out file, in/out line, mode, instance ID)
using LogPreprocessHook = void (*)(const std::string& message, std::string& text1, std::string& text2, int errorNumber,
                                   std::string& file, int& line, uint32_t mode, int instanceID);
// Returns 0 to swallow the output, anything else to let it continue to standard output.
using ConsoleOutputHook = int (*)(int channel, const char* format, va_list args);

void SetLogPreprocessHook(LogPreprocessHook hook);
LogPreprocessHook GetLogPreprocessHook();
// (message, processed stack trace, raw stack trace, error number, file, line, mode, instance ID):
// every entry the formatter dispatches, hooked or not, just before it reaches the console.
using LogEntryListener = void (*)(const char* message, const char* text1, const char* text2, int errorNumber,
                                  const char* file, int line, uint32_t mode, int instanceID);
void SetLogEntryListenerForTesting(LogEntryListener listener);
LogEntryListener GetLogEntryListener();
// The scripts' log callback: (message, processed stack trace, log type, logged on the main thread).
// It sees every entry before the listener and the console, on the main thread only unless it is
// installed for any thread; anything it logs itself is dropped.
using LogCallbackHook = void (*)(const char* message, const char* stackTrace, LogType type, bool onMainThread);
void SetLogCallbackHook(LogCallbackHook hook);
// Whether the callback hears entries logged on other threads too (default: the main thread's only).
void SetLogCallbackOnAnyThread(bool anyThread);
LogCallbackHook GetLogCallbackHook();
// The console hook every console line goes to first; the app shell's system-log sink on the shell
// path, and tests' console capture.
void SetConsoleHook(ConsoleOutputHook hook);
ConsoleOutputHook GetConsoleHook();
void CleanupLogSink();

#define ORLEN_LOG_ENTRY(message, mode, instanceID) \
    LogMessageSink((message), 0, __FILE__, __LINE__, (mode), (instanceID), 0, 0)

#define ErrorString(message) ORLEN_LOG_ENTRY(std::string(message).c_str(), kLogModeError, 0)
#define ErrorStringObject(message, instanceID) ORLEN_LOG_ENTRY(std::string(message).c_str(), kLogModeError, (instanceID))
#define WarningString(message) ORLEN_LOG_ENTRY(std::string(message).c_str(), kLogModeWarning, 0)
#define WarningStringObject(message, instanceID) ORLEN_LOG_ENTRY(std::string(message).c_str(), kLogModeWarning, (instanceID))
#define LogString(message) ORLEN_LOG_ENTRY(std::string(message).c_str(), kLogModeLog, 0)

// Debug-only invariant: compiled out in release builds.
#if defined(NDEBUG)
#define DebugAssert(condition) ((void)0)
#else
#define DebugAssert(condition)                                                                               \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            LogMessageSink("Assertion failed: " #condition, 0, __FILE__, __LINE__, kLogModeAssert, 0, 0, 0); \
    } while (0)
#endif
