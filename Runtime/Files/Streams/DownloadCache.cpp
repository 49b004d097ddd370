/*
 * Makes, indexes and evicts the on-disk entries of cached downloads. A writer calls
 * PrepareCacheDestination, which clears an older entry, makes room and hands out a temp folder;
 * once that folder is filled, MoveCacheDestinationIntoPlace gives it its final name and adds it to
 * the index. Meanwhile a thread started by Open fills the same index from disk, so the entry list,
 * the byte count and the in-use set are shared under m_Mutex. AddEntry and ReadIndex call methods
 * that take that mutex while they already hold it, so it has to be recursive.
 */
#include "Runtime/Files/Streams/DownloadCache.h"
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/ExtendedAttributes.h"
#include "Platform/Shell/Sha1.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/GUID.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"

namespace
{
uint64_t SystemCacheTime()
{
    return uint64_t(std::time(nullptr));
}

// The first user may be the main thread or a decompression thread.
Mutex g_CachingManagerMutex;
// Guarded by g_CachingManagerMutex; null until the first GetCachingManager() and again after
// DestroyCachingManager().
CachingManager* g_CachingManager = nullptr;

void DestroyCachingManagerAtShutdown(void*)
{
    DestroyCachingManager();
}

InitCleanupRegistration s_CachingManagerCleanup(nullptr, &DestroyCachingManagerAtShutdown, 1);

// Info files hold 32-bit decimals; what does not parse reads as 0.
int64_t ParseCacheInfoNumber(const std::string& line)
{
    // Going through 32 bits keeps the sign the writer stored: a time of 3000000000 is written as
    // -1294967296, and ReadEntryInfo restores it by converting through uint32_t.
    return int64_t(int32_t(std::strtoll(line.c_str(), nullptr, 10)));
}

// `readable` tells a file that could not be read from one without usable lines; callers test it
// before they look at a line.
std::vector<std::string> ReadCacheInfoLines(const std::string& path, bool* readable)
{
    std::string text;
    *readable = ReadStringFromFile(&text, path.c_str());
    return SplitString(text.data(), text.size(), '\n');
}
}

ORLEN_DEFINE_TEST_HOOK(CacheTimeFunction, CacheTimeFunction)

uint64_t GetCacheTime()
{
    // The hook is read once into a local, so changing it between the null test and the call cannot
    // lead to a call through null.
    const CacheTimeFunction clock = GetCacheTimeFunction();
    return clock != nullptr ? clock() : SystemCacheTime();
}

std::string GetCachingRoot()
{
    const char* library = OrlenLibraryPath();
    // An empty root makes GetCachingPath return an empty path, which callers treat as "no cache
    // folder available".
    if (library == nullptr || library[0] == 0)
        return std::string();
    return AppendPathName(library, kCachingRootFolderName);
}

std::string GetCachingPath(const std::string& subfolder, bool create)
{
    const std::string root = GetCachingRoot();
    if (root.empty())
        return std::string();
    // Without `create` the path is returned whether or not it exists, so a non-empty result does
    // not prove that the folder is there.
    const std::string path = AppendPathName(root, subfolder);
    if (create && !CreateDirectoryRecursive(path.c_str()))
        return std::string();
    return path;
}

std::string GetCacheFolderNameForURL(const std::string& url, uint64_t hashLow, uint64_t hashHigh)
{
    // Host and directories do not count: "x/level1.bundle?v=3" and "y/level1.bundle" both give
    // "level1.bundle", and with equal hashes they share one entry. The hash is what keeps versions
    // of a file apart.
    std::string name = GetLastPathNameComponent(url);
    const size_t query = name.find('?');
    if (query != std::string::npos)
        name.erase(query);
    const Hash128 hash(hashLow, hashHigh);
    if (hash.IsValid())
        name += Hash128ToString(hash);
    // Hashing the key gives a folder name of fixed length that carries over none of the URL's
    // characters.
    uint8_t digest[plat::kSha1DigestLength];
    plat::ComputeSha1(name.data(), name.size(), digest);
    std::string hex;
    for (uint8_t byte : digest)
        hex += Format("%02x", byte);
    return hex;
}

std::string CreateTempCacheFolder()
{
    uint8_t bytes[16];
    GenerateGUID(bytes);
    // Copied rather than cast, because the byte array need not be aligned for 32-bit words.
    uint32_t words[4];
    std::memcpy(words, bytes, sizeof(words));
    return GetCachingPath(AppendPathName(kCacheTempFolderName, GUIDToString(words)), true);
}

void CleanTempCacheFolder()
{
    // The temp folder lies beside the cache folder, not in it, so what is left here is not picked
    // up by ReadIndex as an entry.
    const std::string temp = GetCachingPath(kCacheTempFolderName, false);
    if (temp.empty())
        return;
    std::set<std::string> folders;
    GetFolderContentsAtPath(temp.c_str(), folders);
    for (const std::string& folder : folders)
    {
        const std::string lock = AppendPathName(folder, kCacheLockFileName);
        // A folder whose writer still holds a lock in it is another process's write in progress.
        if (!FileExists(lock.c_str()) || !IsFileLocked(folder.c_str()))
            DeleteFileOrDirectory(folder.c_str());
    }
}

// Reads what WriteEntryInfo wrote: a negative marker, the time, the number of names, then one name
// per line. A first line of zero or more is refused. `time` may already be set when the answer is
// false, so callers must not rely on it then.
bool ReadEntryInfo(const std::string& folder, uint64_t* time, std::vector<std::string>* names)
{
    bool readable = false;
    const std::vector<std::string> lines = ReadCacheInfoLines(AppendPathName(folder, kCacheInfoFileName), &readable);
    if (!readable || lines.empty() || ParseCacheInfoNumber(lines[0]) >= 0)
        return false;
    if (lines.size() >= 2 && time != nullptr)
        *time = uint64_t(uint32_t(ParseCacheInfoNumber(lines[1])));
    if (lines.size() < 3)
        return false;
    if (names == nullptr)
        return true;
    // The count comes from disk and is checked against the lines really present before it is used
    // as a range; three lines precede the names.
    const int64_t count = ParseCacheInfoNumber(lines[2]);
    if (lines.size() < 4 || count < 0 || uint64_t(count) > lines.size() - 3)
        return false;
    names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

uint32_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& names, uint64_t time)
{
    // Two names "a" and "b" at time 1700000000 give the lines -1, 1700000000, 2, a and b: 20
    // bytes, which is also the result on success.
    std::string text = Format("%d\n%d\n%d\n", -1, int32_t(time), int32_t(names.size()));
    for (const std::string& name : names)
        text += name + "\n";
    const std::string path = AppendPathName(folder, kCacheInfoFileName);
    File file;
    if (!file.Open(path.c_str(), kFileOpenWrite, File::kRetryOpen))
        return 0;
    SetFileFlags(path.c_str(), 10, 10);
    const bool written = file.Write(text.data(), text.size());
    file.Close();
    return written ? uint32_t(text.size()) : 0;
}

uint32_t WriteEntryInfoNow(const std::string& folder, const std::vector<std::string>& names)
{
    return WriteEntryInfo(folder, names, GetCacheTime());
}

bool MoveCacheFolderIntoPlace(const std::string& from, const std::string& to)
{
    if (!MoveFileOrDirectory(from, to))
        return false;
    SetFileFlags(to.c_str(), 1, 0);
    return true;
}

// Adds up file lengths through all subfolders; a folder itself counts nothing, and an empty one
// gives 0.
uint64_t GetFolderSize(const std::string& path)
{
    std::set<std::string> items;
    GetFolderContentsAtPath(path.c_str(), items);
    uint64_t size = 0;
    for (const std::string& item : items)
        size += DirectoryExists(item.c_str()) ? GetFolderSize(item) : GetFileLength(item.c_str());
    return size;
}

DownloadCache::DownloadCache()
{
    m_IndexThread.SetName("ReadCacheIndex");
}

DownloadCache::~DownloadCache()
{
    // The completion flag doubles as a stop request: ReadIndex tests it before each item. The join
    // must follow, since the thread works on this object's members.
    m_IndexComplete.store(true);
    m_IndexThread.WaitForExit(true);
}

void DownloadCache::Open(const std::string& name, bool readIndex)
{
    // An earlier index thread has to be gone before m_Name changes, because ReadIndex reads the
    // name without the mutex.
    m_IndexThread.WaitForExit(true);
    m_Name = name;
    {
        MutexGuard guard(m_Mutex);
        // The default expiry for a cache without an info file; the file's first line replaces it
        // when there is one.
        m_ExpiresAt = GetCacheTime() + m_ExpirationDelay;
        bool readable = false;
        const std::vector<std::string> lines =
            ReadCacheInfoLines(AppendPathName(GetCachingPath(name, false), kCacheInfoFileName), &readable);
        if (readable && !lines.empty())
            m_ExpiresAt = uint64_t(ParseCacheInfoNumber(lines[0]));
    }
    if (!readIndex)
    {
        // Without indexing, the entries already listed and their byte count stay as they are.
        m_IndexComplete.store(true);
        return;
    }
    // Cleared before the thread starts, since ReadIndex would take a set flag as the request to
    // stop.
    m_IndexComplete.store(false);
    {
        MutexGuard guard(m_Mutex);
        m_BytesUsed = 0;
        m_Entries.clear();
    }
    // If no thread can be started, the index is read here and Open returns only once that is done.
    if (!m_IndexThread.Run(&DownloadCache::IndexThreadEntry, this))
        ReadIndex();
}

void* DownloadCache::IndexThreadEntry(void* userData)
{
    static_cast<DownloadCache*>(userData)->ReadIndex();
    return nullptr;
}

// Measures each folder without holding the mutex and lets AddEntry lock for the insertion, so
// other threads can use the cache while a large one is being indexed.
void DownloadCache::ReadIndex()
{
    std::set<std::string> items;
    GetFolderContentsAtPath(GetCachingPath(m_Name, false).c_str(), items);
    for (const std::string& item : items)
    {
        if (m_IndexComplete.load() || m_IndexThread.IsQuitSignaled())
            break;
        // Plain files such as the cache's own info file are not entries.
        if (DirectoryExists(item.c_str()))
            AddEntry(item, GetFolderSize(item));
    }
    MutexGuard guard(m_Mutex);
    // The oldest entry is known only now, so the info file is rewritten; the expiry keeps its
    // value. The flag is set last, so whoever sees it set also finds the file updated.
    WriteCacheInfo(false);
    m_IndexComplete.store(true);
}

void DownloadCache::WaitForIndex()
{
    m_IndexThread.WaitForExit(false);
}

bool DownloadCache::IsIndexComplete() const
{
    return m_IndexComplete.load();
}

// Called with m_Mutex held. The byte count is the caller's business: AddEntry raises it,
// TouchEntry leaves it alone.
void DownloadCache::InsertEntry(CacheEntry entry)
{
    // A multimap keeps equal keys in insertion order.
    const uint64_t time = entry.time;
    m_Entries.emplace(time, std::move(entry));
}

// An entry whose info cannot be read gets time 0: it does not expire here, but it sorts first and
// is therefore the first candidate for eviction.
void DownloadCache::AddEntry(const std::string& folder, uint64_t size)
{
    uint64_t time = 0;
    if (!ReadEntryInfo(folder, &time, nullptr))
        time = 0;
    const uint64_t now = GetCacheTime();
    // An entry is kept up to and including the full delay: one from time 1000 goes once the clock
    // passes 12961000.
    if (time > 0 && time + m_ExpirationDelay < now)
    {
        DeleteFileOrDirectory(folder.c_str());
        return;
    }
    // The index thread and a finished download may both report one folder: it is listed once.
    MutexGuard guard(m_Mutex);
    // Removing an earlier listing also takes its size off the count, so a folder of 100 bytes
    // reported twice still counts 100.
    RemoveEntry(folder);
    m_BytesUsed += size;
    InsertEntry({folder, size, time});
}

void DownloadCache::RemoveEntry(const std::string& folder)
{
    MutexGuard guard(m_Mutex);
    // The map is keyed by time, so a path has to be searched for. AddEntry lists a folder once, so
    // the first match is enough; an unlisted folder changes nothing.
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->second.path == folder)
        {
            m_BytesUsed -= it->second.size;
            m_Entries.erase(it);
            return;
        }
    }
}

void DownloadCache::TouchEntry(const std::string& folder, uint64_t time)
{
    MutexGuard guard(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->second.path == folder)
        {
            // A map key cannot be changed in place, so the entry is copied out, erased and
            // inserted under its new time. The copy must come first, as erasing invalidates `it`.
            // Only the index changes, not the info file on disk.
            CacheEntry entry = it->second;
            m_Entries.erase(it);
            entry.time = time;
            InsertEntry(std::move(entry));
            return;
        }
    }
}

uint64_t DownloadCache::FreeBytesLocked() const
{
    // Used bytes can exceed a maximum lowered below them: then nothing is free.
    return m_BytesUsed >= m_MaximumBytes ? 0 : m_MaximumBytes - m_BytesUsed;
}

// A cache over its maximum has no room even for nothing: it is brought back under it first.
bool DownloadCache::HasRoomLocked(uint64_t needed) const
{
    // The first test protects the second: with more bytes used than allowed, the unsigned
    // subtraction would wrap to a huge number.
    return m_BytesUsed <= m_MaximumBytes && m_MaximumBytes - m_BytesUsed >= needed;
}

// Walks from the oldest entry and stops as soon as the space suffices. With a maximum of 100, 90
// used and 30 needed, evicting an oldest entry of 25 leaves 65 used and 35 free, so the next entry
// stays. Entries already evicted are not brought back when the answer is false.
bool DownloadCache::FreeSpace(uint64_t needed)
{
    MutexGuard guard(m_Mutex);
    auto it = m_Entries.begin();
    while (!HasRoomLocked(needed) && it != m_Entries.end())
    {
        const CacheEntry& entry = it->second;
        const char* path = entry.path.c_str();
        // The file lock covers folders held by other processes, the in-use set those of this one.
        // An entry leaves the index only when its folder was really deleted; otherwise it is
        // passed over and still counted.
        if (DirectoryExists(path) && !IsFileLocked(path) && m_FoldersInUse.count(entry.path) == 0 &&
            DeleteFileOrDirectory(path))
        {
            // `entry` refers into the map, so its size is taken before the erase.
            m_BytesUsed -= entry.size;
            it = m_Entries.erase(it);
        }
        else
        {
            ++it;
        }
    }
    return HasRoomLocked(needed);
}

// Writes three lines: the expiry, the number 1 and the time of the oldest entry, or 0 when none is
// listed. The cache folder is not created for this, so a cache that has stored nothing yet gets no
// info file.
void DownloadCache::WriteCacheInfo(bool refreshExpiry)
{
    MutexGuard guard(m_Mutex);
    const std::string folder = GetCachingPath(m_Name, false);
    if (folder.empty() || !DirectoryExists(folder.c_str()))
        return;
    if (refreshExpiry)
        m_ExpiresAt = GetCacheTime() + m_ExpirationDelay;
    // The map is ordered by time, so its first key is the oldest.
    const unsigned long long oldest = m_Entries.empty() ? 0 : m_Entries.begin()->first;
    const std::string text = Format("%llu\n%d\n%llu\n", (unsigned long long)m_ExpiresAt, 1, oldest);
    WriteBytesToFile(text.data(), text.size(), AppendPathName(folder, kCacheInfoFileName).c_str());
}

std::string DownloadCache::GetFolder(const std::string& folder, bool create) const
{
    return GetCachingPath(AppendPathName(m_Name, folder), create);
}

void DownloadCache::MarkFolderInUse(const std::string& folder)
{
    MutexGuard guard(m_Mutex);
    // A set, not a counter: a folder marked twice is free for eviction after one ReleaseFolder.
    m_FoldersInUse.insert(folder);
}

void DownloadCache::ReleaseFolder(const std::string& folder)
{
    MutexGuard guard(m_Mutex);
    m_FoldersInUse.erase(folder);
}

size_t DownloadCache::GetFoldersInUseCount() const
{
    MutexGuard guard(m_Mutex);
    return m_FoldersInUse.size();
}

uint64_t DownloadCache::GetExpiresAt() const
{
    MutexGuard guard(m_Mutex);
    return m_ExpiresAt;
}

uint64_t DownloadCache::GetBytesUsed() const
{
    MutexGuard guard(m_Mutex);
    return m_BytesUsed;
}

uint64_t DownloadCache::GetFreeBytes() const
{
    MutexGuard guard(m_Mutex);
    return FreeBytesLocked();
}

uint64_t DownloadCache::GetMaximumBytes() const
{
    MutexGuard guard(m_Mutex);
    return m_MaximumBytes;
}

void DownloadCache::SetMaximumBytes(uint64_t bytes)
{
    MutexGuard guard(m_Mutex);
    // Lowering the maximum evicts nothing by itself; the next FreeSpace brings the cache back
    // under it.
    m_MaximumBytes = bytes;
}

// Returns a copy, so the caller can walk it while other threads change the index.
std::vector<DownloadCache::CacheEntry> DownloadCache::GetEntries() const
{
    MutexGuard guard(m_Mutex);
    std::vector<CacheEntry> entries;
    for (const auto& pair : m_Entries)
        entries.push_back(pair.second);
    return entries;
}

CachingManager::~CachingManager()
{
    delete m_Cache;
}

void CachingManager::Initialize()
{
    delete m_Cache;
    // SetCache deletes m_Cache again, so the pointer must not keep the address just freed.
    m_Cache = nullptr;
    SetCache(kSharedCacheName, kUnlimitedCacheBytes);
    CleanTempCacheFolder();
}

// Replacing the cache joins the old index thread and drops the old in-use marks; references from
// GetCache() end here.
void CachingManager::SetCache(const std::string& name, uint64_t maximumBytes)
{
    delete m_Cache;
    m_Cache = new DownloadCache();
    if (DirectoryExists(GetCachingPath(name, false).c_str()))
    {
        // WriteCacheInfo finds its folder through m_Name, so the name is set before Open does so.
        // Open then reads back the fresh expiry written here.
        m_Cache->m_Name = name;
        m_Cache->WriteCacheInfo(true);
    }
    m_Cache->SetMaximumBytes(maximumBytes);
    m_Cache->Open(name, true);
}

void CachingManager::ReleaseFolder(const std::string& folder)
{
    if (m_Cache != nullptr)
        m_Cache->ReleaseFolder(folder);
}

CachingManager& GetCachingManager()
{
    // The lock covers creation only. The returned reference is used without it and is valid until
    // DestroyCachingManager().
    MutexGuard guard(g_CachingManagerMutex);
    if (g_CachingManager == nullptr)
    {
        g_CachingManager = new CachingManager();
        g_CachingManager->Initialize();
    }
    return *g_CachingManager;
}

void DestroyCachingManager()
{
    MutexGuard guard(g_CachingManagerMutex);
    // Deleting joins the index thread while this mutex is held, so nothing on that thread may call
    // GetCachingManager().
    delete g_CachingManager;
    g_CachingManager = nullptr;
}

bool PrepareCacheDestination(const std::string& url, uint64_t hashLow, uint64_t hashHigh, uint64_t size,
                             std::string& folder, std::string& error)
{
    DownloadCache& cache = GetCachingManager().GetCache();
    const std::string target = cache.GetFolder(GetCacheFolderNameForURL(url, hashLow, hashHigh), false);
    if (!target.empty() && DirectoryExists(target.c_str()))
    {
        // The old entry goes before space is freed, so its bytes no longer count against the new
        // one.
        if (!DeleteFileOrDirectory(target.c_str()))
        {
            error = kCacheRemoveExistingError;
            return false;
        }
        cache.RemoveEntry(target);
    }
    // Set before the checks below: when there is no space, the caller already holds the path of a
    // temp folder that may exist and need deleting.
    folder = CreateTempCacheFolder();
    if (!cache.FreeSpace(size))
    {
        error = kCacheNoSpaceError;
        return false;
    }
    if (folder.empty() || !CreateDirectoryAtPath(folder.c_str()))
    {
        error = kCacheCreateDirectoryError;
        return false;
    }
    return true;
}

bool MoveCacheDestinationIntoPlace(const std::string& url, uint64_t hashLow, uint64_t hashHigh, uint32_t bytesWritten,
                                   const std::vector<std::string>& names, const std::string& folder,
                                   std::string& target, std::string& error)
{
    DownloadCache& cache = GetCachingManager().GetCache();
    // The name is worked out anew, so url and hash must be those given to PrepareCacheDestination.
    target = cache.GetFolder(GetCacheFolderNameForURL(url, hashLow, hashHigh), false);
    // The first entry of a cache also makes its folder: a move needs the target's parent.
    cache.GetFolder(std::string(), true);
    if (target.empty() || !MoveCacheFolderIntoPlace(folder, target))
    {
        error = kCacheMoveError;
        return false;
    }
    for (const std::string& name : names)
        OrlenSetExcludeFromBackup(AppendPathName(target, name).c_str(), 1);
    PrintfConsole("%s cached to %s\n", url.c_str(), target.c_str());
    // AddEntry reads the entry's time from the info file in the target, so that file must have
    // been written into the folder before the move.
    cache.AddEntry(target, bytesWritten);
    return true;
}

CachedFolderLock::CachedFolderLock(const std::string& folder, std::vector<std::string> names)
    : m_Folder(folder), m_Names(std::move(names))
{
    // Marked before the lock file is opened. If that file cannot be opened, the mark alone still
    // holds off eviction within this process.
    GetCachingManager().GetCache().MarkFolderInUse(m_Folder);
    // Locked while the bundle uses the folder, so no process evicts it meanwhile.
    if (m_LockFile.Open(AppendPathName(m_Folder, kCacheLockFileName).c_str(), kFileOpenWrite, 0))
        m_LockFile.LockExclusive();
}

CachedFolderLock::~CachedFolderLock()
{
    // Closed before it is deleted, and the folder is released last, so eviction in this process
    // cannot start while the lock file is still being removed.
    m_LockFile.Close();
    DeleteFileOrDirectory(AppendPathName(m_Folder, kCacheLockFileName).c_str());
    GetCachingManager().ReleaseFolder(m_Folder);
}
