#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

// Signed 32-bit integers kept in ascending order without duplicates: a flat vector searched by
// binary search, for small sets read far more often than changed.
class SortedIntSet
{
public:
    using Storage = std::vector<int32_t, StlAllocator<int32_t, kMemSTL>>;
    using const_iterator = Storage::const_iterator;

    // (position of value, whether it was inserted): an equal element already present stays and
    // its position is returned with false.
    std::pair<size_t, bool> Insert(int32_t value);
    // True when value was present.
    bool Erase(int32_t value);
    bool Contains(int32_t value) const;
    // Position of value, or -1.
    ptrdiff_t Find(int32_t value) const;
    void Clear() { m_Values.clear(); }

    size_t size() const { return m_Values.size(); }
    bool empty() const { return m_Values.empty(); }
    int32_t operator[](size_t index) const { return m_Values[index]; }
    const_iterator begin() const { return m_Values.begin(); }
    const_iterator end() const { return m_Values.end(); }

private:
    Storage m_Values;
};
