#pragma once
#include <cstdarg>
#include <cstdio>

namespace plat
{
// A console output hook for the engine's SetConsoleHook: sends each formatted text to the
// system log (syslog) and returns non-zero, so the text still goes to standard output as well.
// Channels: 0 error, 1 assert, 2 warning, 3 log, 5 plain console print.
int ForwardConsoleToSystemLog(int channel, const char* format, va_list args);

// The syslog priority a console channel is sent with.
int SystemLogPriorityForChannel(int channel);

// Where forwarded texts go: syslog by default; tests install a recorder. nullptr restores syslog.
using SystemLogWriter = void (*)(int priority, const char* text);
void SetSystemLogWriterForTesting(SystemLogWriter writer);

// The platform's own log line (what the shell's code logs): the system log and standard error.
void SystemLog(const char* text);

// True when the stream can report a file position (a regular file); false for pipes, terminals
// and closed streams. The shell installs the system-log hook when standard output cannot.
bool StreamReportsPosition(FILE* stream);
}
