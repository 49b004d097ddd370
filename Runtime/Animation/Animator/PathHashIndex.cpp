/*
 * Keeps one process-wide count of reads, atomic so that any thread may add to it.
 */
#include "Runtime/Animation/Animator/PathHashIndex.h"
#include <atomic>

namespace
{
std::atomic<uint64_t> g_Reads{0};
}

uint64_t PathHashIndex::CountReads() { return g_Reads.load(std::memory_order_relaxed); }

void PathHashIndex::NoteReads(uint64_t count) { g_Reads.fetch_add(count, std::memory_order_relaxed); }
