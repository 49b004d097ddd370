#pragma once
#include <atomic>
#include <cstdint>

// The 128 KiB chunk buffers of the web streams: at most nine in flight per stream, at most four
// kept for reuse ("CacheDownloadBuffer").
inline constexpr int kMaxChunksInFlight = 9;
inline constexpr int kMaxPooledChunks = 4;

// Takes a buffer, counting it in `counter`. While the stream has nine in flight it sleeps in 50 ms
// steps; returns null when `quit` is set meanwhile.
uint8_t* AcquireDownloadChunk(std::atomic<int>& counter, const std::atomic<bool>& quit);
void ReleaseDownloadChunk(std::atomic<int>& counter, uint8_t* buffer);
// Buffers kept for reuse (for tests).
int GetPooledDownloadChunkCount();
// Frees the kept buffers (engine shutdown).
void ClearDownloadChunkPool();
