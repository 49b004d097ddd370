/*
 * Generates the built-in meshes from code: a cube with its own normals and UVs, and three plain
 * volumes of positions and triangles. The volume makers start from a small table of corners and
 * indices and let OrientOutwards settle the winding; the two round ones are then scaled by
 * EncloseUnitSphere, so that their flat faces stay outside the unit sphere. MakeBuiltinMesh
 * chooses a maker by exact name, derives the normals and fills a new Mesh, while the cube goes
 * through its own function. Nothing is cached: each call builds its geometry again.
 */
#include "Runtime/Shaders/Builtin/BuiltinMeshes.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "common/runtime/ClassIDs.gen.h"

// The null entry ends the loops over this list. A name added here also needs a branch in
// MakeBuiltinMesh and a row in the resource table, or BuiltinResources::AddTo fails on it.
const char* const kBuiltinMeshNames[] = {"Cube.fbx", "icosahedron.fbx", "icosphere.fbx", "pyramid.fbx", nullptr};

namespace
{
// Scales the positions so that the nearest face plane lies at distance 1.
void EncloseUnitSphere(BuiltinMeshGeometry& geometry)
{
    // Taken once before the loop, because the loop changes the positions it is measured from. For
    // the unit icosahedron it is about 0.795, so the corners move from radius 1 to about 1.26.
    const float inradius = GetGeometryInradius(geometry);
    for (Vector3f& p : geometry.positions)
        p = p / inradius;
}

// Turns every triangle so that its winding faces away from a point inside the volume.
void OrientOutwards(BuiltinMeshGeometry& geometry, const Vector3f& inside)
{
    // The bound t + 2 skips an incomplete triple at the end of the list.
    for (size_t t = 0; t + 2 < geometry.triangles.size(); t += 3)
    {
        const Vector3f& a = geometry.positions[geometry.triangles[t]];
        const Vector3f& b = geometry.positions[geometry.triangles[t + 1]];
        const Vector3f& c = geometry.positions[geometry.triangles[t + 2]];
        // The second vector runs from the inner point to the triangle's centroid. A negative
        // product means the normal points back inside, and swapping two indices reverses it. This
        // holds for convex volumes with the point strictly inside.
        if (Dot(Cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0.0f)
            std::swap(geometry.triangles[t + 1], geometry.triangles[t + 2]);
    }
}

BuiltinMeshGeometry MakeUnitIcosahedron()
{
    // The golden ratio, about 1.618. The corners (±1, ±g, 0) and their cyclic shifts form a
    // regular icosahedron of radius about 1.902, which Normalize brings to 1.
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    BuiltinMeshGeometry geometry;
    const float corners[12][3] = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                                  {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    for (const auto& c : corners)
        geometry.positions.push_back(Normalize(Vector3f(c[0], c[1], c[2])));
    // Twenty faces as indices into the corners above, so the order of both tables belongs
    // together. Both callers run OrientOutwards afterwards and do not depend on the winding given
    // here.
    geometry.triangles = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
                          3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    return geometry;
}
} // namespace

float GetGeometryInradius(const BuiltinMeshGeometry& geometry)
{
    // Stays infinite when there is no complete triangle.
    float nearest = INFINITY;
    for (size_t t = 0; t + 2 < geometry.triangles.size(); t += 3)
    {
        const Vector3f& a = geometry.positions[geometry.triangles[t]];
        const Vector3f& b = geometry.positions[geometry.triangles[t + 1]];
        const Vector3f& c = geometry.positions[geometry.triangles[t + 2]];
        // The dot product of a unit normal with any corner is the plane's distance from the
        // origin. The absolute value makes the result independent of the winding.
        const Vector3f normal = Normalize(Cross(b - a, c - a));
        nearest = std::min(nearest, std::fabs(Dot(normal, a)));
    }
    return nearest;
}

BuiltinMeshGeometry MakeIcosahedronGeometry()
{
    BuiltinMeshGeometry geometry = MakeUnitIcosahedron();
    OrientOutwards(geometry, Vector3f(0, 0, 0));
    EncloseUnitSphere(geometry);
    return geometry;
}

BuiltinMeshGeometry MakeIcosphereGeometry()
{
    // The source stays separate, since the loop below reads its triangles while the new geometry
    // grows.
    BuiltinMeshGeometry source = MakeUnitIcosahedron();
    BuiltinMeshGeometry geometry;
    geometry.positions = source.positions;
    // Midpoints by edge, so that the two triangles at an edge share one vertex: 12 corners and 30
    // edges give 42 positions.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto midpoint = [&](uint32_t a, uint32_t b) {
        // Neighbouring triangles may name an edge as (a, b) and (b, a); sorting the indices gives
        // both the same key. The pair refers to the lambda's parameters, and the map stores copies
        // of the values.
        const auto key = std::minmax(a, b);
        auto found = midpoints.find(key);
        if (found != midpoints.end())
            return found->second;
        // A midpoint lies inside the sphere; normalising the sum pushes it out to radius 1, so no
        // halving is needed.
        geometry.positions.push_back(Normalize(geometry.positions[a] + geometry.positions[b]));
        const uint32_t index = static_cast<uint32_t>(geometry.positions.size() - 1);
        midpoints.emplace(key, index);
        return index;
    };
    for (size_t t = 0; t + 2 < source.triangles.size(); t += 3)
    {
        const uint32_t a = source.triangles[t], b = source.triangles[t + 1], c = source.triangles[t + 2];
        const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        // One triangle at each corner and one in the middle, all wound like their source: 20
        // triangles become 80.
        geometry.triangles.insert(geometry.triangles.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    OrientOutwards(geometry, Vector3f(0, 0, 0));
    EncloseUnitSphere(geometry);
    return geometry;
}

BuiltinMeshGeometry MakePyramidGeometry()
{
    BuiltinMeshGeometry geometry;
    // There is no EncloseUnitSphere here: the side planes pass through the apex at the origin, so
    // the inradius would be 0.
    geometry.positions = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
    // Four sides from the apex and the base in two triangles.
    geometry.triangles = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    // The origin will not do as the inner point, because it lies on all four sides and their
    // products would be 0.
    OrientOutwards(geometry, Vector3f(0, 0, 0.5f));
    return geometry;
}

BuiltinCubeGeometry MakeBuiltinCubeGeometry()
{
    const Vector3f normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    BuiltinCubeGeometry cube;
    for (const Vector3f& n : normals)
    {
        // u x v = n, so corners in the order -u-v, +u-v, +u+v, -u+v turn about n and the
        // triangles (0, 1, 2) and (0, 2, 3) face outwards.
        const Vector3f u(n.y, n.z, n.x);
        // For n = (1, 0, 0), u is (0, 0, 1) and v is (0, -1, 0), and u x v gives n again.
        const Vector3f v = Cross(n, u);
        // The index of this face's first corner (0, 4, ... 20), taken before the four are added.
        const uint32_t first = static_cast<uint32_t>(cube.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners)
        {
            // Halving brings the cube to -0.5 ... 0.5; the same corner values -1 and 1 become the
            // UVs 0 and 1.
            cube.positions.push_back((n + u * corner[0] + v * corner[1]) * 0.5f);
            cube.normals.push_back(n);
            cube.uvs.push_back(Vector2f((corner[0] + 1.0f) * 0.5f, (corner[1] + 1.0f) * 0.5f));
        }
        for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
            cube.triangles.push_back(first + index);
    }
    return cube;
}

Mesh* MakeBuiltinCubeMesh()
{
    const BuiltinCubeGeometry cube = MakeBuiltinCubeGeometry();
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName("Cube.fbx");
    mesh->SetVertices(cube.positions.data(), static_cast<uint32_t>(cube.positions.size()));
    mesh->SetNormals(cube.normals.data(), static_cast<uint32_t>(cube.normals.size()));
    mesh->SetUVs(0, cube.uvs.data(), static_cast<uint32_t>(cube.uvs.size()));
    mesh->SetTriangles(cube.triangles.data(), static_cast<uint32_t>(cube.triangles.size()), 0);
    mesh->RecalculateBounds();
    return mesh;
}

Mesh* MakeBuiltinMesh(const char* name)
{
    if (std::strcmp(name, "Cube.fbx") == 0)
        return MakeBuiltinCubeMesh();
    BuiltinMeshGeometry geometry;
    if (std::strcmp(name, "icosahedron.fbx") == 0)
        geometry = MakeIcosahedronGeometry();
    else if (std::strcmp(name, "icosphere.fbx") == 0)
        geometry = MakeIcosphereGeometry();
    else if (std::strcmp(name, "pyramid.fbx") == 0)
        geometry = MakePyramidGeometry();
    else
        return nullptr;
    // Created only once the name is known, so an unknown name leaves no object behind.
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->SetName(name);
    std::vector<Vector3f> normals;
    // The direction from the origin serves as the normal, which suits shared vertices. The
    // pyramid's apex is the origin itself and has no direction, so it gets one pointing away from
    // the base at z = 1.
    for (const Vector3f& p : geometry.positions)
        normals.push_back(SqrMagnitude(p) > 0.0f ? Normalize(p) : Vector3f(0, 0, -1));
    mesh->SetVertices(geometry.positions.data(), static_cast<uint32_t>(geometry.positions.size()));
    mesh->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
    mesh->SetTriangles(geometry.triangles.data(), static_cast<uint32_t>(geometry.triangles.size()), 0);
    mesh->RecalculateBounds();
    return mesh;
}
