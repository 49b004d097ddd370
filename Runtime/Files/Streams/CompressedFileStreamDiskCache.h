#pragma once
#include <string>
#include "Runtime/Files/Streams/CompressedFileStreamMemory.h"

// An LZMA container unpacked into the download cache under the entry named by its cache key.
class CompressedFileStreamDiskCache : public CompressedFileStreamMemory
{
public:
    CompressedFileStreamDiskCache(const std::string& url, uint64_t hashLow, uint64_t hashHigh);

    int GetStreamKind() const override { return kCompressedFileStreamDiskCache; }
    const std::string& GetURL() const { return m_URL; }

protected:
    bool FinishCaching() override;
    bool PrepareDestination() override;

private:
    std::string m_URL;
    uint64_t m_HashLow;
    uint64_t m_HashHigh;
};
