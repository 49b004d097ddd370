#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/Foundation/Math/Matrix3x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"

// One cell of the probes' tetrahedral mesh. indices[3] < 0 marks a hull cell: the open cell
// outside the hull over the triangle indices[0..2] (−1 solves a cubic for its extrusion, other
// negative values a quadratic); neighbors[i] is the cell across the face opposite corner i (a hull
// cell's neighbors[3] the inner cell across its triangle). An inner cell's matrix maps
// (p − corner 3) to the weights of corners 0-2; a hull cell's gives its polynomial's coefficients.
struct Tetrahedron
{
    int32_t indices[4] = {};
    int32_t neighbors[4] = {};
    Matrix3x4f matrix;
};

struct ProbeSetTetrahedralization
{
    dynamic_array<Tetrahedron> m_Tetrahedra{kMemDynamicArray};
    dynamic_array<Vector3f> m_HullRays{kMemDynamicArray};
};

// A set of consecutive probes the realtime GI knows by hash.
struct ProbeSetIndex
{
    Hash128 m_Hash;
    int32_t m_Offset = 0;
    int32_t m_Size = 0;
};

struct ProbeSetTableEntry
{
    Hash128 key;
    ProbeSetIndex set;
};

// A stored map entry of the probe sets without cells, kept as stored.
struct NonTetrahedralizedProbeSetEntry
{
    Hash128 first;
    int32_t second = 0;
};

struct LightProbeData
{
    ProbeSetTetrahedralization m_Tetrahedralization;
    dynamic_array<ProbeSetIndex> m_ProbeSets{kMemDynamicArray};
    dynamic_array<Vector3f> m_Positions{kMemDynamicArray};
    std::vector<NonTetrahedralizedProbeSetEntry> m_NonTetrahedralizedProbeSetIndexMap;

    int GetProbeCount() const { return int(m_Positions.size()); }
};

// The realtime GI's output for one probe: for red, green and blue in turn the constant, x, y and z
// coefficients. The GI owns the array of them.
struct RealtimeProbeRecord
{
    float values[12] = {};
};
using RealtimeProbeOutput = dynamic_array<RealtimeProbeRecord>;

// A scene's baked light probes (class 258): positions, the cell mesh over them, the probe sets,
// one baked spherical-harmonics record per probe, and the two run-time links of the realtime GI
// (its probe-set table and its output). Filled by loading; nothing edits it at run time.
class LightProbes : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(LightProbes, NamedObject, false)
public:
    LightProbes(MemoryLabel label, ObjectCreationMode mode);
    ~LightProbes() override;

    static void InitializeClass() {}
    static void CleanupClass() {}

    // Loading builds no probe-set table.
    void AwakeAfterLoad(int awakeMode) override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Whether every cell's corner, neighbour and hull-ray index lies inside the stored arrays; a
    // load that fails this drops the cells (the probes keep their positions and light).
    bool HasValidCells() const;

    void RebuildProbeSetTable();
    const dynamic_array<ProbeSetTableEntry>& GetProbeSetTable() const { return m_ProbeSetTable; }
    // The set's first probe, or −1 when the table has no such hash (also before the first rebuild).
    static int32_t FindProbeSetOffset(const dynamic_array<ProbeSetTableEntry>& table, const Hash128& hash);

    // Interpolation. The walk starts at the cached cell (cell 0 when out of range), moves towards the
    // corner of the most negative weight and ends in the cell that holds the position, when the walk
    // turns back on itself, or after as many steps as there are cells (the reached cell is then
    // evaluated); a neighbour that names no cell ends it with no cell (−1). Answers the steps taken.
    int FindCell(const Vector3f& position, int32_t& cachedCell, float weights[4], float& t) const;
    // A hull cell's weights: (0, 0, 0, −1) on the inner side of its triangle, else the position's
    // barycentric weights in its triangle extruded along the hull rays by t (a cubic solve for
    // indices[3] = −1, a quadratic one otherwise).
    void GetHullCellWeights(const Tetrahedron& cell, const Vector3f& position, float weights[4], float& t) const;
    // The corners' probes times their weights (as they are), converted once for gamma rendering.
    void BlendCellProbes(const Tetrahedron& cell, const float weights[4], SphericalHarmonicsL2& out, float realtimeWeight) const;
    // SH zero, then the cell's blend; without cells or positions the cached cell becomes −1.
    void GetInterpolatedProbe(const Vector3f& position, int32_t& cachedCell, float weights[4], float& t, SphericalHarmonicsL2& out,
                              float realtimeWeight) const;
    // One probe's light (converted for gamma rendering); always true.
    bool GetProbe(int32_t probeIndex, SphericalHarmonicsL2& out, float realtimeWeight) const;
    // The baked record (zero past the baked ones) plus the linked realtime record times the weight.
    void GetBakedAndRealtimeProbe(int32_t probeIndex, SphericalHarmonicsL2& out, float realtimeWeight) const;

    // Linked only when its count equals the probe count; null always clears the link.
    void SetRealtimeProbeOutput(const RealtimeProbeOutput* output);
    const RealtimeProbeOutput* GetRealtimeProbeOutput() const { return m_RealtimeOutput; }

    LightProbeData m_Data;
    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients{kMemDynamicArray};

private:
    dynamic_array<ProbeSetTableEntry> m_ProbeSetTable{kMemDynamicArray};
    const RealtimeProbeOutput* m_RealtimeOutput = nullptr;
};

// The probes the current lightmap settings reference, or null.
LightProbes* GetCurrentLightProbes();

void RegisterClassCallbacks_LightProbes();
