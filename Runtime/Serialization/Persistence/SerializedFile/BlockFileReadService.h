#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Files/FileSystem/AsyncRead/AsyncReadManager.h"

// What the block cacher of serialised files needs from the file layer: absolute paths, sizes and
// queued reads with a wait. While none is set the read manager's service below hands every read
// to the "AsyncReadManager" thread; tests and the fuzzer set their own to control when and how
// reads complete.
class IBlockFileReadService
{
public:
    virtual ~IBlockFileReadService() = default;

    virtual LabelledString ToAbsolutePath(const char* path) = 0;
    // False when the file does not exist.
    virtual bool GetFileSize(const char* path, uint64_t& size) = 0;
    // Queues the command (status 1); it completes with status 0, or 2 when it could not read all
    // the bytes asked for.
    virtual void Request(AsyncReadCommand& command) = 0;
    // Returns once the command is no longer queued.
    virtual void WaitForCompletion(AsyncReadCommand& command) = 0;
    // The file will not be read again for now: open handles may be closed.
    virtual void CloseCachedFile(const char* path) = 0;
};

// Paths and sizes from the file system, reads on the asynchronous read manager's thread (which is
// started on first use when the engine has not started it).
class AsyncReadManagerService : public IBlockFileReadService
{
public:
    LabelledString ToAbsolutePath(const char* path) override;
    bool GetFileSize(const char* path, uint64_t& size) override;
    void Request(AsyncReadCommand& command) override;
    void WaitForCompletion(AsyncReadCommand& command) override;
    void CloseCachedFile(const char* path) override;
};

// Null restores the read manager's service. Set before any cacher is created.
IBlockFileReadService* GetIBlockFileReadService();
void SetIBlockFileReadServiceForTesting(IBlockFileReadService* service);
// The service FileCacherRead uses when none is given: the one set, else the read manager's.
IBlockFileReadService& GetActiveBlockFileReadService();
