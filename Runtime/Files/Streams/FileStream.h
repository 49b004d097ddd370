#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Files/FileSystem/File.h"

// A working buffer of a stream (the copy buffer, the decoder's window), from the engine allocator
// under the file label so its memory is counted with the downloads'.
struct FileStreamBufferFree
{
    void operator()(uint8_t* buffer) const { ORLEN_FREE(kMemFile, buffer); }
};
using FileStreamBuffer = std::unique_ptr<uint8_t, FileStreamBufferFree>;
inline FileStreamBuffer AllocateFileStreamBuffer(size_t size) { return FileStreamBuffer(static_cast<uint8_t*>(ORLEN_MALLOC(kMemFile, size))); }

// The format work for one web-stream container's data stream: its directory and the contained
// files, written out as their bytes arrive, either into the memory file system (a folder under
// "mem:/") or into the download cache. The four concrete kinds below share the writing; the
// compressed ones decode LZMA first.
//
// One thread feeds a stream (the web stream's decompression thread, or the caller for a container
// that arrived whole); other threads read the entries under the stream's mutex and the byte counts
// at any time.
class FileStream
{
public:
    enum Kind
    {
        kCompressedFileStreamMemory = 0,
        kCompressedFileStreamDiskCache = 1,
        kUncompressedFileStream = 2,
        kUncompressedFileStreamDiskCache = 3,
    };

    // One contained file. Offsets count from the first byte of the data stream.
    struct DirectoryEntry
    {
        std::string name; // normalised
        std::string path; // empty until the file is completely written; then folder / name
        uint64_t end = 0;
        uint64_t start = 0;
    };

    FileStream() = default;
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Consumes data-stream bytes (after the container header).
    virtual void FeedData(const uint8_t* data, uint64_t size) = 0;
    // No more data will come: checks the CRC and finishes caching.
    virtual void FinishedFeeding() = 0;
    virtual void Cancel() = 0;
    virtual int GetStreamKind() const = 0;
    // Size of the data stream to expect, and the data-stream bytes produced so far.
    virtual uint64_t GetTotalBytes() const = 0;
    virtual uint64_t GetAvailableBytes() const = 0;
    virtual void AddEntry(const std::string& name, uint64_t start, uint64_t end);

    // Parses the directory at the front of the data stream, [data, data + size). True when the
    // whole directory lies there; its entries then replace those registered before. Incomplete
    // leaves the error "Invalid Orlen Web File (Can't read Directory)."; a directory that can never
    // be valid (an entry that leads outside the stream's folder, ranges that overlap the directory,
    // each other or the end of the data stream) leaves kInvalidDirectoryError and marks the
    // directory as refused.
    bool ReadDirectory(const uint8_t* data, uint64_t size);
    bool IsDirectoryRefused() const { return m_DirectoryRefused; }

    // The folder under baseFolder ("mem:/") into which a stream unpacking into memory places its
    // files, created on the way; empty when none could be made.
    std::string MakeMemoryFolderName(const std::string& baseFolder);

    // A copy of the entries, taken under the mutex.
    std::vector<DirectoryEntry> GetEntries() const;
    Mutex& GetMutex() const { return m_Mutex; }
    // The entries themselves; hold GetMutex() while looking at them.
    const std::vector<DirectoryEntry>& GetEntriesLocked() const { return m_Entries; }
    // The folder the contained files are written to (a "mem:/" folder, a cache temp folder, or
    // after a successful cache write the entry folder); empty before the directory is complete.
    std::string GetDestinationFolder() const;

    // Non-empty means the stream has failed; the text is the one reported to users.
    std::string GetError() const;
    void SetError(const std::string& error);
    bool HasError() const;

    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    void StartCRC();
    void UpdateCRC(const void* data, uint64_t size);
    // 0 expected passes; otherwise compares and leaves the mismatch text as the error.
    bool CheckCRC();
    // At the end of the data: a directory that never completed is the stream's error, not an
    // archive without files; so is a file whose bytes did not all arrive.
    bool CheckDirectoryRead();

    static constexpr const char* kIncompleteDirectoryError = "Invalid Orlen Web File (Can't read Directory).";
    static constexpr const char* kInvalidDirectoryError = "Invalid Orlen Web File (Invalid Directory).";
    static constexpr const char* kBadFileLengthError = "Bad file length.";
    static constexpr uint64_t kWindowSize = 0x40000; // 256 KiB output or copy steps

protected:
    // The steps shared by every kind for one piece of the data stream that starts at `position`:
    // collects the directory until it is complete, prepares the destination, then writes the
    // pieces' bytes into the contained files, one file at a time, in directory order.
    void WriteStreamData(uint64_t position, const uint8_t* piece, uint64_t size);
    // Makes the destination folder: memory kinds a "mem:/" folder, cache kinds a cache temp folder.
    // False leaves the error set.
    virtual bool PrepareDestination() = 0;
    // After the CRC check passed. False leaves the error set.
    virtual bool FinishCaching() = 0;
    // The uncompressed memory stream reserves each file in memory before it opens it.
    virtual bool CreateMemoryFile(const std::string& path, uint64_t size);
    // The part of a piece the compressed kinds may write (they clamp to the announced size).
    virtual uint64_t ClampPiece(uint64_t position, uint64_t size) const { return size; }
    // A whole valid directory lies inside the data stream; UINT64_MAX when its size is unknown.
    virtual uint64_t DataStreamLimit() const = 0;

    // Closes the open file and the lock file and deletes the destination folder with everything in
    // it, when it still exists (the destructors of the memory and cache kinds).
    void DeleteDestination();
    // Writes the lock protocol's end: closes the lock file and deletes "__lock".
    void ReleaseLockFile();
    bool IsCancelled() const { return m_Cancelled.load(std::memory_order_acquire); }
    void MarkCancelled() { m_Cancelled.store(true, std::memory_order_release); }
    bool IsDirectoryRead() const { return m_DirectoryRead; }
    void SetDestinationFolder(const std::string& folder);
    // The destination has become a cache entry: the destructor leaves it in place.
    void KeepDestination() { m_KeepDestination = true; }
    // The cache steps of the disk-cache kinds: make the temp folder to write into, and after the
    // CRC check describe it, move it into place and register it. False leaves the refusal text as
    // the error.
    bool PrepareCacheFolder(const std::string& url, uint64_t hashLow, uint64_t hashHigh, uint64_t size);
    bool FinishCacheFolder(const std::string& url, uint64_t hashLow, uint64_t hashHigh);
    // Names of every entry, in directory order.
    std::vector<std::string> GetEntryNames() const;

    std::string m_DestinationFolder;
    uint32_t m_BytesWritten = 0;

private:
    enum DirectoryResult { kDirectoryComplete, kDirectoryIncomplete, kDirectoryInvalid };
    struct ParsedEntry
    {
        std::string name;
        uint64_t start;
        uint64_t end;
    };
    // How far a directory arriving in pieces has been read, so that each entry is parsed once
    // however many pieces the directory takes.
    struct DirectoryProgress
    {
        bool haveCount = false;
        uint32_t fileCount = 0;
        uint64_t offset = 0; // the bytes read up to the first entry not yet complete
        std::vector<ParsedEntry> read;
    };
    DirectoryResult ParseDirectory(const uint8_t* data, uint64_t size, DirectoryProgress& progress);
    bool ReadDirectoryFrom(const uint8_t* data, uint64_t size, DirectoryProgress& progress);
    void WriteIntoEntries(uint64_t position, const uint8_t* piece, uint64_t size);

    mutable Mutex m_Mutex; // guards the entries, the error and the destination folder name
    std::vector<DirectoryEntry> m_Entries;
    std::string m_Error;
    uint32_t m_ExpectedCRC = 0;
    uint32_t m_RunningCRC = 0;
    std::atomic<bool> m_Cancelled{false};
    bool m_DirectoryRefused = false;
    bool m_KeepDestination = false;

    bool m_DirectoryRead = false;
    std::vector<uint8_t> m_DirectoryBuffer;
    DirectoryProgress m_DirectoryProgress;
    // Entries complete in directory order: those before this one are done.
    size_t m_FirstOpenEntry = 0;
    std::string m_OpenFileName;
    File m_OpenFile;
    File m_LockFile;
};

// Whether a contained file is a serialised object file (loaded through the persistent manager):
// its extension is empty, "assets" or "sharedAssets". Anything else is a plain file, reached by
// name through the archive-redirect file system.
bool IsSerializedFileName(const std::string& name);

// The name of a directory entry as it is used, or empty when it must be refused: normalised ('\\'
// to '/', repeated '/' collapsed, "." removed, ".." resolved), and refused when it is empty,
// absolute, climbs above its folder, names a handler prefix (a ':' in it), or is one of the cache's
// own "__info" and "__lock" files at the top.
std::string NormalizeContainedFileName(const std::string& name);
