/*
 * Tests how a FileStream reads the directory at the head of a web stream, using a subclass that
 * stores no data. ReadDirectory has three outcomes here: all entries registered, more data needed,
 * or the directory refused for good; IsDirectoryRefused tells the last two apart. Further tests
 * cover the names chosen for memory folders and the extensions that mark serialized files.
 */
#include <gtest/gtest.h>
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/Tests/StreamsTestSupport.h"

namespace
{
// Only the directory and folder-name rules; nothing is written.
class DirectoryProbeStream : public FileStream
{
public:
    // The default limit stands for a data stream of unknown size; tests that need a bound pass
    // their own.
    explicit DirectoryProbeStream(uint64_t limit = UINT64_MAX) : m_Limit(limit) {}
    void FeedData(const uint8_t*, uint64_t) override {}
    void FinishedFeeding() override {}
    void Cancel() override {}
    int GetStreamKind() const override { return kUncompressedFileStream; }
    uint64_t GetTotalBytes() const override { return 0; }
    uint64_t GetAvailableBytes() const override { return 0; }

protected:
    bool PrepareDestination() override { return true; }
    bool FinishCaching() override { return true; }
    uint64_t DataStreamLimit() const override { return m_Limit; }

private:
    uint64_t m_Limit;
};

using DirectoryTest = StreamsTest;

TEST_F(DirectoryTest, ACompleteDirectoryRegistersItsEntriesWithNormalisedNames)
{
    // Each entry gives name, start and size. The empty second file and the third both start at
    // 110, where the first ends, so touching ranges do not count as overlapping.
    const std::vector<uint8_t> directory =
        BuildWebStreamDirectory({{"a//b/./c.assets", 100, 10}, {"x/../y.resource", 110, 0}, {"z\\w", 110, 5}});
    DirectoryProbeStream stream;
    ASSERT_TRUE(stream.ReadDirectory(directory.data(), directory.size()));
    const std::vector<FileStream::DirectoryEntry> entries = stream.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a/b/c.assets");
    EXPECT_EQ(entries[0].start, 100u);
    EXPECT_EQ(entries[0].end, 110u);
    EXPECT_EQ(entries[1].name, "y.resource");
    EXPECT_EQ(entries[2].name, "z/w");
    // Reading the directory sets names and ranges only; no path is given, as no destination has
    // been prepared.
    EXPECT_TRUE(entries[0].path.empty());
    EXPECT_EQ(stream.GetError(), "");

    // Read again, the directory replaces what was registered.
    ASSERT_TRUE(stream.ReadDirectory(directory.data(), directory.size()));
    EXPECT_EQ(stream.GetEntries().size(), 3u);
    // No files at all is a complete, empty directory.
    const std::vector<uint8_t> empty = BuildWebStreamDirectory({});
    EXPECT_TRUE(stream.ReadDirectory(empty.data(), empty.size()));
    EXPECT_TRUE(stream.GetEntries().empty());
}

TEST_F(DirectoryTest, EveryShorterPrefixIsIncomplete)
{
    const std::vector<uint8_t> directory = BuildWebStreamDirectory({{"first", 40, 3}, {"second", 43, 4}});
    // Cuts the directory after every possible byte count, from none to all but the last byte, with
    // a new stream each time so that no state carries over.
    for (size_t length = 0; length < directory.size(); ++length)
    {
        std::vector<uint8_t> prefix(directory.begin(), directory.begin() + ptrdiff_t(length));
        DirectoryProbeStream stream;
        EXPECT_FALSE(stream.ReadDirectory(prefix.data(), prefix.size())) << length;
        EXPECT_EQ(stream.GetError(), "Invalid Orlen Web File (Can't read Directory).") << length;
        // Incomplete is not refused: the error text is set, but the same directory may still be
        // read once more bytes arrive.
        EXPECT_FALSE(stream.IsDirectoryRefused());
    }
}

TEST_F(DirectoryTest, NamesAndRangesThatCannotBeValidAreRefused)
{
    struct Case
    {
        const char* what;
        std::vector<WebStreamDirectoryEntry> entries;
        uint64_t limit;
    };
    // Names are judged after normalising, so "./__lock" is caught as "__lock", and they are
    // compared without regard to case. The end of "huge" would be 100 + 4294967280 = 4294967380,
    // which does not fit in 32 bits; the end of "long" is 150, past its limit of 120. A start of 2
    // lies within the directory's own bytes.
    const Case cases[] = {
        {"a parent reference", {{"../outside", 100, 1}}, UINT64_MAX},
        {"a parent reference after resolving", {{"a/../../outside", 100, 1}}, UINT64_MAX},
        {"a parent reference with backslashes", {{"a\\..\\..\\outside", 100, 1}}, UINT64_MAX},
        {"an absolute name", {{"/etc/passwd", 100, 1}}, UINT64_MAX},
        {"a handler prefix", {{"mem:/other/file", 100, 1}}, UINT64_MAX},
        {"an empty name", {{"", 100, 1}}, UINT64_MAX},
        {"a name of a folder", {{"folder/", 100, 1}}, UINT64_MAX},
        {"the cache's info file", {{"__info", 100, 1}}, UINT64_MAX},
        {"the cache's lock file", {{"./__lock", 100, 1}}, UINT64_MAX},
        {"one name twice in other case", {{"Level0", 100, 1}, {"level0", 101, 1}}, UINT64_MAX},
        {"a file inside the directory", {{"early", 2, 1}}, UINT64_MAX},
        {"overlapping files", {{"one", 100, 10}, {"two", 105, 10}}, UINT64_MAX},
        {"files out of order", {{"one", 200, 10}, {"two", 100, 10}}, UINT64_MAX},
        {"an end beyond 32 bits", {{"huge", 100, 0xFFFFFFF0u}}, UINT64_MAX},
        {"an end past the data stream", {{"long", 100, 50}}, 120},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> directory = BuildWebStreamDirectory(c.entries);
        DirectoryProbeStream stream(c.limit);
        EXPECT_FALSE(stream.ReadDirectory(directory.data(), directory.size())) << c.what;
        EXPECT_TRUE(stream.IsDirectoryRefused()) << c.what;
        EXPECT_EQ(stream.GetError(), FileStream::kInvalidDirectoryError) << c.what;
        // One bad entry rejects the whole directory: in the overlap case even "one", valid by
        // itself, is not registered.
        EXPECT_TRUE(stream.GetEntries().empty()) << c.what;
    }
}

TEST_F(DirectoryTest, AFileCountTheDataStreamCannotHoldIsRefusedBeforeReading)
{
    // The count is big-endian, so these bytes mean 0x10000000. A data stream of 1000 bytes has no
    // room for that many entries, which is known before any of them is read.
    const uint8_t count[] = {0x10, 0, 0, 0}; // 268 million entries
    DirectoryProbeStream bounded(1000);
    EXPECT_FALSE(bounded.ReadDirectory(count, sizeof(count)));
    EXPECT_TRUE(bounded.IsDirectoryRefused());
    // Without a known size it can only wait for more data.
    DirectoryProbeStream unbounded;
    // The same bytes with no limit are merely incomplete.
    EXPECT_FALSE(unbounded.ReadDirectory(count, sizeof(count)));
    EXPECT_FALSE(unbounded.IsDirectoryRefused());
}

TEST_F(DirectoryTest, MemoryFolderNamesFollowTheFirstEntry)
{
    // The memory file system must be mounted first, because choosing a name also creates the
    // folder.
    GetFileSystem().MountMemoryFileSystem();
    struct Case
    {
        const char* firstName;
        const char* folder;
    };
    // The order matters, as folders from earlier cases remain. The first three names are used
    // without their leading path. Other names take the next number, and so does the repeated
    // "archive/CAB-abc"; numbers advance only when used, so "level0" still gets 1.
    const Case cases[] = {
        {"archive/CAB-abc", "mem:/CAB-abc"},
        {"BuildPlayer-level1", "mem:/BuildPlayer-level1"},
        {"x/CustomAssetBundle-77", "mem:/CustomAssetBundle-77"},
        {"level0", "mem:/OrlenWebStream-1"},
        {"archive/CAB-abc", "mem:/OrlenWebStream-2"}, // its own folder exists by now
        {"mainData", "mem:/OrlenWebStream-3"},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> directory = BuildWebStreamDirectory({{c.firstName, 100, 1}});
        DirectoryProbeStream stream;
        ASSERT_TRUE(stream.ReadDirectory(directory.data(), directory.size()));
        EXPECT_EQ(stream.MakeMemoryFolderName("mem:/"), c.folder) << c.firstName;
        EXPECT_TRUE(DirectoryExists(c.folder)) << c.folder;
    }
    DirectoryProbeStream noEntries;
    // Without an entry there is no name to follow, so the numbered form is used and the count
    // continues at 4.
    EXPECT_EQ(noEntries.MakeMemoryFolderName("mem:/"), "mem:/OrlenWebStream-4");
}

TEST(SerializedFileName, ExtensionsDecideTheKind)
{
    struct Case
    {
        const char* name;
        bool serialized;
    };
    // Names without an extension count as serialized, and so do both asset extensions. The dot in
    // "folder.v2/level0" belongs to the folder, so only the last path component may be searched
    // for an extension.
    const Case cases[] = {
        {"mainData", true},          {"sharedassets0.assets", true}, {"CAB-1.sharedAssets", true},
        {"folder.v2/level0", true},  {"CAB-1.resource", false},      {"notes.txt", false},
        {"archive/CAB-1.resS", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSerializedFileName(c.name), c.serialized) << c.name;
}
}
