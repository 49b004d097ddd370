/*
 * Moves downloaded bytes from the feeding thread to a decompression thread and tracks how much of
 * the container is ready. FeedData packs the bytes into pooled chunks under m_QueueMutex;
 * RunDecompression takes them in order, and ProcessChunk parses the header and feeds the rest to a
 * FileStream. Update compares the bytes that stream has processed with the level table and marks
 * the download usable. The end of the feed triggers a length check and then the file stream's own
 * closing checks.
 */
#include "Runtime/Files/Streams/WebStream.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Files/Streams/CompressedFileStreamDiskCache.h"
#include "Runtime/Files/Streams/DownloadChunkPool.h"
#include "Runtime/Files/Streams/UncompressedFileStreamDiskCache.h"

namespace
{
// Built before main, so it outlives the clean-ups that run at exit (a function-local static made
// on first use would be destroyed before them).
Mutex g_WebStreamListMutex;
}

// The streams that still need per-frame updates. The mutex also guards the reference counts and
// the creation and replacement of file streams.
class WebStreamList
{
public:
    static Mutex& GetMutex() { return g_WebStreamListMutex; }

    static void Link(WebStream* stream)
    {
        MutexGuard guard(GetMutex());
        stream->m_Previous = nullptr;
        stream->m_Next = s_Head;
        if (s_Head != nullptr)
            s_Head->m_Previous = stream;
        s_Head = stream;
        stream->m_Linked = true;
    }

    static void Unlink(WebStream* stream)
    {
        MutexGuard guard(GetMutex());
        // Update, StopAll and Release can each unlink the same stream. Without this test a second
        // call would find both links null, set s_Head to null and lose the rest of the list.
        if (!stream->m_Linked)
            return;
        if (stream->m_Previous != nullptr)
            stream->m_Previous->m_Next = stream->m_Next;
        else
            s_Head = stream->m_Next;
        if (stream->m_Next != nullptr)
            stream->m_Next->m_Previous = stream->m_Previous;
        stream->m_Previous = nullptr;
        stream->m_Next = nullptr;
        stream->m_Linked = false;
    }

    static void UpdateAll()
    {
        // Held across each Update, which locks it again and may lock it a third time through
        // Unlink, so the mutex has to be recursive.
        MutexGuard guard(GetMutex());
        WebStream* stream = s_Head;
        while (stream != nullptr)
        {
            // An update may unlink the stream it updates.
            WebStream* next = stream->m_Next;
            stream->Update();
            stream = next;
        }
    }

    // Engine shutdown: every listed stream's thread is told to stop and the list emptied under
    // the mutex; the threads are joined outside it, since a decompression thread takes the mutex
    // to make its file stream and would never get to its exit.
    static void StopAll(void*)
    {
        std::vector<WebStream*> stopping;
        {
            MutexGuard guard(GetMutex());
            for (WebStream* stream = s_Head; stream != nullptr; stream = stream->m_Next)
            {
                stream->TellThreadToQuit();
                stopping.push_back(stream);
            }
            while (s_Head != nullptr)
                Unlink(s_Head);
        }
        for (WebStream* stream : stopping)
            stream->m_Thread.WaitForExit(true);
    }

private:
    static inline WebStream* s_Head = nullptr;
};

namespace
{
InitCleanupRegistration s_WebStreamListCleanup(nullptr, &WebStreamList::StopAll, 1);
}

WebStream::WebStream(const char* cacheURL, uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
    : m_CacheURL(cacheURL != nullptr ? cacheURL : ""), m_HashLow(hashLow), m_HashHigh(hashHigh),
      m_ExpectedCRC(expectedCRC)
{
    m_Thread.SetName(kThreadName);
    // Started in the body, when the members are all built, since the thread uses the queue, the
    // flags and the semaphore straight away.
    m_Thread.Run(&WebStream::DecompressionThreadEntry, this);
    WebStreamList::Link(this);
}

WebStream::~WebStream()
{
    // The thread is joined before anything is freed, because it may still be using the file stream
    // or a chunk. Chunks it did not take go back to the pool afterwards.
    TellThreadToQuit();
    m_Thread.WaitForExit(true);
    delete m_FileStream.exchange(nullptr);
    MutexGuard guard(m_QueueMutex);
    for (const Chunk& chunk : m_Chunks)
        ReleaseDownloadChunk(m_OutstandingChunks, chunk.buffer);
    m_Chunks.clear();
}

void WebStream::Retain()
{
    MutexGuard guard(WebStreamList::GetMutex());
    ++m_RefCount;
}

void WebStream::Release()
{
    {
        // The last decrement and the unlinking share one lock, so UpdateAll cannot meet a stream
        // that is about to go. The delete comes after the lock is released: the destructor joins
        // the thread, which may be waiting for this mutex in CreateFileStream.
        MutexGuard guard(WebStreamList::GetMutex());
        if (--m_RefCount > 0)
            return;
        WebStreamList::Unlink(this);
    }
    delete this;
}

int WebStream::GetRefCount() const
{
    MutexGuard guard(WebStreamList::GetMutex());
    return m_RefCount;
}

bool WebStream::IsListed() const
{
    MutexGuard guard(WebStreamList::GetMutex());
    return m_Linked;
}

void WebStream::UpdateWebStreams()
{
    WebStreamList::UpdateAll();
}

void WebStream::FeedData(const uint8_t* data, uint64_t size, bool isLast)
{
    // A stored container that arrives whole in its first and final call is processed here, on the
    // caller; the thread is told first, under the queue mutex, so it never processes it again.
    if (isLast && !m_AnythingQueued && data != nullptr)
    {
        WebStreamHeader header;
        if (ParseWebStreamHeader(header, data, data + size) == kWebStreamHeaderComplete && !header.compressed)
        {
            {
                MutexGuard guard(m_QueueMutex);
                m_ProcessedOnCaller = true;
            }
            m_FinishedFeeding.store(true);
            m_Wake.Signal();
            ProcessChunk(data, size);
            CheckFileLength();
            if (!IsFailed())
                FinishFeeding();
            return;
        }
    }

    while (size > 0)
    {
        Chunk chunk;
        bool continuing = false;
        {
            MutexGuard guard(m_QueueMutex);
            if (!m_Chunks.empty() && m_Chunks.back().size < kChunkSize)
            {
                // The part-filled tail leaves the queue while it grows, so the thread cannot take
                // it during the copy, which runs without the lock. After 200000 bytes the queue
                // can hold chunks of 131072 and 68928; a further 100000 then put 62144 into the
                // tail and 37856 into a new chunk.
                chunk = m_Chunks.back();
                m_Chunks.pop_back();
                continuing = true;
            }
        }
        if (!continuing)
        {
            chunk.buffer = AcquireDownloadChunk(m_OutstandingChunks, m_Quit);
            if (chunk.buffer == nullptr)
                break;
        }
        const uint32_t count = uint32_t(std::min<uint64_t>(kChunkSize - chunk.size, size));
        std::memcpy(chunk.buffer + chunk.size, data, count);
        chunk.size += count;
        data += count;
        size -= count;
        {
            MutexGuard guard(m_QueueMutex);
            m_Chunks.push_back(chunk);
            m_AnythingQueued = true;
        }
        // A part-filled chunk gives no signal, since the thread would leave it in the queue until
        // the feed ends.
        if (chunk.size == kChunkSize)
            m_Wake.Signal();
    }
    if (isLast)
    {
        m_FinishedFeeding.store(true);
        m_Wake.Signal();
    }
}

std::vector<uint32_t> WebStream::GetQueuedChunkSizes() const
{
    MutexGuard guard(m_QueueMutex);
    std::vector<uint32_t> sizes;
    for (const Chunk& chunk : m_Chunks)
        sizes.push_back(chunk.size);
    return sizes;
}

void* WebStream::DecompressionThreadEntry(void* userData)
{
    static_cast<WebStream*>(userData)->RunDecompression();
    return nullptr;
}

void WebStream::RunDecompression()
{
    while (!m_Quit.load())
    {
        // Read before the queue is examined: FeedData sets the flag after queuing its last chunk,
        // so flag plus empty queue means that all chunks were taken. Read afterwards, it could
        // hide a chunk queued in between, and the length would be checked too early.
        const bool finishedFeeding = m_FinishedFeeding.load();
        Chunk chunk;
        bool take = false;
        {
            MutexGuard guard(m_QueueMutex);
            if (m_ProcessedOnCaller)
                return;
            if (m_Chunks.empty())
            {
                if (finishedFeeding)
                {
                    CheckFileLength();
                    if (!IsFailed())
                        FinishFeeding();
                    return;
                }
            }
            // While the download goes on only full chunks are taken.
            else if (finishedFeeding || m_Chunks.front().size == kChunkSize)
            {
                chunk = m_Chunks.front();
                m_Chunks.pop_front();
                take = true;
            }
        }
        if (take)
        {
            const bool processed = ProcessChunk(chunk.buffer, chunk.size);
            ReleaseDownloadChunk(m_OutstandingChunks, chunk.buffer);
            if (!processed)
                return;
            continue;
        }
        m_Wake.WaitForSignal(0.05);
    }
    {
        // Quit can also arrive after FeedData has processed the container itself; the file stream
        // is then not this thread's to cancel.
        MutexGuard guard(m_QueueMutex);
        if (m_ProcessedOnCaller)
            return;
    }
    if (FileStream* fileStream = m_FileStream.load())
        fileStream->Cancel();
}

// Chooses the stream by the header's compressed flag and the cache URL, so the header must be
// parsed first. A stored container of 1000 bytes with a 100-byte header gets an expected size of
// 900.
FileStream* WebStream::CreateFileStream()
{
    MutexGuard guard(WebStreamList::GetMutex());
    const std::string cacheURL = GetCacheURL();
    FileStream* fileStream = nullptr;
    if (m_Header.compressed)
    {
        if (!cacheURL.empty())
            fileStream = new CompressedFileStreamDiskCache(cacheURL, m_HashLow, m_HashHigh);
        else
            fileStream = new CompressedFileStreamMemory();
    }
    else
    {
        // Version 1 stores no total size: the data stream then has no size to expect.
        const uint64_t expectedSize =
            m_Header.fileSize == 0 ? UncompressedFileStream::kUnknownSize
                                   : uint64_t(uint32_t(m_Header.fileSize - m_Header.headerSize));
        if (!cacheURL.empty())
            fileStream = new UncompressedFileStreamDiskCache(expectedSize, cacheURL, m_HashLow, m_HashHigh);
        else
            fileStream = new UncompressedFileStream(expectedSize);
    }
    fileStream->SetExpectedCRC(m_ExpectedCRC);
    m_FileStream.store(fileStream, std::memory_order_release);
    return fileStream;
}

bool WebStream::ProcessChunk(const uint8_t* data, uint64_t size)
{
    if (!m_HeaderParsed.load())
    {
        // The first chunk has to hold the whole header: a result that asks for more data fails
        // like an invalid one, since no later chunk is joined to this one. A queued download can
        // therefore have a header of at most 131072 bytes.
        if (ParseWebStreamHeader(m_Header, data, data + size) != kWebStreamHeaderComplete)
        {
            Fail(kHeaderError);
            m_Quit.store(true);
            return false;
        }
        data += m_Header.headerSize;
        size -= m_Header.headerSize;
        m_HeaderParsed.store(true, std::memory_order_release);
    }
    // A header that fills its chunk exactly leaves nothing to feed yet.
    if (size == 0)
        return true;

    FileStream* fileStream = m_FileStream.load();
    const bool createdNow = fileStream == nullptr;
    if (createdNow)
        fileStream = CreateFileStream();
    fileStream->FeedData(data, size);
    if (!fileStream->HasError())
        return true;

    // Falling back works only for the chunk that created the stream, because it still holds all
    // the data bytes fed so far and can be fed again; earlier chunks have gone back to the pool.
    if (createdNow && !GetCacheURL().empty())
    {
        // The cache refused the download on its first chunk: it goes on in memory.
        {
            // Held from the delete until the new pointer is stored, so Update, which takes the
            // same mutex, cannot work on the deleted stream.
            MutexGuard guard(WebStreamList::GetMutex());
            fileStream->Cancel();
            delete m_FileStream.exchange(nullptr);
            {
                MutexGuard state(m_StateMutex);
                m_CacheURL.clear();
            }
            fileStream = CreateFileStream();
        }
        fileStream->FeedData(data, size);
        if (!fileStream->HasError())
            return true;
    }
    Fail(fileStream->GetError());
    fileStream->Cancel();
    return false;
}

void WebStream::CheckFileLength()
{
    if (IsFailed())
        return;
    FileStream* fileStream = m_FileStream.load();
    // A missing file stream counts as a wrong length too, as when nothing arrived or the feed
    // ended with the header.
    if (fileStream != nullptr && fileStream->GetAvailableBytes() == fileStream->GetTotalBytes())
        return;
    Fail(kBadFileLengthError);
    m_Finished.store(true);
    if (fileStream != nullptr)
        fileStream->Cancel();
}

void WebStream::FinishFeeding()
{
    if (FileStream* fileStream = m_FileStream.load())
    {
        fileStream->FinishedFeeding();
        if (fileStream->HasError())
            Fail(fileStream->GetError());
    }
    // Set last, so that whoever sees the stream finished also sees a failure found by the closing
    // checks.
    m_Finished.store(true);
}

void WebStream::Fail(const std::string& error)
{
    {
        MutexGuard guard(m_StateMutex);
        m_Error = error;
    }
    // The text is stored before the flag, so a caller that sees IsFailed can already read the
    // reason.
    m_Failed.store(true);
}

std::string WebStream::GetError() const
{
    MutexGuard guard(m_StateMutex);
    return m_Error;
}

std::string WebStream::GetCacheURL() const
{
    MutexGuard guard(m_StateMutex);
    return m_CacheURL;
}

bool WebStream::IsDone() const
{
    // The CRC check belongs to the end of the feed, so with a CRC to check the stream must be
    // finished as well as usable; without one, usable is enough.
    return IsFailed() || ((m_ExpectedCRC == 0 || IsFinished()) && IsUsable());
}

void WebStream::TellThreadToQuit()
{
    m_Quit.store(true);
    m_Wake.Signal();
}

void WebStream::WaitForThread()
{
    TellThreadToQuit();
    m_Thread.WaitForExit(true);
    Update();
}

void WebStream::Unlink()
{
    WebStreamList::Unlink(this);
}

void WebStream::Update()
{
    MutexGuard guard(WebStreamList::GetMutex());
    if (IsFailed())
        return;
    // A non-null pointer also tells that m_Header is filled, since the stream is created after
    // parsing.
    FileStream* fileStream = m_FileStream.load(std::memory_order_acquire);
    if (fileStream == nullptr)
        return;
    const uint64_t available = fileStream->GetAvailableBytes();
    // Counting resumes from the last result, so it never goes down. With levels ending at 100, 300
    // and 700 bytes, 350 available bytes give a count of 2, which makes the stream usable if at
    // most two levels are needed before streaming.
    uint32_t count = m_LevelsComplete;
    while (count < m_Header.levels.size() && available >= m_Header.levels[count].dataEnd)
        ++count;
    // Nothing new once usable; before, a container that needs no level is usable at once.
    if (count == m_LevelsComplete && IsUsable())
        return;
    const int kind = fileStream->GetStreamKind();
    const bool diskCache = kind == FileStream::kCompressedFileStreamDiskCache ||
                           kind == FileStream::kUncompressedFileStreamDiskCache;
    // A cached download shows no progress until the feed has finished and its closing checks have
    // run.
    if (diskCache && !IsFinished())
        return;
    m_LevelsComplete = count;
    m_Usable.store(count >= m_Header.levelsBeforeStreaming);
    if (count == m_Header.levels.size())
        Unlink();
}
