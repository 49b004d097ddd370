/*
 * Tests the on-disk download cache under a fixture folder: entry naming, info files, the index and
 * its expiry, eviction, temp folder clean-up, and the streams that write new entries. An entry is
 * a folder below Shared with its data and an info file; a stream first fills a locked folder below
 * Temp and moves it into place when feeding ends. Tests that prepare folders by hand do so before
 * first asking for the caching manager, since start-up clean-up and indexing work on what is
 * already there. Time comes from the fixture's s_Now, so ages are exact.
 */
#include <gtest/gtest.h>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/Streams/CompressedFileStreamDiskCache.h"
#include "Runtime/Files/Streams/Tests/StreamsTestSupport.h"
#include "Runtime/Files/Streams/UncompressedFileStreamDiskCache.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Platform/Shell/Sha1.h"

namespace
{
using DownloadCacheThreadTest = StreamsTest;

// Computes the expected folder name independently of the cache code: two lower-case digits per
// byte, high half first, so 0x3f gives "3f".
std::string Sha1HexForTest(const std::string& text)
{
    uint8_t digest[plat::kSha1DigestLength];
    plat::ComputeSha1(text.data(), text.size(), digest);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : digest)
    {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// Holds an exclusive lock on a file, as another process writing it would.
class HeldLock
{
public:
    // An flock lock belongs to the open file description, so another open of the same path
    // conflicts with it even inside this process. The file is created if it is missing.
    explicit HeldLock(const std::string& path) : m_Descriptor(open(path.c_str(), O_CREAT | O_RDWR, 0644))
    {
        EXPECT_EQ(flock(m_Descriptor, LOCK_EX), 0);
    }
    // Closing the only descriptor also drops the lock.
    ~HeldLock() { close(m_Descriptor); }

private:
    int m_Descriptor;
};

// Builds a complete entry on disk without going through a stream, with a data file of the given
// size and an info file holding the given time. Callers make their entries before the cache is
// indexed.
std::string MakeEntry(const std::string& name, uint64_t time, size_t size)
{
    const std::string folder = GetCachingPath(std::string("Shared/") + name, true);
    WriteFileDirectly(folder + "/data", std::string(size, 'x'));
    EXPECT_GT(WriteEntryInfo(folder, {"data"}, time), 0u);
    return folder;
}

TEST_F(DownloadCacheThreadTest, EntryNamesAreTheSHA1OfTheLastComponentWithoutItsQuery)
{
    const Hash128 hash(0x0123456789abcdefull, 0xfedcba9876543210ull);
    // Only "bundle.pack" is hashed: host, path and query are dropped, so the same file name on two
    // servers shares one entry.
    EXPECT_EQ(GetCacheFolderNameForURL("http://host/path/bundle.pack?v=1", 0, 0), Sha1HexForTest("bundle.pack"));
    EXPECT_EQ(GetCacheFolderNameForURL("http://host/path/bundle.pack?v=1", 0, 0),
              GetCacheFolderNameForURL("https://other/bundle.pack?v=2", 0, 0));
    // A nonzero hash is appended as text before hashing, which gives each version of a bundle its
    // own folder; a hash of 0, 0 adds nothing.
    EXPECT_EQ(GetCacheFolderNameForURL("http://host/bundle.pack", hash.u64[0], hash.u64[1]),
              Sha1HexForTest("bundle.pack" + Hash128ToString(hash)));
    EXPECT_NE(GetCacheFolderNameForURL("http://host/bundle.pack", 1, 0), GetCacheFolderNameForURL("http://host/bundle.pack", 0, 0));
    EXPECT_NE(GetCacheFolderNameForURL("http://host/a.pack", 0, 0), GetCacheFolderNameForURL("http://host/b.pack", 0, 0));
    // A SHA-1 digest has 20 bytes, hence 40 hex digits even for a one-letter name.
    EXPECT_EQ(GetCacheFolderNameForURL("x", 0, 0).size(), 40u);
}

TEST_F(DownloadCacheThreadTest, FoldersLieUnderTheLibrary)
{
    EXPECT_EQ(GetCachingRoot(), m_Folder.Join("Library/OrlenCache"));
    // With false the path is only composed, as the missing folder below shows; with true it is
    // created along with its parents.
    EXPECT_EQ(GetCachingPath("Shared", false), m_Folder.Join("Library/OrlenCache/Shared"));
    EXPECT_FALSE(PathExistsDirectly(m_Folder.Join("Library/OrlenCache/Shared")));
    EXPECT_EQ(GetCachingPath("Shared/x", true), m_Folder.Join("Library/OrlenCache/Shared/x"));
    EXPECT_TRUE(PathExistsDirectly(m_Folder.Join("Library/OrlenCache/Shared/x")));
    const std::string temp = CreateTempCacheFolder();
    EXPECT_EQ(temp.rfind(m_Folder.Join("Library/OrlenCache/Temp/"), 0), 0u) << temp;
    // The generated name has 32 characters, and a second call must give a different folder.
    EXPECT_EQ(GetLastPathNameComponent(temp).size(), 32u);
    EXPECT_TRUE(DirectoryExists(temp.c_str()));
    EXPECT_NE(CreateTempCacheFolder(), temp);
}

TEST_F(DownloadCacheThreadTest, EntryInfoFilesRoundTripAndBadOnesAreInvalid)
{
    const std::string folder = GetCachingPath("Shared/e", true);
    // The result is the number of bytes written: 3 for the first line, 5 for the time, 2 for the
    // count, then 6 and 15 for the names, 31 in all.
    EXPECT_EQ(WriteEntryInfo(folder, {"CAB-1", "CAB-1.resource"}, 1234), 31u);
    EXPECT_EQ(ReadFileDirectly(folder + "/__info"), "-1\n1234\n2\nCAB-1\nCAB-1.resource\n");
    uint64_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadEntryInfo(folder, &time, &names));
    EXPECT_EQ(time, 1234u);
    EXPECT_EQ(names, (std::vector<std::string>{"CAB-1", "CAB-1.resource"}));

    // Reading with a null name list needs just the first line, the time and the count; asking for
    // names also needs as many names as counted. A file can therefore be valid for one use and not
    // for the other.
    struct Case
    {
        const char* text;
        bool validForTime;
        bool validWithNames;
    };
    const Case cases[] = {
        {"0\n5\n1\nname\n", false, false},     // line 1 must be negative
        {"-1\n5\n2\n", true, false},           // a count but no names
        {"-1\n5\n2\na\n", true, false},        // fewer names than counted
        {"-1\n\n5\n\n1\na\nextra\n", true, true}, // empty lines skipped, extra lines ignored
        {"-1\n5\n", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        // Each text replaces the previous info file, so the cases do not affect one another.
        WriteFileDirectly(folder + "/__info", c.text);
        EXPECT_EQ(ReadEntryInfo(folder, &time, nullptr), c.validForTime) << c.text;
        std::vector<std::string> read;
        EXPECT_EQ(ReadEntryInfo(folder, &time, &read), c.validWithNames) << c.text;
    }
}

TEST_F(DownloadCacheThreadTest, TheIndexDropsEntriesOlderThan150DaysAndOrdersTheRestByAge)
{
    const uint64_t day = 86400;
    // The two ages lie one day on either side of the 150-day limit, so the test pins where expiry
    // begins.
    const std::string old = MakeEntry("old", s_Now - 151 * day, 10);
    const std::string recent = MakeEntry("recent", s_Now - 149 * day, 20);
    const std::string newest = MakeEntry("newest", s_Now - 1, 30);
    // This folder gets data but no info file. It must be kept with a time of 0, not be dropped as
    // infinitely old.
    const std::string unreadable = GetCachingPath("Shared/unreadable", true);
    WriteFileDirectly(unreadable + "/data", "yy");

    DownloadCache& cache = GetCachingManager().GetCache();
    // Indexing must be complete before the checks, because it is what removes the expired folder
    // and fills the entry list.
    cache.WaitForIndex();
    ASSERT_TRUE(cache.IsIndexComplete());
    EXPECT_FALSE(PathExistsDirectly(old));
    const std::vector<DownloadCache::CacheEntry> entries = cache.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, unreadable); // no time: first
    EXPECT_EQ(entries[1].path, recent);
    EXPECT_EQ(entries[2].path, newest);
    // An entry's size includes its info file, not just the 20 data bytes.
    EXPECT_EQ(entries[1].size, 20u + ReadFileDirectly(recent + "/__info").size());
    EXPECT_EQ(cache.GetBytesUsed(), entries[0].size + entries[1].size + entries[2].size);
    // The default limit is 2^63 - 1, the largest signed 64-bit value.
    EXPECT_EQ(cache.GetMaximumBytes(), 9223372036854775807ull);
    // The cache's info file: the expiry, 1, the oldest entry's time.
    EXPECT_EQ(ReadFileDirectly(GetCachingPath("Shared/__info", false)),
              std::to_string(s_Now + 12960000) + "\n1\n0\n");
}

TEST_F(DownloadCacheThreadTest, EvictionTakesTheOldestFirstAndSkipsLockedAndUsedFolders)
{
    // The times 50 to 300 fix the eviction order: locked, oldest, inuse, middle, newest.
    const std::string locked = MakeEntry("locked", 50, 100);
    const std::string oldest = MakeEntry("oldest", 100, 100);
    const std::string inUse = MakeEntry("inuse", 150, 100);
    const std::string middle = MakeEntry("middle", 200, 100);
    const std::string newest = MakeEntry("newest", 300, 100);
    // Moves the clock close to the entries' small times, so that they are not taken for expired
    // when the cache is indexed.
    s_Now = 1000;
    DownloadCache& cache = GetCachingManager().GetCache();
    cache.WaitForIndex();
    const uint64_t used = cache.GetBytesUsed();
    // With the maximum equal to the used bytes nothing is free, so every byte asked for below must
    // come from eviction.
    cache.SetMaximumBytes(used);
    cache.MarkFolderInUse(inUse);
    HeldLock lock(locked + "/data");

    // Every entry but the first has an info file of the same length.
    const uint64_t entrySize = cache.GetEntries()[1].size;
    // One byte more than an entry forces two evictions. The locked and the used folder are passed
    // over, so "oldest" and "middle" go and "newest" survives.
    ASSERT_TRUE(cache.FreeSpace(entrySize + 1));
    EXPECT_TRUE(PathExistsDirectly(locked));
    EXPECT_FALSE(PathExistsDirectly(oldest));
    EXPECT_TRUE(PathExistsDirectly(inUse));
    EXPECT_FALSE(PathExistsDirectly(middle));
    EXPECT_TRUE(PathExistsDirectly(newest));
    EXPECT_EQ(cache.GetBytesUsed(), used - 2 * entrySize);

    // Touching moves an entry to its new age; what is locked or used is never freed.
    cache.TouchEntry(newest, 10);
    // A time of 10 is below the 50 of the locked entry, so the former newest now leads the list.
    EXPECT_EQ(cache.GetEntries()[0].path, newest);
    // The request needs the whole cache emptied, which the two protected entries prevent. The
    // result is false, yet the evictable entry has still been removed.
    EXPECT_FALSE(cache.FreeSpace(used));
    EXPECT_TRUE(PathExistsDirectly(locked));
    EXPECT_TRUE(PathExistsDirectly(inUse));
    EXPECT_FALSE(PathExistsDirectly(newest));
    // Releasing the folder makes it evictable again; the request still fails because the locked
    // entry remains.
    cache.ReleaseFolder(inUse);
    EXPECT_FALSE(cache.FreeSpace(used));
    EXPECT_FALSE(PathExistsDirectly(inUse));
}

// A maximum lowered below what the cache holds leaves nothing free: eviction goes on until the
// need fits under the new maximum, a need of nothing included.
TEST_F(DownloadCacheThreadTest, AMaximumBelowTheUsedBytesEvictsDownToIt)
{
    const std::string oldest = MakeEntry("oldest", 100, 100);
    const std::string middle = MakeEntry("middle", 200, 100);
    const std::string newest = MakeEntry("newest", 300, 100);
    s_Now = 1000;
    DownloadCache& cache = GetCachingManager().GetCache();
    cache.WaitForIndex();
    // The names "oldest", "middle" and "newest" are not stored in the info files, and the times
    // all have three digits, so the three entries have equal sizes.
    const uint64_t entrySize = cache.GetEntries()[0].size;
    ASSERT_EQ(cache.GetBytesUsed(), 3 * entrySize);
    cache.SetMaximumBytes(entrySize);
    // Three entries are held against a limit of one. Free space must read 0 instead of wrapping
    // round as an unsigned difference.
    EXPECT_EQ(cache.GetFreeBytes(), 0u) << "used bytes above the maximum leave none free";
    // Two entries have to go before the used bytes fit under the limit, even though no room is
    // asked for.
    ASSERT_TRUE(cache.FreeSpace(0));
    EXPECT_FALSE(PathExistsDirectly(oldest));
    EXPECT_FALSE(PathExistsDirectly(middle));
    EXPECT_TRUE(PathExistsDirectly(newest));
    EXPECT_EQ(cache.GetBytesUsed(), entrySize);
    // The last entry fills the limit exactly, so a single extra byte costs that entry as well.
    ASSERT_TRUE(cache.FreeSpace(1));
    EXPECT_FALSE(PathExistsDirectly(newest));
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
    EXPECT_EQ(cache.GetFreeBytes(), entrySize);
    cache.SetMaximumBytes(kUnlimitedCacheBytes);
}

TEST_F(DownloadCacheThreadTest, StaleTempFoldersGoAtStartUpAndLockedOnesStay)
{
    // The three folders cover no lock file, a lock file that nobody holds, and one that is held.
    // Only the held lock protects a folder; the mere presence of the file does not.
    const std::string stale = GetCachingPath("Temp/stale", true);
    WriteFileDirectly(stale + "/file", "x");
    const std::string staleWithLock = GetCachingPath("Temp/stalelock", true);
    WriteFileDirectly(staleWithLock + "/__lock", "");
    const std::string writing = GetCachingPath("Temp/writing", true);
    WriteFileDirectly(writing + "/__lock", "");
    HeldLock lock(writing + "/__lock");

    // The first use of the manager runs the clean-up, so the folders and the lock must be in place
    // before this call.
    GetCachingManager();
    EXPECT_FALSE(PathExistsDirectly(stale));
    EXPECT_FALSE(PathExistsDirectly(staleWithLock));
    EXPECT_TRUE(PathExistsDirectly(writing));
}

TEST_F(DownloadCacheThreadTest, ACacheStreamWritesATempFolderAndMovesItIntoPlace)
{
    const std::vector<WebStreamFile> files = {{"CAB-77", Pattern(4000, 4)}, {"sub/CAB-77.resource", Pattern(10, 5)}};
    const WebStreamDataStream data = BuildWebStreamDataStream(files);
    const std::string url = "http://127.0.0.1/bundles/pack.bin?x=1";
    // Composed without creating it, so the folder can only come from the stream.
    const std::string target = GetCachingPath("Shared/" + GetCacheFolderNameForURL(url, 0, 0), false);
    // Both passes use the same URL, so the compressed one also tests replacing an existing entry.
    for (bool compressed : {false, true})
    {
        std::unique_ptr<FileStream> stream;
        std::vector<uint8_t> bytes = data.bytes;
        if (compressed)
        {
            stream = std::make_unique<CompressedFileStreamDiskCache>(url, 0, 0);
            bytes = CompressLzmaAlone(data.bytes);
        }
        else
        {
            stream = std::make_unique<UncompressedFileStreamDiskCache>(data.bytes.size(), url, 0, 0);
        }
        LogCapture capture;
        // The first piece must hold the whole directory, as the temp folder is checked right after
        // it. Both inputs must be at least 3000 bytes long, because the rest is passed as an
        // unsigned difference.
        stream->FeedData(bytes.data(), 3000);
        const std::string temp = stream->GetDestinationFolder();
        EXPECT_EQ(temp.rfind(GetCachingPath("Temp/", false), 0), 0u) << temp;
        EXPECT_TRUE(PathExistsDirectly(temp + "/__lock"));
        // The writer holds its lock: a start-up clean-up (of another process) leaves the folder.
        EXPECT_TRUE(IsFileLocked(temp.c_str()));
        // Runs the start-up clean-up while the stream is still writing; only the held lock keeps
        // the half-written folder alive.
        CleanTempCacheFolder();
        EXPECT_TRUE(PathExistsDirectly(temp + "/__lock"));
        stream->FeedData(bytes.data() + 3000, bytes.size() - 3000);
        // Finishing writes the info file, removes the lock file and moves the folder, so the temp
        // path must be gone afterwards.
        stream->FinishedFeeding();
        EXPECT_EQ(stream->GetError(), "");
        EXPECT_FALSE(PathExistsDirectly(temp));
        // Compared inside EXPECT_TRUE, so a mismatch does not print 4000 raw bytes.
        EXPECT_TRUE(ReadFileDirectly(target + "/CAB-77") == std::string(files[0].bytes.begin(), files[0].bytes.end()));
        EXPECT_FALSE(PathExistsDirectly(target + "/__lock"));
        std::vector<std::string> names;
        ASSERT_TRUE(ReadEntryInfo(target, nullptr, &names));
        EXPECT_EQ(names, (std::vector<std::string>{"CAB-77", "sub/CAB-77.resource"}));
        EXPECT_EQ(capture.Console(), url + " cached to " + target + "\n");
        // After the move the registered paths must name the final folder, with the entry's
        // subfolder kept.
        EXPECT_EQ(stream->GetEntries()[1].path, target + "/sub/CAB-77.resource");
        // The entry stays when the stream goes.
        stream.reset();
        EXPECT_TRUE(PathExistsDirectly(target + "/CAB-77"));
        const std::vector<DownloadCache::CacheEntry> entries = GetCachingManager().GetCache().GetEntries();
        ASSERT_EQ(entries.size(), 1u); // the second write replaced the first
        EXPECT_EQ(entries[0].path, target);
        EXPECT_EQ(entries[0].time, s_Now);
    }
}

// Refuses to write any info file below its root, as a full or read-only disk would.
class InfoRefusingFileSystem : public RefusingLocalFileSystem
{
public:
    using RefusingLocalFileSystem::RefusingLocalFileSystem;
    // Off at first, so that one case can switch the refusal on and off while the file system stays
    // mounted.
    bool refuseInfo = false;
    bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) override
    {
        const std::string path = entry->path;
        // The suffix has 7 characters; the length check comes first because size() - 7 would wrap
        // for shorter paths. Reading info files is still allowed.
        if (refuseInfo && mode != kFileOpenRead && path.size() >= 7 && path.compare(path.size() - 7, 7, "/__info") == 0)
            return false;
        return RefusingLocalFileSystem::Open(entry, mode, flags);
    }
};

// Stands in for the pause between retries, so that refused operations fail without waiting.
void NoRetryPause(double) {}

TEST_F(DownloadCacheThreadTest, RefusalsLeaveTheirTexts)
{
    const std::vector<WebStreamFile> files = {{"CAB-1", Pattern(500, 1)}};
    const WebStreamDataStream data = BuildWebStreamDataStream(files);
    const std::string url = "http://h/refused";
    const std::string target = GetCachingPath("Shared/" + GetCacheFolderNameForURL(url, 0, 0), false);
    // The index is finished before the refusing file system is mounted, so indexing does not run
    // through it.
    GetCachingManager().GetCache().WaitForIndex();
    InfoRefusingFileSystem refusing(GetCachingRoot());
    GetFileSystem().Mount(&refusing);
    const RetrySleepFunction previousSleep = GetRetrySleepFunction();
    SetRetrySleepFunctionForTesting(&NoRetryPause);

    // Each case sets up one obstacle, names the error it must cause, and removes the obstacle
    // again. failsAtFinish tells whether the error appears while data is fed or only in
    // FinishedFeeding.
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        bool failsAtFinish;
        const char* error;
        std::function<void()> restore;
    };
    const std::string temp = GetCachingPath("Temp", false);
    // The lambdas capture by reference, so target, temp and refusing must outlive this array. The
    // limit of 100 bytes is below the 500-byte file alone, so that download can never fit.
    const Case cases[] = {
        {"an old entry that cannot be removed",
         [&] { GetCachingPath("Shared/" + GetLastPathNameComponent(target), true); refusing.refuseDeletes.insert(target); },
         false, "Couldn't remove existing cached file.",
         [&] { refusing.refuseDeletes.clear(); DeleteFileOrDirectory(target.c_str()); }},
        {"a limit below the download", [&] { GetCachingManager().GetCache().SetMaximumBytes(100); }, false,
         "Not enough space in cache to write file.",
         [&] { GetCachingManager().GetCache().SetMaximumBytes(kUnlimitedCacheBytes); }},
        {"a file where the temp folders go",
         [&] { DeleteFileOrDirectory(temp.c_str()); WriteFileDirectly(temp, "not a folder"); }, false,
         "Couldn't create cache directory!", [&] { unlink(temp.c_str()); }},
        {"an info file that cannot be written", [&] { refusing.refuseInfo = true; }, true,
         "Couldn't write cache header file.", [&] { refusing.refuseInfo = false; }},
        {"a cache folder that is a file",
         [&] { DeleteFileOrDirectory(GetCachingPath("Shared", false).c_str()); WriteFileDirectly(GetCachingPath("Shared", false), "x"); },
         true, "Couldn't move cache data into place.", [&] { unlink(GetCachingPath("Shared", false).c_str()); }},
    };
    for (const Case& c : cases)
    {
        c.arrange();
        std::string folder;
        {
            // The stream lives in an inner scope, so its destructor has run before the folder is
            // checked; the folder name is copied out for that reason.
            UncompressedFileStreamDiskCache stream(data.bytes.size(), url, 0, 0);
            stream.FeedData(data.bytes.data(), data.bytes.size());
            if (c.failsAtFinish)
            {
                // Feeding must succeed here, which shows that the obstacle is met only at the end.
                EXPECT_EQ(stream.GetError(), "") << c.what;
                stream.FinishedFeeding();
            }
            EXPECT_EQ(stream.GetError(), c.error) << c.what;
            folder = stream.GetDestinationFolder();
        }
        // What the refused stream made goes with it.
        if (!folder.empty())
        {
            EXPECT_FALSE(PathExistsDirectly(folder)) << c.what;
        }
        // Undone before the next case, since all of them share the cache, the URL and the mounted
        // file system.
        c.restore();
    }
    EXPECT_FALSE(PathExistsDirectly(target));
    SetRetrySleepFunctionForTesting(previousSleep);
    // The file system is a local object, so it must be unmounted before it goes out of scope.
    GetFileSystem().Unmount(&refusing);
}
}
