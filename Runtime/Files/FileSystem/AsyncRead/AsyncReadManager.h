#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/Shell/Semaphore.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Files/FileSystem/File.h"

// One read of a byte range into the requester's buffer. The requester owns it and keeps it alive
// until it has completed; it may be requested again after that, never before.
struct AsyncReadCommand
{
    enum Status : int32_t
    {
        kStatusDone = 0,
        kStatusInProgress = 1, // queued or being served
        kStatusFailed = 2,     // could not open, or fewer bytes than asked (the buffer holds those read)
        kStatusNotRequested = 3,
    };
    enum Kind : int32_t
    {
        kKindRead = 0,
        kKindCloseCachedFile = 1, // close the reader thread's open file for `path`
    };

    LabelledString path;   // as the file system resolves it
    void* buffer = nullptr;
    uint64_t size = 0;     // bytes wanted
    uint64_t offset = 0;   // position in the file
    // Written under the manager's lock; atomic so that a requester may look at it without the lock.
    std::atomic<int32_t> status{kStatusNotRequested};
    int32_t kind = kKindRead;
    bool waiting = false;  // guarded by the manager's lock
    Semaphore completion;  // signalled once on completion while `waiting` is set
};

// Owns the thread "AsyncReadManager" that serves read commands one at a time in request order,
// keeping up to five files open between requests (least recently used replaced first). Bytes go
// straight from the file into the requester's buffer. Requests and waits come from any thread.
class AsyncReadManager
{
public:
    static constexpr int kCachedFileCount = 5;

    AsyncReadManager(); // starts the thread
    ~AsyncReadManager(); // serves what is queued, stops the thread, closes the cached files
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    // Queues the command (status 1) and returns at once.
    void Request(AsyncReadCommand& command);
    // Blocks until a queued command has completed; returns at once otherwise.
    void WaitForCompletion(AsyncReadCommand& command);
    // Makes the reader thread close its open file for the path, and waits for that.
    void CloseCachedFile(const char* path);

private:
    struct CachedFile
    {
        File file;
        LabelledString path;
        int32_t lastUse = 0;
    };

    static void* ThreadEntry(void* manager);
    void ServeUntilQuit();
    void ServeQueued();
    void Serve(AsyncReadCommand& command);
    void Complete(AsyncReadCommand& command, int32_t status);
    File* OpenCachedFile(const LabelledString& path);
    void CloseCachedSlot(CachedFile& slot);

    dynamic_array<AsyncReadCommand*> m_Queue{kMemDynamicArray};
    Mutex m_Lock;
    Thread m_Thread;
    Semaphore m_WakeSemaphore;

    // Touched only by the reader thread (and by the destructor after it has ended).
    dynamic_array<AsyncReadCommand*> m_Serving{kMemFile};
    CachedFile m_CachedFiles[kCachedFileCount];
    int32_t m_UseCounter = 0;
};

void CreateAsyncReadManager();
void DestroyAsyncReadManager();
AsyncReadManager& GetAsyncReadManager();
