/*
 * Lends equally sized download buffers to streams and keeps a few returned ones for reuse. Each
 * stream brings its own counter, while the pool behind it is shared and guarded by one mutex.
 */
#include "Runtime/Files/Streams/DownloadChunkPool.h"
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
constexpr uint64_t kDownloadChunkBytes = 0x20000;

Mutex g_DownloadChunkPoolMutex;
std::vector<uint8_t*> g_DownloadChunkPool; // "CacheDownloadBuffer"

void ClearDownloadChunkPoolAtShutdown(void*)
{
    ClearDownloadChunkPool();
}

InitCleanupRegistration s_DownloadChunkPoolCleanup(nullptr, &ClearDownloadChunkPoolAtShutdown, 1);
}

uint8_t* AcquireDownloadChunk(std::atomic<int>& counter, const std::atomic<bool>& quit)
{
    // The slot is claimed first and given back if it was one too many: with nine out, the tenth
    // claim is undone. `quit` is looked at only while the stream is full.
    while (counter.fetch_add(1) + 1 > kMaxChunksInFlight)
    {
        counter.fetch_sub(1);
        if (quit.load())
            return nullptr;
        Thread::Sleep(0.05);
    }
    {
        MutexGuard guard(g_DownloadChunkPoolMutex);
        if (!g_DownloadChunkPool.empty())
        {
            uint8_t* buffer = g_DownloadChunkPool.back();
            g_DownloadChunkPool.pop_back();
            return buffer;
        }
    }
    return static_cast<uint8_t*>(ORLEN_MALLOC(kMemFile, kDownloadChunkBytes));
}

void ReleaseDownloadChunk(std::atomic<int>& counter, uint8_t* buffer)
{
    // The slot is returned even for a null buffer. An acquire refused by `quit` has already undone
    // its claim and must not be released.
    counter.fetch_sub(1);
    if (buffer == nullptr)
        return;
    MutexGuard guard(g_DownloadChunkPoolMutex);
    if (int(g_DownloadChunkPool.size()) >= kMaxPooledChunks)
        ORLEN_FREE(kMemFile, buffer);
    else
        g_DownloadChunkPool.push_back(buffer);
}

int GetPooledDownloadChunkCount()
{
    MutexGuard guard(g_DownloadChunkPoolMutex);
    return int(g_DownloadChunkPool.size());
}

void ClearDownloadChunkPool()
{
    MutexGuard guard(g_DownloadChunkPoolMutex);
    for (uint8_t* buffer : g_DownloadChunkPool)
        ORLEN_FREE(kMemFile, buffer);
    g_DownloadChunkPool.clear();
}
