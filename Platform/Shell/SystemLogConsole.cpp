#include "Platform/Shell/SystemLogConsole.h"
#include <atomic>
#include <string>
#include <syslog.h>

namespace plat
{
namespace
{
void WriteToSyslog(int priority, const char* text) { syslog(priority, "%s", text); }

std::atomic<SystemLogWriter> s_Writer{nullptr};
}

int SystemLogPriorityForChannel(int channel)
{
    switch (channel)
    {
        case 0:
        case 1: return LOG_ERR;
        case 2: return LOG_WARNING;
        default: return LOG_NOTICE;
    }
}

void SetSystemLogWriterForTesting(SystemLogWriter writer) { s_Writer.store(writer); }

int ForwardConsoleToSystemLog(int channel, const char* format, va_list args)
{
    va_list measureArgs;
    va_copy(measureArgs, args);
    const int length = vsnprintf(nullptr, 0, format, measureArgs);
    va_end(measureArgs);
    if (length > 0)
    {
        std::string text(static_cast<size_t>(length), '\0');
        va_list formatArgs;
        va_copy(formatArgs, args);
        vsnprintf(text.data(), text.size() + 1, format, formatArgs);
        va_end(formatArgs);
        SystemLogWriter writer = s_Writer.load();
        (writer != nullptr ? writer : WriteToSyslog)(SystemLogPriorityForChannel(channel), text.c_str());
    }
    return 1;
}

void SystemLog(const char* text)
{
    SystemLogWriter writer = s_Writer.load();
    (writer != nullptr ? writer : WriteToSyslog)(LOG_NOTICE, text);
    std::fprintf(stderr, "%s\n", text);
}

bool StreamReportsPosition(FILE* stream) { return stream != nullptr && ftell(stream) >= 0; }
}
