#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Mesh;

// The built-in data's meshes the render loops load by name: the reflection probes' "Cube.fbx"
// (spanning -0.5 ... 0.5) and the light volumes, which enclose what a light of range 1 reaches:
// "icosahedron.fbx" and "icosphere.fbx" around the unit sphere (every face at least 1 from the
// centre), "pyramid.fbx" around a spot light's cone (apex at the origin, base the square from
// (-1, -1, 1) to (1, 1, 1)). Triangles are wound so that (b - a) x (c - a) points outwards.

struct BuiltinMeshGeometry
{
    std::vector<Vector3f> positions;
    std::vector<uint32_t> triangles;
};
BuiltinMeshGeometry MakeIcosahedronGeometry();
// The icosahedron with every triangle split in four and pushed back out to a sphere.
BuiltinMeshGeometry MakeIcosphereGeometry();
BuiltinMeshGeometry MakePyramidGeometry();
// The smallest distance from the origin to the plane of any triangle.
float GetGeometryInradius(const BuiltinMeshGeometry& geometry);

// A fresh mesh of the name ("Cube.fbx", "icosahedron.fbx", "icosphere.fbx", "pyramid.fbx") with
// outward normals; null for any other name. The caller owns it (DestroyObject).
Mesh* MakeBuiltinMesh(const char* name);
// "Cube.fbx": a unit cube around the origin, 24 vertices (four per face, each with the face's normal
// and the texture's corners as UVs) and 12 triangles, each wound so that the cross product of its
// edges (b - a) x (c - a) points along the face's normal. A fresh object owned by the caller.
Mesh* MakeBuiltinCubeMesh();
// The cube's vertices and triangles, for meshes made of boxes.
struct BuiltinCubeGeometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> triangles;
};
BuiltinCubeGeometry MakeBuiltinCubeGeometry();
// The names MakeBuiltinMesh knows, ending with null.
extern const char* const kBuiltinMeshNames[];
