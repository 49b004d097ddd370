#pragma once
#include "Runtime/Core/Foundation/Memory/BuiltInAllocators.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

// System memory for tests: the C library, except that it can be told to refuse, and it remembers
// every live block so a test can release what a shut-down manager deliberately leaves behind.
class TestLowLevelAllocator : public LowLevelAllocator
{
public:
    ~TestLowLevelAllocator() { FreeOutstanding(); }

    void* Malloc(size_t size) override { return Track(Refuses(size) ? nullptr : malloc(size)); }
    void* Calloc(size_t count, size_t size) override { return Track(Refuses(count * size) ? nullptr : calloc(count, size)); }
    void* Realloc(void* ptr, size_t newSize, size_t) override
    {
        if (Refuses(newSize))
            return nullptr;
        Untrack(ptr);
        return Track(realloc(ptr, newSize));
    }
    void Free(void* ptr, size_t) override
    {
        Untrack(ptr);
        free(ptr);
    }

    // Refuse every request of at least this many bytes (0: refuse all; SIZE_MAX: refuse none).
    void RefuseFrom(size_t bytes) { m_RefuseFrom.store(bytes); }
    void RefuseNothing() { m_RefuseFrom.store(SIZE_MAX); }
    size_t LiveBlocks() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Live.size();
    }
    void FreeOutstanding()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (void* ptr : m_Live)
            free(ptr);
        m_Live.clear();
    }

private:
    bool Refuses(size_t size) const { return size >= m_RefuseFrom.load(); }
    void* Track(void* ptr)
    {
        if (ptr != nullptr)
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Live.insert(ptr);
        }
        return ptr;
    }
    void Untrack(void* ptr)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Live.erase(ptr);
    }

    std::atomic<size_t> m_RefuseFrom{SIZE_MAX};
    mutable std::mutex m_Lock;
    std::set<void*> m_Live;
};

// A memory manager of its own (not the process-wide one), in its own arena, on test system memory.
// Lifecycle and out-of-memory tests use it so the process-wide manager stays untouched.
struct SeparateMemoryManager
{
    TestLowLevelAllocator lowLevel;
    std::unique_ptr<unsigned char[]> arenaBytes{new unsigned char[kBuiltInAllocatorArenaBytes]};
    MemoryArena arena{arenaBytes.get(), kBuiltInAllocatorArenaBytes};
    std::unique_ptr<MemoryManager> manager{new MemoryManager(arena, lowLevel)};

    ~SeparateMemoryManager() { manager.reset(); }
};
