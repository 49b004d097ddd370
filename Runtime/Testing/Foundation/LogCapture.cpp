#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include <atomic>

namespace
{
std::atomic<LogCapture*> s_ActiveCapture{nullptr};

void RecordEntry(const char* message, const char* text1, const char* text2, int errorNumber, const char* file, int line,
                 uint32_t mode, int instanceID)
{
    if (LogCapture* capture = s_ActiveCapture.load())
        capture->Record(CapturedLogEntry{message, errorNumber, file, line, mode, instanceID, text1, text2});
}

int SwallowConsole(int, const char* format, va_list args)
{
    if (LogCapture* capture = s_ActiveCapture.load())
        capture->AppendConsole(VFormat(format, args));
    return 0;
}
}

LogCapture::LogCapture()
{
    s_ActiveCapture.store(this);
    SetLogEntryListener(RecordEntry);
    SetConsoleOutputHook(SwallowConsole);
}

LogCapture::~LogCapture()
{
    SetConsoleOutputHook(nullptr);
    SetLogEntryListener(nullptr);
    s_ActiveCapture.store(nullptr);
}

std::vector<std::string> LogCapture::Messages() const
{
    std::vector<std::string> messages;
    for (const CapturedLogEntry& entry : m_Entries)
        messages.push_back(entry.message);
    return messages;
}

int LogCapture::Count(const std::string& message) const
{
    int count = 0;
    for (const CapturedLogEntry& entry : m_Entries)
        count += entry.message == message ? 1 : 0;
    return count;
}

int LogCapture::CountContaining(const std::string& fragment) const
{
    int count = 0;
    for (const CapturedLogEntry& entry : m_Entries)
        count += entry.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

void LogCapture::Clear()
{
    m_Entries.clear();
    m_Console.clear();
}
