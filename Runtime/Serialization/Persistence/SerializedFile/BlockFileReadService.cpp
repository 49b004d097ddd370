/*
 * Implements the default file service for block reads by passing requests to the asynchronous read
 * manager, and picks between that service and one that was set. Every use of the manager goes
 * through ReadManager(), which makes sure it exists first.
 */
#include "Runtime/Serialization/Persistence/SerializedFile/BlockFileReadService.h"
#include <atomic>
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"

namespace
{
Mutex& ReadManagerCreationMutex()
{
    static Mutex mutex;
    return mutex;
}

// The engine starts the read manager at initialisation; tools and tests that read serialised
// files without the engine get it here, once, whichever thread reads first.
AsyncReadManager& ReadManager()
{
    // The creation call runs on each use, so the lock keeps two threads from being in it together.
    MutexGuard guard(ReadManagerCreationMutex());
    CreateAsyncReadManager();
    return GetAsyncReadManager();
}
} // namespace

LabelledString AsyncReadManagerService::ToAbsolutePath(const char* path)
{
    // The leading :: selects the global function; without it the method would call itself.
    return LabelledString(::ToAbsolutePath(path).c_str());
}

bool AsyncReadManagerService::GetFileSize(const char* path, uint64_t& size)
{
    // On false, size is left untouched, so the caller must supply its own value.
    if (!FileExists(path))
        return false;
    size = GetFileLength(path);
    return true;
}

void AsyncReadManagerService::Request(AsyncReadCommand& command)
{
    ReadManager().Request(command);
}

void AsyncReadManagerService::WaitForCompletion(AsyncReadCommand& command)
{
    // A command that is not in progress, even one never requested, returns here without starting
    // the read manager.
    if (command.status.load(std::memory_order_acquire) != AsyncReadCommand::kStatusInProgress)
        return;
    ReadManager().WaitForCompletion(command);
}

void AsyncReadManagerService::CloseCachedFile(const char* path)
{
    ReadManager().CloseCachedFile(path);
}

ORLEN_DEFINE_TEST_HOOK(IBlockFileReadService*, IBlockFileReadService)

IBlockFileReadService& GetActiveBlockFileReadService()
{
    // The set service is looked up on each call, but a caller that kept the reference stays with
    // the one it got.
    static AsyncReadManagerService readManagerService;
    IBlockFileReadService* service = GetIBlockFileReadService();
    return service != nullptr ? *service : readManagerService;
}
