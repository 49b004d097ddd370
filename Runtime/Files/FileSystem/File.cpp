/*
 * Keeps a heap copy of the file entry and an accessor from a successful Open until Close, and
 * forwards reads and writes to that accessor. A null accessor is what marks the file as closed, so
 * the I/O methods test it first and report failure. The running position is counted here from the
 * byte counts the accessor returns.
 */
#include "Runtime/Files/FileSystem/File.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"

namespace
{
void SleepWithThread(double seconds)
{
    Thread::Sleep(seconds);
}

}

ORLEN_DEFINE_TEST_HOOK(RetrySleepFunction, RetrySleepFunction)

bool File::Open(const FileEntry& entry, uint32_t mode, uint32_t flags)
{
    // Reopening drops the previous file first. Close leaves the position as it was, so it is reset
    // separately.
    Close();
    m_Position = 0;
    // With kRetryOpen a file that never opens costs five attempts and four pauses, 4 * 0.2 = 0.8 s
    // in all. The flag is used up here; the accessor is given 0.
    const int attempts = (flags & kRetryOpen) != 0 ? kOpenAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt > 0)
        {
            const RetrySleepFunction sleep = GetRetrySleepFunction();
            (sleep != nullptr ? sleep : &SleepWithThread)(kOpenRetryPause);
        }
        // The entry is copied once and reused by later attempts; only the accessor is rebuilt.
        if (m_Entry == nullptr)
            m_Entry = ORLEN_NEW(FileEntry, kMemResource)(entry);
        if (m_Accessor == nullptr)
            m_Accessor = ORLEN_NEW(FileAccessor, kMemResource)();
        if (m_Accessor->Open(*m_Entry, mode, 0))
            return true;
        // A fresh accessor for the next attempt: the failed one has nothing left open.
        ORLEN_DELETE(m_Accessor, kMemResource);
        // Null makes the next pass allocate again and, after the last attempt, lets Close free the
        // entry without logging.
        m_Accessor = nullptr;
    }
    Close();
    return false;
}

bool File::Open(const char* path, uint32_t mode, uint32_t flags)
{
    FileEntry entry(path);
    return Open(entry, mode, flags);
}

bool File::Close()
{
    bool closed = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        ErrorString(std::string("Closing file ") + (m_Entry != nullptr ? m_Entry->path : ""));
        closed = false;
    }
    // The entry goes only after the message above has used its path. Clearing both pointers lets
    // the destructor call Close again after an explicit one.
    ORLEN_DELETE(m_Accessor, kMemResource);
    ORLEN_DELETE(m_Entry, kMemResource);
    m_Accessor = nullptr;
    m_Entry = nullptr;
    return closed;
}

uint64_t File::ReadAt(uint64_t position, void* buffer, uint64_t size)
{
    uint64_t count = 0;
    if (m_Accessor == nullptr || !m_Accessor->ReadAt(position, size, buffer, &count))
        return 0;
    // The running position follows absolute reads too: 30 bytes read at 100 leave it at 130. A
    // failed read leaves it unchanged.
    m_Position = position + count;
    return count;
}

uint64_t File::Read(void* buffer, uint64_t size)
{
    uint64_t count = 0;
    if (m_Accessor == nullptr || !m_Accessor->Read(size, buffer, &count))
        return 0;
    m_Position += count;
    return count;
}

bool File::LockExclusive() { return m_Accessor != nullptr && m_Accessor->LockExclusive(); }

bool File::Write(const void* buffer, uint64_t size)
{
    uint64_t count = 0;
    if (m_Accessor == nullptr)
        return false;
    const bool written = m_Accessor->Write(size, buffer, &count);
    // Unlike a read, a failed or short write still moves the position by what was written: 60 of
    // 100 bytes advance it by 60 and return false.
    m_Position += count;
    return written && count == size;
}

bool File::WriteAt(uint64_t position, const void* buffer, uint64_t size)
{
    uint64_t count = 0;
    if (m_Accessor == nullptr)
        return false;
    const bool written = m_Accessor->WriteAt(position, size, buffer, &count);
    m_Position = position + count;
    return written && count == size;
}
