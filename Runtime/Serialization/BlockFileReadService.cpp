/*
 * Reads file blocks with plain POSIX calls and holds the process-wide choice of service. Request
 * opens, reads and closes within one call, so a command is already done or failed when it returns
 * and there is nothing left to wait for.
 */
#include "Runtime/Serialization/BlockFileReadService.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LabelledString PosixBlockFileReadService::ToAbsolutePath(const char* path)
{
    if (path[0] == '/')
        return LabelledString(path);
    char cwd[4096];
    // If the working directory cannot be had, the path is returned still relative.
    if (getcwd(cwd, sizeof(cwd)) == nullptr)
        return LabelledString(path);
    LabelledString absolute(cwd);
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    absolute += path;
    return absolute;
}

bool PosixBlockFileReadService::GetFileSize(const char* path, uint64_t& size)
{
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

void PosixBlockFileReadService::Request(BlockReadCommand& command)
{
    command.status = BlockReadCommand::kStatusQueued;
    const int file = open(command.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
    {
        command.status = BlockReadCommand::kStatusFailed;
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(command.buffer);
    uint64_t done = 0;
    while (done < command.size)
    {
        const ssize_t got = pread(file, out + done, command.size - done, static_cast<off_t>(command.offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file: 7168 bytes requested at offset 7168 of a 10000-byte file
        // give 2832, then 0, and the command fails.
        if (got <= 0)
            break;
        done += static_cast<uint64_t>(got);
    }
    close(file);
    command.status = done == command.size ? BlockReadCommand::kStatusDone : BlockReadCommand::kStatusFailed;
}

namespace
{
PosixBlockFileReadService& PosixService()
{
    static PosixBlockFileReadService service;
    return service;
}
std::atomic<BlockFileReadService*> g_InstalledService{nullptr};
} // namespace

BlockFileReadService& GetBlockFileReadService()
{
    BlockFileReadService* installed = g_InstalledService.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : PosixService();
}

void SetBlockFileReadService(BlockFileReadService* service)
{
    // Pairs with the acquire in GetBlockFileReadService, so a thread that sees the pointer also
    // sees the service set up before it.
    g_InstalledService.store(service, std::memory_order_release);
}
