/*
 * Feeds data streams, stored or LZMA-compressed, straight into the file stream classes and checks
 * the error text, the folder, the entries and the contents read back through the file layer.
 * TwoFiles supplies the usual input, FeedInPieces decides where it is cut, and CRCOfFiles gives
 * the value expected for the contents. Where a CRC is expected, it is set before the first byte.
 * FinishedFeeding has to come before the final verdict, since an incomplete directory or a wrong
 * CRC is reported only there.
 */
#include <gtest/gtest.h>
#include <chrono>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/Streams/CompressedFileStreamMemory.h"
#include "Runtime/Files/Streams/Tests/StreamsTestSupport.h"
#include "Runtime/Files/Streams/UncompressedFileStream.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using FileStreamWritingTest = StreamsTest;

// The files are kept next to the stream built from them, so that a test can compare what was
// written with what went in. A file added later is not in the stream until the stream is built
// again.
struct Fixture
{
    std::vector<WebStreamFile> files;
    WebStreamDataStream stream;
};

Fixture TwoFiles()
{
    Fixture fixture;
    fixture.files = {{"archive/CAB-0123", StreamsTest::Pattern(5000, 1)},
                     {"archive/CAB-0123.resource", StreamsTest::Pattern(3000, 2)}};
    fixture.stream = BuildWebStreamDataStream(fixture.files, 7);
    return fixture;
}

// Feeds the data stream in pieces of the given sizes (the last repeats to the end).
void FeedInPieces(FileStream& stream, const std::vector<uint8_t>& bytes, std::vector<size_t> pieces)
{
    // pieces must not be empty and its last size must not be 0, or the loop would index outside
    // the vector or never advance. With {20, 1u << 20} the first call gets 20 bytes and the second
    // the whole remainder, since a size is capped at what is left.
    size_t offset = 0;
    size_t index = 0;
    while (offset < bytes.size())
    {
        const size_t piece = std::min(pieces[std::min(index++, pieces.size() - 1)], bytes.size() - offset);
        stream.FeedData(bytes.data() + offset, piece);
        offset += piece;
    }
}

uint32_t CRCOfFiles(const std::vector<WebStreamFile>& files)
{
    // One CRC runs over the contents in file order, as if they were a single block; names and
    // directory are left out.
    uint32_t crc = CRC32Begin();
    for (const WebStreamFile& file : files)
        crc = CRC32Update(crc, file.bytes.data(), file.bytes.size());
    return CRC32End(crc);
}

void ExpectFilesInFolder(const FileStream& stream, const std::string& folder, const std::vector<WebStreamFile>& files)
{
    // Entries must come in the order of the input files. A file that can't be read yields a marker
    // text instead of its contents, so it shows up as a mismatch below.
    const std::vector<FileStream::DirectoryEntry> entries = stream.GetEntries();
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop from
    // indexing entries that are not there.
    ASSERT_EQ(entries.size(), files.size());
    for (size_t index = 0; index < files.size(); ++index)
    {
        EXPECT_EQ(entries[index].path, folder + "/" + files[index].name);
        EXPECT_EQ(StreamsTest::ReadThroughFileLayer(entries[index].path),
                  std::string(files[index].bytes.begin(), files[index].bytes.end()))
            << files[index].name;
    }
}

TEST_F(FileStreamWritingTest, AStoredStreamWritesItsFilesIntoMemoryWhateverThePieces)
{
    const Fixture fixture = TwoFiles();
    // Whole; a directory split over two pieces; a piece ending inside each file; single bytes at first.
    const std::vector<std::vector<size_t>> piecings = {{1u << 20}, {20, 1u << 20}, {4000, 3000, 5000}, {1, 1, 1, 500}};
    for (const std::vector<size_t>& pieces : piecings)
    {
        UncompressedFileStream stream(fixture.stream.bytes.size());
        stream.SetExpectedCRC(CRCOfFiles(fixture.files));
        FeedInPieces(stream, fixture.stream.bytes, pieces);
        stream.FinishedFeeding();
        EXPECT_EQ(stream.GetError(), "");
        // The folder's name matches the last part of the first file's name, and the full name is
        // kept below it: archive/CAB-0123 ends up at mem:/CAB-0123/archive/CAB-0123.
        EXPECT_EQ(stream.GetDestinationFolder(), "mem:/CAB-0123");
        ExpectFilesInFolder(stream, "mem:/CAB-0123", fixture.files);
        EXPECT_EQ(stream.GetAvailableBytes(), stream.GetTotalBytes());
    }
}

TEST_F(FileStreamWritingTest, ACompressedStreamWritesItsFilesIntoItsMemoryFolder)
{
    const Fixture fixture = TwoFiles();
    const std::vector<uint8_t> compressed = CompressLzmaAlone(fixture.stream.bytes, 6);
    CompressedFileStreamMemory stream;
    stream.SetExpectedCRC(CRCOfFiles(fixture.files));
    FeedInPieces(stream, compressed, {64, 100});
    stream.FinishedFeeding();
    EXPECT_EQ(stream.GetError(), "");
    EXPECT_EQ(stream.GetDestinationFolder(), "mem:/CAB-0123");
    ExpectFilesInFolder(stream, "mem:/CAB-0123", fixture.files);
}

TEST_F(FileStreamWritingTest, NothingIsWrittenBeforeTheDirectoryIsComplete)
{
    const Fixture fixture = TwoFiles();
    UncompressedFileStream stream(fixture.stream.bytes.size());
    stream.FeedData(fixture.stream.bytes.data(), fixture.stream.directorySize - 1);
    EXPECT_EQ(stream.GetError(), "");
    EXPECT_TRUE(stream.GetEntries().empty());
    EXPECT_EQ(stream.GetDestinationFolder(), "");
    // The 2000 bytes are the directory's missing byte and 1999 more, too few to finish the first
    // file of 5000.
    stream.FeedData(fixture.stream.bytes.data() + fixture.stream.directorySize - 1, 2000);
    EXPECT_EQ(stream.GetDestinationFolder(), "mem:/CAB-0123");
    // The first file is open and partly written; the lock file marks the folder as in use.
    EXPECT_TRUE(stream.GetEntries()[0].path.empty());
    EXPECT_TRUE(FileExists("mem:/CAB-0123/__lock"));
}

TEST_F(FileStreamWritingTest, AStreamWhoseDirectoryNeverCompletesEndsWithAnError)
{
    const Fixture fixture = TwoFiles();
    UncompressedFileStream stored(fixture.stream.bytes.size());
    stored.FeedData(fixture.stream.bytes.data(), fixture.stream.directorySize - 1);
    stored.FinishedFeeding();
    EXPECT_EQ(stored.GetError(), FileStream::kIncompleteDirectoryError);
    EXPECT_TRUE(stored.GetEntries().empty());

    // The cut is made before compressing, so the LZMA data itself is whole. Only the directory's
    // last byte is missing, and both kinds of stream must report that with the same error.
    const std::vector<uint8_t> prefix(fixture.stream.bytes.begin(), fixture.stream.bytes.begin() + fixture.stream.directorySize - 1);
    const std::vector<uint8_t> compressed = CompressLzmaAlone(prefix, 6);
    CompressedFileStreamMemory packed;
    FeedInPieces(packed, compressed, {64});
    packed.FinishedFeeding();
    EXPECT_EQ(packed.GetError(), FileStream::kIncompleteDirectoryError);
}

TEST_F(FileStreamWritingTest, ACRCMismatchNamesBothValues)
{
    struct Case
    {
        std::vector<WebStreamFile> files;
        uint32_t expected;
        uint32_t calculated;
    };
    const std::vector<WebStreamFile> some = TwoFiles().files;
    const std::vector<WebStreamFile> emptyFiles = {{"level0", {}}, {"level1", {}}};
    const Case cases[] = {
        {some, 0x1234abcd, CRCOfFiles(some)},
        // Files of total length zero compare with the CRC of nothing.
        {emptyFiles, 0x99, CRC32End(CRC32Begin())},
    };
    for (const Case& c : cases)
    {
        const WebStreamDataStream data = BuildWebStreamDataStream(c.files);
        UncompressedFileStream stream(data.bytes.size());
        stream.SetExpectedCRC(c.expected);
        stream.FeedData(data.bytes.data(), data.bytes.size());
        // All the data is in, yet the mismatch stays unreported until the feed is declared
        // finished.
        EXPECT_EQ(stream.GetError(), "");
        stream.FinishedFeeding();
        EXPECT_EQ(stream.GetError(),
                  Format("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                         c.expected, c.calculated));
    }
}

TEST_F(FileStreamWritingTest, DestroyingAMemoryStreamRemovesItsFolder)
{
    const Fixture fixture = TwoFiles();
    std::string folder;
    {
        UncompressedFileStream stream(fixture.stream.bytes.size());
        stream.FeedData(fixture.stream.bytes.data(), fixture.stream.bytes.size());
        stream.FinishedFeeding();
        folder = stream.GetDestinationFolder();
        // Without this check the test would also pass for a folder that never existed.
        ASSERT_TRUE(DirectoryExists(folder.c_str()));
    }
    EXPECT_FALSE(DirectoryExists(folder.c_str()));
    EXPECT_FALSE(FileExists((folder + "/archive/CAB-0123").c_str()));
}

TEST_F(FileStreamWritingTest, MoreThanExpectedIsLoggedAndDropped)
{
    const Fixture fixture = TwoFiles();
    const uint64_t expected = fixture.stream.bytes.size() - 10;
    UncompressedFileStream stream(expected);
    LogCapture capture;
    stream.FeedData(fixture.stream.bytes.data(), fixture.stream.bytes.size());
    stream.FeedData(fixture.stream.bytes.data(), 5);
    EXPECT_TRUE(capture.Contains(Format("Processing more than expected, %d < %d", int(expected),
                                        int(fixture.stream.bytes.size()))));
    // The call that crosses the limit is counted whole, its ten surplus bytes included. The later
    // call of 5 bytes adds nothing, so the count stays at the full size.
    EXPECT_EQ(stream.GetAvailableBytes(), fixture.stream.bytes.size());
}
}

// A directory of thousands of one-byte files arriving a few bytes at a time: each entry is parsed
// once and each piece looks at the files it holds, not at the whole directory again.
TEST_F(FileStreamWritingTest, ManyFilesInSmallPiecesCostTheirOwnBytes)
{
    Fixture fixture;
    // The number is padded to five digits, so the last file, 4999, is file04999.bin. The seed
    // wraps at 256: file 1234 uses 1234 - 4 * 256 = 210.
    for (int i = 0; i < 5000; ++i)
        fixture.files.push_back({Format("archive/file%05d.bin", i), StreamsTest::Pattern(1, uint8_t(i))});
    fixture.stream = BuildWebStreamDataStream(fixture.files, 7);
    UncompressedFileStream stream(fixture.stream.bytes.size());
    stream.SetExpectedCRC(CRCOfFiles(fixture.files));
    // Building the data and computing the expected CRC are over by now; only feeding and finishing
    // are timed.
    const auto start = std::chrono::steady_clock::now();
    FeedInPieces(stream, fixture.stream.bytes, {7});
    stream.FinishedFeeding();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(stream.GetError(), "");
    const std::vector<FileStream::DirectoryEntry> entries = stream.GetEntries();
    ASSERT_EQ(entries.size(), fixture.files.size());
    EXPECT_EQ(entries.back().path, stream.GetDestinationFolder() + "/archive/file04999.bin");
    EXPECT_EQ(StreamsTest::ReadThroughFileLayer(entries[1234].path), std::string(1, char(fixture.files[1234].bytes[0])));
    // Re-reading the directory for every piece took minutes here.
    EXPECT_LT(seconds, 10.0);
}
