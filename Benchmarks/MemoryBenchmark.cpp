// Labelled allocation against the C library heap: the per-thread temporary stack (TempAlloc) and
// the default heap (Default), each with small blocks of 16-256 bytes.
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include <cstdlib>

namespace
{
constexpr int kBatch = 8;
// Sizes from 16 to 256 bytes, the range of most temporary and small heap blocks.
constexpr size_t kSizes[kBatch] = {16, 48, 256, 32, 128, 64, 200, 96};

enum class ReleaseOrder
{
    NewestFirst, // temporary blocks live briefly and go in reverse
    OldestFirst, // heap blocks are released in allocation order
};

// One batch of kSizes blocks per iteration through allocate(size), then release(block) each.
template <class Allocate, class Release>
void AllocateAndReleaseBatch(benchmark::State& state, ReleaseOrder order, Allocate allocate, Release release)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            // Through a local: GCC drops the array store when DoNotOptimize takes the array
            // element itself and the allocation is inlined, leaving the releases garbage.
            void* block = allocate(kSizes[i]);
            benchmark::DoNotOptimize(block);
            blocks[i] = block;
        }
        if (order == ReleaseOrder::NewestFirst)
            for (int i = kBatch - 1; i >= 0; --i)
                release(blocks[i]);
        else
            for (int i = 0; i < kBatch; ++i)
                release(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BatchWithLabel(benchmark::State& state, ReleaseOrder order, MemoryLabel label)
{
    AllocateAndReleaseBatch(
        state, order, [label](size_t size) { return MallocWithLabel(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__); },
        [label](void* block) { FreeWithLabel(block, label); });
}

void BatchWithMalloc(benchmark::State& state, ReleaseOrder order)
{
    AllocateAndReleaseBatch(state, order, [](size_t size) { return malloc(size); }, [](void* block) { free(block); });
}

void TempAllocOrlen(benchmark::State& state) { BatchWithLabel(state, ReleaseOrder::NewestFirst, kMemTempAlloc); }
void TempAllocPeerMalloc(benchmark::State& state) { BatchWithMalloc(state, ReleaseOrder::NewestFirst); }
void DefaultHeapOrlen(benchmark::State& state) { BatchWithLabel(state, ReleaseOrder::OldestFirst, kMemDefault); }
void DefaultHeapPeerMalloc(benchmark::State& state) { BatchWithMalloc(state, ReleaseOrder::OldestFirst); }
}

BENCHMARK(TempAllocOrlen)->Name("TempAlloc16to256/Orlen");
BENCHMARK(TempAllocPeerMalloc)->Name("TempAlloc16to256/Peer:glibc malloc");
BENCHMARK(DefaultHeapOrlen)->Name("DefaultHeap16to256/Orlen");
BENCHMARK(DefaultHeapPeerMalloc)->Name("DefaultHeap16to256/Peer:glibc malloc");

ORLEN_BENCHMARK_MAIN();
