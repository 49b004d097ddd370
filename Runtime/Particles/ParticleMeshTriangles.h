#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Mesh;

// The triangle list of submesh 0 as 16-bit vertex indices: copied from a triangle list, converted
// from a strip; false (and an empty list) for other topologies or a mesh without indices. The
// stored index count is held to the index bytes there are, and triangles naming a vertex the mesh
// does not have are left out, so a list never points past the mesh's vertices.
bool ReadParticleMeshTriangles(const Mesh& mesh, dynamic_array<uint16_t>& triangles);
