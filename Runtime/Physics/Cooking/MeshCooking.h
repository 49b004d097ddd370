#pragma once
#include <cstdint>
#include <string>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Mesh;

// A mesh's geometry as the kit cooks it: positions, triangle-list indices, and for every vertex of
// the mesh its index after welding (the cloth's vertex-to-particle map).
struct CollisionMeshData
{
    dynamic_array<Vector3f> vertices{kMemPhysics};
    dynamic_array<uint16_t> triangles{kMemPhysics};
    dynamic_array<uint16_t> remap{kMemPhysics};
};

// The mesh's part of the cooking messages: its owner's hierarchy path (when it has one), the empty
// asset path and its name.
std::string GetMeshDescriptionForMessages(Mesh& mesh);
// "Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points", or "Unknown type".
const char* GetTopologyName(int32_t topology);

// Triangle lists and strips of every submesh, welded. False (with an error, except for a mesh
// without vertices) when the mesh is not readable, a submesh has no indices or another topology.
bool ExtractCollisionMeshData(Mesh& mesh, CollisionMeshData& data);

// Cooks the mesh, its vertices through the 3x3 part of scale when transformKind is not 0, into the
// stream: a hull of the points, or the triangles (winding flipped for a mirroring kind, 4).
bool CookMesh(const physx::PxCooking& cooking, Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformKind, physx::PxOutputStream& stream);

// A kit convex or triangle mesh cooked from the mesh, or null.
void* CreateKitMeshFromMesh(physx::PxPhysics& physics, const physx::PxCooking& cooking, Mesh& mesh, bool convex, const Matrix4x4f& scale,
                            int transformKind);
// The cooked bytes for a target platform (the cooking's own parameters restored afterwards); empty
// on failure.
void CookMeshForPlatform(physx::PxCooking& cooking, Mesh& mesh, bool convex, uint32_t platform, dynamic_array<uint8_t>& bytes);
// A kit mesh from cooked bytes, read in place; null for bytes that are not a cooked mesh.
void* CreateKitMeshFromBakedData(physx::PxPhysics& physics, bool convex, const uint8_t* bytes, uint32_t size);
