/*
 * Stands in for the physics module without simulating anything. Mesh creations draw from one
 * shared sequence of handles and are counted or recorded, releases are listed by mesh kind, and
 * most other calls do nothing or give a fixed answer. A test runs the code under test against it,
 * then compares the handles and records.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"

// A physics module that counts what it is asked and hands out distinct fake handles (never null).
// Installed for its lifetime when constructed with install true; tests that need other answers
// derive from it.
class CountingPhysics : public IPhysics
{
public:
    // Holds its own copy of the bytes, so a test can inspect them after the caller has freed its
    // buffer.
    struct BakedRequest
    {
        bool convex;
        std::vector<uint8_t> bytes;
    };

    explicit CountingPhysics(bool install = true) : m_Installed(install)
    {
        if (install)
            SetIPhysics(this);
    }
    ~CountingPhysics() override
    {
        // Clears the registration only if this object made it and is still the current one, so a
        // module installed later survives.
        if (m_Installed && GetIPhysics() == this)
            SetIPhysics(nullptr);
    }
    CountingPhysics(const CountingPhysics&) = delete;
    CountingPhysics& operator=(const CountingPhysics&) = delete;

    void SetRigidbodyState(Object&, const RigidbodyState&) override {}
    void GetRigidbodyState(Object&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Object&) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    void SetCapsuleColliderHeight(Object&, float) override { ++capsuleHeightCalls; }
    void* CreateScriptCollision(const void*) override { return nullptr; }
    int32_t GetColliderMaterialID(Object&) override { return 0; }
    int32_t GetMeshColliderMeshID(Object&) override { return 0; }
    // Emptying the array keeps old contents from passing for cooked data.
    void CookMeshForPlatform(Object&, bool, uint32_t, dynamic_array<uint8_t>& bytes) override { bytes.clear(); }
    void ReleaseHeightField(void*) override {}
    void* CreateHeightField(const void*) override { return nullptr; }
    void DeleteBuffer(void*) override {}
    // Every kind other than convex is counted as a triangle mesh.
    void* CreateMeshFromMesh(Object&, int kind, const Matrix4x4f&, int) override
    {
        (kind == kCollisionMeshConvex ? convexFromMesh : trianglesFromMesh) += 1;
        return NextHandle();
    }
    void* CreateMeshFromBakedData(bool convex, const uint8_t* bytes, size_t byteCount) override
    {
        baked.push_back(BakedRequest{convex, std::vector<uint8_t>(bytes, bytes + byteCount)});
        return NextHandle();
    }
    // Nothing is freed; handles are kept in release order, and one released twice appears twice.
    void ReleaseTriangleMesh(void* mesh) override { releasedTriangles.push_back(mesh); }
    void ReleaseConvexMesh(void* mesh) override { releasedConvex.push_back(mesh); }
    Vector3f GetGravity() const override { return gravity; }
    // Records the call and writes nothing.
    void UpdateClothVertices(void* cloth, void* positions, void* normals, void* tangents, int stride, int flags) override
    {
        // Only the pointers are stored, so what they point to may have changed or gone by the time
        // a test looks.
        clothUpdates.push_back({cloth, positions, normals, tangents, stride, flags});
    }
    AABB GetClothWorldBounds(void*) override { return clothWorldBounds; }

    // The handle the next creation answers.
    void* PeekNextHandle() const { return reinterpret_cast<void*>(m_NextHandle); }

    // Public so that a test can change the answer of GetGravity.
    Vector3f gravity = Vector3f(0.0f, -9.81f, 0.0f);
    int capsuleHeightCalls = 0;
    int trianglesFromMesh = 0;
    int convexFromMesh = 0;
    std::vector<BakedRequest> baked;
    std::vector<void*> releasedTriangles;
    std::vector<void*> releasedConvex;
    struct ClothUpdate
    {
        void* cloth;
        void* positions;
        void* normals;
        void* tangents;
        int stride;
        int flags;
    };
    std::vector<ClothUpdate> clothUpdates;
    AABB clothWorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

private:
    // Handles run 0x1000, 0x1010, 0x1020 and so on. They point to no real object, so they may be
    // compared but never dereferenced. The nonzero start keeps the first one from being null.
    void* NextHandle()
    {
        void* handle = reinterpret_cast<void*>(m_NextHandle);
        m_NextHandle += 16;
        return handle;
    }

    bool m_Installed;
    uintptr_t m_NextHandle = 0x1000;
};
