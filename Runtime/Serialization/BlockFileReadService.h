#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/LabelledString.h"

// One read of a byte range of a file into the requester's buffer. The requester owns it and
// keeps it alive until it has completed.
struct BlockReadCommand
{
    enum Status : int32_t
    {
        kStatusDone = 0,
        kStatusQueued = 1,
        kStatusFailed = 2, // the buffer holds whatever was read
        kStatusNotRequested = 3,
    };

    LabelledString path;
    void* buffer = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    std::atomic<int32_t> status{kStatusNotRequested};
};

// What the block cacher of serialised files needs from the file layer: sizes, absolute paths and
// queued reads with a wait. The engine binds it to the asynchronous read manager; until then the
// POSIX service below reads synchronously on the requesting thread.
class BlockFileReadService
{
public:
    virtual ~BlockFileReadService() = default;

    virtual LabelledString ToAbsolutePath(const char* path) = 0;
    // False when the file does not exist.
    virtual bool GetFileSize(const char* path, uint64_t& size) = 0;
    // Queues the command (status 1); it completes with status 0 or 2.
    virtual void Request(BlockReadCommand& command) = 0;
    // Returns once the command is no longer queued.
    virtual void WaitForCompletion(BlockReadCommand& command) = 0;
    // The file will not be read again for now: open handles may be closed.
    virtual void CloseCachedFile(const char* path) = 0;
};

// Serves each request at once with pread on a file opened per request.
class PosixBlockFileReadService : public BlockFileReadService
{
public:
    LabelledString ToAbsolutePath(const char* path) override;
    bool GetFileSize(const char* path, uint64_t& size) override;
    void Request(BlockReadCommand& command) override;
    void WaitForCompletion(BlockReadCommand&) override {}
    void CloseCachedFile(const char*) override {}
};

// The service FileCacherRead uses when none is given; the POSIX one until another is installed.
BlockFileReadService& GetBlockFileReadService();
// Null restores the POSIX service. Install before any cacher is created.
void SetBlockFileReadService(BlockFileReadService* service);
