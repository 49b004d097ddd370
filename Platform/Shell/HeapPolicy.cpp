/*
 * Fixes glibc's trim and mmap thresholds, which also stops glibc adjusting them by itself;
 * elsewhere the function body is empty.
 */
#include "Platform/Shell/HeapPolicy.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat
{
void KeepFreedHeapMemoryForReuse()
{
#if defined(__GLIBC__)
    constexpr int kTrimThreshold = 256 << 20;
    constexpr int kMmapThreshold = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}
}
