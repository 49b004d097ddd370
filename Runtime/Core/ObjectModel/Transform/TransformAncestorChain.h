#pragma once
#include "Runtime/Core/Foundation/Containers/TempAllocation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// A transform and its fathers while a test holds for them, gathered leaf first so that a
// computation can run from the top down without recursing: the world matrices and kept poses
// brought up to date from the nearest current ancestor, the inverse point walk. Most chains stay
// within the inline entries and allocate nothing; deeper ones spill to temporary memory of this
// thread. TransformT is Transform or const Transform.
template<class TransformT>
class TransformAncestorChain
{
public:
    template<class Gathers>
    TransformAncestorChain(TransformT* leaf, Gathers gathers) : TransformAncestorChain(leaf, Count(leaf, gathers))
    {
    }
    TransformAncestorChain(const TransformAncestorChain&) = delete;
    TransformAncestorChain& operator=(const TransformAncestorChain&) = delete;

    int size() const { return m_Count; }
    // 0 is the leaf, size() - 1 the top.
    TransformT& operator[](int index) const { return *m_Entries[index]; }
    // The father of the top entry, where the test stopped; null when the chain reaches the root.
    TransformT* Above() const { return m_Above; }

private:
    static constexpr int kInlineCount = 64;

    struct Counted
    {
        int count = 0;
        TransformT* above = nullptr;
    };
    template<class Gathers>
    static Counted Count(TransformT* leaf, Gathers& gathers)
    {
        Counted counted;
        TransformT* walk = leaf;
        for (; walk != nullptr && gathers(*walk); walk = walk->GetParent())
            ++counted.count;
        counted.above = walk;
        return counted;
    }
    TransformAncestorChain(TransformT* leaf, const Counted& counted)
        : m_Spilled(counted.count > kInlineCount ? size_t(counted.count) : 0)
        , m_Entries(counted.count > kInlineCount ? m_Spilled.get() : m_Inline)
        , m_Above(counted.above)
        , m_Count(counted.count)
    {
        int index = 0;
        for (TransformT* walk = leaf; walk != m_Above; walk = walk->GetParent())
            m_Entries[index++] = walk;
    }

    TransformT* m_Inline[kInlineCount];
    TempAllocation<TransformT*> m_Spilled;
    TransformT** m_Entries;
    TransformT* m_Above;
    int m_Count;
};
