#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"

class Playable;

struct PlayableInput
{
    float weight = 1.0f;
    Playable* node = nullptr;
};

struct PlayableOutput
{
    uintptr_t reserved = 0;
    Playable* node = nullptr; // or the player marker
};

// A node's input and output lists, pooled by capacity: size class c holds 4 << c entries a list,
// stored right after the block.
struct alignas(16) PlayableConnections
{
    static constexpr int32_t kSizeClassCount = 5;

    TaggedStackNode link; // while the block lies on a free stack
    void* unused = nullptr;
    dynamic_array<PlayableInput> inputs{kMemDynamicArray};
    dynamic_array<PlayableOutput> outputs{kMemDynamicArray};
    int32_t sizeClass = 0;

    static constexpr uint32_t CapacityOf(int32_t sizeClass) { return 4u << sizeClass; }
};

// The process-wide pool of connection blocks: blocks are taken and returned by size class, never
// freed while the program runs, and a class that ran dry is restocked at the next frame's start.
class PlayableConnectionPool
{
public:
    PlayableConnectionPool() = default;
    ~PlayableConnectionPool() { FreeAll(); }
    PlayableConnectionPool(const PlayableConnectionPool&) = delete;
    PlayableConnectionPool& operator=(const PlayableConnectionPool&) = delete;

    // A block of the class with both lists empty; made afresh (and a refill asked) when none is free.
    PlayableConnections* Acquire(int32_t sizeClass);
    void Release(PlayableConnections* block);
    // The block with room for more: the next class's block with both lists copied (the old one
    // released), or in the largest class the same block with both capacities doubled.
    PlayableConnections* Grow(PlayableConnections* block);
    // Restocks each class that has made blocks but has none free; runs only when a class ran dry.
    void Refill();
    // Frees the blocks on the free stacks.
    void FreeAll();

    int32_t GetCreatedCount(int32_t sizeClass) const { return m_Created[sizeClass].load(std::memory_order_relaxed); }
    int32_t GetInUseCount(int32_t sizeClass) const { return m_InUse[sizeClass].load(std::memory_order_relaxed); }
    bool NeedsRefill() const { return m_Refill.load(std::memory_order_relaxed) != 0; }
    void SetGrowthFactor(float factor) { m_GrowthFactor = factor; }

private:
    static PlayableConnections* CreateBlock(int32_t sizeClass);
    static PlayableConnections* FromNode(TaggedStackNode* node);

    float m_GrowthFactor = 1.0f;
    std::atomic<uint32_t> m_Refill{0};
    std::atomic<int32_t> m_Created[PlayableConnections::kSizeClassCount] = {};
    std::atomic<int32_t> m_InUse[PlayableConnections::kSizeClassCount] = {};
    TaggedStack m_Free[PlayableConnections::kSizeClassCount];
};

PlayableConnectionPool& GetPlayableConnectionPool();
