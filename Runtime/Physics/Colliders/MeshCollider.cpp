/*
 * Builds and maintains the kit shape of a collider whose geometry comes from a mesh. Create
 * obtains a kit mesh through GetKitMesh: the mesh's cached one when the world scale is plain, else
 * one cooked with the scale baked in, which the collider then owns. Setters and loading lead back
 * to Create, while ScaleChanged swaps the geometry of the existing shape. A concave shape that is
 * refused leaves a queued message instead. The owned kit mesh is an untyped pointer, so the kind
 * it was cooked as is recorded beside it.
 */
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/Cooking/MeshCooking.h"
#include "Runtime/Physics/PhysicsKitSetup.h"

namespace
{
const char* const kConcaveTrigger =
    "Non-convex MeshCollider cannot be used as a trigger in Orlen 5.\n"
    "If you want to use this mesh as a trigger you have to make the MeshCollider convex.";
const char* const kConcaveOnMovingBody =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Orlen 5.\n"
    "If you want to use a non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";
const char* const kConcaveTriggerRefused = "Triggers on concave MeshColliders are not supported";

// A scale the kit can put on a shared mesh: positive along the mesh's own axes.
bool IsPlainPositiveScale(const Matrix4x4f& scale)
{
    // Off-diagonal entries up to 0.01 either way count as no shear. A zero on the diagonal passes,
    // so (2, 0, 1) is plain and ScaleChanged tests for the flat axis itself; the mirrored (-1, 1,
    // 1) is not plain and gets its own cooked mesh.
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const float value = scale.Get(row, column);
            if (row != column ? std::fabs(value) > 0.01f : value < 0.0f)
                return false;
        }
    }
    return true;
}

void ReleaseCookedMesh(void* kitMesh, bool convex)
{
    // The flag must tell how the mesh was cooked: the void pointer carries no type, and the wrong
    // cast would release it as the other class.
    if (convex)
        static_cast<physx::PxConvexMesh*>(kitMesh)->release();
    else
        static_cast<physx::PxTriangleMesh*>(kitMesh)->release();
}

void HandleMeshDeleted(Component* receiver, int, MessageData*) { static_cast<MeshCollider*>(receiver)->Cleanup(); }

// Unloading's scan of a mesh collider: its mesh and material.
void MarkMeshColliderReferences(Object& object, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    // These marks mirror the references the transfer stores. A reference added to Transfer must be
    // marked here too, or unloading could take its target for unused.
    const MeshCollider& collider = static_cast<const MeshCollider&>(object);
    MarkOwningGameObjectIfLoaded(collider, loadedFromFile, context);
    MarkObjectReachable(collider.GetSharedMesh().GetInstanceID(), context);
    MarkObjectReachable(collider.GetMaterial().GetInstanceID(), context);
}
} // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

MeshCollider::~MeshCollider() { ReleaseOwnKitMesh(); }

void MeshCollider::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshDeleted, kClassMesh);
}

template<class Kind>
void MeshCollider::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Convex, "m_Convex");
    // Pads after the one-byte flag so the mesh reference starts aligned; moving either would
    // change the stored layout.
    transfer.Align();
    TRANSFER(m_Mesh);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshCollider)

void MeshCollider::Reset()
{
    Super::Reset();
    m_Convex = false;
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Mesh.GetInstanceID() != 0 || gameObject == nullptr)
        return;
    if (auto* filter = ObjectCast<MeshFilter>(gameObject->FindComponentDerivedFrom(MeshFilter::kClassID)))
        SetSharedMesh(filter->GetSharedMesh());
}

void MeshCollider::AwakeAfterLoad(int awakeMode)
{
    // A shape that already exists was built from the values before this load, so it is brought in
    // line with the new ones.
    if (physx::PxShape* shape = GetShape())
    {
        if (m_Convex != (shape->getGeometryType() == physx::PxGeometryType::eCONVEXMESH))
            SetConvex(m_Convex);
        // Forgetting the built ID gets a non-null mesh past the early return in SetSharedMesh, so
        // a reload that names the same mesh still rebuilds the shape.
        m_BuiltMeshID = 0;
        SetSharedMesh(m_Mesh);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void MeshCollider::CleanupBeforeDestroy()
{
    // Both nodes carry a pointer to this collider, so they leave their lists before it is
    // destroyed.
    m_MeshNode.RemoveFromList();
    m_PendingMessage.Unlink();
    Super::CleanupBeforeDestroy();
}

void* MeshCollider::GetKitMesh(physx::PxVec3& geometryScale, bool& shared) const
{
    Mesh* mesh = m_Mesh.Resolve();
    physx::PxPhysics* sdk = GetPhysicsSDK();
    physx::PxCooking* cooking = GetPhysicsCooking();
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0 || sdk == nullptr || cooking == nullptr)
        return nullptr;
    Matrix4x4f scale;
    const TransformType kind = GetGameObject().GetTransformComponent()->GetWorldScaleMatrix4x4(scale);
    if (!IsPlainPositiveScale(scale))
    {
        // The cooked vertices already contain the whole matrix, so the geometry scale has to be 1
        // or the scale would apply twice. The caller owns this mesh and must release it.
        shared = false;
        geometryScale = physx::PxVec3(1.0f);
        return CreateKitMeshFromMesh(*sdk, *cooking, *mesh, m_Convex, scale, kind != 0 ? kind : kNonUniformScaleTransform);
    }
    shared = true;
    geometryScale = physx::PxVec3(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    return m_Convex ? mesh->GetConvexCollisionMesh() : mesh->GetTriangleCollisionMesh();
}

void MeshCollider::ReleaseOwnKitMesh()
{
    if (m_OwnKitMesh == nullptr)
        return;
    ReleaseCookedMesh(m_OwnKitMesh, m_OwnKitMeshIsConvex);
    m_OwnKitMesh = nullptr;
}

void MeshCollider::QueueMessage(const char* message)
{
    // There is one node per collider, so a newer message replaces the older. Without a manager
    // nothing is queued.
    m_PendingMessage.message = message;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->QueueColliderMessage(m_PendingMessage);
}

void MeshCollider::Create(const Rigidbody* ignoreBody)
{
    Cleanup();
    // Recorded before anything can fail, so setting the same unusable mesh again does not retry
    // the build.
    m_BuiltMeshID = m_Mesh.GetInstanceID();
    physx::PxVec3 scale;
    bool shared = true;
    void* kitMesh = GetKitMesh(scale, shared);
    if (kitMesh == nullptr)
        return;
    m_SharedKitMesh = shared;
    if (!shared)
    {
        m_OwnKitMesh = kitMesh;
        m_OwnKitMeshIsConvex = m_Convex;
    }
    // GetKitMesh returned a mesh, so the reference is known to resolve. The collider joins the
    // users even if the shape is refused below.
    m_Mesh.Resolve()->AddUser(m_MeshNode);
    const physx::PxMeshScale meshScale(scale);
    // Convex meshes go on any owner. A concave one is refused as a trigger, then on a
    // non-kinematic body; a static or kinematic owner gets the triangles.
    if (m_Convex)
        CreateActorAndShape(physx::PxConvexMeshGeometry(static_cast<physx::PxConvexMesh*>(kitMesh), meshScale), ignoreBody);
    else if (m_IsTrigger)
        QueueMessage(kConcaveTrigger);
    else if (const Rigidbody* body = FindAttachedRigidbody(ignoreBody); body != nullptr && !body->IsKinematic())
        QueueMessage(kConcaveOnMovingBody);
    else
        CreateActorAndShape(physx::PxTriangleMeshGeometry(static_cast<physx::PxTriangleMesh*>(kitMesh), meshScale), ignoreBody);
    // A built shape makes an earlier complaint obsolete. Without a shape nothing uses the cooked
    // mesh, so it is released at once, while the queued message stays.
    if (GetShape() != nullptr)
        m_PendingMessage.Unlink();
    else
        ReleaseOwnKitMesh();
}

void MeshCollider::Cleanup()
{
    // The base lets go of the shape first, since the shape may still refer to the cooked mesh
    // released next.
    Super::Cleanup();
    ReleaseOwnKitMesh();
    m_PendingMessage.Unlink();
}

void MeshCollider::ScaleChanged()
{
    physx::PxShape* shape = GetShape();
    if (shape == nullptr)
        return;
    physx::PxVec3 scale;
    bool shared = true;
    void* kitMesh = GetKitMesh(scale, shared);
    // The kind is read from the shape because setGeometry accepts only geometry of the type the
    // shape already has.
    const bool convex = shape->getGeometryType() == physx::PxGeometryType::eCONVEXMESH;
    // A zero axis flattens the mesh: the kit takes no such geometry.
    if (kitMesh == nullptr || !(scale.abs().minElement() > 0.0f))
    {
        if (kitMesh != nullptr && !shared)
            ReleaseCookedMesh(kitMesh, convex);
        // The shape keeps its previous geometry and the collider its previous kit mesh.
        WarningStringObject("Setting scale failed, ignoring request. Please check all scaling axes are non-zero.", GetInstanceID());
        return;
    }
    if (convex)
        shape->setGeometry(physx::PxConvexMeshGeometry(static_cast<physx::PxConvexMesh*>(kitMesh), physx::PxMeshScale(scale)));
    else
        shape->setGeometry(physx::PxTriangleMeshGeometry(static_cast<physx::PxTriangleMesh*>(kitMesh), physx::PxMeshScale(scale)));
    // The old cooked mesh goes only after the shape has taken the new geometry. Its own recorded
    // flag is still needed here, so the new values are stored afterwards.
    ReleaseOwnKitMesh();
    m_SharedKitMesh = shared;
    if (!shared)
    {
        m_OwnKitMesh = kitMesh;
        m_OwnKitMeshIsConvex = convex;
    }
}

void MeshCollider::TransformChanged(int mask)
{
    Super::TransformChanged(mask);
    // A collider without a shape, such as a concave one refused earlier, gets another chance here.
    if (GetShape() == nullptr)
    {
        CreateIfNeeded();
        return;
    }
    FollowTransform(mask, (mask & kScaleChanged) != 0);
}

void MeshCollider::SetIsTrigger(bool trigger)
{
    // Turning the trigger off always passes. With the matching test in SetConvex, neither order of
    // setter calls yields a concave trigger; a loaded one is caught in Create.
    if (trigger && !m_Convex)
    {
        ErrorStringObject(kConcaveTriggerRefused, GetInstanceID());
        return;
    }
    Super::SetIsTrigger(trigger);
}

void MeshCollider::SetConvex(bool convex)
{
    if (!convex && m_IsTrigger)
    {
        ErrorStringObject(kConcaveTriggerRefused, GetInstanceID());
        return;
    }
    // Changed before Create, whose Cleanup still releases the old cooked mesh correctly because it
    // goes by m_OwnKitMeshIsConvex.
    m_Convex = convex;
    if (IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    if (mesh.GetInstanceID() == m_BuiltMeshID)
        return;
    m_Mesh = mesh;
    if (IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
}

std::string MeshCollider::GetMessageDescription() const
{
    std::string description = Super::GetMessageDescription();
    if (Mesh* mesh = m_Mesh.Resolve())
        description += std::string(", Mesh asset path \"\" Mesh name \"") + mesh->GetName() + "\"";
    return description;
}

void RegisterClassCallbacks_MeshCollider()
{
    RegisterClassCallbacks(MeshCollider::kClassID, &RegisterObjectClass<MeshCollider>, &MeshCollider::InitializeClass, nullptr, nullptr);
}

CollectorScanShortcut GetMeshColliderScanShortcut() { return &MarkMeshColliderReferences; }
