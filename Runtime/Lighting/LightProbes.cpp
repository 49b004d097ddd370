/*
 * Turns a position or a probe number into spherical-harmonics light from the baked probes, with
 * the linked realtime output added. GetInterpolatedProbe clears the result, has FindCell walk the
 * tetrahedral mesh from the caller's cached cell, then has BlendCellProbes sum the corners' probes
 * by the weights the walk left. HasValidCells is the precondition of that walk, which reads
 * positions and hull rays by the stored numbers without testing them. Lookups leave the object
 * unchanged: the walk's only memory is the cell number the caller keeps between calls.
 */
#include "Runtime/Lighting/LightProbes.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/TriangleBarycentricWeights.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Lighting/LightmapSettings.h"

namespace
{
bool IndexIn(int32_t index, size_t count) { return index >= 0 && size_t(index) < count; }

// The real root of t³ + a·t² + b·t + c, in double precision.
float SolveCubic(float a, float b, float c)
{
    // With t = s − w the equation becomes s³ + 3p·s + 2q = 0; the sign of d then tells one real
    // root (d > 0) from three (d < 0).
    const double w = double(a) / 3.0;
    const double p = double(b) / 3.0 - w * w;
    const double q = w * w * w - w * double(b) / 2.0 + double(c) / 2.0;
    const double d = p * p * p + q * q;
    if (d >= 0.0)
    {
        const double s = std::sqrt(d) - q;
        const double u = s > 0.0 ? std::cbrt(s) : -std::cbrt(-s);
        return float(u - w - p / u);
    }
    // Here p is negative, so r is positive. Of the three real roots this gives the largest: for t³
    // − 6t² + 11t − 6 (roots 1, 2, 3), w = −2, p = −1/3, q = 0 and theta = π/2, so the answer is
    // 1.1547 · cos(π/6) + 2 = 3.
    const double r = std::sqrt(-p * p * p);
    const double theta = std::acos(-q / r);
    const double m = std::cbrt(r);
    return float((m - p / m) * std::cos(theta / 3.0) - w);
}

// The root of a·t² + b·t + c the extrusion takes, in single precision.
float SolveQuadratic(float a, float b, float c)
{
    // A tiny a would blow up 0.5 / a below, so b·t + c is solved instead; the answer is 0 when b
    // is tiny as well.
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f)
        return 0.0f;
    // The root with +√d: the larger one for a > 0, the smaller for a < 0. For t² − 3t + 2, d = 1
    // and the answer is 0.5 · (1 + 3) = 2.
    return (0.5f / a) * (std::sqrt(d) - b);
}

// The neighbour across the face opposite the most negative weight (ties go to the later corner).
int NeighborTowards(const Tetrahedron& cell, const float w[4])
{
    if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
        return cell.neighbors[0];
    if (w[1] < w[2] && w[1] < w[3])
        return cell.neighbors[1];
    if (w[2] < w[3])
        return cell.neighbors[2];
    return cell.neighbors[3];
}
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
        // A hull cell's indices[3] is a marker, not a probe, so three corners are checked, each
        // against the rays too because GetHullCellWeights reads both arrays with the same index.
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

void LightProbes::GetHullCellWeights(const Tetrahedron& cell, const Vector3f& p, float weights[4], float& t) const
{
    const dynamic_array<Vector3f>& positions = m_Data.m_Positions;
    const dynamic_array<Vector3f>& rays = m_Data.m_Tetrahedralization.m_HullRays;
    const Vector3f& c0 = positions[size_t(cell.indices[0])];
    const Vector3f& c1 = positions[size_t(cell.indices[1])];
    const Vector3f& c2 = positions[size_t(cell.indices[2])];
    // The sign tells on which side of the triangle p lies; a point in its plane (0) goes on to the
    // extrusion.
    const float side = Dot(p - c0, Cross(c2 - c0, c1 - c0));
    if (side < 0.0f)
    {
        // The −1 fails the walk's test and makes NeighborTowards pick neighbors[3], the inner cell
        // across the triangle. t holds the side value here, not an extrusion.
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        t = side;
        return;
    }
    const Matrix3x4f& m = cell.matrix;
    float coefficients[3];
    // Each coefficient is linear in p: the row's first three entries dotted with p, plus its
    // fourth.
    for (int row = 0; row < 3; ++row)
        coefficients[row] = m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3);
    t = cell.indices[3] == -1 ? SolveCubic(coefficients[0], coefficients[1], coefficients[2])
                              : SolveQuadratic(coefficients[0], coefficients[1], coefficients[2]);
    const Vector3f p0 = c0 + rays[size_t(cell.indices[0])] * t;
    const Vector3f p1 = c1 + rays[size_t(cell.indices[1])] * t;
    const Vector3f p2 = c2 + rays[size_t(cell.indices[2])] * t;
    const Vector3f barycentric = TriangleBarycentricWeights(p0, p1, p2, p);
    weights[0] = barycentric.x;
    weights[1] = barycentric.y;
    weights[2] = barycentric.z;
    // Zero passes the walk's test, so the three barycentric weights decide alone; a negative one
    // sends the walk to the neighbour opposite that corner.
    weights[3] = 0.0f;
}

int LightProbes::FindCell(const Vector3f& p, int32_t& cachedCell, float weights[4], float& t) const
{
    const dynamic_array<Tetrahedron>& cells = m_Data.m_Tetrahedralization.m_Tetrahedra;
    const int n = int(cells.size());
    // cachedCell, weights and t keep what the caller had in them.
    if (n == 0)
        return 0;
    int current = IndexIn(cachedCell, size_t(n)) ? cachedCell : 0;
    // In a larger mesh, a walk 3 → 5 → 3 has current and beforePrevious both 3 at the third
    // evaluation and stops after 2 steps, with cell 3's weights, a negative one among them.
    int previous = -1, beforePrevious = -1;
    int steps = 0;
    auto evaluate = [&](const Tetrahedron& cell) {
        if (cell.indices[3] >= 0)
        {
            // Positions are taken relative to corner 3, so the matrix's fourth column is not read:
            // at corner 3 itself d is zero and the weights are (0, 0, 0, 1). An inner cell does
            // not write t.
            const Vector3f d = p - m_Data.m_Positions[size_t(cell.indices[3])];
            const Matrix3x4f& m = cell.matrix;
            weights[0] = m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
            weights[1] = m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
            weights[2] = m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z;
            weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
        }
        else
        {
            GetHullCellWeights(cell, p, weights, t);
        }
    };
    for (;;)
    {
        const Tetrahedron& cell = cells[size_t(current)];
        evaluate(cell);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            break;
        // Back where it was two steps ago: the walk oscillates between two cells.
        if (current == beforePrevious)
            break;
        const int next = NeighborTowards(cell, weights);
        if (!IndexIn(next, size_t(n)))
        {
            // The caller gets −1, which makes its next walk start at cell 0; the weights stay
            // those of the last cell evaluated.
            current = -1;
            break;
        }
        beforePrevious = previous;
        previous = current;
        current = next;
        if (++steps >= n)
        {
            // Cut off: the reached cell is evaluated, so its weights go with its corners.
            evaluate(cells[size_t(current)]);
            break;
        }
    }
    cachedCell = current;
    return steps;
}

void LightProbes::BlendCellProbes(const Tetrahedron& cell, const float weights[4], SphericalHarmonicsL2& out, float realtimeWeight) const
{
    const int corners = cell.indices[3] < 0 ? 3 : 4;
    SphericalHarmonicsL2 probe;
    for (int i = 0; i < corners; ++i)
    {
        GetBakedAndRealtimeProbe(cell.indices[i], probe, realtimeWeight);
        out.AddWeighted(probe, weights[i]);
    }
    // Converted after the whole sum because the gamma curve is not linear: converting each probe
    // before weighting would give a different blend. The conversion covers all of out, which the
    // caller must have cleared before the loop adds to it.
    if (GetActiveColorSpace() == kGammaColorSpace)
        out.LinearToGammaSpace();
}

void LightProbes::GetInterpolatedProbe(const Vector3f& position, int32_t& cachedCell, float weights[4], float& t, SphericalHarmonicsL2& out,
                                       float realtimeWeight) const
{
    // BlendCellProbes accumulates, so this must come first; it also makes each exit without a cell
    // give zero light.
    out.SetZero();
    if (m_Data.m_Tetrahedralization.m_Tetrahedra.empty() || m_Data.m_Positions.empty())
    {
        cachedCell = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    FindCell(position, cachedCell, weights, t);
    if (IndexIn(cachedCell, m_Data.m_Tetrahedralization.m_Tetrahedra.size()))
        BlendCellProbes(m_Data.m_Tetrahedralization.m_Tetrahedra[size_t(cachedCell)], weights, out, realtimeWeight);
}

bool LightProbes::GetProbe(int32_t probeIndex, SphericalHarmonicsL2& out, float realtimeWeight) const
{
    // An index outside the stored arrays gives zero light, still with the answer true.
    GetBakedAndRealtimeProbe(probeIndex, out, realtimeWeight);
    if (GetActiveColorSpace() == kGammaColorSpace)
        out.LinearToGammaSpace();
    return true;
}

void LightProbes::GetBakedAndRealtimeProbe(int32_t probeIndex, SphericalHarmonicsL2& out, float realtimeWeight) const
{
    if (IndexIn(probeIndex, m_BakedCoefficients.size()))
        out = m_BakedCoefficients[size_t(probeIndex)];
    else
        out.SetZero();
    // The count was compared only when the link was set, so the index is tested against the
    // array's present size.
    if (m_RealtimeOutput != nullptr && IndexIn(probeIndex, m_RealtimeOutput->size()))
    {
        const float* r = (*m_RealtimeOutput)[size_t(probeIndex)].values;
        out.AddWeightedL1(Vector4f(r[0], r[1], r[2], r[3]), Vector4f(r[4], r[5], r[6], r[7]), Vector4f(r[8], r[9], r[10], r[11]), realtimeWeight);
    }
}

// Hashes order as two 64-bit words, bytes 0-7 first (Hash128's own order).
void LightProbes::RebuildProbeSetTable()
{
    // The entries are copies, so a change to m_ProbeSets reaches lookups only after another
    // rebuild.
    m_ProbeSetTable.resize_uninitialized(0);
    for (const ProbeSetIndex& set : m_Data.m_ProbeSets)
        m_ProbeSetTable.push_back(ProbeSetTableEntry{set.m_Hash, set});
    // FindProbeSetOffset's binary search depends on this order; both must compare keys the same
    // way.
    std::sort(m_ProbeSetTable.begin(), m_ProbeSetTable.end(),
              [](const ProbeSetTableEntry& a, const ProbeSetTableEntry& b) { return a.key < b.key; });
}

int32_t LightProbes::FindProbeSetOffset(const dynamic_array<ProbeSetTableEntry>& table, const Hash128& hash)
{
    // The search yields the first entry not below the hash, which may be a different hash or the
    // end, hence both tests afterwards.
    const auto found = std::lower_bound(table.begin(), table.end(), hash,
                                        [](const ProbeSetTableEntry& entry, const Hash128& key) { return entry.key < key; });
    return found != table.end() && found->key == hash ? found->set.m_Offset : -1;
}

void LightProbes::SetRealtimeProbeOutput(const RealtimeProbeOutput* output)
{
    // Just the pointer is kept, so the array must outlive the link. A count that differs leaves an
    // earlier link in place; passing null is the way to drop it.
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
