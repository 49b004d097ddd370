#pragma once
#include "Runtime/Core/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryArena.h"
#include "Runtime/Core/Foundation/Memory/OrlenDefaultAllocator.h"
#include "Runtime/Core/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Core/Foundation/Memory/ThreadsafeLinearAllocator.h"

// Arena bytes for the allocators a MemoryManager places in its arena: the fallback heap, then
// "ALLOC_DEFAULT", "ALLOC_TEMP_THREAD", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT",
// "ALLOC_GFX" and "ALLOC_PROFILER".
inline constexpr size_t kBuiltInAllocatorArenaBytes =
    MemoryArena::RoundedSize(sizeof(DynamicHeapAllocator)) + 4 * MemoryArena::RoundedSize(sizeof(OrlenDefaultAllocator)) +
    MemoryArena::RoundedSize(sizeof(TLSAllocator)) + MemoryArena::RoundedSize(sizeof(ThreadsafeLinearAllocator)) +
    MemoryArena::RoundedSize(sizeof(IphoneNewLabelAllocator));
