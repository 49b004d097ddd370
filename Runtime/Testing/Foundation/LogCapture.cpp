/*
 * Two hooks, one for log entries and one for console output, forward to whichever capture is
 * active. They take the lock on the active pointer first and the capture's own lock inside it;
 * code that needs both must keep that order to avoid a deadlock.
 */
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include <mutex>

namespace
{
// Threads of the engine may log while a capture ends: the active capture is used and cleared under
// one lock, so that a late line goes nowhere rather than into a destroyed capture.
std::mutex s_ActiveLock;
LogCapture* s_ActiveCapture = nullptr;

void RecordEntry(const char* message, const char* text1, const char* text2, int errorNumber, const char* file, int line,
                 uint32_t mode, int instanceID)
{
    std::lock_guard<std::mutex> lock(s_ActiveLock);
    if (s_ActiveCapture != nullptr)
        s_ActiveCapture->Record(CapturedLogEntry{message, errorNumber, file, line, mode, instanceID, text1, text2});
}

int SwallowConsole(int, const char* format, va_list args)
{
    // Formatted before locking, so other logging threads wait only for the append.
    const std::string text = VFormat(format, args);
    std::lock_guard<std::mutex> lock(s_ActiveLock);
    if (s_ActiveCapture != nullptr)
        s_ActiveCapture->AppendConsole(text);
    return 0;
}
}

LogCapture::LogCapture()
{
    {
        // The capture becomes active before the hooks are set, so the first line they receive has
        // somewhere to go. The inner scope releases the lock before the hooks are installed.
        std::lock_guard<std::mutex> lock(s_ActiveLock);
        s_ActiveCapture = this;
    }
    SetLogEntryListenerForTesting(RecordEntry);
    SetConsoleHook(SwallowConsole);
}

LogCapture::~LogCapture()
{
    SetConsoleHook(nullptr);
    SetLogEntryListenerForTesting(nullptr);
    // Waiting for this lock lets a hook that is still recording finish before the members are
    // destroyed.
    std::lock_guard<std::mutex> lock(s_ActiveLock);
    if (s_ActiveCapture == this)
        s_ActiveCapture = nullptr;
}

std::vector<std::string> LogCapture::Messages() const
{
    // Returns copies, which stay valid when later entries make the list grow.
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::string> messages;
    for (const CapturedLogEntry& entry : m_Entries)
        messages.push_back(entry.message);
    return messages;
}

int LogCapture::Count(const std::string& message) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    int count = 0;
    for (const CapturedLogEntry& entry : m_Entries)
        count += entry.message == message ? 1 : 0;
    return count;
}

int LogCapture::CountContaining(const std::string& fragment) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    int count = 0;
    for (const CapturedLogEntry& entry : m_Entries)
        count += entry.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Entries.clear();
    m_Console.clear();
}
