#pragma once
#include "Runtime/Files/Loading/Unloading/CollectorScanShortcut.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"
#include "Runtime/Physics/Colliders/Collider.h"

// A collider over a mesh: a convex hull of it, or its triangles (static or kinematic owners only).
// The kit mesh is the mesh's own cached one for plain positive scales, else one cooked for the
// collider's scale.
class MeshCollider : public Collider
{
    ORLEN_DECLARE_OBJECT_CLASS(MeshCollider, Collider, false)
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    static void InitializeClass();

    void AwakeAfterLoad(int awakeMode) override;
    // Takes the mesh filter's mesh when it has none; not convex.
    void Reset() override;
    void CleanupBeforeDestroy() override;

    // Stored (version 2): "m_Convex", the stream aligned, "m_Mesh".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int mask) override;
    // A concave collider is never a trigger.
    void SetIsTrigger(bool trigger) override;
    std::string GetMessageDescription() const override;

    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    // Whether the shape uses the mesh's own kit mesh (else one cooked for this collider's scale).
    bool UsesSharedKitMesh() const { return m_SharedKitMesh; }

private:
    // The kit mesh for the current scale, and the geometry scale that goes with it; null when the
    // mesh does not resolve, is empty or does not cook.
    void* GetKitMesh(physx::PxVec3& geometryScale, bool& shared) const;
    void ReleaseOwnKitMesh();
    void QueueMessage(const char* message);

    bool m_Convex = false;
    PPtr<Mesh> m_Mesh;
    int32_t m_BuiltMeshID = 0;
    bool m_SharedKitMesh = true;
    void* m_OwnKitMesh = nullptr; // cooked for this collider's scale, released with the shape
    bool m_OwnKitMeshIsConvex = false;
    MeshUserNode m_MeshNode{this};
    PendingColliderMessage m_PendingMessage{this};
};

// Unloading's own scan of a MeshCollider, quicker than the reference transfer; the player's composition
// registers it with the collector.
CollectorScanShortcut GetMeshColliderScanShortcut();

void RegisterClassCallbacks_MeshCollider();
