#pragma once
#include <cstdint>
#include "Runtime/Files/FileSystem/FileEntry.h"

class FileAccessor;

// A small open file with a running position, owned by its user (the read thread, the download
// cache). Allocations under the memory label Resource.
class File
{
public:
    // Flag bit of Open: retry a failed open, 5 attempts in all with a 0.2 s pause before each retry.
    static constexpr uint32_t kRetryOpen = 2;
    static constexpr int kOpenAttempts = 5;
    static constexpr double kOpenRetryPause = 0.2;

    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const FileEntry& entry, uint32_t mode, uint32_t flags);
    bool Open(const char* path, uint32_t mode, uint32_t flags);
    // Logs "Closing file <path>" when the close fails; frees the entry and accessor in every case.
    bool Close();
    bool IsOpen() const { return m_Accessor != nullptr; }

    // Return the byte count; 0 on failure. A failed read is never reported as data.
    uint64_t ReadAt(uint64_t position, void* buffer, uint64_t size);
    uint64_t Read(void* buffer, uint64_t size);
    // True only when the whole buffer was written.
    bool Write(const void* buffer, uint64_t size);
    bool WriteAt(uint64_t position, const void* buffer, uint64_t size);

    // An advisory exclusive lock on the open file until it is closed (other processes' lock tests
    // see it); false when another holds one.
    bool LockExclusive();

    uint64_t GetPosition() const { return m_Position; }
    const FileEntry* GetEntry() const { return m_Entry; }

    using SleepFunction = void (*)(double seconds);

private:
    FileEntry* m_Entry = nullptr;
    FileAccessor* m_Accessor = nullptr;
    uint64_t m_Position = 0;
};

// The pause between open attempts: the thread's sleep, or what a test installs to avoid real waiting
// (null restores the thread's sleep).
using RetrySleepFunction = File::SleepFunction;
RetrySleepFunction GetRetrySleepFunction();
void SetRetrySleepFunctionForTesting(RetrySleepFunction sleep);
