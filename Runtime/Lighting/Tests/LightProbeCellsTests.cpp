#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Tools/ContentBuilder/Geometry/LightProbeCells.h"

namespace
{
// Probes scattered in a 4 × 3 × 2 box (a fixed seed), each probe's red constant term a linear
// function of its position, so that blending inside the hull reproduces that function exactly.
class BuiltProbeCellsTest : public RenderSettingsTest
{
protected:
    void SetUp() override
    {
        RenderSettingsTest::SetUp();
        UseLinearColorSpace();
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 40; ++i)
            m_Positions.push_back(Vector3f(4.0f * unit(random), 3.0f * unit(random), 2.0f * unit(random)));
        ASSERT_TRUE(BuildLightProbeCells(m_Positions, m_Cells));
        m_Probes = &MakeObject<LightProbes>(kClassLightProbes);
        LightProbeData& data = m_Probes->m_Data;
        for (const Vector3f& p : m_Positions)
        {
            data.m_Positions.push_back(p);
            SphericalHarmonicsL2 sh;
            sh.SetZero();
            sh.sh[0] = Field(p);
            m_Probes->m_BakedCoefficients.push_back(sh);
        }
        CopyLightProbeCells(m_Cells, data.m_Tetrahedralization.m_Tetrahedra, data.m_Tetrahedralization.m_HullRays);
    }
    static float Field(const Vector3f& p) { return 0.5f * p.x - 0.25f * p.y + 2.0f * p.z + 1.0f; }

    std::vector<Vector3f> m_Positions;
    LightProbeCells m_Cells;
    LightProbes* m_Probes = nullptr;
};
} // namespace

TEST_F(BuiltProbeCellsTest, TheMeshIsClosedAndTheEngineAcceptsIt)
{
    EXPECT_TRUE(m_Probes->HasValidCells());
    ASSERT_GT(m_Cells.innerCount, 0);
    ASSERT_GT(m_Cells.cells.size(), size_t(m_Cells.innerCount));
    for (size_t i = 0; i < m_Cells.cells.size(); ++i)
    {
        const LightProbeCell& cell = m_Cells.cells[i];
        const bool hull = int(i) >= m_Cells.innerCount;
        EXPECT_EQ(cell.indices[3] < 0, hull) << i;
        for (int k = 0; k < 4; ++k)
        {
            // Every neighbour names this cell back, and a hull cell's neighbours are hull cells
            // across its edges and the inner cell across its triangle.
            const int neighbor = cell.neighbors[k];
            ASSERT_GE(neighbor, 0);
            ASSERT_LT(size_t(neighbor), m_Cells.cells.size());
            const int32_t* back = m_Cells.cells[size_t(neighbor)].neighbors;
            EXPECT_TRUE(back[0] == int(i) || back[1] == int(i) || back[2] == int(i) || back[3] == int(i)) << i << " " << k;
            if (hull)
            {
                EXPECT_EQ(neighbor >= m_Cells.innerCount, k < 3) << i << " " << k;
            }
        }
        if (hull)
        {
            // Wound so that the triangle's normal points into the hull, towards the inner cell.
            const Vector3f& c0 = m_Positions[size_t(cell.indices[0])];
            const Vector3f normal = Cross(m_Positions[size_t(cell.indices[1])] - c0, m_Positions[size_t(cell.indices[2])] - c0);
            const LightProbeCell& inner = m_Cells.cells[size_t(cell.neighbors[3])];
            Vector3f centre(0, 0, 0);
            for (int k = 0; k < 4; ++k)
                centre += m_Positions[size_t(inner.indices[k])] * 0.25f;
            EXPECT_GT(Dot(normal, centre - c0), 0.0f) << i;
        }
    }
}

// Inside the hull the walk ends in a cell whose weights are non-negative, rebuild the point from
// its corners and blend the linear field back exactly; a second query from there is one test.
TEST_F(BuiltProbeCellsTest, InnerPointsBlendTheirCellsCornersByBarycentricWeights)
{
    std::mt19937 random(99);
    int tested = 0;
    int32_t cached = 0;
    for (int i = 0; i < 400; ++i)
    {
        // Points inside the tetrahedron of four random probes are inside the hull.
        Vector3f p(0, 0, 0);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            const float weight = 0.1f + float(random() % 100) / 100.0f;
            p += m_Positions[random() % m_Positions.size()] * weight;
            total += weight;
        }
        p = p / total;
        float w[4];
        float t = 0.0f;
        SphericalHarmonicsL2 sh;
        m_Probes->GetInterpolatedProbe(p, cached, w, t, sh, 0.0f);
        ASSERT_GE(cached, 0);
        ASSERT_LT(cached, m_Cells.innerCount) << "point " << i;
        const LightProbeCell& cell = m_Cells.cells[size_t(cached)];
        Vector3f rebuilt(0, 0, 0);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_GE(w[k], -1e-4f);
            rebuilt += m_Positions[size_t(cell.indices[k])] * w[k];
        }
        EXPECT_NEAR(Magnitude(rebuilt - p), 0.0f, 1e-3f);
        EXPECT_NEAR(sh.sh[0], Field(p), 1e-3f);
        EXPECT_EQ(m_Probes->FindCell(p, cached, w, t), 0);
        ++tested;
    }
    EXPECT_EQ(tested, 400);
}

// Outside the hull the walk ends in a hull cell: the point lies on its triangle pushed out along
// the hull rays by the root t of the cell's polynomial, inside that triangle.
TEST_F(BuiltProbeCellsTest, OuterPointsLieOnTheirHullTrianglePushedOutByTheRoot)
{
    const Vector3f centre(2.0f, 1.5f, 1.0f);
    int tested = 0;
    int32_t cached = 0;
    for (int i = 0; i < 200; ++i)
    {
        const float a = 0.7f * float(i), b = 1.3f * float(i);
        const Vector3f direction(std::cos(a) * std::sin(b), std::sin(a) * std::sin(b), std::cos(b));
        const Vector3f p = centre + direction * 4.0f;
        float w[4];
        float t = 0.0f;
        SphericalHarmonicsL2 sh;
        m_Probes->GetInterpolatedProbe(p, cached, w, t, sh, 0.0f);
        ASSERT_GE(cached, m_Cells.innerCount) << "point " << i;
        const LightProbeCell& cell = m_Cells.cells[size_t(cached)];
        EXPECT_GT(t, 0.0f);
        Vector3f rebuilt(0, 0, 0);
        float blended = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(w[k], -1e-3f);
            const size_t corner = size_t(cell.indices[k]);
            rebuilt += (m_Positions[corner] + m_Cells.hullRays[corner] * t) * w[k];
            blended += Field(m_Positions[corner]) * w[k];
        }
        EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-4f);
        EXPECT_NEAR(Magnitude(rebuilt - p), 0.0f, 2e-3f * Magnitude(p - centre));
        EXPECT_NEAR(sh.sh[0], blended, 1e-3f);
        // The polynomial at t is zero: t is its root, not just a number the solver gave back.
        float k[3];
        EvaluateHullPolynomial(cell, p, k);
        const float value = cell.indices[3] == -1 ? ((t + k[0]) * t + k[1]) * t + k[2] : (k[0] * t + k[1]) * t + k[2];
        EXPECT_NEAR(value, 0.0f, 1e-2f);
        ++tested;
    }
    EXPECT_EQ(tested, 200);
}

TEST(LightProbeCells, TooFewOrFlatProbesGiveNoCells)
{
    LightProbeCells cells;
    EXPECT_FALSE(BuildLightProbeCells({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, cells));
    EXPECT_FALSE(BuildLightProbeCells({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(2, 3, 0)}, cells));
    EXPECT_TRUE(cells.cells.empty());
    // One tetrahedron: one inner cell and its four hull cells.
    ASSERT_TRUE(BuildLightProbeCells({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)}, cells));
    EXPECT_EQ(cells.innerCount, 1);
    EXPECT_EQ(cells.cells.size(), 5u);
}
