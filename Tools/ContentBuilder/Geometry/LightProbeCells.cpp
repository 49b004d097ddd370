#include "Tools/ContentBuilder/Geometry/LightProbeCells.h"
#include <CGAL/Delaunay_triangulation_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_cell_base_with_info_3.h>
#include <CGAL/Triangulation_vertex_base_with_info_3.h>
#include <cmath>
#include <utility>

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_3<int, Kernel>;
using CellBase = CGAL::Delaunay_triangulation_cell_base_3<Kernel>;
using CellWithIndex = CGAL::Triangulation_cell_base_with_info_3<int, Kernel, CellBase>;
using DataStructure = CGAL::Triangulation_data_structure_3<VertexBase, CellWithIndex>;
using Delaunay = CGAL::Delaunay_triangulation_3<Kernel, DataStructure>;

// Below this the extrusion's cubic term is taken as gone: the triangle's rays are parallel.
constexpr double kCubicTermEpsilon = 1e-4;

struct Vector3d
{
    double x = 0, y = 0, z = 0;
};
Vector3d ToDouble(const Vector3f& v) { return {v.x, v.y, v.z}; }
Vector3d operator-(const Vector3d& a, const Vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3d operator+(const Vector3d& a, const Vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3d operator*(const Vector3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3d Cross(const Vector3d& a, const Vector3d& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Inverse of the matrix whose columns are c0 − c3, c1 − c3, c2 − c3: p − c3 to the corner weights.
void SetBarycentricMatrix(const Vector3d corners[4], Matrix3x4f& matrix)
{
    const Vector3d a = corners[0] - corners[3], b = corners[1] - corners[3], c = corners[2] - corners[3];
    const double determinant = Dot(a, Cross(b, c));
    const double inverse = determinant != 0.0 ? 1.0 / determinant : 0.0;
    // The rows of the inverse are the cross products of the other two columns.
    const Vector3d rows[3] = {Cross(b, c) * inverse, Cross(c, a) * inverse, Cross(a, b) * inverse};
    for (int row = 0; row < 3; ++row)
    {
        matrix.Get(row, 0) = float(rows[row].x);
        matrix.Get(row, 1) = float(rows[row].y);
        matrix.Get(row, 2) = float(rows[row].z);
        matrix.Get(row, 3) = 0.0f;
    }
}

void SetAffineRow(Matrix3x4f& matrix, int row, const Vector3d& linear, double constant)
{
    matrix.Get(row, 0) = float(linear.x);
    matrix.Get(row, 1) = float(linear.y);
    matrix.Get(row, 2) = float(linear.z);
    matrix.Get(row, 3) = float(constant);
}

// With P_i(t) = c_i + t·r_i the plane of the moved triangle passes through p where
// f(t) = ((P1 − P0) × (P2 − P0)) · (p − P0) = k3·t³ + k2·t² + k1·t + k0 vanishes; k0-k2 are affine in
// p, k3 is not.
void SetExtrusionPolynomial(const Vector3d c[3], const Vector3d r[3], LightProbeCell& cell)
{
    const Vector3d e1 = c[1] - c[0], e2 = c[2] - c[0];
    const Vector3d r1 = r[1] - r[0], r2 = r[2] - r[0];
    const Vector3d n0 = Cross(e1, e2);
    const Vector3d n1 = Cross(e1, r2) + Cross(r1, e2);
    const Vector3d n2 = Cross(r1, r2);
    const double k3 = -Dot(n2, r[0]);
    // k_i(p) = n·p + constant.
    const double constant2 = -Dot(n2, c[0]) - Dot(n1, r[0]);
    const double constant1 = -Dot(n1, c[0]) - Dot(n0, r[0]);
    const double constant0 = -Dot(n0, c[0]);
    if (std::fabs(k3) > kCubicTermEpsilon)
    {
        const double scale = 1.0 / k3;
        cell.indices[3] = -1;
        SetAffineRow(cell.matrix, 0, n2 * scale, constant2 * scale);
        SetAffineRow(cell.matrix, 1, n1 * scale, constant1 * scale);
        SetAffineRow(cell.matrix, 2, n0 * scale, constant0 * scale);
    }
    else
    {
        cell.indices[3] = -2;
        SetAffineRow(cell.matrix, 0, n2, constant2);
        SetAffineRow(cell.matrix, 1, n1, constant1);
        SetAffineRow(cell.matrix, 2, n0, constant0);
    }
}
} // namespace

void EvaluateHullPolynomial(const LightProbeCell& cell, const Vector3f& p, float coefficients[3])
{
    for (int row = 0; row < 3; ++row)
        coefficients[row] = cell.matrix.Get(row, 0) * p.x + cell.matrix.Get(row, 1) * p.y + cell.matrix.Get(row, 2) * p.z + cell.matrix.Get(row, 3);
}

bool BuildLightProbeCells(const std::vector<Vector3f>& positions, LightProbeCells& out)
{
    out = LightProbeCells();
    if (positions.size() < 4)
        return false;
    std::vector<std::pair<Delaunay::Point, int>> points;
    points.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        points.emplace_back(Delaunay::Point(positions[i].x, positions[i].y, positions[i].z), int(i));
    Delaunay triangulation(points.begin(), points.end());
    if (triangulation.dimension() < 3)
        return false;

    // Inner cells first, then one hull cell per infinite cell (each stands on one hull triangle).
    int next = 0;
    for (auto cell = triangulation.finite_cells_begin(); cell != triangulation.finite_cells_end(); ++cell)
        cell->info() = next++;
    out.innerCount = next;
    std::vector<Delaunay::Cell_handle> hullCells;
    for (auto cell = triangulation.all_cells_begin(); cell != triangulation.all_cells_end(); ++cell)
    {
        if (triangulation.is_infinite(cell))
        {
            cell->info() = next++;
            hullCells.push_back(cell);
        }
    }
    out.cells.resize(size_t(next));

    for (auto cell = triangulation.finite_cells_begin(); cell != triangulation.finite_cells_end(); ++cell)
    {
        LightProbeCell& record = out.cells[size_t(cell->info())];
        Vector3d corners[4];
        for (int i = 0; i < 4; ++i)
        {
            record.indices[i] = cell->vertex(i)->info();
            record.neighbors[i] = cell->neighbor(i)->info();
            corners[i] = ToDouble(positions[size_t(record.indices[i])]);
        }
        SetBarycentricMatrix(corners, record.matrix);
    }

    // The hull triangles, wound inwards.
    struct HullTriangle
    {
        int slots[3];
    };
    std::vector<HullTriangle> triangles(hullCells.size());
    std::vector<bool> onHull(positions.size(), false);
    for (size_t h = 0; h < hullCells.size(); ++h)
    {
        const Delaunay::Cell_handle cell = hullCells[h];
        const int infinite = cell->index(triangulation.infinite_vertex());
        HullTriangle& triangle = triangles[h];
        int corner = 0;
        for (int i = 0; i < 4; ++i)
            if (i != infinite)
                triangle.slots[corner++] = i;
        const Delaunay::Cell_handle inner = cell->neighbor(infinite);
        const Vector3f& inside = positions[size_t(inner->vertex(inner->index(cell))->info())];
        const Vector3d a = ToDouble(positions[size_t(cell->vertex(triangle.slots[0])->info())]);
        const Vector3d b = ToDouble(positions[size_t(cell->vertex(triangle.slots[1])->info())]);
        const Vector3d c = ToDouble(positions[size_t(cell->vertex(triangle.slots[2])->info())]);
        if (Dot(Cross(b - a, c - a), ToDouble(inside) - a) < 0.0)
            std::swap(triangle.slots[1], triangle.slots[2]);
        for (int slot : triangle.slots)
            onHull[size_t(cell->vertex(slot)->info())] = true;
    }
    // Each hull probe's ray runs from the probes' centroid through it, unnormalised: a triangle
    // pushed out by t is the hull triangle scaled by 1 + t about the centroid, so the pushed
    // triangles fill the space outside the hull without overlapping and the largest root of the
    // polynomial is the push that reaches the point.
    Vector3d centroid;
    for (const Vector3f& position : positions)
        centroid = centroid + ToDouble(position);
    centroid = centroid * (1.0 / double(positions.size()));
    out.hullRays.assign(positions.size(), Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < positions.size(); ++i)
    {
        if (!onHull[i])
            continue;
        const Vector3d ray = ToDouble(positions[i]) - centroid;
        out.hullRays[i] = Vector3f(float(ray.x), float(ray.y), float(ray.z));
    }

    for (size_t h = 0; h < hullCells.size(); ++h)
    {
        const Delaunay::Cell_handle cell = hullCells[h];
        LightProbeCell& record = out.cells[size_t(cell->info())];
        const int infinite = cell->index(triangulation.infinite_vertex());
        Vector3d corners[3];
        Vector3d cornerRays[3];
        for (int k = 0; k < 3; ++k)
        {
            const int slot = triangles[h].slots[k];
            record.indices[k] = cell->vertex(slot)->info();
            // Across the edge opposite this corner lies the hull cell that shares the other two.
            record.neighbors[k] = cell->neighbor(slot)->info();
            corners[k] = ToDouble(positions[size_t(record.indices[k])]);
            cornerRays[k] = ToDouble(out.hullRays[size_t(record.indices[k])]);
        }
        record.neighbors[3] = cell->neighbor(infinite)->info();
        SetExtrusionPolynomial(corners, cornerRays, record);
    }
    return true;
}
