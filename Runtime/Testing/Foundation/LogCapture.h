#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Records every log entry and all console output while it is alive, and keeps the output off
// standard output. One capture at a time; tests create it on the stack. Entries are taken as the
// formatter dispatches them, so an installed preprocess hook keeps working and entries written
// straight to the formatter are recorded too.
struct CapturedLogEntry
{
    std::string message;
    int errorNumber = 0;
    std::string file;
    int line = 0;
    uint32_t mode = 0;
    int instanceID = 0;
    // The stack traces the preprocess hook (or the caller of the formatter) gave the entry.
    std::string processedStackTrace;
    std::string rawStackTrace;
};

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The entries and the console as they stand; read them after the threads that log are done.
    const std::vector<CapturedLogEntry>& Entries() const { return m_Entries; }
    // Everything written to the console, entries and plain prints alike, in order.
    const std::string& Console() const { return m_Console; }
    // These read under the capture's lock, so that a thread still logging (the runtime's finalizer)
    // may add entries meanwhile.
    std::vector<std::string> Messages() const;

    // Entries whose message equals the text exactly.
    int Count(const std::string& message) const;
    bool Contains(const std::string& message) const { return Count(message) > 0; }
    // Entries whose message contains the text.
    int CountContaining(const std::string& fragment) const;
    void Clear();

    // Used by the hooks.
    void Record(CapturedLogEntry entry)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Entries.push_back(std::move(entry));
    }
    void AppendConsole(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Console += text;
    }

private:
    mutable std::mutex m_Lock; // entries may arrive from any thread
    std::vector<CapturedLogEntry> m_Entries;
    std::string m_Console;
};
