/*
 * Directs the unpacked data into a download cache folder, sized by the total from the LZMA header,
 * and completes that folder under the same URL and hashes.
 */
#include "Runtime/Files/Streams/CompressedFileStreamDiskCache.h"

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, uint64_t hashLow,
                                                             uint64_t hashHigh)
    : m_URL(url), m_HashLow(hashLow), m_HashHigh(hashHigh)
{
}

bool CompressedFileStreamDiskCache::PrepareDestination()
{
    return PrepareCacheFolder(m_URL, m_HashLow, m_HashHigh, GetTotalBytes());
}

bool CompressedFileStreamDiskCache::FinishCaching()
{
    return FinishCacheFolder(m_URL, m_HashLow, m_HashHigh);
}
