#include "Runtime/Core/Foundation/Threads/ThreadedRingStream.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/Alignment.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/CpuRelax.h"
#include <algorithm>
#include <cstdlib>

namespace
{
int AlignUpToRecord(int value, int alignment)
{
    return alignment <= 1 ? value : AlignUp(value, alignment);
}


// The distance from base to position on the stream; never more than a buffer apart.
int StreamDistance(uint32_t position, uint32_t base) { return static_cast<int>(position - base); }

// The alignment and per-chunk space of the streaming format: below 5 counts as 4.
int StreamingAlignment(int alignment) { return alignment < 5 ? 4 : alignment; }
}

ThreadedRingStream::ThreadedRingStream() = default;

ThreadedRingStream::~ThreadedRingStream() { Destroy(); }

void ThreadedRingStream::ResetPositions()
{
    m_ReleasedPosition.store(0, std::memory_order_seq_cst);
    m_SubmittedPosition.store(0, std::memory_order_seq_cst);
    m_ReadCursor = 0;
    m_ReadLimit = 0;
    m_ReadWrapBase = 0;
    m_WriteCursor = 0;
    m_WriteLimit = m_BufferSize;
    m_WriteWrapBase = 0;
    m_WriterSleeping.store(0);
    m_ReaderSleeping.store(0);
}

void ThreadedRingStream::Create(Mode mode, int size)
{
    Destroy();
    m_Mode = mode;
    if (size > 0)
    {
        m_Buffer = static_cast<char*>(ORLEN_MALLOC_ALIGNED(kMemUtility, static_cast<uint64_t>(size), 64));
        m_BufferSize = size;
        // A threaded ring is written round and round: its pages are faulted in now rather than lap
        // by lap, so the process holds from its first frame what it holds once the ring came round.
        if (mode == kModeThreaded)
            std::memset(m_Buffer, 0, static_cast<size_t>(size));
    }
    ResetPositions();
    if (mode == kModeThreaded)
    {
        m_WriterSemaphore = ORLEN_NEW(plat::Semaphore, kMemUtility)();
        m_ReaderSemaphore = ORLEN_NEW(plat::Semaphore, kMemUtility)();
    }
}

void ThreadedRingStream::CreateFromMemory(void* memory, int size)
{
    Destroy();
    m_Mode = kModeExternal;
    m_Buffer = static_cast<char*>(memory);
    m_BufferSize = size;
    ResetPositions();
    m_ReadLimit = size;
}

void ThreadedRingStream::ResetGrowable()
{
    ResetPositions();
}

void ThreadedRingStream::Destroy()
{
    if (m_Mode != kModeExternal && m_Buffer != nullptr)
        ORLEN_FREE(kMemUtility, m_Buffer);
    if (m_Mode == kModeThreaded)
    {
        ORLEN_DELETE(m_WriterSemaphore, kMemUtility);
        ORLEN_DELETE(m_ReaderSemaphore, kMemUtility);
    }
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_Mode = kModeExternal;
    m_Buffer = nullptr;
    m_BufferSize = 0;
    m_GrowthStep = kDefaultGrowthStep;
    m_SpinRounds = kDefaultSpinRounds;
    m_WriterBlockedTime = 0.0;
    m_ReaderBlockedTime = 0.0;
    m_BlockingNotifier = nullptr;
    m_BlockingNotifierUserData = nullptr;
    m_ReadPollCallback = nullptr;
    m_ReadPollUserData = nullptr;
    ResetPositions();
}

void ThreadedRingStream::SetBlockingNotifier(BlockingNotifier notifier, void* userData)
{
    m_BlockingNotifier = notifier;
    m_BlockingNotifierUserData = userData;
}

void ThreadedRingStream::SetReadPollCallback(ReadPollCallback callback, void* userData)
{
    m_ReadPollCallback = callback;
    m_ReadPollUserData = userData;
}

int ThreadedRingStream::GetCurrentSize() const { return m_Mode == kModeGrowable ? m_WriteCursor : m_BufferSize; }

// ---- writer ----

void* ThreadedRingStream::GetWriteDataPointer(int size, int alignment)
{
    int start = AlignUpToRecord(m_WriteCursor, alignment);
    int end = start + size;
    if (end > m_WriteLimit)
        HandleWriteOverflow(start, end);
    m_WriteCursor = end;
    return m_Buffer + start;
}

void ThreadedRingStream::SubmitWriteData()
{
    // The store releases the written bytes to the reader's acquiring load; being sequentially
    // consistent it is also ordered before the look at the reader's sleeping flag below.
    m_SubmittedPosition.store(m_WriteWrapBase + static_cast<uint32_t>(m_WriteCursor), std::memory_order_seq_cst);
    WakeReader();
}

void ThreadedRingStream::WakeReader()
{
    // A plain look first: the exchange is a locked write that every submission would pay. The
    // sequentially consistent load still pairs with the sleeper's raising of its flag.
    int sleeping = 1;
    if (m_ReaderSleeping.load(std::memory_order_seq_cst) != 0 &&
        m_ReaderSleeping.compare_exchange_strong(sleeping, 0, std::memory_order_seq_cst))
        m_ReaderSemaphore->Signal();
}

int ThreadedRingStream::WriteLimitFor(uint32_t released) const
{
    // The writer may run a whole buffer ahead of what the reader has released.
    const int limit = m_BufferSize + StreamDistance(released, m_WriteWrapBase);
    return std::clamp(limit, 0, m_BufferSize);
}

void ThreadedRingStream::RefuseRequest(const char* side, int start, int end) const
{
    // Handing out a pointer would overrun the buffer: stop here, like a failed assertion.
    ErrorString(Format("ThreadedRingStream: %s of %d bytes cannot fit in the %d-byte buffer of mode %d", side,
                       end - start, m_BufferSize, m_Mode));
    std::abort();
}

void ThreadedRingStream::HandleWriteOverflow(int& start, int& end)
{
    if (m_Mode == kModeGrowable)
    {
        if (end > m_BufferSize)
        {
            const int newSize = m_BufferSize + std::max(end - m_BufferSize, m_GrowthStep);
            m_Buffer = static_cast<char*>(ORLEN_REALLOC(kMemUtility, m_Buffer, static_cast<uint64_t>(newSize)));
            m_BufferSize = newSize;
        }
        m_WriteLimit = m_BufferSize;
        return;
    }
    if (end - start > m_BufferSize)
        RefuseRequest("a write", start, end);
    if (end > m_BufferSize)
    {
        // Restart at the beginning; the reader skips the same tail because it asks for the same sizes.
        end -= start;
        start = 0;
        m_WriteCursor = 0;
        m_WriteWrapBase += static_cast<uint32_t>(m_BufferSize);
    }
    if (m_Mode != kModeThreaded)
    {
        // Nobody reads concurrently: nothing to wait for.
        m_WriteLimit = m_BufferSize;
        return;
    }

    for (;;)
    {
        uint32_t released = m_ReleasedPosition.load(std::memory_order_seq_cst);
        m_WriteLimit = WriteLimitFor(released);
        for (int round = 0; m_WriteLimit < end && round < m_SpinRounds; ++round)
        {
            CpuRelax();
            released = m_ReleasedPosition.load(std::memory_order_seq_cst);
            m_WriteLimit = WriteLimitFor(released);
        }
        if (m_WriteLimit >= end)
            return;

        m_WriterSleeping.fetch_add(1, std::memory_order_seq_cst);
        // A release between the last look and raising the flag did not see the flag: wake ourselves.
        if (m_ReleasedPosition.load(std::memory_order_seq_cst) != released)
            WakeWriter();
        WakeReader(); // so that it drains what was submitted
        Block(m_WriterSemaphore, m_WriterBlockedTime);
    }
}

// ---- reader ----

const void* ThreadedRingStream::GetReadDataPointer(int size, int alignment)
{
    int start = AlignUpToRecord(m_ReadCursor, alignment);
    int end = start + size;
    if (end > m_ReadLimit)
        HandleReadOverflow(start, end);
    m_ReadCursor = end;
    return m_Buffer + start;
}

void ThreadedRingStream::ReleaseReadData()
{
    // Releases the read bytes for reuse and, sequentially consistent, precedes the look at the
    // writer's sleeping flag below.
    m_ReleasedPosition.store(m_ReadWrapBase + static_cast<uint32_t>(m_ReadCursor), std::memory_order_seq_cst);
    WakeWriter();
}

void ThreadedRingStream::WakeWriter()
{
    int sleeping = 1;
    if (m_WriterSleeping.load(std::memory_order_seq_cst) != 0 &&
        m_WriterSleeping.compare_exchange_strong(sleeping, 0, std::memory_order_seq_cst))
        m_WriterSemaphore->Signal();
}

int ThreadedRingStream::ReadLimitFor(uint32_t submitted) const
{
    return std::clamp(StreamDistance(submitted, m_ReadWrapBase), 0, m_BufferSize);
}

void ThreadedRingStream::HandleReadOverflow(int& start, int& end)
{
    if (m_Mode == kModeGrowable)
    {
        // One thread wrote everything before reading: the written bytes are the limit.
        if (end > m_WriteCursor)
            RefuseRequest("a read", start, end);
        m_ReadLimit = m_WriteCursor;
        return;
    }
    if (end - start > m_BufferSize || (m_Mode != kModeThreaded && end > m_BufferSize))
        RefuseRequest("a read", start, end);
    if (m_Mode != kModeThreaded)
    {
        m_ReadLimit = m_BufferSize;
        return;
    }
    if (end > m_BufferSize)
    {
        end -= start;
        start = 0;
        m_ReadCursor = 0;
        m_ReadWrapBase += static_cast<uint32_t>(m_BufferSize);
    }

    for (;;)
    {
        uint32_t submitted = m_SubmittedPosition.load(std::memory_order_seq_cst);
        m_ReadLimit = ReadLimitFor(submitted);
        for (int round = 0; m_ReadLimit < end && round < m_SpinRounds; ++round)
        {
            CpuRelax();
            if (m_ReadPollCallback != nullptr && m_ReadPollCallback(m_ReadPollUserData))
                round = -1; // the poll did work of its own: start the spin over
            submitted = m_SubmittedPosition.load(std::memory_order_seq_cst);
            m_ReadLimit = ReadLimitFor(submitted);
        }
        if (m_ReadLimit >= end)
            return;

        m_ReaderSleeping.fetch_add(1, std::memory_order_seq_cst);
        if (m_SubmittedPosition.load(std::memory_order_seq_cst) != submitted)
            WakeReader();
        WakeWriter(); // so that it fills what was released
        Block(m_ReaderSemaphore, m_ReaderBlockedTime);
    }
}

void ThreadedRingStream::Block(plat::Semaphore* semaphore, double& blockedTime)
{
    if (m_BlockingNotifier != nullptr)
        m_BlockingNotifier(m_BlockingNotifierUserData, 1, blockedTime, blockedTime);
    const uint64_t before = plat::GetMonotonicTicks();
    semaphore->WaitForSignal();
    const double oldTotal = blockedTime;
    blockedTime += plat::MonotonicTicksToSeconds(plat::GetMonotonicTicks() - before);
    if (m_BlockingNotifier != nullptr)
        m_BlockingNotifier(m_BlockingNotifierUserData, 0, blockedTime, oldTotal);
}

// ---- streaming ----

void ThreadedRingStream::WriteStreamingData(const void* data, int size, int alignment, int chunkSize)
{
    const int align = StreamingAlignment(alignment);
    WriteValueType<uint32_t>(static_cast<uint32_t>(size), 4);
    if (size == 0)
    {
        // Nothing follows the size: submit it, or the reader would wait for the next write.
        SubmitWriteData();
        return;
    }
    const char* source = static_cast<const char*>(data);
    for (int offset = 0; offset < size; offset += chunkSize)
    {
        const int length = std::min(chunkSize, size - offset);
        void* chunk = GetWriteDataPointer(AlignUpToRecord(length, align), align);
        std::memcpy(chunk, source + offset, static_cast<size_t>(length));
        WriteValueType<uint32_t>(kStreamingChunkMarker, 4);
        SubmitWriteData();
    }
}

void ThreadedRingStream::ReadStreamingData(void* destination, int size, int alignment, int chunkSize)
{
    const int align = StreamingAlignment(alignment);
    const uint32_t storedSize = ReadValueType<uint32_t>(4);
    DebugAssert(storedSize == static_cast<uint32_t>(size));
    (void)storedSize;
    if (size == 0)
    {
        ReleaseReadData();
        return;
    }
    char* target = static_cast<char*>(destination);
    for (int offset = 0; offset < size; offset += chunkSize)
    {
        const int length = std::min(chunkSize, size - offset);
        const void* chunk = GetReadDataPointer(AlignUpToRecord(length, align), align);
        if (target != nullptr)
            std::memcpy(target + offset, chunk, static_cast<size_t>(length));
        const uint32_t marker = ReadValueType<uint32_t>(4);
        DebugAssert(marker == kStreamingChunkMarker);
        (void)marker;
        ReleaseReadData();
    }
}
