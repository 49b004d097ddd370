/*
 * Exercises WebStream from the outside: the test thread feeds a container, the stream usually
 * unpacks it on its own thread, and results are read once WaitUntil has seen it finish, fail or
 * reach a byte count. Queued data is taken in chunks of 131072 bytes, and a shorter rest only
 * after a call marked as the last. A null cache URL sends the files to memory; a URL sends them to
 * the cache, or to memory when the cache has no room. The last constructor argument is the
 * expected CRC, with 0 for no check.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <thread>
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/Tests/StreamsTestSupport.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using WebStreamThreadTest = StreamsTest;

bool WaitUntil(const std::function<bool()>& condition)
{
    // The condition is tested before the clock, so one that already holds costs no sleep. After
    // ten seconds the result is false and no failure is raised, which is why callers wrap the call
    // in ASSERT_TRUE.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Releases the creator's reference at the end of a test.
struct StreamHolder
{
    // Must not be null, and the holder must not be copied: a copy would release the same single
    // reference again.
    WebStream* stream;
    ~StreamHolder() { stream->Release(); }
    WebStream* operator->() const { return stream; }
};

uint32_t CRCOf(const std::vector<WebStreamFile>& files)
{
    // Covers the unpacked contents in file order and nothing of the container around them, so the
    // value is the same for stored and compressed containers.
    uint32_t crc = CRC32Begin();
    for (const WebStreamFile& file : files)
        crc = CRC32Update(crc, file.bytes.data(), file.bytes.size());
    return CRC32End(crc);
}

void FeedInPieces(WebStream& stream, const std::vector<uint8_t>& bytes, size_t piece, bool last)
{
    // piece must not be 0. The call that reaches the end carries the end mark if last is set;
    // otherwise the caller has to end the feed itself. Empty input makes no call, so it signals no
    // end either.
    for (size_t offset = 0; offset < bytes.size(); offset += piece)
    {
        const size_t size = std::min(piece, bytes.size() - offset);
        stream.FeedData(bytes.data() + offset, size, last && offset + size == bytes.size());
    }
}

void ExpectFiles(const FileStream& stream, const std::vector<WebStreamFile>& files)
{
    const std::vector<FileStream::DirectoryEntry> entries = stream.GetEntries();
    ASSERT_EQ(entries.size(), files.size());
    // Compared inside EXPECT_TRUE, so a mismatch prints the path and not up to 400 KB of contents.
    for (size_t index = 0; index < files.size(); ++index)
        EXPECT_TRUE(StreamsTest::ReadThroughFileLayer(entries[index].path) ==
                    std::string(files[index].bytes.begin(), files[index].bytes.end()))
            << entries[index].path;
}

TEST_F(WebStreamThreadTest, AStoredContainerArrivingWholeIsProcessedOnceOnTheCaller)
{
    const std::vector<WebStreamFile> files = {{"CAB-5", Pattern(9000, 1)}, {"CAB-5.resource", Pattern(100, 2)}};
    WebStreamDescription description;
    description.compressed = false;
    const std::vector<uint8_t> container = WriteWebStream(description, files);
    // The cast gives both list elements the type const char*, without which the list's type could
    // not be deduced. The first round writes to memory, the second through the cache.
    for (const char* cacheURL : {static_cast<const char*>(nullptr), "http://127.0.0.1/whole.pack"})
    {
        LogCapture capture;
        StreamHolder stream{new WebStream(cacheURL, 0, 0, CRCOf(files))};
        stream->FeedData(container.data(), container.size(), true);
        // Done before the call returned, on this thread.
        EXPECT_TRUE(stream->IsFinished());
        EXPECT_FALSE(stream->IsFailed());
        EXPECT_TRUE(stream->GetQueuedChunkSizes().empty());
        // The thread leaves without touching it: the CRC is checked once and stays good.
        stream->WaitForThread();
        EXPECT_EQ(stream->GetError(), "");
        EXPECT_TRUE(stream->IsUsable());
        EXPECT_TRUE(stream->IsDone());
        ExpectFiles(*stream->GetFileStream(), files);
        const std::string console = capture.Console();
        const size_t first = console.find(" cached to ");
        // The message is expected once with a cache URL and not at all without one; a second would
        // show that the container was processed twice.
        EXPECT_EQ(first != std::string::npos, cacheURL != nullptr) << console;
        if (first != std::string::npos)
        {
            EXPECT_EQ(console.find(" cached to ", first + 1), std::string::npos) << console;
        }
    }
}

TEST_F(WebStreamThreadTest, DownloadsAreQueuedInChunksAndTheLastWaitsForTheFinalCall)
{
    // Not a container: the thread refuses the first full chunk and stops taking chunks.
    const std::vector<uint8_t> garbage = Pattern(300 * 1024, 3);
    StreamHolder refused{new WebStream(nullptr, 0, 0, 0)};
    refused->FeedData(garbage.data(), 100 * 1024, false);
    refused->FeedData(garbage.data() + 100 * 1024, 100 * 1024, false);
    ASSERT_TRUE(WaitUntil([&] { return refused->IsFailed(); }));
    EXPECT_EQ(refused->GetError(), "Invalid Orlen Web File (Can't parse header).");
    refused->FeedData(garbage.data() + 200 * 1024, 100 * 1024, true);
    // The thread took the first 131072 of 204800 bytes, leaving 73728. The last 102400 make that
    // 176128, which is one full chunk and 45056 bytes. Both stay queued because the failed stream
    // takes no more.
    EXPECT_EQ(refused->GetQueuedChunkSizes(), (std::vector<uint32_t>{131072, 45056}));
    EXPECT_TRUE(refused->IsDone());

    // A stored container of the same length: the partial last chunk is taken only after the end.
    const std::vector<WebStreamFile> files = {{"level0", Pattern(300 * 1024 - 200, 4)}};
    WebStreamDescription description;
    description.compressed = false;
    const std::vector<uint8_t> container = WriteWebStream(description, files);
    StreamHolder stream{new WebStream(nullptr, 0, 0, 0)};
    FeedInPieces(*stream.stream, container, 100 * 1024, false);
    const WebStreamHeader& header = stream->GetHeader();
    // The file stream is checked first, so the header size is read only after the thread has
    // parsed the header. Two full chunks, less the header, become available; what remains is too
    // short for a third.
    ASSERT_TRUE(WaitUntil([&] {
        return stream->GetFileStream() != nullptr &&
               stream->GetFileStream()->GetAvailableBytes() == 2 * 131072 - header.headerSize;
    }));
    // Longer than two polls of 50 ms, so the thread has had time to take the partial chunk if it
    // were going to.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(stream->GetFileStream()->GetAvailableBytes(), 2 * 131072 - header.headerSize);
    EXPECT_FALSE(stream->IsFinished());
    // Ends the feed without adding data, which releases the partial chunk.
    stream->FeedData(nullptr, 0, true);
    ASSERT_TRUE(WaitUntil([&] { return stream->IsFinished(); }));
    EXPECT_EQ(stream->GetError(), "");
    ExpectFiles(*stream->GetFileStream(), files);
}

TEST_F(WebStreamThreadTest, LevelsMakeADownloadUsableAndACRCWaitsForTheEnd)
{
    const std::vector<WebStreamFile> files = {{"CAB-9", Pattern(1000, 5)}, {"CAB-9.resource", Pattern(400 * 1024, 6)}};
    const WebStreamDataStream data = BuildWebStreamDataStream(files);
    WebStreamDescription description;
    description.compressed = false;
    // The first level ends with the last byte of the 1000-byte file, the second with the end of
    // the data. Both offsets count from the start of the data stream, not of the container.
    description.levels = {{0, data.fileOffsets[0] + 1000}, {0, uint32_t(data.bytes.size())}};
    description.levelsBeforeStreaming = 1;
    const std::vector<uint8_t> container = WriteWebStream(description, data.bytes);

    StreamHolder plain{new WebStream(nullptr, 0, 0, 0)};
    StreamHolder checked{new WebStream(nullptr, 0, 0, CRCOf(files))};
    for (WebStream* stream : {plain.stream, checked.stream})
    {
        // The contents alone are 410600 bytes, so at most three full chunks, 393216 bytes, are
        // taken before the feed ends. The second level can't be complete yet, however the threads
        // are timed.
        stream->FeedData(container.data(), container.size(), false);
        ASSERT_TRUE(WaitUntil([&] {
            return stream->GetFileStream() != nullptr && stream->GetFileStream()->GetAvailableBytes() >= 262144;
        }));
        stream->Update();
        EXPECT_EQ(stream->GetLevelsComplete(), 1u);
        EXPECT_TRUE(stream->IsUsable());
        EXPECT_TRUE(stream->IsListed());
    }
    // Both streams have the one level they need, but a CRC can be checked only over all the files,
    // so the stream that expects one isn't done until the end.
    EXPECT_TRUE(plain->IsDone());
    EXPECT_FALSE(checked->IsDone());
    for (WebStream* stream : {plain.stream, checked.stream})
    {
        stream->FeedData(nullptr, 0, true);
        ASSERT_TRUE(WaitUntil([&] { return stream->IsFinished(); }));
    }
    WebStream::UpdateWebStreams();
    for (WebStream* stream : {plain.stream, checked.stream})
    {
        EXPECT_EQ(stream->GetError(), "");
        EXPECT_TRUE(stream->IsDone());
        EXPECT_EQ(stream->GetLevelsComplete(), 2u);
        // Every level complete: no more updates.
        EXPECT_FALSE(stream->IsListed());
    }
}

TEST_F(WebStreamThreadTest, ACompressedDownloadUnpacksIntoMemoryAndIntoTheCache)
{
    const std::vector<WebStreamFile> files = {{"archive/CAB-c0ffee", Pattern(200000, 7)},
                                              {"archive/CAB-c0ffee.resource", Pattern(150000, 8)}};
    WebStreamDescription description;
    description.lzmaPreset = 0;
    const std::vector<uint8_t> container = WriteWebStream(description, files);
    const std::string url = "http://127.0.0.1/c0ffee.pack";
    for (const char* cacheURL : {static_cast<const char*>(nullptr), url.c_str()})
    {
        StreamHolder stream{new WebStream(cacheURL, 0, 0, CRCOf(files))};
        FeedInPieces(*stream.stream, container, 50000, true);
        ASSERT_TRUE(WaitUntil([&] { return stream->IsFinished(); }));
        stream->Update();
        EXPECT_EQ(stream->GetError(), "");
        EXPECT_TRUE(stream->IsDone());
        FileStream* fileStream = stream->GetFileStream();
        ExpectFiles(*fileStream, files);
        if (cacheURL == nullptr)
        {
            EXPECT_EQ(fileStream->GetStreamKind(), FileStream::kCompressedFileStreamMemory);
            EXPECT_EQ(fileStream->GetEntries()[0].path, "mem:/CAB-c0ffee/archive/CAB-c0ffee");
        }
        else
        {
            EXPECT_EQ(fileStream->GetStreamKind(), FileStream::kCompressedFileStreamDiskCache);
            EXPECT_EQ(stream->GetCacheURL(), url);
            // The folder's name is derived from the URL and the same two zeros that the
            // constructor got.
            EXPECT_EQ(fileStream->GetDestinationFolder(),
                      GetCachingPath("Shared/" + GetCacheFolderNameForURL(url, 0, 0), false));
        }
    }
}

TEST_F(WebStreamThreadTest, TheEndOfTheFeedWakesTheDecompressorInsteadOfWaitingOutItsPoll)
{
    const std::vector<WebStreamFile> files = {{"archive/CAB-small", Pattern(3000, 3)}};
    WebStreamDescription description;
    description.lzmaPreset = 0;
    const std::vector<uint8_t> container = WriteWebStream(description, files);
    // Each stream's thread has found nothing yet and waits out its 50 ms poll when the download
    // arrives: told of the end, ten streams finish in much less than the ten polls.
    constexpr int kStreams = 10;
    std::chrono::steady_clock::duration fed{};
    for (int i = 0; i < kStreams; ++i)
    {
        StreamHolder stream{new WebStream(nullptr, 0, 0, 0)};
        // Gives the new thread time to look for data, find none and start its wait. The pause
        // isn't counted, as the clock starts after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        FeedInPieces(*stream.stream, container, 500, true);
        // A failure also ends the wait, so that the check below can print the error instead of
        // running into the timeout.
        ASSERT_TRUE(WaitUntil([&] { return stream->IsFinished() || stream->IsFailed(); }));
        fed += std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(stream->IsFinished()) << stream->GetError();
    }
    // The limit is 10 * 50 / 2 = 250 ms in total, half of the 500 ms that ten full polls would
    // take.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(fed).count(), kStreams * 50 / 2);
}

TEST_F(WebStreamThreadTest, ACacheWithoutSpaceOnTheFirstChunkFallsBackToMemory)
{
    const std::vector<WebStreamFile> files = {{"CAB-f", Pattern(5000, 9)}};
    for (bool compressed : {false, true})
    {
        WebStreamDescription description;
        description.compressed = compressed;
        const std::vector<uint8_t> container = WriteWebStream(description, files);
        GetCachingManager().GetCache().WaitForIndex();
        // A limit of 10 bytes is far below the file's 5000, so the cache can't hold it. Falling
        // back is not an error: the error text stays empty, and the cleared cache URL and the
        // memory kind of the file stream are what show it.
        GetCachingManager().GetCache().SetMaximumBytes(10);
        StreamHolder stream{new WebStream("http://127.0.0.1/f.pack", 0, 0, 0)};
        FeedInPieces(*stream.stream, container, 1000, true);
        ASSERT_TRUE(WaitUntil([&] { return stream->IsFinished(); }));
        EXPECT_EQ(stream->GetError(), "");
        EXPECT_EQ(stream->GetCacheURL(), "");
        EXPECT_EQ(stream->GetFileStream()->GetStreamKind(),
                  compressed ? FileStream::kCompressedFileStreamMemory : FileStream::kUncompressedFileStream);
        EXPECT_EQ(stream->GetFileStream()->GetEntries()[0].path, "mem:/CAB-f/CAB-f");
        ExpectFiles(*stream->GetFileStream(), files);
    }
}

TEST_F(WebStreamThreadTest, FailuresOfTheContainerEndTheStream)
{
    const std::vector<WebStreamFile> files = {{"CAB-e", Pattern(3000, 10)}};
    struct Case
    {
        const char* what;
        std::vector<uint8_t> container;
        uint32_t crc;
        std::string error;
    };
    WebStreamDescription longer;
    longer.compressed = false;
    longer.fileSize = 999999;
    WebStreamDescription stored;
    stored.compressed = false;
    std::vector<uint8_t> truncated = WriteWebStream(WebStreamDescription(), files);
    truncated.resize(truncated.size() - 40);
    // Without a size in the header the data's end is the download's end: it came inside the file.
    WebStreamDescription unknownLength = stored;
    unknownLength.fileSize = 0;
    std::vector<uint8_t> cutInFile = WriteWebStream(unknownLength, files);
    cutInFile.resize(cutInFile.size() - 40);
    std::vector<uint8_t> escaping = WriteWebStream(stored, BuildWebStreamDataStream({{"../../escape", Pattern(10, 1)}}).bytes);
    // The expected CRC is 0 except in the case about a wrong CRC, so that a mismatch can't hide
    // the error another case is after.
    const Case cases[] = {
        {"a stored size beyond the data", WriteWebStream(longer, files), 0, "Bad file length."},
        {"a compressed stream cut short", truncated, 0, "Bad file length."},
        {"a stream of unknown length cut inside a file", cutInFile, 0, "Bad file length."},
        {"a wrong CRC", WriteWebStream(stored, files), 0x12345678u,
         "CRC Mismatch. Provided 12345678, calculated " + [&] {
             // A 32-bit value needs at most eight hex digits and the terminator, so 16 is enough.
             // The text is computed because the CRC depends on the pattern.
             char text[16];
             std::snprintf(text, sizeof(text), "%x", CRCOf(files));
             return std::string(text);
         }() + " from downloaded data. Will not load AssetBundle"},
        {"a name leading outside", escaping, 0, "Invalid Orlen Web File (Invalid Directory)."},
    };
    for (const Case& c : cases)
    {
        StreamHolder stream{new WebStream(nullptr, 0, 0, c.crc)};
        FeedInPieces(*stream.stream, c.container, 700, true);
        ASSERT_TRUE(WaitUntil([&] { return stream->IsFailed(); })) << c.what;
        // Lets the thread's work end before the error text is compared.
        stream->WaitForThread();
        EXPECT_EQ(stream->GetError(), c.error) << c.what;
        EXPECT_TRUE(stream->IsDone()) << c.what;
    }
    // The refused name climbs two folders up, so besides the error, no such file may have appeared
    // in the test's own folder.
    EXPECT_FALSE(PathExistsDirectly(m_Folder.Join("escape")));
}
}
