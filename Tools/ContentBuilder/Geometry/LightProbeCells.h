#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Math/Matrix3x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// The cell mesh the light-probe asset stores over its probe positions, as the engine walks it.
//
// Inner cells are the Delaunay tetrahedra of the positions: the matrix maps (p − corner 3) to the
// weights of corners 0-2, and neighbors[i] is the cell across the face opposite corner i.
//
// Every hull triangle also gets an open hull cell reaching outwards: indices[0..2] are the
// triangle, wound so that (c1 − c0) × (c2 − c0) points into the hull; indices[3] is −1 when its
// extrusion polynomial is a cubic (normalised to t³ + a·t² + b·t + c) and −2 when it is a quadratic
// (a·t² + b·t + c, the cubic term vanishing); matrix row k holds coefficient k (a, b, c) as an
// affine function of p. The polynomial's root t is how far the triangle, its corners moved along
// their hull rays, must be pushed out to pass through p. neighbors[0..2] are the hull cells across
// the edges opposite corners 0-2, neighbors[3] the inner cell across the triangle.
struct LightProbeCell
{
    int32_t indices[4] = {};
    int32_t neighbors[4] = {};
    Matrix3x4f matrix;
};

struct LightProbeCells
{
    std::vector<LightProbeCell> cells;   // the inner cells, then the hull cells
    // One per position: zero inside the hull; on it, from the positions' centroid to the probe (so
    // that the pushed-out triangles are the hull's scaled about the centroid).
    std::vector<Vector3f> hullRays;
    int innerCount = 0;
};

// Tetrahedralises the positions (Delaunay, CGAL). False, with no cells, for fewer than four
// positions or positions that span no volume.
bool BuildLightProbeCells(const std::vector<Vector3f>& positions, LightProbeCells& out);

// The coefficients (a, b, c) of a hull cell's polynomial at p, from its matrix.
void EvaluateHullPolynomial(const LightProbeCell& cell, const Vector3f& p, float coefficients[3]);

// Copies the cells and rays into the engine's arrays (push_back answering the new element, as the
// engine's dynamic_array does), whose cell type has the same three fields (the light-probe
// asset's Tetrahedron).
template<class CellArray, class RayArray>
void CopyLightProbeCells(const LightProbeCells& cells, CellArray& outCells, RayArray& outRays)
{
    outCells.clear();
    for (const LightProbeCell& cell : cells.cells)
    {
        auto& copy = outCells.push_back(typename CellArray::value_type());
        for (int k = 0; k < 4; ++k)
        {
            copy.indices[k] = cell.indices[k];
            copy.neighbors[k] = cell.neighbors[k];
        }
        copy.matrix = cell.matrix;
    }
    outRays.clear();
    for (const Vector3f& ray : cells.hullRays)
        outRays.push_back(ray);
}
