#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Object;
class Matrix4x4f;

// A rigid body's state for network synchronisation: 13 floats.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};
static_assert(sizeof(RigidbodyState) == 52, "a rigid body's state is 13 floats");

// The physics module as the rest of the engine calls it (GetIPhysics, ModuleInterfaces.h). Null
// without the module; the calls are skipped then. Collision-mesh handles are the module's own and
// belong to the caller until released here.
class IPhysics
{
public:
    enum CollisionMeshKind
    {
        kCollisionMeshTriangles = 0,
        kCollisionMeshConvex = 1,
    };

    virtual ~IPhysics() = default;
    // Position, rotation (refused unless unit length), velocity, angular velocity, in that order.
    virtual void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Object& rigidbody) = 0;
    // The physics manager's gravity, in world space.
    virtual Vector3f GetGravity() const = 0;
    virtual void SetCapsuleColliderHeight(Object& capsuleCollider, float height) = 0;
    // The managed Collision one side of a contact record sees (the record is the physics
    // module's, the argument of the collision messages); the scripting runtime's object.
    virtual void* CreateScriptCollision(const void* contactRecord) = 0;
    virtual int32_t GetColliderMaterialID(Object& collider) = 0;
    virtual int32_t GetMeshColliderMeshID(Object& meshCollider) = 0;
    // A collision mesh cooked from a mesh's geometry (its vertices through matrix when
    // transformKind is not 0), or null.
    virtual void* CreateMeshFromMesh(Object& mesh, int kind, const Matrix4x4f& matrix, int transformKind) = 0;
    // The cooked bytes of a mesh for a target platform; empty on failure.
    virtual void CookMeshForPlatform(Object& mesh, bool convex, uint32_t platform, dynamic_array<uint8_t>& bytes) = 0;
    // Writes a cloth's simulated vertices over a skinned mesh's output: positions at the start of
    // each vertex, normals and tangents where given (null: not written), vertices stride bytes apart.
    virtual void UpdateClothVertices(void* cloth, void* positions, void* normals, void* tangents, int stride, int flags) = 0;
    virtual void ReleaseHeightField(void* heightField) = 0;
    // The description is the kit's, passed through.
    virtual void* CreateHeightField(const void* description) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
    // A convex (or triangle) mesh from bytes cooked earlier, read in place; the caller keeps the handle.
    virtual void* CreateMeshFromBakedData(bool convex, const uint8_t* bytes, size_t byteCount) = 0;
    // Frees a buffer the module handed out; null is ignored.
    virtual void DeleteBuffer(void* buffer) = 0;
    // The cloth's simulated vertices' bounds, in world space.
    virtual AABB GetClothWorldBounds(void* cloth) = 0;
};
