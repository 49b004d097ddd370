// Light-probe lookup over 2,000 probes scattered in a box: finding the cell of a point and its
// corner weights, against CGAL's Delaunay locate with a hint over the same probes and points,
// followed by the same four barycentric weights of the cell it finds.
// - warm: the points follow a path; each query starts from the previous one's cell (ours its
//   cached cell, CGAL's its hint).
// - cold: scattered points, each query starting again from a fixed first cell on both sides.
#include "Benchmarks/Common/RatioReporter.h"
#include <CGAL/Delaunay_triangulation_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <cmath>
#include <random>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightingClasses.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Tools/ContentBuilder/Geometry/LightProbeCells.h"

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_3<Kernel>;

constexpr int kProbeCount = 2000;
constexpr int kQueryCount = 4096;

struct ProbeLookupScene
{
    ProbeLookupScene()
    {
        RegisterLightingClasses();
        EnsureObjectModelTestEnvironment();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<Vector3f> positions;
        for (int i = 0; i < kProbeCount; ++i)
            positions.push_back(Vector3f(40.0f * unit(random), 10.0f * unit(random), 40.0f * unit(random)));
        LightProbeCells cells;
        BuildLightProbeCells(positions, cells);
        probes = static_cast<LightProbes*>(CreateObjectOfClass(kClassLightProbes, 0, kMemBaseObject, kCreateObjectDefault));
        for (const Vector3f& p : positions)
            probes->m_Data.m_Positions.push_back(p);
        CopyLightProbeCells(cells, probes->m_Data.m_Tetrahedralization.m_Tetrahedra, probes->m_Data.m_Tetrahedralization.m_HullRays);

        std::vector<Delaunay::Point> points;
        for (const Vector3f& p : positions)
            points.emplace_back(p.x, p.y, p.z);
        triangulation.insert(points.begin(), points.end());
        firstCell = triangulation.finite_cells_begin();

        // Inside the probes' box, well within the hull: a slow spiral for the warm queries and
        // scattered points for the cold ones.
        for (int i = 0; i < kQueryCount; ++i)
        {
            const float angle = float(i) * 0.01f;
            path.push_back(Vector3f(20.0f + 12.0f * std::cos(angle), 5.0f + 2.0f * std::sin(angle * 0.3f), 20.0f + 12.0f * std::sin(angle)));
            scattered.push_back(Vector3f(4.0f + 32.0f * unit(random), 2.0f + 6.0f * unit(random), 4.0f + 32.0f * unit(random)));
        }
    }

    LightProbes* probes = nullptr;
    Delaunay triangulation;
    Delaunay::Cell_handle firstCell;
    std::vector<Vector3f> path;
    std::vector<Vector3f> scattered;
};

ProbeLookupScene& Scene()
{
    static ProbeLookupScene scene;
    return scene;
}

// The weights of p in the tetrahedron, as the engine computes them for an inner cell.
double CellWeights(const Delaunay::Cell_handle& cell, const Vector3f& p, double weights[4])
{
    const auto& c3 = cell->vertex(3)->point();
    double columns[3][3];
    for (int k = 0; k < 3; ++k)
    {
        const auto& c = cell->vertex(k)->point();
        columns[k][0] = c.x() - c3.x();
        columns[k][1] = c.y() - c3.y();
        columns[k][2] = c.z() - c3.z();
    }
    const double d[3] = {p.x - c3.x(), p.y - c3.y(), p.z - c3.z()};
    auto cross = [](const double* a, const double* b, double* out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    double bc[3], ca[3], ab[3];
    cross(columns[1], columns[2], bc);
    cross(columns[2], columns[0], ca);
    cross(columns[0], columns[1], ab);
    const double determinant = columns[0][0] * bc[0] + columns[0][1] * bc[1] + columns[0][2] * bc[2];
    weights[0] = (bc[0] * d[0] + bc[1] * d[1] + bc[2] * d[2]) / determinant;
    weights[1] = (ca[0] * d[0] + ca[1] * d[1] + ca[2] * d[2]) / determinant;
    weights[2] = (ab[0] * d[0] + ab[1] * d[1] + ab[2] * d[2]) / determinant;
    weights[3] = 1.0 - weights[0] - weights[1] - weights[2];
    return weights[3];
}

void LookupOrlen(benchmark::State& state, bool warm)
{
    ProbeLookupScene& scene = Scene();
    const std::vector<Vector3f>& points = warm ? scene.path : scene.scattered;
    int32_t cached = 0;
    float weights[4];
    float t = 0.0f;
    int64_t steps = 0;
    for (auto _ : state)
    {
        for (const Vector3f& p : points)
        {
            if (!warm)
                cached = 0;
            steps += scene.probes->FindCell(p, cached, weights, t);
            benchmark::DoNotOptimize(weights);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueryCount);
    state.counters["steps/query"] = double(steps) / double(std::max<int64_t>(1, int64_t(state.iterations()) * kQueryCount));
}

void LocatePeer(benchmark::State& state, bool warm)
{
    ProbeLookupScene& scene = Scene();
    const std::vector<Vector3f>& points = warm ? scene.path : scene.scattered;
    Delaunay::Cell_handle hint = scene.firstCell;
    double weights[4];
    for (auto _ : state)
    {
        for (const Vector3f& p : points)
        {
            if (!warm)
                hint = scene.firstCell;
            hint = scene.triangulation.locate(Delaunay::Point(p.x, p.y, p.z), hint);
            benchmark::DoNotOptimize(CellWeights(hint, p, weights));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueryCount);
}

void WarmLookupOrlen(benchmark::State& state) { LookupOrlen(state, true); }
void ColdLookupOrlen(benchmark::State& state) { LookupOrlen(state, false); }
void WarmLocatePeer(benchmark::State& state) { LocatePeer(state, true); }
void ColdLocatePeer(benchmark::State& state) { LocatePeer(state, false); }
} // namespace

BENCHMARK(WarmLookupOrlen)->Name("LightProbeLookupWarm/Orlen");
BENCHMARK(WarmLocatePeer)->Name("LightProbeLookupWarm/Peer:CGAL Delaunay locate from the last cell, then the weights");
BENCHMARK(ColdLookupOrlen)->Name("LightProbeLookupCold/Orlen");
BENCHMARK(ColdLocatePeer)->Name("LightProbeLookupCold/Peer:CGAL Delaunay locate from the first cell, then the weights");

ORLEN_BENCHMARK_MAIN();
