#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include "Runtime/Animation/Kinetra/KinetraMemory.h"

// An allocator that checks each block's alignment and counts what is still out, so a test sees
// leaks, double frees and allocations where none should happen.
class KinetraTestAllocator final : public kinetra::memory::Allocator
{
public:
    ~KinetraTestAllocator() override { EXPECT_TRUE(m_Live.empty()) << m_Live.size() << " block(s) never freed"; }

    void* Allocate(size_t size, size_t alignment) override
    {
        if (m_Allocations++ == m_Failing)
            return nullptr;
        void* pointer = std::aligned_alloc(alignment < sizeof(void*) ? sizeof(void*) : alignment, (size + 15) & ~size_t(15));
        m_Live[pointer] = alignment;
        return pointer;
    }
    void Deallocate(void* pointer) override
    {
        if (pointer == nullptr)
            return;
        EXPECT_EQ(m_Live.erase(pointer), 1u) << "freed a block this allocator does not hold";
        std::free(pointer);
    }

    // The allocation of this ordinal (0 the first, counting failed ones) returns null, as an
    // engine out of memory does.
    void FailAllocation(size_t ordinal) { m_Failing = ordinal; }
    size_t Allocations() const { return m_Allocations; }
    size_t LiveBlocks() const { return m_Live.size(); }
    // The alignment a live block was asked with; 0 when the pointer is not a live block.
    size_t AlignmentOf(const void* pointer) const
    {
        auto found = m_Live.find(const_cast<void*>(pointer));
        return found == m_Live.end() ? 0 : found->second;
    }

private:
    std::unordered_map<void*, size_t> m_Live;
    size_t m_Allocations = 0;
    size_t m_Failing = SIZE_MAX;
};
