#pragma once
#include <string>
#include "Runtime/Files/Streams/UncompressedFileStream.h"

// A stored container unpacked into the download cache under the entry named by its cache key.
class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(uint64_t expectedSize, const std::string& url, uint64_t hashLow, uint64_t hashHigh);

    int GetStreamKind() const override { return kUncompressedFileStreamDiskCache; }
    const std::string& GetURL() const { return m_URL; }

protected:
    bool FinishCaching() override;
    bool PrepareDestination() override;
    bool CreateMemoryFile(const std::string&, uint64_t) override { return true; }

private:
    std::string m_URL;
    uint64_t m_HashLow;
    uint64_t m_HashHigh;
};
