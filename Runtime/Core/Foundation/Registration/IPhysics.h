#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Object;
class Matrix4x4f;

// The physics module as the player and the meshes call it (GetIPhysics, ModuleInterfaces.h). Null
// without the module; the calls are skipped then. Collision-mesh handles are the module's own.
class IPhysics
{
public:
    enum CollisionMeshKind
    {
        kCollisionMeshTriangles = 0,
        kCollisionMeshConvex = 1,
    };

    virtual ~IPhysics() = default;
    virtual void SetCapsuleColliderHeight(Object& capsuleCollider, float height) = 0;
    // A collision mesh cooked from a mesh's geometry, or null.
    virtual void* CreateMeshFromMesh(Object& mesh, int kind, const Matrix4x4f& matrix, int options) = 0;
    // A convex (or triangle) mesh from bytes cooked earlier; the caller keeps the handle.
    virtual void* CreateMeshFromBakedData(bool convex, const uint8_t* bytes, size_t byteCount) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
    // The physics manager's gravity, in world space.
    virtual Vector3f GetGravity() const = 0;
    // Writes a cloth's simulated vertices over a skinned mesh's output: positions at the start of
    // each vertex, normals and tangents where given (null: not written), vertices stride bytes apart.
    virtual void UpdateClothVertices(void* cloth, void* positions, void* normals, void* tangents, int stride, int flags) = 0;
    // The cloth's simulated vertices' bounds, in world space.
    virtual AABB GetClothWorldBounds(void* cloth) = 0;
};
