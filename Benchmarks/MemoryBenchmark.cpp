// Labelled allocation against the C library heap: the per-thread temporary stack (TempAlloc) and
// the default heap (Default), each with small blocks of 16-256 bytes.
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include <cstdlib>

namespace
{
constexpr int kBatch = 8;
// Sizes from 16 to 256 bytes, the range of most temporary and small heap blocks.
constexpr size_t kSizes[kBatch] = {16, 48, 256, 32, 128, 64, 200, 96};

void StartEngineMemoryOnce()
{
    static bool started = [] {
        RecordMainThreadID();
        GetMemoryManager().ThreadInitialize(0);
        return true;
    }();
    (void)started;
}

// Temporary blocks live briefly and are released newest first.
void TempAllocOrlen(benchmark::State& state)
{
    StartEngineMemoryOnce();
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = MallocWithLabel(kSizes[i], 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = kBatch - 1; i >= 0; --i)
            FreeWithLabel(blocks[i], kMemTempAlloc);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void TempAllocPeerMalloc(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = malloc(kSizes[i]);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = kBatch - 1; i >= 0; --i)
            free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Heap blocks are released in allocation order.
void DefaultHeapOrlen(benchmark::State& state)
{
    StartEngineMemoryOnce();
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = MallocWithLabel(kSizes[i], 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = 0; i < kBatch; ++i)
            FreeWithLabel(blocks[i], kMemDefault);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void DefaultHeapPeerMalloc(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = malloc(kSizes[i]);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = 0; i < kBatch; ++i)
            free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
}

BENCHMARK(TempAllocOrlen)->Name("TempAlloc16to256/Orlen");
BENCHMARK(TempAllocPeerMalloc)->Name("TempAlloc16to256/Peer:glibc malloc");
BENCHMARK(DefaultHeapOrlen)->Name("DefaultHeap16to256/Orlen");
BENCHMARK(DefaultHeapPeerMalloc)->Name("DefaultHeap16to256/Peer:glibc malloc");

ORLEN_BENCHMARK_MAIN();
