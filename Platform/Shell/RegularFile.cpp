/*
 * Opens a path only when it names a regular file, and can read such a file whole into a string or
 * a byte vector. Both readers go through one template, which relies on OpenRegularFile for the
 * checks and the starting size. An absent file is told apart from a refused one, and only a
 * refusal gives a reason.
 */
#include "Platform/Shell/RegularFile.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace plat
{
namespace
{
std::string SystemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

template<class Bytes>
FileOpening ReadWhole(const std::string& path, Bytes& contents, std::string& why)
{
    contents.clear();
    OpenFile file;
    uint64_t size = 0;
    const FileOpening opening = OpenRegularFile(path, file, size, why);
    if (opening != FileOpening::kOpened)
        return opening;
    // The size is where the read starts from, not a bound: a file that grows meanwhile is read to
    // its end.
    contents.resize(size_t(size));
    size_t filled = std::fread(contents.data(), 1, contents.size(), file.get());
    // A full buffer doesn't show whether the end was reached, so reading goes on until a read
    // falls short. For a file of 100 bytes the first read fills all 100, the buffer grows to
    // 65636, and the next read adds 0, which ends the loop. A file reporting size 0 is read the
    // same way.
    while (filled == contents.size() && !std::ferror(file.get()) && !std::feof(file.get()))
    {
        contents.resize(contents.size() + 64 * 1024);
        filled += std::fread(contents.data() + filled, 1, contents.size() - filled, file.get());
    }
    // Saved at once, since the resize may change errno.
    const int error = errno;
    contents.resize(filled);
    if (std::ferror(file.get()))
    {
        // After a read error the caller gets nothing, not the part read so far.
        contents.clear();
        why = SystemReason(error);
        return FileOpening::kRefused;
    }
    return FileOpening::kOpened;
}
} // namespace

FileOpening OpenRegularFile(const std::string& path, OpenFile& file, uint64_t& size, std::string& why)
{
    // Cleared first, so that a failed call leaves no stream, size or reason from an earlier one.
    file.reset();
    size = 0;
    why.clear();
    // Not blocking on the open itself: a pipe without a writer would hold it for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        const int error = errno;
        if (error == ENOENT)
            return FileOpening::kAbsent;
        why = SystemReason(error);
        return FileOpening::kRefused;
    }
    struct stat status;
    std::FILE* stream = nullptr;
    // The open descriptor is examined, not the path, so the answer holds for this very file even
    // if the path is replaced meanwhile. Blocking mode is restored once the file is known to be
    // regular.
    if (::fstat(descriptor, &status) != 0)
        why = SystemReason(errno);
    else if (S_ISDIR(status.st_mode))
        why = "it is a folder";
    else if (!S_ISREG(status.st_mode))
        why = "it is not a regular file";
    else if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
        why = SystemReason(errno);
    else if ((stream = ::fdopen(descriptor, "rb")) == nullptr)
        why = SystemReason(errno);
    // Until fdopen succeeds the descriptor is this function's to close; afterwards the stream owns
    // it.
    if (stream == nullptr)
    {
        ::close(descriptor);
        return FileOpening::kRefused;
    }
    file.reset(stream);
    size = status.st_size > 0 ? uint64_t(status.st_size) : 0;
    return FileOpening::kOpened;
}

FileOpening ReadRegularFile(const std::string& path, std::string& contents, std::string& why)
{
    return ReadWhole(path, contents, why);
}

FileOpening ReadRegularFile(const std::string& path, std::vector<uint8_t>& contents, std::string& why)
{
    return ReadWhole(path, contents, why);
}
}
