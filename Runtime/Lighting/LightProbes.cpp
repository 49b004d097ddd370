#include "Runtime/Lighting/LightProbes.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Lighting/LightmapSettings.h"

namespace
{
// A hash as two little-endian 64-bit words, bytes 0-7 first.
bool HashLess(const Hash128& a, const Hash128& b)
{
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.bytes, 8);
    std::memcpy(&a1, a.bytes + 8, 8);
    std::memcpy(&b0, b.bytes, 8);
    std::memcpy(&b1, b.bytes + 8, 8);
    return a0 != b0 ? a0 < b0 : a1 < b1;
}

bool HashEqual(const Hash128& a, const Hash128& b) { return std::memcmp(a.bytes, b.bytes, 16) == 0; }

bool IndexIn(int32_t index, size_t count) { return index >= 0 && size_t(index) < count; }
} // namespace

LightProbes::LightProbes(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

LightProbes::~LightProbes() = default;

void LightProbes::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
}

bool LightProbes::HasValidCells() const
{
    const size_t probes = m_Data.m_Positions.size();
    const size_t cells = m_Data.m_Tetrahedralization.m_Tetrahedra.size();
    const size_t rays = m_Data.m_Tetrahedralization.m_HullRays.size();
    for (const Tetrahedron& cell : m_Data.m_Tetrahedralization.m_Tetrahedra)
    {
        const bool hull = cell.indices[3] < 0;
        for (int corner = 0; corner < (hull ? 3 : 4); ++corner)
            if (!IndexIn(cell.indices[corner], probes) || (hull && !IndexIn(cell.indices[corner], rays)))
                return false;
        // A neighbour may be absent (−1) across a face of the mesh's boundary.
        for (int32_t neighbor : cell.neighbors)
            if (neighbor >= 0 && size_t(neighbor) >= cells)
                return false;
    }
    return true;
}

void LightProbes::RebuildProbeSetTable()
{
    m_ProbeSetTable.resize_uninitialized(0);
    for (const ProbeSetIndex& set : m_Data.m_ProbeSets)
        m_ProbeSetTable.push_back(ProbeSetTableEntry{set.m_Hash, set});
    std::sort(m_ProbeSetTable.begin(), m_ProbeSetTable.end(),
              [](const ProbeSetTableEntry& a, const ProbeSetTableEntry& b) { return HashLess(a.key, b.key); });
}

int32_t LightProbes::FindProbeSetOffset(const dynamic_array<ProbeSetTableEntry>& table, const Hash128& hash)
{
    const auto found = std::lower_bound(table.begin(), table.end(), hash,
                                        [](const ProbeSetTableEntry& entry, const Hash128& key) { return HashLess(entry.key, key); });
    return found != table.end() && HashEqual(found->key, hash) ? found->set.m_Offset : -1;
}

void LightProbes::SetRealtimeProbeOutput(const RealtimeProbeOutput* output)
{
    if (output == nullptr)
        m_RealtimeOutput = nullptr;
    else if (int(output->size()) == m_Data.GetProbeCount())
        m_RealtimeOutput = output;
}

LightProbes* GetCurrentLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->m_LightProbes.Resolve() : nullptr;
}

void RegisterClassCallbacks_LightProbes()
{
    RegisterClassCallbacks(LightProbes::kClassID, &RegisterObjectClass<LightProbes>, &LightProbes::InitializeClass, nullptr,
                           &LightProbes::CleanupClass);
}
