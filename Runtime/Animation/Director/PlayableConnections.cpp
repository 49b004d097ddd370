/*
 * Recycles the blocks that hold a node's connection lists, with one free stack for each size
 * class. Acquire pops a block or, when the stack is empty, creates one and raises m_Refill, which
 * a later Refill acts on. Grow moves a node's lists to the next class through Acquire and Release.
 */
#include "Runtime/Animation/Director/PlayableConnections.h"
#include <cstddef>
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// The block and its class's room for both lists in one allocation: a walk reaches a node's inputs
// without a further pointer to follow. Only the largest class, doubling, moves its lists out.
PlayableConnections* PlayableConnectionPool::CreateBlock(int32_t sizeClass)
{
    const uint32_t capacity = PlayableConnections::CapacityOf(sizeClass);
    // Class 2, for example, has room for 16 inputs and 16 outputs. The inputs can start right
    // behind the block because alignas(16) makes sizeof(PlayableConnections) a multiple of 16.
    const size_t size = sizeof(PlayableConnections) + capacity * (sizeof(PlayableInput) + sizeof(PlayableOutput));
    void* memory = MallocWithLabel(size, alignof(PlayableConnections), kMemDirector, kAllocateOptionNone, __FILE__, __LINE__);
    PlayableConnections* block = new (memory) PlayableConnections();
    block->sizeClass = sizeClass;
    PlayableInput* inputs = reinterpret_cast<PlayableInput*>(block + 1);
    PlayableOutput* outputs = reinterpret_cast<PlayableOutput*>(inputs + capacity);
    block->inputs.assign_external(inputs, inputs + capacity);
    block->inputs.resize_uninitialized(0);
    block->outputs.assign_external(outputs, outputs + capacity);
    block->outputs.resize_uninitialized(0);
    return block;
}

PlayableConnections* PlayableConnectionPool::FromNode(TaggedStackNode* node)
{
    return reinterpret_cast<PlayableConnections*>(reinterpret_cast<char*>(node) - offsetof(PlayableConnections, link));
}

PlayableConnections* PlayableConnectionPool::Acquire(int32_t sizeClass)
{
    PlayableConnections* block = nullptr;
    if (TaggedStackNode* node = m_Free[sizeClass].Pop())
        block = FromNode(node);
    else
    {
        block = CreateBlock(sizeClass);
        m_Created[sizeClass].fetch_add(1, std::memory_order_relaxed);
        uint32_t expected = 0;
        // Only the change from 0 to 1 matters: a failed exchange means that a refill is already
        // asked for.
        m_Refill.compare_exchange_strong(expected, 1);
    }
    m_InUse[sizeClass].fetch_add(1, std::memory_order_relaxed);
    // Release leaves the lists as they were, so a reused block still has its last owner's entries
    // until here.
    block->inputs.resize_uninitialized(0);
    block->outputs.resize_uninitialized(0);
    return block;
}

void PlayableConnectionPool::Release(PlayableConnections* block)
{
    m_InUse[block->sizeClass].fetch_sub(1, std::memory_order_relaxed);
    // Once pushed, the block may be popped by another caller, so nothing touches it after this
    // line.
    m_Free[block->sizeClass].Push(&block->link);
}

PlayableConnections* PlayableConnectionPool::Grow(PlayableConnections* block)
{
    // Class 4 is the last: its 64 entries become 128 in the same block, and sizeClass stays 4.
    // Below it the old block is released, so the caller must go on with the returned pointer.
    if (block->sizeClass + 1 >= PlayableConnections::kSizeClassCount)
    {
        block->inputs.reserve(block->inputs.capacity() * 2);
        block->outputs.reserve(block->outputs.capacity() * 2);
        return block;
    }
    PlayableConnections* grown = Acquire(block->sizeClass + 1);
    grown->inputs.assign(block->inputs.begin(), block->inputs.end());
    grown->outputs.assign(block->outputs.begin(), block->outputs.end());
    Release(block);
    return grown;
}

void PlayableConnectionPool::Refill()
{
    if (m_Refill.load(std::memory_order_relaxed) == 0)
        return;
    for (int32_t sizeClass = 0; sizeClass < PlayableConnections::kSizeClassCount; ++sizeClass)
    {
        const int32_t created = m_Created[sizeClass].load(std::memory_order_relaxed);
        if (created < 1 || !m_Free[sizeClass].IsEmpty())
            continue;
        // With factor 1 a class doubles: 3 created blocks bring 3 more. The product is cut to a
        // whole number, so factor 0.5 with 1 created block adds none.
        const int32_t count = static_cast<int32_t>(static_cast<float>(created) * m_GrowthFactor);
        for (int32_t i = 0; i < count; ++i)
            m_Free[sizeClass].Push(&CreateBlock(sizeClass)->link);
        m_Created[sizeClass].fetch_add(count, std::memory_order_relaxed);
    }
    m_Refill.store(0, std::memory_order_relaxed);
}

void PlayableConnectionPool::FreeAll()
{
    for (int32_t sizeClass = 0; sizeClass < PlayableConnections::kSizeClassCount; ++sizeClass)
        while (TaggedStackNode* node = m_Free[sizeClass].Pop())
        {
            PlayableConnections* block = FromNode(node);
            m_Created[sizeClass].fetch_sub(1, std::memory_order_relaxed);
            block->~PlayableConnections();
            FreeWithLabel(block, kMemDirector);
        }
}

PlayableConnectionPool& GetPlayableConnectionPool()
{
    static PlayableConnectionPool* s_Pool = new PlayableConnectionPool(); // lives until the process ends
    return *s_Pool;
}
