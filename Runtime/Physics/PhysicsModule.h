#pragma once
#include "Runtime/Core/Foundation/Registration/IPhysics.h"

// The physics services the rest of the engine reaches through IPhysics: body state, gravity, the
// managed Collision of a contact, collider references and the cooking of collision meshes.
class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override;
    Vector3f GetGravity() const override;
    void SetCapsuleColliderHeight(Object& capsuleCollider, float height) override;
    void* CreateScriptCollision(const void* contactRecord) override;
    int32_t GetColliderMaterialID(Object& collider) override;
    int32_t GetMeshColliderMeshID(Object& meshCollider) override;
    void* CreateMeshFromMesh(Object& mesh, int kind, const Matrix4x4f& matrix, int transformKind) override;
    void CookMeshForPlatform(Object& mesh, bool convex, uint32_t platform, dynamic_array<uint8_t>& bytes) override;
    void UpdateClothVertices(void* cloth, void* positions, void* normals, void* tangents, int stride, int flags) override;
    void ReleaseHeightField(void* heightField) override;
    void* CreateHeightField(const void* description) override;
    void ReleaseTriangleMesh(void* mesh) override;
    void ReleaseConvexMesh(void* mesh) override;
    void* CreateMeshFromBakedData(bool convex, const uint8_t* bytes, size_t byteCount) override;
    void DeleteBuffer(void* buffer) override;
    AABB GetClothWorldBounds(void* cloth) override;
};

// The module's entries in the static-module callbacks: its initialiser installs IPhysics and the
// ray queries (IRaycast), its clean-up removes both.
void RegisterPhysicsModule();
void InitializePhysicsModule();
void CleanupPhysicsModule();
