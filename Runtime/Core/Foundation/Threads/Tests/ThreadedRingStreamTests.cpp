/*
 * Checks the ring stream in its growable, external and threaded modes. Single-threaded tests cover
 * setup, growth and reading in place; the threaded ones run a writer, and in one case a reader,
 * against a small ring so that it wraps and blocks. Data is made from formulas that the reading
 * side can recompute, so lost, stale or reordered bytes show up as mismatches. A notifier and a
 * poll callback count how often each side sleeps and polls.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Threads/ThreadedRingStream.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/Semaphore.h"
#include <atomic>
#include <sys/mman.h>
#include <unistd.h>
#include <cstring>
#include <vector>

namespace
{
// The values index the three-element arrays in BlockingLog, so a new role needs larger arrays too.
enum Role { kRoleOther = 0, kRoleWriter = 1, kRoleReader = 2 };
// The notifier gets the same user pointer on both sides, so each thread states its role here and
// the callback reads it to tell writer from reader. A thread that sets nothing counts as other.
thread_local int t_Role = kRoleOther;

struct BlockingLog
{
    std::atomic<int> blocks[3] = {};
    std::atomic<int> wakes[3] = {};
    std::atomic<int> shrinkingTotals{0};
};

// Called with blocking 1 before a sleep and with another value after it. The totals are compared
// only on waking, where a new total below the old one would mean that the blocked time ran
// backwards.
void RecordBlocking(void* userData, int blocking, double newTotal, double oldTotal)
{
    BlockingLog* log = static_cast<BlockingLog*>(userData);
    if (blocking == 1)
        log->blocks[t_Role].fetch_add(1);
    else
    {
        log->wakes[t_Role].fetch_add(1);
        if (newTotal < oldTotal)
            log->shrinkingTotals.fetch_add(1);
    }
}

// The piece number shifts the pattern, so data left from an earlier lap is noticed. In a ring of
// 16 pieces, the piece one lap later starts 16 * 31 % 251 = 245 further on, not at the same value.
unsigned char PatternByte(int piece, int offset) { return static_cast<unsigned char>((piece * 31 + offset) % 251); }

// Repeats every 253 bytes, which does not divide the chunk sizes used here: chunks of 16384 start
// 192 bytes further into the period each time, so swapped neighbours differ.
std::vector<unsigned char> MakePayload(int size, int seed)
{
    std::vector<unsigned char> payload(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        payload[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 7 + seed) % 253);
    return payload;
}

// Waits (bounded) until condition holds; false on time-out.
template<class Condition>
bool WaitUntil(Condition condition, double seconds = 60.0)
{
    // The long limit only keeps a hung test from waiting forever; a condition that holds returns
    // at the next look.
    const double deadline = plat::GetTimeSinceStartup() + seconds;
    while (!condition())
    {
        if (plat::GetTimeSinceStartup() > deadline)
            return false;
        Thread::Sleep(0.0005);
    }
    return true;
}
}

TEST(ThreadedRingStream, NewAndDestroyedStreamsAreInactiveWithoutBuffer)
{
    ThreadedRingStream stream;
    EXPECT_EQ(stream.GetMode(), ThreadedRingStream::kModeExternal);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    EXPECT_EQ(stream.GetCurrentSize(), 0);

    stream.Create(ThreadedRingStream::kModeThreaded, 1024);
    EXPECT_NE(stream.GetBuffer(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stream.GetBuffer()) % 64, 0u);
    EXPECT_EQ(stream.GetCurrentSize(), 1024);
    EXPECT_EQ(stream.GetHalfSize(), 512);
    stream.Destroy();
    EXPECT_EQ(stream.GetMode(), ThreadedRingStream::kModeExternal);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

namespace
{
// The share of a buffer's pages the kernel has resident.
double ResidentShare(const void* buffer, size_t size)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // mincore wants a page-aligned start, so the range begins at the page that holds the buffer's
    // first byte. With 4096-byte pages and a buffer 64 bytes into one, 8 MiB becomes 8388672
    // bytes, and the rounding up below gives 2049 pages.
    const uintptr_t first = reinterpret_cast<uintptr_t>(buffer) / page * page;
    const size_t length = reinterpret_cast<uintptr_t>(buffer) + size - first;
    std::vector<unsigned char> pages((length + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), length, pages.data()) != 0)
        return -1.0;
    size_t resident = 0;
    // Only the lowest bit says whether the page is resident; the others are masked out.
    for (unsigned char flags : pages)
        resident += flags & 1u;
    return static_cast<double>(resident) / static_cast<double>(pages.size());
}
}

TEST(ThreadedRingStream, AThreadedRingHoldsItsWholeBufferFromTheStart)
{
    // As large as the graphics command queue: the C heap maps it afresh, untouched.
    constexpr int kSize = 8 * 1024 * 1024;
    ThreadedRingStream threaded;
    threaded.Create(ThreadedRingStream::kModeThreaded, kSize);
    // Asked before a single byte goes through the stream, so it must be Create that made the pages
    // resident. A failed query gives -1 and fails here as well.
    EXPECT_EQ(ResidentShare(threaded.GetBuffer(), kSize), 1.0);
}

TEST(ThreadedRingStream, GrowableStreamGrowsInsteadOfBlocking)
{
    BlockingLog log;
    ThreadedRingStream stream;
    // Starts at 16 bytes while each piece has 1000. Writer and reader are the same thread, so a
    // write that waited for room would never return.
    stream.Create(ThreadedRingStream::kModeGrowable, 16);
    stream.SetBlockingNotifier(RecordBlocking, &log);
    for (int piece = 0; piece < 100; ++piece)
    {
        unsigned char* data = static_cast<unsigned char*>(stream.GetWriteDataPointer(1000, 4));
        for (int i = 0; i < 1000; ++i)
            data[i] = PatternByte(piece, i);
        stream.SubmitWriteData();
    }
    // Nothing has been read yet, so the size has to cover all 100 * 1000 bytes.
    EXPECT_EQ(stream.GetCurrentSize(), 100000);

    int mismatches = 0;
    for (int piece = 0; piece < 100; ++piece)
    {
        const unsigned char* data = static_cast<const unsigned char*>(stream.GetReadDataPointer(1000, 4));
        for (int i = 0; i < 1000; ++i)
            mismatches += data[i] != PatternByte(piece, i) ? 1 : 0;
        stream.ReleaseReadData();
    }
    EXPECT_EQ(mismatches, 0);
    // This thread never sets a role, so a block on either side would be counted under other.
    EXPECT_EQ(log.blocks[kRoleOther].load(), 0);

    stream.ResetGrowable();
    EXPECT_EQ(stream.GetCurrentSize(), 0);
    // The reset leaves the stream usable: a new value can be written and read back from the start.
    stream.WriteValueType<int>(7);
    EXPECT_EQ(stream.ReadValueType<int>(), 7);
}

TEST(ThreadedRingStream, ExternalMemoryIsReadInPlaceAndNotFreed)
{
    alignas(16) int memory[4] = {11, 22, 33, 44};
    ThreadedRingStream stream;
    stream.CreateFromMemory(memory, sizeof(memory));
    EXPECT_EQ(stream.GetBuffer(), memory);
    EXPECT_EQ(stream.GetCurrentSize(), static_cast<int>(sizeof(memory)));
    EXPECT_EQ(stream.ReadValueType<int>(), 11);
    EXPECT_EQ(stream.ReadValueType<int>(), 22);
    stream.Destroy(); // must not free the caller's memory (the sanitizer build would object)
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

namespace
{
constexpr int kPieceSize = 256;
// 48 * 256 = 12288 bytes, and 4096 goes into that three times.
constexpr int kPieceCount = 48; // three laps of a 4096-byte ring

// Shared by the test, the writer and the reader. The counters are atomic because the test watches
// them while both threads run; the gate lets it decide when the reader gives back its first piece.
struct GatedRing
{
    ThreadedRingStream stream;
    BlockingLog log;
    plat::Semaphore gate;
    std::atomic<int> written{0};
    std::atomic<int> read{0};
    std::atomic<int> mismatches{0};
    std::atomic<int> polls{0};
};

bool CountPoll(void* userData)
{
    static_cast<GatedRing*>(userData)->polls.fetch_add(1);
    return false;
}

void* WritePieces(void* userData)
{
    // Set before the stream is first used, so that even the first block is booked to the writer.
    t_Role = kRoleWriter;
    GatedRing* ring = static_cast<GatedRing*>(userData);
    for (int piece = 0; piece < kPieceCount; ++piece)
    {
        unsigned char* data = static_cast<unsigned char*>(ring->stream.GetWriteDataPointer(kPieceSize, 4));
        for (int i = 0; i < kPieceSize; ++i)
            data[i] = PatternByte(piece, i);
        ring->stream.SubmitWriteData();
        // Counted after the submit, so the number never runs ahead of what the reader can get. A
        // writer stuck waiting for room in GetWriteDataPointer leaves it unchanged.
        ring->written.fetch_add(1);
    }
    return nullptr;
}

// Holds on to the first piece until the gate opens, then reads and releases the rest.
void* ReadPieces(void* userData)
{
    t_Role = kRoleReader;
    GatedRing* ring = static_cast<GatedRing*>(userData);
    for (int piece = 0; piece < kPieceCount; ++piece)
    {
        const unsigned char* data = static_cast<const unsigned char*>(ring->stream.GetReadDataPointer(kPieceSize, 4));
        // Compared before the release: afterwards the writer may reuse these bytes.
        for (int i = 0; i < kPieceSize; ++i)
            if (data[i] != PatternByte(piece, i))
                ring->mismatches.fetch_add(1);
        // Counted before the gate, so the test can see that piece 0 was read while its space is
        // still held.
        ring->read.fetch_add(1);
        if (piece == 0)
            ring->gate.WaitForSignal();
        ring->stream.ReleaseReadData();
    }
    return nullptr;
}
}

TEST(ThreadedRingStream, WriterBlocksUntilTheReaderReleasesAndBothBlockedTimesGrow)
{
    GatedRing ring;
    ring.stream.Create(ThreadedRingStream::kModeThreaded, 4096);
    ring.stream.SetSpinRounds(50);
    ring.stream.SetBlockingNotifier(RecordBlocking, &ring.log);
    ring.stream.SetReadPollCallback(CountPoll, &ring);

    Thread reader;
    reader.SetName("RingReader");
    // The reader starts alone, so it has to run out of spin rounds and sleep on the empty ring
    // before a writer exists.
    ASSERT_TRUE(reader.Run(ReadPieces, &ring));
    ASSERT_TRUE(WaitUntil([&] { return ring.log.blocks[kRoleReader].load() >= 1; })) << "the reader sleeps on an empty ring";
    EXPECT_GE(ring.polls.load(), 50) << "the reader polls on every spin round before it sleeps";

    Thread writer;
    writer.SetName("RingWriter");
    ASSERT_TRUE(writer.Run(WritePieces, &ring));
    ASSERT_TRUE(WaitUntil([&] { return ring.log.blocks[kRoleWriter].load() >= 1; })) << "the writer fills the ring and sleeps";
    // 4096 / 256 = 16 pieces fit. The reader has released nothing, so piece 17 is the one the
    // writer waits for.
    EXPECT_EQ(ring.written.load(), 4096 / kPieceSize) << "exactly one ring's worth went in";
    // The writer's data woke the reader, which may not have run yet on a busy machine.
    ASSERT_TRUE(WaitUntil([&] { return ring.read.load() >= 1; })) << "the reader takes the first piece";
    // Leaves time for a wrong extra write or read to show up before the counts are checked again.
    Thread::Sleep(0.01);
    EXPECT_EQ(ring.written.load(), 4096 / kPieceSize) << "nothing more while the reader holds its data";
    EXPECT_EQ(ring.read.load(), 1) << "it holds that piece";

    ring.gate.Signal();
    writer.WaitForExit();
    reader.WaitForExit();

    EXPECT_EQ(ring.written.load(), kPieceCount);
    EXPECT_EQ(ring.read.load(), kPieceCount);
    EXPECT_EQ(ring.mismatches.load(), 0);
    EXPECT_GT(ring.stream.GetWriterBlockedTime(), 0.0);
    EXPECT_GT(ring.stream.GetReaderBlockedTime(), 0.0);
    // Each sleep must be followed by one wake report on the same side, however many there were.
    EXPECT_EQ(ring.log.wakes[kRoleWriter].load(), ring.log.blocks[kRoleWriter].load());
    EXPECT_EQ(ring.log.wakes[kRoleReader].load(), ring.log.blocks[kRoleReader].load());
    EXPECT_EQ(ring.log.shrinkingTotals.load(), 0);
}

namespace
{
// Holds the payloads and the format settings for the writer thread. The payloads must stay
// unchanged until the writer is joined, since it reads them in place.
struct StreamingJob
{
    ThreadedRingStream* stream = nullptr;
    std::vector<std::vector<unsigned char>> payloads;
    int alignment = 4;
    int chunkSize = 16384;
};

void* WritePayloads(void* userData)
{
    StreamingJob* job = static_cast<StreamingJob*>(userData);
    for (const std::vector<unsigned char>& payload : job->payloads)
        job->stream->WriteStreamingData(payload.data(), static_cast<int>(payload.size()), job->alignment, job->chunkSize);
    return nullptr;
}
}

TEST(ThreadedRingStream, LargePayloadArrivesIntactInSevenMarkedChunks)
{
    ThreadedRingStream stream;
    // The payload of 100000 bytes is larger than the ring, so it only gets through if it is read
    // while it is being written; hence the second thread.
    stream.Create(ThreadedRingStream::kModeThreaded, 65536);
    StreamingJob job;
    job.stream = &stream;
    job.payloads.push_back(MakePayload(100000, 3));
    const std::vector<unsigned char>& payload = job.payloads[0];

    Thread writer;
    writer.SetName("RingWriter");
    ASSERT_TRUE(writer.Run(WritePayloads, &job));

    // This thread reads the format by hand: size, then chunk bytes and marker per chunk.
    EXPECT_EQ(stream.ReadValueType<uint32_t>(4), 100000u);
    std::vector<int> chunkLengths;
    std::vector<unsigned char> received;
    int markers = 0;
    while (received.size() < payload.size())
    {
        // The last chunk is what remains: 100000 - 6 * 16384 = 1696 bytes.
        const int length = std::min(16384, static_cast<int>(payload.size() - received.size()));
        // The read is rounded up to the alignment of 4, so 5 bytes would take 8; 1696 is a
        // multiple already. Only the real length is copied out below.
        const unsigned char* chunk = static_cast<const unsigned char*>(stream.GetReadDataPointer((length + 3) & ~3, 4));
        received.insert(received.end(), chunk, chunk + length);
        markers += stream.ReadValueType<uint32_t>(4) == ThreadedRingStream::kStreamingChunkMarker ? 1 : 0;
        // Comes after the copy and the marker, so one release gives back both, and the chunk
        // pointer is not used after it.
        stream.ReleaseReadData();
        chunkLengths.push_back(length);
    }
    writer.WaitForExit();

    EXPECT_EQ(chunkLengths, (std::vector<int>{16384, 16384, 16384, 16384, 16384, 16384, 1696}));
    EXPECT_EQ(markers, 7);
    EXPECT_TRUE(received == payload);
}

TEST(ThreadedRingStream, StreamingPayloadsRoundTripAcrossManyLaps)
{
    ThreadedRingStream stream;
    stream.Create(ThreadedRingStream::kModeThreaded, 32768);
    stream.SetSpinRounds(100);
    StreamingJob job;
    job.stream = &stream;
    job.alignment = 16;
    job.chunkSize = 8192;
    // Covers an empty payload, ones shorter than the alignment (1 and 5), one a byte short of two
    // chunks (16383 against 2 * 8192), and three larger than the whole ring.
    const int sizes[] = {0, 1, 70000, 16383, 40000, 5, 123457};
    for (int i = 0; i < 7; ++i)
        job.payloads.push_back(MakePayload(sizes[i], i));

    Thread writer;
    writer.SetName("RingWriter");
    ASSERT_TRUE(writer.Run(WritePayloads, &job));
    // Size, alignment and chunk size have to match the writer's on every read, or the two sides
    // would disagree on where the next payload begins.
    for (size_t i = 0; i < job.payloads.size(); ++i)
    {
        const std::vector<unsigned char>& expected = job.payloads[i];
        // Payload 4 has 40000 bytes, more than the ring holds, so skipping must still free space
        // for the writer. Payloads 5 and 6 then show that the position is right.
        if (i == 4)
        {
            // No destination: the payload is skipped, the stream stays in step.
            stream.ReadStreamingData(nullptr, static_cast<int>(expected.size()), 16, 8192);
            continue;
        }
        std::vector<unsigned char> received(expected.size(), 0);
        stream.ReadStreamingData(received.data(), static_cast<int>(received.size()), 16, 8192);
        EXPECT_TRUE(received == expected) << "payload " << i << " of " << expected.size() << " bytes";
    }
    writer.WaitForExit();
}
