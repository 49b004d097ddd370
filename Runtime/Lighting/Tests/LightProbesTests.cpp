/*
 * Checks light probe data in two respects: how it is stored, loaded and validated, and how a
 * position is turned into blended light. Fill supplies arbitrary but distinct values for the
 * storage tests, while FillTwoCells builds a small real mesh whose weights can be worked out by
 * hand. The lookup tests follow the walk from a cached cell to the cell holding the point, then
 * the blend of its corners, the added realtime light and the gamma conversion. Tests that go
 * through LightmapSettings put it in a global manager slot and empty that slot again before they
 * end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/Lightmaps.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Runtime/Lighting/Tests/StoredTreeTestSupport.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

namespace
{
class LightProbesTest : public RenderSettingsTest
{
protected:
    LightProbes& MakeProbes() { return MakeObject<LightProbes>(kClassLightProbes); }
};

// Sets a single byte, so a test chooses which half of the 16-byte hash decides a comparison.
Hash128 HashWith(int byte, uint8_t value)
{
    Hash128 hash;
    hash.bytes[byte] = value;
    return hash;
}

// Four probes of a unit tetrahedron, its inner cell and one hull cell, two probe sets, one map
// entry and three baked records (one fewer than the probes).
void Fill(LightProbes& probes)
{
    LightProbeData& data = probes.m_Data;
    for (const Vector3f& p : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)})
    {
        data.m_Positions.push_back(p);
        data.m_Tetrahedralization.m_HullRays.push_back(p * 2.0f);
    }
    Tetrahedron inner;
    for (int i = 0; i < 4; ++i)
    {
        inner.indices[i] = i;
        // Face 3 leads to the hull cell, which is cell 1; −1 marks a face without a neighbour.
        inner.neighbors[i] = i == 3 ? 1 : -1;
    }
    // The matrix is held column by column with three rows each, so element (r, c) is m_Data[3c +
    // r]: (0, 1) gets 3.5 and (2, 3) gets 11.5. Distinct values make a transposed or shifted
    // matrix show up.
    for (int i = 0; i < 12; ++i)
        inner.matrix.m_Data[i] = float(i) + 0.5f;
    Tetrahedron hull = inner;
    // A negative fourth corner is what marks a hull cell. The copy keeps corners 0, 1 and 2, and
    // its neighbour 3 leads back to the inner cell.
    hull.indices[3] = -1;
    hull.neighbors[3] = 0;
    data.m_Tetrahedralization.m_Tetrahedra.push_back(inner);
    data.m_Tetrahedralization.m_Tetrahedra.push_back(hull);
    // The two sets cover probes 0–1 and 2–3, and are stored with the larger hash first so that
    // sorting has something to change.
    data.m_ProbeSets.push_back(ProbeSetIndex{HashWith(15, 2), 0, 2});
    data.m_ProbeSets.push_back(ProbeSetIndex{HashWith(15, 1), 2, 2});
    data.m_NonTetrahedralizedProbeSetIndexMap.push_back(NonTetrahedralizedProbeSetEntry{HashWith(0, 9), 3});
    for (int i = 0; i < 3; ++i)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.sh[0] = float(i + 1);
        // Index 26 is the last of the 27 coefficients, so a record cut short in transfer would
        // lose a value the test can notice.
        sh.sh[26] = float(i) * 0.5f;
        probes.m_BakedCoefficients.push_back(sh);
    }
}



} // namespace

TEST_F(LightProbesTest, TheStoredTreeNamesEveryFieldAsStoredAndTheBytesHaveNoPadding)
{
    LightProbes& probes = MakeProbes();
    TypeTree tree;
    BuildTypeTreeOfObject(probes, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "LightProbes");
    const std::vector<std::string> top = {"m_Name string", "m_Data LightProbeData", "m_BakedCoefficients vector"};
    EXPECT_EQ(StoredChildrenOf(tree.Root()), top);
    const TypeTreeIterator data = StoredChildNamed(tree.Root(), "m_Data");
    const std::vector<std::string> dataFields = {"m_Tetrahedralization ProbeSetTetrahedralization", "m_ProbeSets vector",
                                                 "m_Positions vector", "m_NonTetrahedralizedProbeSetIndexMap map"};
    EXPECT_EQ(StoredChildrenOf(data), dataFields);
    const TypeTreeIterator cell = StoredElementOf(StoredChildNamed(StoredChildNamed(data, "m_Tetrahedralization"), "m_Tetrahedra"));
    EXPECT_STREQ(cell.Type(), "Tetrahedron");
    const std::vector<std::string> matrix = {"e00 float", "e01 float", "e02 float", "e03 float", "e10 float", "e11 float",
                                             "e12 float", "e13 float", "e20 float", "e21 float", "e22 float", "e23 float"};
    EXPECT_EQ(StoredChildrenOf(StoredChildNamed(cell, "matrix")), matrix);
    EXPECT_EQ(StoredChildrenOf(cell).front(), "indices[0] int");
    EXPECT_NE(StoredElementOf(StoredChildNamed(data, "m_Positions")).GetNode()->metaFlags & 0x200000u, 0u);
    const TypeTreeIterator pair = StoredElementOf(StoredChildNamed(data, "m_NonTetrahedralizedProbeSetIndexMap"));
    const std::vector<std::string> pairFields = {"first Hash128", "second int"};
    EXPECT_EQ(StoredChildrenOf(pair), pairFields);
    const TypeTreeIterator sh = StoredElementOf(StoredChildNamed(tree.Root(), "m_BakedCoefficients"));
    ASSERT_EQ(StoredChildrenOf(sh).size(), 27u);
    // One-digit indices are padded with a space inside the brackets, and that space is part of the
    // stored field name.
    EXPECT_EQ(StoredChildrenOf(sh)[0], "sh[ 0] float");
    EXPECT_EQ(StoredChildrenOf(sh)[10], "sh[10] float");

    // The empty object's stream already holds the name and the array counts, so the difference is
    // element data alone, 648 bytes. A cell is 16 + 16 bytes of indices and 48 of matrix, a set is
    // a 16-byte hash and two ints, and an SH record is 27 floats.
    const std::vector<uint8_t> empty = WriteObjectStream(probes);
    Fill(probes);
    const std::vector<uint8_t> bytes = WriteObjectStream(probes);
    // Two cells of 80, four rays and positions of 12, two sets of 24, one pair of 20, three SH of 108.
    EXPECT_EQ(bytes.size(), empty.size() + 2 * 80 + 4 * 12 + 2 * 24 + 4 * 12 + 20 + 3 * 108);
    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    // Walking the bytes by the type tree must end exactly at the last one, which ties the tree's
    // description to what was really written.
    EXPECT_EQ(walk.Walk(tree.Root(), 0), bytes.size());
    // The matrix goes row by row: e01 (held fourth, 3.5) follows e00 (0.5).
    float second = 0.0f;
    const size_t firstCellMatrix = 4 + 4 + 32;  // after the empty name, the cell count and the cell's 8 indices
    // The matrix starts at byte 40, so e01 is read from byte 44. If the memory order were written
    // unchanged, 1.5 would be found there.
    std::memcpy(&second, bytes.data() + firstCellMatrix + 4, 4);
    EXPECT_FLOAT_EQ(second, 3.5f);
}

TEST_F(LightProbesTest, EveryReadKindGivesBackTheSameBytesAndShortBakedDataStaysShort)
{
    LightProbes& source = MakeProbes();
    Fill(source);
    const StoredObject stored = StoreObject(source);
    // The byte swap follows the type tree, because the width of each field decides which bytes are
    // exchanged.
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        LightProbes& target = MakeProbes();
        // The three kinds are a direct read, a direct read of swapped bytes, and a read guided by
        // the stored type tree. The first two also report the bytes consumed, which must be the
        // whole stream.
        if (kind == 0)
            EXPECT_EQ(ReadObjectStream<LinearRead>(target, stored.bytes), stored.bytes.size());
        else if (kind == 1)
            EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(target, swapped, kTransferSwapByteOrder), swapped.size());
        else
            ReadStoredObject(target, stored.tree, stored.bytes);
        EXPECT_EQ(target.m_Data.GetProbeCount(), 4);
        ASSERT_EQ(target.m_Data.m_Tetrahedralization.m_Tetrahedra.size(), 2u);
        EXPECT_EQ(target.m_Data.m_Tetrahedralization.m_Tetrahedra[1].indices[3], -1);
        EXPECT_FLOAT_EQ(target.m_Data.m_Tetrahedralization.m_Tetrahedra[0].matrix.Get(2, 3), 11.5f);
        EXPECT_EQ(target.m_BakedCoefficients.size(), 3u);
        EXPECT_EQ(target.m_Data.m_NonTetrahedralizedProbeSetIndexMap.size(), 1u);
        // Writing the target again compares the whole object at once, including fields not checked
        // one by one above. It also shows that the three baked records were not padded to the four
        // probes.
        EXPECT_EQ(WriteObjectStream(target), stored.bytes);
    }

    // An object without probes must survive the same round trip, with its arrays still empty.
    LightProbes& emptySource = MakeProbes();
    const std::vector<uint8_t> emptyBytes = WriteObjectStream(emptySource);
    LightProbes& emptyTarget = MakeProbes();
    ReadObjectStream<LinearRead>(emptyTarget, emptyBytes);
    EXPECT_EQ(emptyTarget.m_Data.GetProbeCount(), 0);
    EXPECT_EQ(WriteObjectStream(emptyTarget), emptyBytes);
}

TEST_F(LightProbesTest, CellsPointingOutsideTheStoredArraysAreDroppedAtLoad)
{
    struct Case
    {
        const char* what;
        int cell, field, value;  // field 0-3 a corner, 4-7 a neighbour
    };
    // Fill gives four probes, four rays and two cells, so corner 4 and neighbour 2 are each the
    // first index past the end. A negative corner is allowed just in the fourth place, where it
    // marks a hull cell, so −3 in the first place is invalid.
    const Case cases[] = {{"corner past the probes", 0, 2, 4}, {"negative inner corner", 0, 0, -3},
                          {"neighbour past the cells", 1, 5, 2}, {"hull corner past the rays", 1, 1, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LightProbes& source = MakeProbes();
        Fill(source);
        Tetrahedron& cell = source.m_Data.m_Tetrahedralization.m_Tetrahedra[size_t(c.cell)];
        (c.field < 4 ? cell.indices[c.field] : cell.neighbors[c.field - 4]) = c.value;
        // With ten positions, corner 9 is a valid probe but still lies past the four rays. This
        // isolates the ray check, which would otherwise be hidden behind the probe check.
        if (c.field == 1 && c.cell == 1)
            source.m_Data.m_Positions.resize_initialized(10);  // the corner is a probe without a ray
        EXPECT_FALSE(source.HasValidCells());
        // Writing doesn't filter the bad cell, so it reaches the bytes and the load has to catch
        // it. One bad index discards the whole cell array, not just the cell that holds it.
        const std::vector<uint8_t> bytes = WriteObjectStream(source);
        LightProbes& target = MakeProbes();
        LogCapture capture;
        ReadObjectStream<LinearRead>(target, bytes);
        EXPECT_EQ(capture.CountContaining("the cells are dropped"), 1);
        EXPECT_TRUE(target.m_Data.m_Tetrahedralization.m_Tetrahedra.empty());
        EXPECT_FALSE(target.m_Data.m_Positions.empty()) << "the probes stay";
    }
}

TEST_F(LightProbesTest, TheProbeSetTableSortsByTheHashsTwoWordsAndFindsEveryOffset)
{
    LightProbes& probes = MakeProbes();
    Fill(probes);
    probes.m_Data.m_ProbeSets.push_back(ProbeSetIndex{HashWith(0, 1), 7, 1});
    // The table is built separately from m_ProbeSets, so adding a set changes no lookup until
    // RebuildProbeSetTable runs.
    EXPECT_EQ(LightProbes::FindProbeSetOffset(probes.GetProbeSetTable(), HashWith(15, 2)), -1) << "before the first rebuild";
    probes.RebuildProbeSetTable();
    const dynamic_array<ProbeSetTableEntry>& table = probes.GetProbeSetTable();
    ASSERT_EQ(table.size(), 3u);
    // Byte 15 lies in the second word, byte 0 in the first: the first word decides first.
    EXPECT_EQ(table[0].set.m_Offset, 2);
    EXPECT_EQ(table[1].set.m_Offset, 0);
    EXPECT_EQ(table[2].set.m_Offset, 7);
    for (const ProbeSetIndex& set : probes.m_Data.m_ProbeSets)
        EXPECT_EQ(LightProbes::FindProbeSetOffset(table, set.m_Hash), set.m_Offset);
    // A hash that belongs to no set gives −1, the same answer as a table not yet built.
    EXPECT_EQ(LightProbes::FindProbeSetOffset(table, HashWith(7, 7)), -1);
}

TEST_F(LightProbesTest, TheRealtimeOutputLinksOnlyWithOneRecordPerProbe)
{
    LightProbes& probes = MakeProbes();
    Fill(probes);
    RealtimeProbeOutput matching(kMemTempAlloc), tooLong(kMemTempAlloc);
    matching.resize_initialized(4);
    tooLong.resize_initialized(5);
    // The probes keep the address of the output and not a copy, so the output has to outlive the
    // link. Its length of 4 equals the probe count, which is the condition for linking.
    probes.SetRealtimeProbeOutput(&matching);
    EXPECT_EQ(probes.GetRealtimeProbeOutput(), &matching);
    probes.SetRealtimeProbeOutput(&tooLong);
    EXPECT_EQ(probes.GetRealtimeProbeOutput(), &matching) << "the previous link stays";
    // Null is accepted whatever the probe count and removes the link.
    probes.SetRealtimeProbeOutput(nullptr);
    EXPECT_EQ(probes.GetRealtimeProbeOutput(), nullptr);
}

TEST_F(LightProbesTest, TheCurrentProbesAreTheLightmapSettingsOnes)
{
    EXPECT_EQ(GetCurrentLightProbes(), nullptr);
    auto& settings = MakeObject<LightmapSettings>(kClassLightmapSettings);
    settings.Reset();
    SetManagerInSlot(kLightmapSettingsSlot, &settings);
    // Settings in the slot without a probes object still give null, as an empty slot does.
    EXPECT_EQ(GetCurrentLightProbes(), nullptr);
    LightProbes& probes = MakeProbes();
    settings.m_LightProbes = PPtr<LightProbes>(&probes);
    EXPECT_EQ(GetCurrentLightProbes(), &probes);
    // Being current and having data are separate: these probes are found but still empty, so both
    // queries are false until Fill runs.
    EXPECT_FALSE(HasLightProbePositions());
    EXPECT_FALSE(HasLightProbeTetrahedra());
    Fill(probes);
    EXPECT_TRUE(HasLightProbePositions());
    EXPECT_TRUE(HasLightProbeTetrahedra());
    // The slot outlives this test, so it is emptied to keep later tests from finding these
    // settings.
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
}

namespace
{
// The 3 × 3 inverse (rows of the result into the matrix's first three columns).
void SetInnerCellMatrix(Tetrahedron& cell, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // Columns a, b, c: weights = inverse · d.
    const float det = a.x * (b.y * c.z - c.y * b.z) - b.x * (a.y * c.z - c.y * a.z) + c.x * (a.y * b.z - b.y * a.z);
    // Cofactors divided by the determinant, which is zero if the four corners lie in one plane, so
    // the cell must have volume. The sign doesn't matter: cell 0 has determinant 1 and cell 1 has
    // −2, and both invert correctly. The matrix's fourth column is left as it was.
    const float inv[3][3] = {{(b.y * c.z - c.y * b.z) / det, (c.x * b.z - b.x * c.z) / det, (b.x * c.y - c.x * b.y) / det},
                             {(c.y * a.z - a.y * c.z) / det, (a.x * c.z - c.x * a.z) / det, (c.x * a.y - a.x * c.y) / det},
                             {(a.y * b.z - b.y * a.z) / det, (b.x * a.z - a.x * b.z) / det, (a.x * b.y - b.x * a.y) / det}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cell.matrix.Get(row, column) = inv[row][column];
}

// Two tetrahedra sharing the face (1,0,0) (0,1,0) (0,0,1): cell 0 with the origin, cell 1 with
// (1,1,1). Probe i's light is i + 1 in every channel's constant term.
void FillTwoCells(LightProbes& probes)
{
    // The shared corners come first, so both cells use indices 0 to 2 for the common face and
    // differ just in their fourth corner, probe 3 or 4.
    const Vector3f corners[5] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    for (const Vector3f& corner : corners)
    {
        probes.m_Data.m_Positions.push_back(corner);
        probes.m_Data.m_Tetrahedralization.m_HullRays.push_back(Vector3f(0, 0, 0));
    }
    for (int i = 0; i < 5; ++i)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.sh[0] = sh.sh[9] = sh.sh[18] = float(i + 1);
        probes.m_BakedCoefficients.push_back(sh);
    }
    for (int c = 0; c < 2; ++c)
    {
        Tetrahedron cell;
        const int apex = c == 0 ? 3 : 4;
        for (int i = 0; i < 3; ++i)
        {
            cell.indices[i] = i;
            cell.neighbors[i] = -1;
        }
        cell.indices[3] = apex;
        // Neighbour k lies across the face opposite corner k, so the shared face, opposite the
        // apex, is entry 3 and leads to the other cell.
        cell.neighbors[3] = 1 - c;
        // Edges are taken from the apex, so the matrix gives the weights of corners 0 to 2
        // directly and the apex gets 1 minus their sum.
        SetInnerCellMatrix(cell, corners[0] - corners[apex], corners[1] - corners[apex], corners[2] - corners[apex]);
        probes.m_Data.m_Tetrahedralization.m_Tetrahedra.push_back(cell);
    }
}
} // namespace

TEST_F(LightProbesTest, TheWalkFindsTheCellAndBlendsItsCornersByBarycentricWeights)
{
    UseLinearColorSpace();
    LightProbes& probes = MakeProbes();
    FillTwoCells(probes);
    // Inside cell 1, started from cell 0: one step across the shared face.
    const Vector3f p(0.5f, 0.4f, 0.3f);
    int32_t cached = 0;
    float w[4];
    float t = 0.0f;
    // In cell 0 the point has weights 0.5, 0.4 and 0.3, leaving 1 − 1.2 = −0.2 for the apex. The
    // negative weight sends the walk across the face opposite the apex into cell 1. The return
    // value counts steps, and cached is both the starting cell and the result.
    EXPECT_EQ(probes.FindCell(p, cached, w, t), 1);
    EXPECT_EQ(cached, 1);
    // Against (1,0,0) (0,1,0) (0,0,1) (1,1,1): p = w0 c0 + w1 c1 + w2 c2 + w3 (1,1,1).
    const float w3 = (p.x + p.y + p.z - 1.0f) / 2.0f;
    // Here w3 = (1.2 − 1) / 2 = 0.1, so the four weights are 0.4, 0.3, 0.2 and 0.1.
    EXPECT_NEAR(w[3], w3, 1e-5f);
    EXPECT_NEAR(w[0], p.x - w3, 1e-5f);
    EXPECT_NEAR(w[1], p.y - w3, 1e-5f);
    EXPECT_NEAR(w[2], p.z - w3, 1e-5f);
    // A repeat query is one cell test.
    EXPECT_EQ(probes.FindCell(p, cached, w, t), 0);

    SphericalHarmonicsL2 sh;
    int32_t fromStart = 7;  // out of range: the walk starts at cell 0
    probes.GetInterpolatedProbe(p, fromStart, w, t, sh, 1.0f);
    EXPECT_EQ(fromStart, 1);
    // 0.4 · 1 + 0.3 · 2 + 0.2 · 3 + 0.1 · 5 = 2.1, with each probe's light being its index plus
    // one.
    const float expected = (p.x - w3) * 1.0f + (p.y - w3) * 2.0f + (p.z - w3) * 3.0f + w3 * 5.0f;
    EXPECT_NEAR(sh.sh[0], expected, 1e-4f);
    EXPECT_NEAR(sh.sh[18], expected, 1e-4f);

    // A point on the shared face has a zero weight and stays where it is.
    int32_t onFace = 0;
    probes.FindCell(Vector3f(0.2f, 0.3f, 0.5f), onFace, w, t);
    EXPECT_EQ(onFace, 0);
}

TEST_F(LightProbesTest, WithoutCellsOrPastTheMeshTheLightIsZero)
{
    LightProbes& probes = MakeProbes();
    SphericalHarmonicsL2 sh;
    // Starts at non-zero values to prove that the weights are cleared, and not merely left alone,
    // when there is no cell.
    float w[4] = {1, 1, 1, 1};
    float t = 0.0f;
    int32_t cached = 3;
    probes.GetInterpolatedProbe(Vector3f(0, 0, 0), cached, w, t, sh, 1.0f);
    EXPECT_EQ(cached, -1);
    EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 0.0f);
    EXPECT_EQ(sh.sh[0], 0.0f);

    // Beyond a face without a neighbour the walk ends with no cell.
    FillTwoCells(probes);
    // cached is −1 from the query above, so it is put back to start in cell 0. There the point's
    // first weight is −1, and the face opposite corner 0 has no neighbour.
    cached = 0;
    probes.GetInterpolatedProbe(Vector3f(-1.0f, 0.1f, 0.1f), cached, w, t, sh, 1.0f);
    EXPECT_EQ(cached, -1);
    EXPECT_EQ(sh.sh[0], 0.0f);
}

TEST_F(LightProbesTest, HullCellsSolveTheirExtrusionPolynomial)
{
    LightProbes& probes = MakeProbes();
    FillTwoCells(probes);
    // FillTwoCells leaves the rays at zero. These point away from (1, 1, 1), so a positive t
    // pushes the triangle outwards.
    for (Vector3f& ray : probes.m_Data.m_Tetrahedralization.m_HullRays)
        ray = Vector3f(-1.0f, -1.0f, -1.0f);
    struct Case
    {
        const char* what;
        int32_t kind;
        float a, b, c, t;
    };
    // t³ + a t² + b t + c (kind −1) or a t² + b t + c (other negative kinds).
    const Case cases[] = {{"cubic, one real root", -1, 0.0f, 0.0f, -8.0f, 2.0f},
                          {"cubic, three real roots", -1, 0.0f, -3.0f, 1.0f, 1.5320889f},
                          {"quadratic", -2, 1.0f, 0.0f, -4.0f, 2.0f},
                          {"linear", -2, 0.0f, 2.0f, -1.0f, 0.5f},
                          {"flat", -3, 0.0f, 0.0f, 5.0f, 0.0f}};
    // The triangle lies in the plane x + y + z = 1 and its normal points towards (1, 1, 1). The
    // sum here is 0.6, below 1, so the point is outside.
    const Vector3f outside(0.2f, 0.2f, 0.2f);  // on the outer side of the triangle as wound
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Tetrahedron hull;
        hull.indices[0] = 0;
        hull.indices[1] = 1;
        hull.indices[2] = 2;
        hull.indices[3] = c.kind;
        // The constant parts of the three coefficients sit in the fourth column. The other columns
        // stay at their defaults, so the polynomial is the table's whatever the point is.
        hull.matrix.Get(0, 3) = c.a;
        hull.matrix.Get(1, 3) = c.b;
        hull.matrix.Get(2, 3) = c.c;
        float w[4];
        float t = -1.0f;
        probes.GetHullCellWeights(hull, outside, w, t);
        EXPECT_NEAR(t, c.t, 1e-5f);
        EXPECT_EQ(w[3], 0.0f);
        // The three corner weights are normalised, so they add up to 1 even though these
        // polynomials were picked by hand and don't follow from the triangle and its rays.
        EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-5f);
    }
    // On the inner side the walk is sent across the triangle.
    Tetrahedron hull;
    hull.indices[3] = -1;
    hull.indices[1] = 1;
    hull.indices[2] = 2;
    float w[4];
    float t = 0.0f;
    // The coordinates add up to 1.8, more than 1, which puts the point on the inner side. The −1
    // in w[3] acts like an inner cell's negative weight and makes the walk leave through neighbour
    // 3.
    probes.GetHullCellWeights(hull, Vector3f(0.6f, 0.6f, 0.6f), w, t);
    EXPECT_EQ(w[3], -1.0f);
    EXPECT_LT(t, 0.0f);
}

TEST_F(LightProbesTest, RealtimeLightIsAddedPerProbeAndGammaConvertsTheSumOnce)
{
    LightProbes& probes = MakeProbes();
    FillTwoCells(probes);
    RealtimeProbeOutput output(kMemTempAlloc);
    // One record for each of the five probes, since an output of another length would not be
    // linked.
    output.resize_initialized(5);
    output[4].values[0] = 10.0f;  // probe 4's red constant
    output[4].values[1] = 2.0f;   // and its red x, which lands in coefficient 3
    probes.SetRealtimeProbeOutput(&output);
    SphericalHarmonicsL2 probe;
    probes.GetBakedAndRealtimeProbe(4, probe, 0.5f);
    // Baked light 5 plus realtime 10 scaled by the intensity 0.5. Below, 2 · 0.5 = 1 arrives in
    // coefficient 3, where the baked record holds zero.
    EXPECT_FLOAT_EQ(probe.sh[0], 5.0f + 5.0f);
    EXPECT_FLOAT_EQ(probe.sh[3], 1.0f);
    probes.GetBakedAndRealtimeProbe(9, probe, 0.5f);
    EXPECT_EQ(probe.sh[0], 0.0f) << "no baked or realtime record";

    const Vector3f p(0.5f, 0.4f, 0.3f);
    float w[4];
    float t = 0.0f;
    int32_t cached = 0;
    SphericalHarmonicsL2 linear, gamma;
    UseLinearColorSpace();
    // The same point is evaluated in both colour spaces, and the linear result is then converted
    // by hand. The conversion isn't linear, so converting each corner or each light source before
    // adding would give different numbers.
    probes.GetInterpolatedProbe(p, cached, w, t, linear, 0.5f);
    m_ColorSpace.space = kGammaColorSpace;
    probes.GetInterpolatedProbe(p, cached, w, t, gamma, 0.5f);
    SphericalHarmonicsL2 converted = linear;
    converted.LinearToGammaSpace();
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_NEAR(gamma.sh[i], converted.sh[i], 1e-4f) << i;
    SphericalHarmonicsL2 single;
    // The colour space is still gamma here, so a single probe is converted as well. Probe 1's
    // realtime record was left at its initial value and adds nothing to the baked light.
    EXPECT_TRUE(probes.GetProbe(1, single, 0.5f));
    SphericalHarmonicsL2 expected = probes.m_BakedCoefficients[1];
    expected.LinearToGammaSpace();
    EXPECT_NEAR(single.sh[0], expected.sh[0], 1e-5f);
}

TEST_F(LightProbesTest, RenderersReachTheProbesThroughTheLightmapSettings)
{
    UseLinearColorSpace();
    auto& settings = MakeObject<LightmapSettings>(kClassLightmapSettings);
    settings.Reset();
    SetManagerInSlot(kLightmapSettingsSlot, &settings);
    LightProbes& probes = MakeProbes();
    FillTwoCells(probes);
    settings.m_LightProbes = PPtr<LightProbes>(&probes);
    int32_t cached = 0;
    SphericalHarmonicsL2 sh;
    InterpolateLightProbes(Vector3f(0.1f, 0.1f, 0.1f), cached, sh);
    EXPECT_EQ(cached, 0);
    // (0.1, 0.1, 0.1) in cell 0: weights 0.1, 0.1, 0.1 for probes 1-3 and 0.7 for probe 4.
    EXPECT_NEAR(sh.sh[0], 0.1f * 1 + 0.1f * 2 + 0.1f * 3 + 0.7f * 4, 1e-5f);
    GetLightProbe(4, sh);
    EXPECT_FLOAT_EQ(sh.sh[0], 5.0f);
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    // With the slot empty there are no current probes, so the call clears the cached cell and the
    // light instead of leaving the previous values behind.
    InterpolateLightProbes(Vector3f(0.1f, 0.1f, 0.1f), cached, sh);
    EXPECT_EQ(cached, -1);
    EXPECT_EQ(sh.sh[0], 0.0f);
}

TEST_F(LightProbesTest, AWalkCutOffAfterAsManyStepsAsCellsEvaluatesTheCellItReached)
{
    LightProbes& probes = MakeProbes();
    FillTwoCells(probes);
    // Every face leads to the other cell, so a point outside both walks to and fro.
    for (Tetrahedron& cell : probes.m_Data.m_Tetrahedralization.m_Tetrahedra)
        for (int32_t& neighbor : cell.neighbors)
            neighbor = &cell == &probes.m_Data.m_Tetrahedralization.m_Tetrahedra[0] ? 1 : 0;
    // The walk may take as many steps as there are cells, here two, so it goes from cell 1 to 0
    // and back to 1. The limit is what ends it, as the neighbour links alone form a loop.
    int32_t cached = 1;
    float w[4];
    float t = 0.0f;
    // The weights have to be computed once more after the last step. Otherwise they would still
    // describe cell 0, whose apex weight for this point is 1 + 1.5 = 2.5, while cached already
    // names cell 1.
    EXPECT_EQ(probes.FindCell(Vector3f(-0.5f, -0.5f, -0.5f), cached, w, t), 2);
    EXPECT_EQ(cached, 1);
    // The weights are the reached cell's: against (1,1,1) the apex weight is (x + y + z − 1) / 2.
    EXPECT_NEAR(w[3], -1.25f, 1e-5f);
}
