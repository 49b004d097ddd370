#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include "Platform/Shell/Semaphore.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/WebStreamHeader.h"


// One download that carries a web-stream container. The main thread feeds the arriving bytes; they
// are cut into 128 KiB chunks for the stream's "WebStreamDecompression" thread, which parses the
// header, creates the FileStream (in memory, or in the download cache when a cache URL is given)
// and feeds it. Update, once per frame on the main thread, counts the levels that have become
// complete and decides when the download is usable.
//
// Reference-counted: the creator holds one reference, and whoever keeps the stream (a bundle that
// uses its files) takes another. The last Release destroys it, and with it the files it wrote into
// memory.
class WebStream
{
public:
    static constexpr uint32_t kChunkSize = 0x20000;
    static constexpr const char* kThreadName = "WebStreamDecompression";
    static constexpr const char* kHeaderError = "Invalid Orlen Web File (Can't parse header).";
    static constexpr const char* kBadFileLengthError = FileStream::kBadFileLengthError;

    // cacheURL null or empty: unpack in memory. expectedCRC 0: no check.
    WebStream(const char* cacheURL, uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC);
    WebStream(const WebStream&) = delete;
    WebStream& operator=(const WebStream&) = delete;

    void Retain();
    void Release();
    int GetRefCount() const;

    // Main thread: the bytes that arrived since the previous call; isLast with the final call.
    void FeedData(const uint8_t* data, uint64_t size, bool isLast);
    // Failed, or usable and (without a CRC to check) or finished.
    bool IsDone() const;
    // Asks the thread to quit, joins it, then runs Update once.
    void WaitForThread();
    void Update();
    // Once per frame: Update on every stream that still needs it.
    static void UpdateWebStreams();

    const WebStreamHeader& GetHeader() const { return m_Header; }
    // Only meaningful once the thread has parsed the header (HasParsedHeader).
    bool HasParsedHeader() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    std::string GetError() const;
    FileStream* GetFileStream() const { return m_FileStream.load(std::memory_order_acquire); }
    // Empty after a cache stream fell back to memory.
    std::string GetCacheURL() const;
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    uint32_t GetLevelsComplete() const { return m_LevelsComplete; }
    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsUsable() const { return m_Usable.load(std::memory_order_acquire); }
    bool IsFinishedFeeding() const { return m_FinishedFeeding.load(std::memory_order_acquire); }
    // Whether the stream is in the list that UpdateWebStreams walks.
    bool IsListed() const;

    void SetThreadPriority(int priority) { m_Thread.SetPriority(priority); }
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    // Chunks queued and not yet taken by the thread, and the fill of each (for tests).
    std::vector<uint32_t> GetQueuedChunkSizes() const;
    int GetOutstandingChunks() const { return m_OutstandingChunks.load(); }

    // For the bundle side: the flag that would make Update register the completed files as
    // loadable. Nothing in this library acts on it.
    bool m_LoadCompletedFiles = false;

private:
    struct Chunk
    {
        uint32_t size = 0;
        uint8_t* buffer = nullptr;
    };

    ~WebStream();
    static void* DecompressionThreadEntry(void* userData);
    void RunDecompression();
    // Sets the quit flag and wakes the thread from its poll.
    void TellThreadToQuit();
    bool ProcessChunk(const uint8_t* data, uint64_t size);
    FileStream* CreateFileStream();
    void CheckFileLength();
    void FinishFeeding();
    void Fail(const std::string& error);
    void Unlink();

    friend class WebStreamList;
    WebStream* m_Previous = nullptr; // links in the list of streams that still need updates
    WebStream* m_Next = nullptr;
    bool m_Linked = false;

    std::atomic<int> m_OutstandingChunks{0};
    std::string m_CacheURL;
    uint64_t m_HashLow;
    uint64_t m_HashHigh;
    uint32_t m_ExpectedCRC;
    uint32_t m_LevelsComplete = 0;
    int m_RefCount = 1;

    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Quit{false};
    std::atomic<bool> m_FinishedFeeding{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_Usable{false};
    // Set when any bytes went to the queue: a later final call is then never taken for a
    // container that arrived whole.
    bool m_AnythingQueued = false;
    // Set under the queue mutex when a container that arrived whole was processed on the caller:
    // the thread then leaves without touching the stream.
    bool m_ProcessedOnCaller = false;

    mutable Mutex m_StateMutex; // the error text and the cache URL
    std::string m_Error;
    WebStreamHeader m_Header;
    Thread m_Thread;
    std::atomic<FileStream*> m_FileStream{nullptr};
    mutable Mutex m_QueueMutex;
    std::deque<Chunk> m_Chunks;
    // Signalled when the decompressor has something new to look at (a full chunk, the end of the
    // feed, the order to quit): its 50 ms poll ends early instead of sleeping through it.
    plat::Semaphore m_Wake;
};
