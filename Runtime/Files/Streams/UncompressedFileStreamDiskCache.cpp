/*
 * Ties a stored container to the cache folder for its URL and hash, both when the destination is
 * prepared and when caching finishes.
 */
#include "Runtime/Files/Streams/UncompressedFileStreamDiskCache.h"

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(uint64_t expectedSize, const std::string& url,
                                                                 uint64_t hashLow, uint64_t hashHigh)
    : UncompressedFileStream(expectedSize), m_URL(url), m_HashLow(hashLow), m_HashHigh(hashHigh)
{
}

bool UncompressedFileStreamDiskCache::PrepareDestination()
{
    // Without an expected size, this total is just the bytes processed so far.
    return PrepareCacheFolder(m_URL, m_HashLow, m_HashHigh, GetTotalBytes());
}

bool UncompressedFileStreamDiskCache::FinishCaching()
{
    return FinishCacheFolder(m_URL, m_HashLow, m_HashHigh);
}
