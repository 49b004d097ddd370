#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Files/FileSystem/File.h"

// The download cache keeps unpacked web streams on disk under "OrlenCache" in the app's Library
// folder: one cache folder ("Shared") with an "__info" file, and in it one folder per cached
// download, named by the SHA-1 of its key, holding the contained files, an "__info" file and, while
// it is written, "__lock". Writes go to "Temp/<GUID>" first and are moved into place when complete.

inline constexpr const char* kCachingRootFolderName = "OrlenCache";
inline constexpr const char* kCacheTempFolderName = "Temp";
inline constexpr const char* kSharedCacheName = "Shared";
inline constexpr const char* kCacheInfoFileName = "__info";
inline constexpr const char* kCacheLockFileName = "__lock";
inline constexpr uint32_t kCacheExpirationDelay = 12960000; // 150 days in seconds
inline constexpr uint64_t kUnlimitedCacheBytes = 9223372036854775807ull;

// The refusals of the cache steps, as the stream's error.
inline constexpr const char* kCacheRemoveExistingError = "Couldn't remove existing cached file.";
inline constexpr const char* kCacheNoSpaceError = "Not enough space in cache to write file.";
inline constexpr const char* kCacheCreateDirectoryError = "Couldn't create cache directory!";
inline constexpr const char* kCacheWriteHeaderError = "Couldn't write cache header file.";
inline constexpr const char* kCacheMoveError = "Couldn't move cache data into place.";

// Seconds since 1970: the system clock, or the clock a test installs (null restores the system's).
using CacheTimeFunction = uint64_t (*)();
CacheTimeFunction GetCacheTimeFunction();
void SetCacheTimeFunctionForTesting(CacheTimeFunction function);
uint64_t GetCacheTime();

class DownloadCache
{
public:
    struct CacheEntry
    {
        std::string path; // the entry folder
        uint64_t size = 0;
        uint64_t time = 0;
    };

    DownloadCache();
    ~DownloadCache(); // stops and joins the index thread
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    // Reads the cache's info file for its expiry and, with readIndex, indexes its entries on the
    // "ReadCacheIndex" thread.
    void Open(const std::string& name, bool readIndex);
    // Registers a finished entry folder; one older than the expiration delay is deleted instead.
    void AddEntry(const std::string& folder, uint64_t size);
    void TouchEntry(const std::string& folder, uint64_t time);
    // Evicts the oldest entries that are neither locked nor in use until `needed` bytes are free.
    bool FreeSpace(uint64_t needed);
    void WriteCacheInfo(bool refreshExpiry);
    // caching root / name / folder, created with its parents when `create` is set.
    std::string GetFolder(const std::string& folder, bool create) const;

    // Folders that eviction must leave alone while a bundle uses them.
    void MarkFolderInUse(const std::string& folder);
    void ReleaseFolder(const std::string& folder);
    size_t GetFoldersInUseCount() const;

    // Waits for the index thread (tests, and callers that need the complete index).
    void WaitForIndex();
    bool IsIndexComplete() const;

    const std::string& GetName() const { return m_Name; }
    uint64_t GetExpiresAt() const;
    uint64_t GetBytesUsed() const;
    uint64_t GetFreeBytes() const;
    uint64_t GetMaximumBytes() const;
    void SetMaximumBytes(uint64_t bytes);
    uint32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    std::vector<CacheEntry> GetEntries() const; // oldest first
    // Drops an entry whose folder was deleted outside eviction (an entry written anew).
    void RemoveEntry(const std::string& folder);

private:
    friend class CachingManager;
    static void* IndexThreadEntry(void* userData);
    void ReadIndex();
    void InsertEntry(CacheEntry entry);
    uint64_t FreeBytesLocked() const; // m_Mutex held
    bool HasRoomLocked(uint64_t needed) const; // m_Mutex held

    std::string m_Name;
    uint64_t m_ExpiresAt = 2147483647;
    uint64_t m_BytesUsed = 0;
    uint64_t m_MaximumBytes = kUnlimitedCacheBytes;
    uint32_t m_ExpirationDelay = kCacheExpirationDelay;
    Thread m_IndexThread;
    mutable Mutex m_Mutex;
    std::atomic<bool> m_IndexComplete{true};
    // Ordered by time; equal times keep their insertion order.
    std::multimap<uint64_t, CacheEntry> m_Entries;
    std::set<std::string> m_FoldersInUse;
};

// The process's cache: "Shared", without a size limit. Created at first use.
class CachingManager
{
public:
    CachingManager() = default;
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    void Initialize();
    void SetCache(const std::string& name, uint64_t maximumBytes);
    DownloadCache& GetCache() { return *m_Cache; }
    void ReleaseFolder(const std::string& folder);

private:
    DownloadCache* m_Cache = nullptr;
};

CachingManager& GetCachingManager();
// Ends the caching manager (engine shutdown, and tests that need a fresh one).
void DestroyCachingManager();

// The app's Library folder / "OrlenCache"; empty when the shell gives no Library folder.
std::string GetCachingRoot();
// caching root / subfolder, created with its parents when `create` is set; empty when that fails.
std::string GetCachingPath(const std::string& subfolder, bool create);
// The entry name of a download: the SHA-1, as 40 lower-case hex digits, of the URL's last path
// component without its query, followed by the hash's 32 hex digits when the hash is not zero.
std::string GetCacheFolderNameForURL(const std::string& url, uint64_t hashLow, uint64_t hashHigh);
// A new "Temp/<GUID>" folder (created with its parents), or empty.
std::string CreateTempCacheFolder();
// Deletes the temp folders whose writer is gone (start-up).
void CleanTempCacheFolder();
bool ReadEntryInfo(const std::string& folder, uint64_t* time, std::vector<std::string>* names);
// The number of bytes written; 0 on failure.
uint32_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& names, uint64_t time);
uint32_t WriteEntryInfoNow(const std::string& folder, const std::vector<std::string>& names);
bool MoveCacheFolderIntoPlace(const std::string& from, const std::string& to);
uint64_t GetFolderSize(const std::string& path);

// The cache steps of the disk-cache streams. PrepareCacheDestination makes the temp folder a
// stream writes into, after removing an older entry of the same name and freeing space for `size`
// bytes; MoveCacheDestinationIntoPlace moves a described folder to its entry, marks its files as
// excluded from backup, reports it on the console and registers it. Both leave the refusal text in
// `error` and answer false on failure.
bool PrepareCacheDestination(const std::string& url, uint64_t hashLow, uint64_t hashHigh, uint64_t size,
                             std::string& folder, std::string& error);
bool MoveCacheDestinationIntoPlace(const std::string& url, uint64_t hashLow, uint64_t hashHigh, uint32_t bytesWritten,
                                   const std::vector<std::string>& names, const std::string& folder,
                                   std::string& target, std::string& error);

// Held by a bundle loaded from a cache entry: keeps the folder out of eviction and holds its
// "__lock" open. Destroying it closes and deletes "__lock" and releases the folder.
class CachedFolderLock
{
public:
    CachedFolderLock(const std::string& folder, std::vector<std::string> names);
    ~CachedFolderLock();
    CachedFolderLock(const CachedFolderLock&) = delete;
    CachedFolderLock& operator=(const CachedFolderLock&) = delete;

    const std::string& GetFolder() const { return m_Folder; }
    const std::vector<std::string>& GetNames() const { return m_Names; }

private:
    std::string m_Folder;
    std::vector<std::string> m_Names;
    File m_LockFile;
};
