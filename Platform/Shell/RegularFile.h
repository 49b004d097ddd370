#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat
{
// How a reader fared with the path it was given.
enum class FileOpening
{
    kOpened,
    kAbsent,  // the path names nothing: for most files an ordinary case, said by no one
    kRefused, // something is there that cannot be read as a file; the reason says what
};

struct ClosesFile
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, ClosesFile>;

// Every reader of a path the app was given opens it through here. On Linux a folder opens as a
// stream without failing (its first read then fails, and a stream iterator over it throws), and a
// pipe or a device put in a file's place would block the read or never end: only a regular file
// is opened. why, when refused: "it is a folder", "it is not a regular file" or the system's reason
// ("Permission denied"); readers say it after the path, as "cannot be read (<why>)". size: the
// file's size in bytes when opened.
FileOpening OpenRegularFile(const std::string& path, OpenFile& file, uint64_t& size, std::string& why);

// The whole file, as OpenRegularFile opens it (a read that fails on the way refuses it too).
FileOpening ReadRegularFile(const std::string& path, std::string& contents, std::string& why);
FileOpening ReadRegularFile(const std::string& path, std::vector<uint8_t>& contents, std::string& why);
}
