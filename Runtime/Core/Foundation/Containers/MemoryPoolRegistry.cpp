#include <vector>
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
using PoolList = std::vector<MemoryPool*, StlAllocator<MemoryPool*, kMemPoolAlloc>>;

PoolList* s_RegisteredPools = nullptr;

// Pools are made from the start-up list onwards; the registry comes first among them.
InitCleanupRegistration s_PoolRegistryRegistration(&InitializeMemoryPoolRegistry, &CleanupMemoryPoolRegistry, -1000);
}

void InitializeMemoryPoolRegistry(void*)
{
    if (s_RegisteredPools == nullptr)
        s_RegisteredPools = ORLEN_NEW(PoolList, kMemPoolAlloc)();
}

void CleanupMemoryPoolRegistry(void*)
{
    if (s_RegisteredPools == nullptr)
        return;
    for (MemoryPool* pool : *s_RegisteredPools)
        ORLEN_DELETE(pool, kMemPoolAlloc);
    ORLEN_DELETE(s_RegisteredPools, kMemPoolAlloc);
    s_RegisteredPools = nullptr;
}

void RegisterMemoryPool(MemoryPool* pool)
{
    // A pool made by a static constructor, before the start-up list runs, still gets a registry.
    InitializeMemoryPoolRegistry();
    s_RegisteredPools->push_back(pool);
}

size_t GetRegisteredMemoryPoolCount() { return s_RegisteredPools == nullptr ? 0 : s_RegisteredPools->size(); }
