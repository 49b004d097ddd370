// Random bytes as the start of a web-stream container and as a directory: the header parser and
// the directory reader must answer without reading outside the bytes given, allocating for counts
// the bytes cannot hold, or accepting a name or range that leaves its stream.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/WebStreamHeader.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"

namespace
{
class FuzzDirectoryStream : public FileStream
{
public:
    explicit FuzzDirectoryStream(uint64_t limit) : m_Limit(limit) {}
    void FeedData(const uint8_t*, uint64_t) override {}
    void FinishedFeeding() override {}
    void Cancel() override {}
    int GetStreamKind() const override { return kUncompressedFileStream; }
    uint64_t GetTotalBytes() const override { return m_Limit; }
    uint64_t GetAvailableBytes() const override { return 0; }

protected:
    bool PrepareDestination() override { return true; }
    bool FinishCaching() override { return true; }
    uint64_t DataStreamLimit() const override { return m_Limit; }

private:
    uint64_t m_Limit;
};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* begin = bytes.data();

    WebStreamHeader header;
    const int result = ParseWebStreamHeader(header, begin, begin + size);
    if (result == kWebStreamHeaderComplete)
    {
        if (header.headerSize > size || header.levelsBeforeStreaming > header.levels.size())
            __builtin_trap();
    }

    // The first byte picks the data stream's size: unknown, or a bound near the input's size.
    const uint64_t limit = size == 0 || bytes[0] < 128 ? UINT64_MAX : uint64_t(size) * (bytes[0] - 127) / 64;
    FuzzDirectoryStream stream(limit);
    const uint8_t* directory = size > 1 ? begin + 1 : begin;
    const uint64_t directorySize = size > 1 ? size - 1 : 0;
    if (stream.ReadDirectory(directory, directorySize))
    {
        uint64_t previousEnd = 0;
        for (const FileStream::DirectoryEntry& entry : stream.GetEntries())
        {
            if (entry.start < previousEnd || entry.end < entry.start || entry.end > limit ||
                NormalizeContainedFileName(entry.name) != entry.name)
                __builtin_trap();
            previousEnd = entry.end;
        }
    }
    return 0;
}
