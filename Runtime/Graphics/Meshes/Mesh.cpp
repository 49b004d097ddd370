/*
 * Runs a mesh through its life: creation, loading, change notices, collision meshes, owner copies
 * and teardown. Geometry sits in a reference-counted block, and UnshareMeshData has to run before
 * an edit in place so that other holders keep reading the old contents. SetChannelsDirty then
 * records what changed and messages the users, while the flags it sets wait for an upload such as
 * the one in FinishLoading. CleanupBeforeDestroy tells users that the mesh is going and returns
 * its pool ID; the destructor only unlinks and releases what is left.
 */
#include "Runtime/Graphics/Meshes/Mesh.h"
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

namespace
{
// Mesh pool IDs: small versioned integers renderers sort by. Main thread. The allocator is made
// when the first ID goes out and freed when the last comes back (the engine's cleanup destroys every
// mesh), so none of it outlives the memory manager.
VersionedIndexAllocator* gMeshPoolIDs = nullptr;
// IDs handed out and not yet returned. Each allocation must be matched by one free, or the
// allocator goes too early or stays behind.
uint32_t gMeshPoolIDsOut = 0;

uint32_t AllocateMeshPoolID()
{
    if (gMeshPoolIDs == nullptr)
        gMeshPoolIDs = ORLEN_NEW(VersionedIndexAllocator, kMemGeometry)(kMemGeometry);
    ++gMeshPoolIDsOut;
    return gMeshPoolIDs->Allocate();
}

// The ID goes back before the count is tested, because the test may delete the allocator. With two
// IDs out, the first call leaves the count at 1 and keeps the allocator; the second deletes it.
void FreeMeshPoolID(uint32_t id)
{
    gMeshPoolIDs->Free(id);
    if (--gMeshPoolIDsOut == 0)
    {
        ORLEN_DELETE(gMeshPoolIDs, kMemGeometry);
        gMeshPoolIDs = nullptr;
    }
}
} // namespace

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // The heads are linked to themselves, which is how the loops below recognise an empty list.
    m_Users.MakeHead();
    m_IntermediateUsers.MakeHead();
    m_SharedData = ORLEN_NEW(SharedMeshData, kMemVertexData)();
}

Mesh::~Mesh()
{
    ReleaseCollisionMeshes();
    // Each removal moves the head's next pointer on, so the loop ends when the head points to
    // itself again. No message is sent here.
    while (m_Users.next != &m_Users)
        m_Users.next->RemoveFromList();
    while (m_IntermediateUsers.next != &m_IntermediateUsers)
        m_IntermediateUsers.next->RemoveFromList();
    if (m_SharedData != nullptr)
        m_SharedData->Release();
}

void Mesh::CleanupBeforeDestroy()
{
    MessageData data = MessageData::FromObject(this, kClassMesh);
    while (m_Users.next != &m_Users)
    {
        // The node is unlinked before its user hears of the deletion, and each pass starts again
        // from the head, so the loop holds no pointer into the list while the handler runs.
        MeshUserNode* node = m_Users.next;
        node->RemoveFromList();
        if (node->user != nullptr)
            node->user->DispatchMessageToSelf(kOnDidModifyMeshDelete, &data);
    }
    while (m_IntermediateUsers.next != &m_IntermediateUsers)
    {
        MeshIntermediateNode* node = m_IntermediateUsers.next;
        node->RemoveFromList();
        if (node->user != nullptr)
            node->user->ReleaseResources();
    }
    ReleaseCollisionMeshes();
    DeleteAllBuffers();
    DeleteSkinBuffers();
    m_VertexFormat = nullptr;
    // The device buffers are gone, so any geometry set later counts as not yet uploaded.
    m_Flags |= kMeshVerticesChanged | kMeshIndicesChanged;
    if (m_SharedData != nullptr)
    {
        m_SharedData->Release();
        // Whatever still asks for geometry sees an empty mesh.
        m_SharedData = ORLEN_NEW(SharedMeshData, kMemVertexData)();
    }
    if (m_MeshPoolID != 0)
    {
        FreeMeshPoolID(m_MeshPoolID);
        // Zero means no ID, so a second cleanup cannot free the same one twice.
        m_MeshPoolID = 0;
    }
    Super::CleanupBeforeDestroy();
}

void Mesh::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // A mesh that scripts or other code may read keeps its CPU geometry; the others may drop it
    // once uploaded.
    FinishLoading(!m_IsReadable);
    // An ID already held is kept when the mesh is awakened again, so the allocator's count stays
    // at one per mesh.
    if (m_MeshPoolID == 0)
        m_MeshPoolID = AllocateMeshPoolID();
}

void Mesh::AwakeAfterLoadThreaded()
{
    // Building the collision meshes here spares the main thread that work, as later requests find
    // the stored pointers. Usage flags of 6 (2 + 4) build both kinds.
    Super::AwakeAfterLoadThreaded();
    if ((m_MeshUsageFlags & kMeshUsageBuildTriangleCollision) != 0)
        GetTriangleCollisionMesh();
    if ((m_MeshUsageFlags & kMeshUsageBuildConvexCollision) != 0)
        GetConvexCollisionMesh();
}

void Mesh::FinishLoading(bool dropCPUData)
{
    ClearSkinCaches();
    // Conversion comes before the upload because the device cannot read some formats, and the
    // upload comes before the drop below because it needs the CPU data.
    ConvertChannelsForDevice();
    if ((m_Flags & (kMeshVerticesChanged | kMeshIndicesChanged)) != 0)
        UploadChangedGeometry();
    if (!dropCPUData || IsSkinned())
        return;
    // Freeing in a shared block would take the geometry from its other holders, so the block is
    // made private first.
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedData->m_VertexData.FreeData();
    if (!m_KeepIndices)
        m_SharedData->m_IndexBuffer.clear_dealloc();
}

void Mesh::UnshareMeshData()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    // The copy is made before the release, while this mesh's own reference still keeps the source
    // alive.
    SharedMeshData* copy = ORLEN_NEW(SharedMeshData, kMemVertexData)(*m_SharedData);
    m_SharedData->Release();
    m_SharedData = copy;
}

SharedMeshData* Mesh::AcquireSharedMeshData() const
{
    // While the caller holds this reference the count is above one, so UnshareMeshData makes the
    // mesh edit a copy and leaves this block unchanged.
    m_SharedData->Retain();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return m_SharedData;
}

void Mesh::NotifyUsers(const MessageDefinition& message)
{
    MessageData data = MessageData::FromObject(this, kClassMesh);
    for (MeshUserNode* node = m_Users.next; node != &m_Users;)
    {
        // The next node is fetched before the message goes out, because the handler may unlink its
        // own node.
        MeshUserNode* next = node->next;
        if (node->user != nullptr)
            node->user->DispatchMessageToSelf(message, &data);
        node = next;
    }
}

void Mesh::NotifyBoundsChanged()
{
    NotifyUsers(kOnDidModifyMeshBounds);
    // Here the next pointer is read after the call, so MeshBoundsChanged must leave its node
    // linked.
    for (MeshIntermediateNode* node = m_IntermediateUsers.next; node != &m_IntermediateUsers; node = node->next)
    {
        if (node->user != nullptr)
            node->user->MeshBoundsChanged();
    }
}

void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    if (changedChannels != 0)
        m_Flags |= kMeshVerticesChanged;
    if (indicesChanged)
        m_Flags |= kMeshIndicesChanged;
    // Only positions and indices shape the collision and derived data. A change of normals alone
    // sets the vertex flag but leaves both as they are.
    if ((changedChannels & (1u << kShaderChannelVertex)) != 0 || indicesChanged)
    {
        m_CollisionDataStale = true;
        m_DerivedGeometryCache.clear();
    }
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::SetEngineInternal(bool internal)
{
    if (internal)
        m_Flags |= kMeshEngineInternal;
    else
        m_Flags &= static_cast<uint8_t>(~kMeshEngineInternal);
}

// Vertices --------------------------------------------------------------------------------------

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    // The mask is taken before the vertices go, since afterwards it could no longer tell which
    // channels were lost.
    const uint32_t oldChannels = GetChannelMask();
    m_SharedData->m_SubMeshes.clear();
    m_SharedData->m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_SharedData->m_IndexBuffer.clear();
    VertexData& vertices = m_SharedData->m_VertexData;
    if (vertices.GetVertexCount() > 0)
    {
        if (keepVertexLayout)
        {
            uint32_t masks[kMaxVertexStreams];
            ChannelFormat formats[kShaderChannelCount];
            vertices.GetStreamMasks(masks);
            vertices.GetChannelFormats(formats);
            // Resizes to zero vertices with the old stream masks and formats, so the layout
            // survives for the next fill.
            vertices.Resize(0, 0, 0, masks, formats);
        }
        else
        {
            vertices.Clear();
            m_Flags |= kMeshVerticesChanged;
        }
    }
    m_SharedData->m_Skin.clear_dealloc();
    // The flag describes colour bytes that no longer exist and must not carry over to new ones.
    m_Flags &= static_cast<uint8_t>(~kMeshColorsInDeviceOrder);
    ClearSkinCaches();
    SetChannelsDirty(oldChannels, true);
}

void Mesh::DiscardGeometry()
{
    // The block is replaced, not unshared, since copying geometry only to empty it would be wasted
    // work. Other holders keep the old block.
    m_SharedData->Release();
    m_SharedData = ORLEN_NEW(SharedMeshData, kMemVertexData)();
    m_Shapes.Clear();
    m_LocalAABB = AABB::zero;
    m_Flags |= kMeshVerticesChanged | kMeshIndicesChanged;
    m_Flags &= static_cast<uint8_t>(~kMeshColorsInDeviceOrder);
}

void Mesh::ClearSkinCaches()
{
    m_DerivedGeometryCache.clear();
    // Weights change only in a private block, so a shared block's caches still match its own
    // weights and are left for the others that read it.
    if (m_SharedData->GetRefCount() == 1)
    {
        m_SharedData->m_TwoBoneCache.clear();
        m_SharedData->m_OneBoneCache.clear();
    }
    // -1 stands for not yet searched, apart from the -2 that records a negative index.
    m_MaxBoneIndex = -1;
    DeleteSkinBuffers();
}

// Bounds and normals -----------------------------------------------------------------------------

void* Mesh::GetTriangleCollisionMesh()
{
    IPhysics* physics = GetIPhysics();
    // Without a physics module the result is null and nothing is remembered, so a later call tries
    // again.
    if (m_TriangleCollisionMesh == nullptr && physics != nullptr)
        m_TriangleCollisionMesh = physics->CreateMeshFromMesh(*this, IPhysics::kCollisionMeshTriangles, Matrix4x4f(), 0);
    return m_TriangleCollisionMesh;
}

void* Mesh::GetConvexCollisionMesh()
{
    IPhysics* physics = GetIPhysics();
    if (m_ConvexCollisionMesh == nullptr && physics != nullptr)
        m_ConvexCollisionMesh = physics->CreateMeshFromMesh(*this, IPhysics::kCollisionMeshConvex, Matrix4x4f(), 0);
    return m_ConvexCollisionMesh;
}

void Mesh::ReleaseCollisionMeshes()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (m_TriangleCollisionMesh != nullptr)
            physics->ReleaseTriangleMesh(m_TriangleCollisionMesh);
        if (m_ConvexCollisionMesh != nullptr)
            physics->ReleaseConvexMesh(m_ConvexCollisionMesh);
    }
    // Cleared pointers make a second release harmless, as when the destructor follows the cleanup,
    // and let the next request build anew.
    m_TriangleCollisionMesh = nullptr;
    m_ConvexCollisionMesh = nullptr;
}

// Owner instances --------------------------------------------------------------------------------

Mesh* Mesh::GetOrCreateOwnerInstance(Mesh* mesh, Object& owner)
{
    // Passing the returned mesh back in with the same owner ends here, so repeated calls do not
    // pile up copies.
    if (mesh != nullptr && mesh->m_OwnerInstanceID == owner.GetInstanceID())
        return mesh;
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, mesh->GetMemoryLabel(), kCreateObjectDefault));
        CopyObjectFields(*mesh, *copy);
        copy->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        // Marks the copy as the owner's, which the first test relies on. A mesh named Cube yields
        // "Cube Instance".
        copy->m_OwnerInstanceID = owner.GetInstanceID();
        return copy;
    }
    Mesh* target = mesh != nullptr ? mesh : static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    target->Reset();
    target->SetName(owner.GetName());
    target->m_OwnerInstanceID = owner.GetInstanceID();
    // Finishes the emptied mesh as a load would, which also gives it a pool ID if it has none.
    target->AwakeAfterLoad(4);
    return target;
}

void RegisterClassCallbacks_Mesh()
{
    RegisterClassCallbacks(Mesh::kClassID, &RegisterObjectClass<Mesh>, nullptr, nullptr, nullptr);
}
