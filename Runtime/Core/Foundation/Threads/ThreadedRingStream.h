#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include "Platform/Shell/Semaphore.h"

// A single-producer single-consumer byte ring. One writer thread places data at its cursor and
// submits it in batches; one reader thread consumes it in the same sequence of sizes and
// alignments and releases it. In threaded mode each side spins, then sleeps on its semaphore,
// when the other side has not caught up. The object-deletion thread uses it as its command buffer.
//
// Modes: 0 threaded (owned buffer, blocking), 1 inactive or external memory (not owned, never
// blocks), 2 growable (owned buffer that grows on overflow; one thread writes, then reads back).
//
// Positions: each side's cursor is an offset into the buffer; its wrap base is the stream offset
// of the buffer start on its current lap. The released and submitted positions are absolute stream
// offsets (wrap base + cursor) and are the only state the two threads share.
class ThreadedRingStream
{
public:
    enum Mode
    {
        kModeThreaded = 0,
        kModeExternal = 1,
        kModeGrowable = 2,
    };

    // Called with blocking = 1 before a thread sleeps, and with 0 and that side's new and old
    // total blocked time (seconds) after it wakes.
    using BlockingNotifier = void (*)(void* userData, int blocking, double newTotal, double oldTotal);
    // Called on every spin round of a waiting reader; true restarts the spin count.
    using ReadPollCallback = bool (*)(void* userData);

    static constexpr int kDefaultGrowthStep = 8192;
    static constexpr int kDefaultSpinRounds = 10000;
    static constexpr uint32_t kStreamingChunkMarker = 1234;

    ThreadedRingStream();
    ~ThreadedRingStream();
    ThreadedRingStream(const ThreadedRingStream&) = delete;
    ThreadedRingStream& operator=(const ThreadedRingStream&) = delete;

    // size 0 leaves the stream without a buffer (a growable stream then grows on first write).
    void Create(Mode mode, int size);
    // Uses memory the caller owns and keeps alive (mode 1): both limits are the size.
    void CreateFromMemory(void* memory, int size);
    // Growable mode: starts over at the beginning of the buffer.
    void ResetGrowable();
    // Frees what the stream owns and returns it to the state of a new stream.
    void Destroy();

    void SetBlockingNotifier(BlockingNotifier notifier, void* userData);
    void SetReadPollCallback(ReadPollCallback callback, void* userData);
    void SetSpinRounds(int rounds) { m_SpinRounds = rounds; }

    // Writer side. The pointer stays valid until the data is submitted.
    void* GetWriteDataPointer(int size, int alignment);
    void WriteData(const void* data, int size, int alignment = 4) { std::memcpy(GetWriteDataPointer(size, alignment), data, size); }
    template<class T> void WriteValueType(const T& value, int alignment = alignof(T))
    {
        std::memcpy(GetWriteDataPointer(sizeof(T), alignment), &value, sizeof(T));
    }
    void SubmitWriteData();
    void HandleWriteOverflow(int& start, int& end);
    void WakeReader();

    // Reader side. The pointer stays valid until the data is released.
    const void* GetReadDataPointer(int size, int alignment);
    template<class T> T ReadValueType(int alignment = alignof(T))
    {
        T value;
        std::memcpy(&value, GetReadDataPointer(sizeof(T), alignment), sizeof(T));
        return value;
    }
    void ReleaseReadData();
    void HandleReadOverflow(int& start, int& end);
    void WakeWriter();

    // A large payload in chunks of at most chunkSize bytes: the total size as 32 bits, then per
    // chunk its bytes (space rounded up to the alignment, at least 4) and the marker 1234, each
    // chunk submitted so that the reader consumes while later chunks are written. The reader
    // mirrors it with the same size, alignment and chunk size; destination may be null to skip.
    void WriteStreamingData(const void* data, int size, int alignment, int chunkSize);
    void ReadStreamingData(void* destination, int size, int alignment, int chunkSize);

    Mode GetMode() const { return static_cast<Mode>(m_Mode); }
    // The bytes written so far in growable mode, else the buffer size.
    int GetCurrentSize() const;
    int GetHalfSize() const { return m_BufferSize / 2; }
    void* GetBuffer() const { return m_Buffer; }

    // Total seconds each side spent asleep; read them after both sides have stopped.
    double GetWriterBlockedTime() const { return m_WriterBlockedTime; }
    double GetReaderBlockedTime() const { return m_ReaderBlockedTime; }
    // The writer's own thread may restart its count at any time (the frame statistics do).
    void ResetWriterBlockedTime() { m_WriterBlockedTime = 0.0; }

private:
    void ResetPositions();
    int WriteLimitFor(uint32_t released) const;
    int ReadLimitFor(uint32_t submitted) const;
    void RefuseRequest(const char* side, int start, int end) const;
    void Block(plat::Semaphore* semaphore, double& blockedTime);

    int m_Mode = kModeExternal;
    char* m_Buffer = nullptr;
    int m_BufferSize = 0;
    int m_GrowthStep = kDefaultGrowthStep;
    int m_SpinRounds = kDefaultSpinRounds;
    plat::Semaphore* m_WriterSemaphore = nullptr;
    plat::Semaphore* m_ReaderSemaphore = nullptr;
    std::atomic<int> m_WriterSleeping{0};
    std::atomic<int> m_ReaderSleeping{0};
    double m_WriterBlockedTime = 0.0;
    double m_ReaderBlockedTime = 0.0;
    BlockingNotifier m_BlockingNotifier = nullptr;
    void* m_BlockingNotifierUserData = nullptr;
    ReadPollCallback m_ReadPollCallback = nullptr;
    void* m_ReadPollUserData = nullptr;

    // Each published position on a cache line of its own, away from the cursors it is read
    // beside, so the two threads do not fight over one line.
    // Stream offsets are unsigned so that a stream that has carried more than 2 GiB wraps them
    // around instead of overflowing; only their differences (at most the buffer size) matter.
    alignas(64) std::atomic<uint32_t> m_ReleasedPosition{0};
    alignas(64) std::atomic<uint32_t> m_SubmittedPosition{0};

    alignas(64) int m_ReadCursor = 0;
    int m_ReadLimit = 0;
    uint32_t m_ReadWrapBase = 0;

    alignas(64) int m_WriteCursor = 0;
    int m_WriteLimit = 0;
    uint32_t m_WriteWrapBase = 0;
};
