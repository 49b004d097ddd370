#include "Runtime/Files/FileSystem/AsyncRead/AsyncReadManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
AsyncReadManager* g_AsyncReadManager = nullptr;
}

AsyncReadManager::AsyncReadManager()
{
    m_Queue.reserve(16);
    m_Serving.reserve(16);
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(&AsyncReadManager::ThreadEntry, this, 0, -1);
}

AsyncReadManager::~AsyncReadManager()
{
    m_Thread.SignalQuit();
    m_WakeSemaphore.Signal();
    m_Thread.WaitForExit(false);
    for (CachedFile& slot : m_CachedFiles)
        CloseCachedSlot(slot);
}

void* AsyncReadManager::ThreadEntry(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->ServeUntilQuit();
    return nullptr;
}

void AsyncReadManager::ServeUntilQuit()
{
    while (!m_Thread.IsQuitSignaled())
    {
        m_WakeSemaphore.WaitForSignal();
        ServeQueued();
    }
    // Requests that arrived while the last pass was running are still owed an answer.
    ServeQueued();
}

void AsyncReadManager::ServeQueued()
{
    {
        MutexGuard guard(m_Lock);
        for (AsyncReadCommand* command : m_Queue)
            m_Serving.push_back(command);
        m_Queue.clear();
    }
    for (AsyncReadCommand* command : m_Serving)
        Serve(*command);
    m_Serving.clear();
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        MutexGuard guard(m_Lock);
        command.status.store(AsyncReadCommand::kStatusInProgress, std::memory_order_release);
        m_Queue.push_back(&command);
    }
    m_WakeSemaphore.Signal();
}

void AsyncReadManager::WaitForCompletion(AsyncReadCommand& command)
{
    if (command.status.load(std::memory_order_acquire) != AsyncReadCommand::kStatusInProgress)
        return;
    {
        MutexGuard guard(m_Lock);
        if (command.status.load(std::memory_order_acquire) != AsyncReadCommand::kStatusInProgress)
            return;
        command.waiting = true;
    }
    command.completion.WaitForSignal();
    // Taking the lock also waits until the reader thread has let go of the command.
    MutexGuard guard(m_Lock);
    command.waiting = false;
}

void AsyncReadManager::CloseCachedFile(const char* path)
{
    AsyncReadCommand command;
    command.path = path != nullptr ? path : "";
    command.kind = AsyncReadCommand::kKindCloseCachedFile;
    Request(command);
    WaitForCompletion(command);
}

void AsyncReadManager::Complete(AsyncReadCommand& command, int32_t status)
{
    MutexGuard guard(m_Lock);
    // Read `waiting` before publishing the status: once a requester that is not waiting sees the
    // final status it may destroy the command, so nothing of it may be touched afterwards.
    const bool signal = command.waiting;
    command.status.store(status, std::memory_order_release);
    if (signal)
        command.completion.Signal();
}

void AsyncReadManager::Serve(AsyncReadCommand& command)
{
    if (command.kind == AsyncReadCommand::kKindCloseCachedFile)
    {
        for (CachedFile& slot : m_CachedFiles)
            if (!slot.path.empty() && slot.path == command.path)
                CloseCachedSlot(slot);
        Complete(command, AsyncReadCommand::kStatusDone);
        return;
    }

    // No requester sends an empty path; there is nothing to open for it.
    File* file = command.path.empty() ? nullptr : OpenCachedFile(command.path);
    if (file == nullptr)
    {
        Complete(command, AsyncReadCommand::kStatusFailed);
        return;
    }
    // A short read (also at the end of the file) fails the command: the requester must not take
    // a partly filled buffer for the block it asked for.
    const uint64_t count = file->ReadAt(command.offset, command.buffer, command.size);
    Complete(command, count == command.size ? AsyncReadCommand::kStatusDone : AsyncReadCommand::kStatusFailed);
}

File* AsyncReadManager::OpenCachedFile(const LabelledString& path)
{
    ++m_UseCounter;
    for (CachedFile& slot : m_CachedFiles)
    {
        if (!slot.path.empty() && slot.path == path)
        {
            slot.lastUse = m_UseCounter;
            return &slot.file;
        }
    }

    CachedFile* victim = &m_CachedFiles[0];
    for (CachedFile& slot : m_CachedFiles)
        if (slot.lastUse < victim->lastUse)
            victim = &slot;
    victim->file.Close();
    if (victim->file.Open(path.c_str(), kFileOpenRead, 0))
    {
        victim->path = path;
        victim->lastUse = m_UseCounter;
        return &victim->file;
    }
    ErrorString(Format("Could not open file %s for read", path.c_str()));
    victim->lastUse = 0;
    victim->path.clear();
    return nullptr;
}

void AsyncReadManager::CloseCachedSlot(CachedFile& slot)
{
    slot.file.Close();
    slot.path.clear();
    slot.lastUse = 0;
}

void CreateAsyncReadManager()
{
    if (g_AsyncReadManager == nullptr)
        g_AsyncReadManager = ORLEN_NEW(AsyncReadManager, kMemFile)();
}

void DestroyAsyncReadManager()
{
    ORLEN_DELETE(g_AsyncReadManager, kMemFile);
    g_AsyncReadManager = nullptr;
}

AsyncReadManager& GetAsyncReadManager()
{
    DebugAssert(g_AsyncReadManager != nullptr);
    return *g_AsyncReadManager;
}
