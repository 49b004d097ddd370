#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"

class VertexFormat;
struct MessageDefinition;
struct BatchVertexSource;

// What a draw of a mesh needs from the device: the index buffer, up to four vertex streams and
// the declaration that reads them.
struct MeshBuffers
{
    IndexBuffer* indexBuffer = nullptr;
    uint32_t vertexStreamCount = 0;
    VertexStreamSource vertexStreams[kMaxVertexStreams];
    VertexDeclaration* vertexDecl = nullptr;
};

// Change flags of a mesh.
enum MeshFlags : uint8_t
{
    kMeshVerticesChanged = 1 << 0,
    kMeshIndicesChanged = 1 << 1,
    // Engine-internal mesh: passed to the device with every upload.
    kMeshEngineInternal = 1 << 3,
    // The colour bytes are in the device's order (red, green, blue, alpha here: nothing moves).
    kMeshColorsInDeviceOrder = 1 << 4,
};

// Usage flags asking for collision meshes built on load.
enum MeshUsageFlags : int32_t
{
    kMeshUsageBuildConvexCollision = 2,
    kMeshUsageBuildTriangleCollision = 4,
};

// Index-setting option: the indices are 16-bit (else 32-bit).
inline constexpr int kMeshIndices16Bit = 1;
// A mesh holds at most this many vertices: its indices are 16-bit.
inline constexpr uint32_t kMeshMaxVertexCount = 65535;

// A mesh asset: its geometry in a reference-counted block that the device and skinning may keep
// reading while the mesh edits a private copy, its bounds, blend shapes and bone hashes, the device
// buffers it uploads to and the components that draw it. Every geometry edit makes the block
// private, changes it, marks what changed and tells the users. Main thread, except
// AwakeAfterLoadThreaded.
class Mesh : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(Mesh, NamedObject, false)
public:
    static constexpr int kStoredVersion = 8;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;

    // The stored form (MeshTransfer.cpp).
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Clears the skin caches, converts channels the device cannot read, uploads, and unless the
    // mesh is readable or skinned drops the CPU vertices and indices it is not asked to keep.
    void FinishLoading(bool dropCPUData);

    // Geometry writes.
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetUVs(int set, const Vector2f* values, uint32_t count);
    void SetUVsWithDimension(int set, const float* values, int dimension, uint32_t count);
    void RemoveChannel(int channel);
    void ResizeVertices(uint32_t count, uint32_t channels);
    void ResizeVerticesWithFormats(uint32_t count, uint32_t channels, uint32_t explicitChannels,
                                   const ChannelFormat formats[kShaderChannelCount]);
    bool SetIndices(const void* indices, uint32_t count, uint32_t subMesh, int32_t topology, int options);
    bool SetTriangles(const uint32_t* indices, uint32_t count, uint32_t subMesh, int32_t topology = kMeshTopologyTriangles);
    void SetSubMeshCount(uint32_t count, bool notify = true);
    void Clear(bool keepVertexLayout);
    void RecalculateBounds();
    void RecalculateNormals();
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);
    void CopyTransformedFrom(const Mesh& source, const Matrix4x4f& matrix);
    void SwapIndexBytes();
    // Reverses the bytes of every index and every vertex value, as a byte-swapped read does: a
    // writer of big-endian files stores the geometry so, the live mesh is unusable until swapped back.
    void SwapGeometryByteOrder();
    // Makes the geometry block private to this mesh (a copy when others hold it).
    void UnshareMeshData();

    // Geometry reads.
    void ExtractVertices(Vector3f* out) const;
    void ExtractUVs(int set, float* out, int dimension) const;
    void ExtractColors32(ColorRGBA32* out) const;
    void ExtractColors(ColorRGBAf* out) const;
    void GetTriangles(dynamic_array<uint32_t>& out) const;
    void GetIndices(dynamic_array<uint32_t>& out, uint32_t subMesh) const;
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SharedData->m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SharedData->m_SubMeshes[index]; }
    const uint16_t* GetSubMeshIndexPointer(uint32_t subMesh) const;
    uint32_t GetPrimitiveCount() const;
    uint32_t GetVertexCount() const { return m_SharedData->m_VertexData.GetVertexCount(); }
    uint32_t GetChannelMask() const { return m_SharedData->m_VertexData.GetChannelMask(); }
    const VertexData& GetVertexData() const { return m_SharedData->m_VertexData; }
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_SharedData->m_IndexBuffer; }
    const dynamic_array<BoneInfluence>& GetBoneWeights() const { return m_SharedData->m_Skin; }
    void SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    const dynamic_array<Matrix4x4f>& GetBindPoses() const { return m_SharedData->m_BindPose; }
    void SetBindPoses(const Matrix4x4f* poses, uint32_t count);
    bool IsSkinned() const { return !m_SharedData->m_Skin.empty(); }
    // The derived skin caches, built on first request: the first two weights of each vertex
    // divided by their sum with their bones, and the first bone alone.
    const dynamic_array<BoneInfluence2>& GetTwoBoneWeights();
    const dynamic_array<uint32_t>& GetOneBoneIndices();
    // The per-vertex records skinning reads for 4, 2 or 1 bones a vertex (32, 16 or 4 bytes);
    // null for any other count or a mesh without influences.
    const void* GetBoneWeights(int bonesPerVertex);
    // Those records in a device vertex buffer, made on first request and kept until the geometry
    // changes; null as GetBoneWeights is, or without a device.
    VertexBuffer* GetSkinWeightsBuffer(int bonesPerVertex);
    // Whether every bone index of every influence (all four, whatever their weight) lies in
    // [0, boneCount); the largest index is found once and kept until the skin caches clear (-2
    // when one is negative). A mesh without influences answers true for any positive count.
    bool CheckBoneIndicesBelow(int32_t boneCount);

    // {pointer, stride} at vertex 0 when the channel has the format and at least the dimension,
    // else {null, 0}; the End twin points past the last vertex.
    StrideIterator GetChannelStrideIterator(int channel, int format, int minimumDimension) const;
    StrideIterator GetChannelStrideIteratorEnd(int channel, int format, int minimumDimension) const;
    // The layout, stream pointers and indices dynamic batching reads.
    void GetVertexBufferLayout(BatchVertexSource& out) const;
    // One more reference to the geometry block; the caller releases it (through the device).
    SharedMeshData* AcquireSharedMeshData() const;
    SharedMeshData& GetSharedMeshData() { return *m_SharedData; }

    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    // Bounds the owner knows better than the vertices tell (laid-out text gives its rectangle).
    void SetLocalAABB(const AABB& bounds) { m_LocalAABB = bounds; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    // Replaces the blend shapes (positions offsets count for the bounds at the next recalculation).
    void SetBlendShapeData(const BlendShapeData& shapes);
    dynamic_array<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }

    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    uint8_t GetChangeFlags() const { return m_Flags; }
    void SetEngineInternal(bool internal);
    uint32_t GetMeshPoolID() const { return m_MeshPoolID; }
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    // Device side.
    // Uploads pending changes, then fills buffers (flags 0) or appends to them (flags bit 0: no
    // default streams and no declaration). The extra mesh's streams follow the mesh's own; streams
    // beyond the record's four are refused. Answers whether anything is drawable.
    bool GetDrawBuffers(MeshBuffers& buffers, uint32_t wantedChannels, const Mesh* extraStreams, uint32_t flags);
    DrawBuffersRange GetSubMeshDrawRange(uint32_t subMesh, bool tessellationActive) const;
    void UploadChangedGeometry();
    // After a lost device context, whose names the buffers forgot: the geometry the mesh still
    // holds goes up again into its own buffers. Vertices or indices dropped after loading cannot
    // come back; their buffers stay empty.
    void ReuploadGeometryAfterDeviceLoss();
    void ConvertChannelsForDevice();
    void DeleteSkinBuffers();
    void DeleteVertexStream(int stream);
    void DeleteIndexBuffer();
    void DeleteAllBuffers();
    IndexBuffer* GetDeviceIndexBuffer() const { return m_IndexBuffer; }
    const VertexStreamSource& GetDeviceVertexStream(int stream) const { return m_VertexStreams[stream]; }
    const VertexFormat* GetVertexFormat() const { return m_VertexFormat; }

    // Collision meshes of the physics module, made on first request.
    void* GetTriangleCollisionMesh();
    void* GetConvexCollisionMesh();
    void* GetCookedConvexCollisionMesh() const { return m_ConvexCollisionMesh; }
    void* GetCookedTriangleCollisionMesh() const { return m_TriangleCollisionMesh; }
    bool IsCollisionDataStale() const { return m_CollisionDataStale; }

    // Users.
    void AddUser(MeshUserNode& node) { node.InsertBefore(m_Users); }
    // Links the node first in the list of users (nothing when it already is first).
    void AddUserAtFront(MeshUserNode& node)
    {
        if (m_Users.next != &node)
            node.InsertBefore(*m_Users.next);
    }
    MeshUserNode* GetFirstUser() { return m_Users.next != &m_Users ? m_Users.next : nullptr; }
    void AddIntermediateUser(MeshIntermediateNode& node) { node.InsertBefore(m_IntermediateUsers); }
    bool HasUsers() const { return m_Users.next != &m_Users; }

    // The owner's private copy: the mesh itself when it already belongs to owner, else a copy
    // named "<name> Instance", or a new empty mesh named after the owner.
    static Mesh* GetOrCreateOwnerInstance(Mesh* mesh, Object& owner);

    // Empties the geometry (one empty submesh, no vertices, no skin, no blend shapes, zero
    // bounds): what a stored form that fails its checks leaves.
    void DiscardGeometry();

private:
    friend struct MeshTransferAccess;

    void RecalculateAllBounds();
    void RecalculateMeshBounds();
    void RecalculateSubMeshBounds(uint32_t subMesh);
    void NotifyUsers(const MessageDefinition& message);
    void NotifyBoundsChanged();
    void ClearSkinCaches();
    void ResizeVerticesWithStreams(uint32_t count, uint32_t channels, uint32_t explicitChannels,
                                   const ChannelFormat formats[kShaderChannelCount]);
    void GetStreamMasksForLayout(uint32_t masks[kMaxVertexStreams]) const;
    void EnsureChannel(int channel, ChannelFormat format);
    void ReleaseCollisionMeshes();
    bool SetChannelFromArray(int channel, ChannelFormat format, const void* values, uint32_t count, const char* name);
    // The checks every read ends with: a stored form that could reach outside its arrays is
    // logged and the geometry emptied; bone weights that are not finite numbers are logged and
    // dropped, the rest kept.
    void CheckStoredGeometry(const char* readFault);

    IndexBuffer* m_IndexBuffer = nullptr;
    VertexStreamSource m_VertexStreams[kMaxVertexStreams];
    SharedMeshData* m_SharedData = nullptr;
    VertexFormat* m_VertexFormat = nullptr;
    uint8_t m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint8_t m_Flags = kMeshVerticesChanged | kMeshIndicesChanged;
    AABB m_LocalAABB;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes{kMemGeometry};
    dynamic_array<uint8_t> m_DerivedGeometryCache{kMemGeometry};
    uint32_t m_RootBoneNameHash = 0;
    int32_t m_MaxBoneIndex = -1;
    VertexBuffer* m_SkinWeightBuffers[3] = {};
    void* m_ConvexCollisionMesh = nullptr;
    void* m_TriangleCollisionMesh = nullptr;
    bool m_CollisionDataStale = false;
    int32_t m_MeshUsageFlags = 0;
    uint32_t m_MeshPoolID = 0;
    MeshUserNode m_Users;
    MeshIntermediateNode m_IntermediateUsers;
    int32_t m_OwnerInstanceID = 0;
};

// Every live mesh's ReuploadGeometryAfterDeviceLoss.
void ReuploadAllMeshes();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_Mesh();
