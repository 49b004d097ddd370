#include "Runtime/Particles/SubEmitterChains.h"
#include <algorithm>
#include <atomic>
#include <limits>
#include <unordered_map>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Particles/ParticleSystem.h"

// One walk over the systems a chain reaches from a system and not yet known in this generation,
// finding the groups of systems that reach each other (each group is done once all below it are)
// and each system's longest chain below it. A list stands in for the walk's recursion: stored
// sub-emitters chain thousands of systems.

namespace
{
// Starts at 1: a cache of generation 0 was never computed.
std::atomic<uint64_t> g_Generation{1};
std::atomic<uint64_t> g_Visits{0};

constexpr double kNothingBelow = -std::numeric_limits<double>::infinity();

double LifetimeOf(const ParticleSystem& system) { return double(system.GetInitialModule().startLifetime.ValueRange().highest); }

// A chain that enters child: its lifetime and the longest chain below it.
double ChainThrough(const ParticleSystem& child) { return LifetimeOf(child) + std::max(0.0, child.GetChainCache().below); }

struct Node
{
    const ParticleSystem* system;
    ParticleSystem* children[6];
    int count;
    int next;      // the next child to look at
    uint32_t order; // in which the walk entered it
    uint32_t low;   // the earliest entered node of its group it reaches
    bool open;      // on the stack of nodes whose group is not done
    double down;    // the longest chain leaving its group through it
};

class ChainWalk
{
public:
    explicit ChainWalk(uint64_t generation) : m_Generation(generation) {}

    void Run(const ParticleSystem& start)
    {
        Enter(start);
        while (!m_Path.empty())
        {
            const uint32_t at = m_Path.back();
            if (m_Nodes[at].next == m_Nodes[at].count)
            {
                Leave(at);
                continue;
            }
            const ParticleSystem* child = m_Nodes[at].children[m_Nodes[at].next++];
            // A slot naming its own system starts no longer chain.
            if (child == m_Nodes[at].system)
                continue;
            if (child->GetChainCache().generation == m_Generation)
            {
                m_Nodes[at].down = std::max(m_Nodes[at].down, ChainThrough(*child));
                continue;
            }
            const auto known = m_Index.find(child);
            if (known == m_Index.end())
            {
                Enter(*child);
                continue;
            }
            // Entered in this walk, its group not done: the two are of one group.
            if (m_Nodes[known->second].open)
                m_Nodes[at].low = std::min(m_Nodes[at].low, m_Nodes[known->second].order);
        }
    }

private:
    void Enter(const ParticleSystem& system)
    {
        g_Visits.fetch_add(1, std::memory_order_relaxed);
        const auto index = uint32_t(m_Nodes.size());
        Node node{&system, {}, 0, 0, index, index, true, kNothingBelow};
        node.count = system.GetSubModule().GetAllSubEmitters(node.children);
        m_Nodes.push_back(node);
        m_Index.emplace(&system, index);
        m_Path.push_back(index);
        m_Open.push_back(index);
    }

    void Leave(uint32_t at)
    {
        m_Path.pop_back();
        if (m_Nodes[at].low == m_Nodes[at].order)
            CloseGroup(at);
        if (m_Path.empty())
            return;
        Node& parent = m_Nodes[m_Path.back()];
        if (m_Nodes[at].open)
            parent.low = std::min(parent.low, m_Nodes[at].low);
        else
            parent.down = std::max(parent.down, ChainThrough(*m_Nodes[at].system));
    }

    // The nodes open from first on are one group, done: a group of one keeps its longest chain
    // out; in a larger one each chain is bounded by the others' lifetimes, each counted once.
    void CloseGroup(uint32_t first)
    {
        // From the top of the stack down: a group costs its own size to find.
        auto begin = m_Open.end();
        while (*--begin != first)
        {
        }
        double down = kNothingBelow;
        double lifetimes = 0.0;
        for (auto it = begin; it != m_Open.end(); ++it)
        {
            down = std::max(down, m_Nodes[*it].down);
            lifetimes += std::max(0.0, LifetimeOf(*m_Nodes[*it].system));
        }
        const bool alone = begin + 1 == m_Open.end();
        for (auto it = begin; it != m_Open.end(); ++it)
        {
            Node& node = m_Nodes[*it];
            node.open = false;
            SubEmitterChainCache& cache = node.system->GetChainCache();
            cache.generation = m_Generation;
            cache.below = alone ? down : lifetimes - std::max(0.0, LifetimeOf(*node.system)) + std::max(0.0, down);
        }
        m_Open.resize_uninitialized(size_t(begin - m_Open.begin()));
    }

    uint64_t m_Generation;
    dynamic_array<Node> m_Nodes{kMemTempAlloc};
    dynamic_array<uint32_t> m_Path{kMemTempAlloc};
    dynamic_array<uint32_t> m_Open{kMemTempAlloc};
    std::unordered_map<const ParticleSystem*, uint32_t> m_Index;
};
} // namespace

void NoteSubEmittersChanged() { g_Generation.fetch_add(1, std::memory_order_relaxed); }

double LongestSubEmitterChainBelow(const ParticleSystem& system)
{
    const uint64_t generation = g_Generation.load(std::memory_order_relaxed);
    if (system.GetChainCache().generation != generation)
        ChainWalk(generation).Run(system);
    // A slot resolved in the walk may have loaded a system and so begun a new generation: what
    // was found is this call's answer and is computed again at the next.
    return system.GetChainCache().below;
}

uint64_t CountSubEmitterChainVisits() { return g_Visits.load(std::memory_order_relaxed); }
