#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

// The pairs (source instance ID, clone instance ID) of one clone operation. Filled in production
// order, then sorted once by source ID; every reference of every copied object is then looked up
// by bisection. Temporary memory: it lives for one clone operation on the thread that made it.
struct CloneRemapPair
{
    int32_t sourceID;
    int32_t cloneID;
};

class TempRemapTable
{
public:
    static constexpr uint64_t kInitialCapacity = 64;

    TempRemapTable();

    void Add(int32_t sourceID, int32_t cloneID) { m_Pairs.push_back(CloneRemapPair{sourceID, cloneID}); }
    void SortBySourceID();
    // The clone of a source ID, 0 when the source was not copied. The table must be sorted.
    int32_t FindClone(int32_t sourceID) const;

    uint64_t size() const { return m_Pairs.size(); }
    bool empty() const { return m_Pairs.empty(); }
    const CloneRemapPair& operator[](uint64_t index) const { return m_Pairs[index]; }
    const CloneRemapPair* begin() const { return m_Pairs.begin(); }
    const CloneRemapPair* end() const { return m_Pairs.end(); }

private:
    dynamic_array<CloneRemapPair> m_Pairs;
    bool m_Sorted = false;
};

// Redirects every reference to a copied object to its copy; any other ID (assets, objects outside
// the copied set, null) comes back unchanged.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable& m_Table;
};
