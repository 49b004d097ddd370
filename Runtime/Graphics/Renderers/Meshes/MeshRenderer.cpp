/*
 * Draws the meshes of mesh renderers, one by one or merged, and keeps each renderer's cached mesh,
 * bounds and place in the mesh's user list in step. Loading and setting a mesh both end in
 * UpdateCachedMesh; from then on the mesh's messages mark the bounds dirty or drop the cached
 * pointer. For a batch, DrawMeshRendererBatch first resolves the instances into nodes, then walks
 * them in order, growing a static or dynamic run from the current node or drawing it alone. The
 * functions that grow runs decide what may be merged, and the functions that draw them rely on
 * those checks without repeating them.
 */
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Meshes/VertexData.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/PropertyBlockSheet.h"

namespace
{
// Serves both the bounds message and the general change message, since either one makes the cached
// bounds stale.
void HandleMeshRendererMeshModified(Component* receiver, int, MessageData*)
{
    static_cast<MeshRenderer*>(receiver)->OnDidModifyMesh();
}

// Clears the cached pointer while the mesh is going away, so later draws and bounds updates see no
// mesh instead of a dangling one.
void HandleMeshRendererMeshDeleted(Component* receiver, int, MessageData*)
{
    static_cast<MeshRenderer*>(receiver)->OnDidModifyMeshDelete();
}
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode)
{
}

MeshRenderer::~MeshRenderer() = default;

namespace
{
// Unloading's scan of a mesh renderer: its materials, static-batch root and extra vertex streams.
void MarkMeshRendererReferences(Object& object, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    const MeshRenderer& renderer = static_cast<const MeshRenderer&>(object);
    MarkOwningGameObjectIfLoaded(renderer, loadedFromFile, context);
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        MarkObjectReachable(renderer.GetMaterial(i).GetInstanceID(), context);
    // The renderer's own mesh is not marked in this scan; the scan of the mesh filter marks the
    // mesh that the filter names.
    MarkObjectReachable(renderer.GetStaticBatchRoot().GetInstanceID(), context);
    MarkObjectReachable(renderer.GetAdditionalVertexStreamsReference().GetInstanceID(), context);
}
} // namespace

void MeshRenderer::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshBounds, &HandleMeshRendererMeshModified, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnDidModifyMesh, &HandleMeshRendererMeshModified, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshRendererMeshDeleted, kClassMesh);
}

void MeshRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    // The mesh reference is not stored with the renderer, so after a load this often finds nothing
    // new until the filter hands its mesh over.
    UpdateCachedMesh();
}

void MeshRenderer::CleanupBeforeDestroy()
{
    // Leaves the mesh's user list before the base class cleans up, so the mesh no longer holds a
    // node that belongs to a dying renderer.
    m_MeshUserNode.RemoveFromList();
    Renderer::CleanupBeforeDestroy();
}

void MeshRenderer::Deactivate(int deactivateMode)
{
    Renderer::Deactivate(deactivateMode);
}

void MeshRenderer::OnDidModifyMesh()
{
    m_TransformDirty = 1;
    MarkBoundsDirty();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// Brings the cached pointer in line with m_Mesh. The test compares resolved pointers, not
// references, so a reference that resolves to the mesh already cached costs nothing more and keeps
// the subsets.
void MeshRenderer::UpdateCachedMesh()
{
    ORLEN_ASSERT_MAIN_THREAD();
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == m_CachedMesh)
        return;
    // Subset indices number the submeshes of the old mesh and mean nothing in another one. With no
    // mesh cached yet they are kept, so stored static-batch subsets survive the first hand-over
    // after loading.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    m_TransformDirty = 1;
    MarkBoundsDirty();
    // The node must leave the old mesh's list before it joins the new one. With a null mesh it
    // stays out of any list and no mesh messages arrive.
    m_MeshUserNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddUserAtFront(m_MeshUserNode);
}

Mesh* MeshRenderer::GetAdditionalVertexStreams() const
{
    return m_AdditionalVertexStreams.Resolve();
}

int MeshRenderer::GetCachedMeshIDIfStaticBatched() const
{
    // Zero means "not static batched" to the batching code below, which branches on this value
    // alone.
    return m_CachedMesh != nullptr && IsStaticBatched() ? m_CachedMesh->GetInstanceID() : 0;
}

int MeshRenderer::GetStaticBatchMeshID() const
{
    return GetCachedMeshIDIfStaticBatched();
}

int MeshRenderer::GetMeshPoolID() const
{
    return m_CachedMesh != nullptr ? static_cast<int>(m_CachedMesh->GetMeshPoolID()) : 0;
}

bool MeshRenderer::IsSubsetInMesh(uint32_t subset) const
{
    // The unsigned comparison also rejects negative indices: -1 arrives as 4294967295, which is
    // past any submesh count.
    return m_CachedMesh != nullptr && subset < m_CachedMesh->GetSubMeshCount();
}

// Chooses the box by how the mesh is shared. A mesh of its own gives its whole box, whereas a
// static-batch mesh also holds other objects' geometry, so only the submeshes this renderer's
// slots name are counted. When nothing is drawable the box is empty at the origin.
void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        return;
    }
    if (!IsStaticBatched())
    {
        SetLocalAABB(m_CachedMesh->GetLocalAABB());
        return;
    }
    const int slots = GetMaterialCount();
    if (slots == 1)
    {
        const uint32_t subset = static_cast<uint32_t>(GetSubsetIndex(0));
        SetLocalAABB(IsSubsetInMesh(subset) ? m_CachedMesh->GetSubMesh(subset).localAABB : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        return;
    }
    // Starting from inverted infinities lets the first valid box replace both corners without a
    // special case.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f minimum(inf, inf, inf);
    Vector3f maximum(-inf, -inf, -inf);
    bool any = false;
    for (int i = 0; i < slots; ++i)
    {
        const uint32_t subset = static_cast<uint32_t>(GetSubsetIndex(i));
        if (!IsSubsetInMesh(subset))
            continue;
        const AABB& box = m_CachedMesh->GetSubMesh(subset).localAABB;
        // Boxes are kept as centre and extent, so they are turned into corners to be merged. On
        // one axis, centre 0 extent 1 and centre 4 extent 2 give -1 to 6, which ends as centre 2.5
        // and extent 3.5.
        minimum = Min(minimum, box.m_Center - box.m_Extent);
        maximum = Max(maximum, box.m_Center + box.m_Extent);
        any = true;
    }
    // Without this exit the corners would still be infinite, and adding them would give NaN for
    // the centre.
    if (!any)
    {
        SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        return;
    }
    SetLocalAABB(AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f));
}

void MeshRenderer::Render(int subsetIndex, const ChannelBindingMap& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    // A stored static-batch subset past the mesh's submeshes would otherwise draw the last one.
    if (IsStaticBatched() && !IsSubsetInMesh(static_cast<uint32_t>(subsetIndex)))
        return;
    // The properties must reach the device before the draw that uses them.
    if (m_CustomProperties != nullptr)
    {
        PropertyBlockSheet sheet(*m_CustomProperties);
        GetGfxDevice().SetShaderProperties(sheet);
    }
    DrawMeshRaw(channels, *m_CachedMesh, subsetIndex, GetAdditionalVertexStreams());
}

void MeshRenderer::RenderMultiple(const void* instances, const ChannelBindingMap& channels)
{
    // The untyped pointer comes from the general renderer interface; callers must pass a
    // BatchInstanceList, as nothing here can check it.
    DrawMeshRendererBatch(*static_cast<const BatchInstanceList*>(instances), channels);
}

namespace
{
// A joined static-batch draw stays within this many indices (strips count 3 more per node).
constexpr uint32_t kStaticBatchIndexLimit = 49152;
// A dynamic batch: 16-bit indices address fewer than this many vertices, and at most this many
// indices go into one batch; a mesh with more (plus 1 for strips) never starts one.
constexpr uint32_t kDynamicBatchVertexLimit = 65536;
constexpr uint32_t kDynamicBatchIndexLimit = 32000;
constexpr uint32_t kDynamicBatchMeshIndexLimit = 31999;
constexpr int kMeshRendererHullStage = 4;
constexpr int kMeshRendererDomainStage = 5;
// Transform type bits of a node.
constexpr int32_t kNodeNonUniformScale = 2;
constexpr int32_t kNodeMirrored = 4;
// The number of whole ranges that fit in 1999 bytes. DrawStaticBatch keeps up to this many on the
// stack and takes temporary memory for more.
constexpr size_t kStaticBatchStackRanges = 1999 / sizeof(DrawBuffersRange);

bool IsShaderTessellating(GfxDevice& device)
{
    // Either stage being active is enough. The answer goes into GetSubMeshDrawRange, so it has to
    // be taken while the shader of the draw is set.
    return device.IsShaderActive(kMeshRendererHullStage) || device.IsShaderActive(kMeshRendererDomainStage);
}

// Extra indices to budget for a strip, zero for other topologies. With a padding of 3, strips of
// 100 and 50 indices count as 103 + 53 = 156.
uint32_t GetStripPadding(int32_t topology, uint32_t padding)
{
    return topology == kPrimitiveTriangleStrip ? padding : 0;
}

// Resolves one instance; false when it draws nothing (no mesh, no buffers, no submesh). A
// non-batched slot past the submeshes draws the last one; a stored static-batch subset the mesh
// does not have is not drawn at all (it would draw another object's geometry).
bool ResolveMeshRendererBatchNode(const BatchInstance& instance, uint32_t channelMask, bool tessellating, MeshRendererBatchNode& node)
{
    auto* renderer = static_cast<MeshRenderer*>(instance.renderer);
    Mesh* mesh = renderer != nullptr ? renderer->GetCachedMesh() : nullptr;
    // The submesh count must not be zero, or the subtraction that finds the last submesh below
    // would wrap around.
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    node.instance = &instance;
    node.renderer = renderer;
    node.mesh = mesh;
    node.staticBatchMeshID = renderer->GetCachedMeshIDIfStaticBatched();
    node.extraStreams = renderer->GetAdditionalVertexStreams();
    const uint32_t last = mesh->GetSubMeshCount() - 1;
    // For a mesh of 3 submeshes last is 2: subset 5 is dropped here if static batched, and
    // otherwise drawn as submesh 2 by the clamp below.
    if (node.staticBatchMeshID != 0 && (instance.subsetIndex < 0 || static_cast<uint32_t>(instance.subsetIndex) > last))
        return false;
    node.subMesh = instance.subsetIndex < 0 ? last : std::min(static_cast<uint32_t>(instance.subsetIndex), last);
    if (!mesh->GetDrawBuffers(node.buffers, channelMask, node.extraStreams, 0) || node.buffers.indexBuffer == nullptr)
        return false;
    node.range = mesh->GetSubMeshDrawRange(node.subMesh, tessellating);
    // A mesh without a vertex format keeps a mask of zero, which bars it from starting a dynamic
    // batch.
    node.availableChannels = 0;
    if (mesh->GetVertexFormat() != nullptr)
        node.availableChannels = mesh->GetVertexFormat()->GetAvailableChannels();
    // Channels from the extra streams count as available too, so static runs compare what the draw
    // can really read.
    if (node.extraStreams != nullptr && node.extraStreams->GetVertexFormat() != nullptr)
        node.availableChannels |= node.extraStreams->GetVertexFormat()->GetAvailableChannels();
    return true;
}

bool HaveSameVertexBuffers(const MeshBuffers& a, const MeshBuffers& b)
{
    // Equal counts come first, so the loop stays within the streams that both sides have filled.
    if (a.vertexStreamCount != b.vertexStreamCount)
        return false;
    for (uint32_t s = 0; s < a.vertexStreamCount; ++s)
    {
        if (a.vertexStreams[s].buffer != b.vertexStreams[s].buffer || a.vertexStreams[s].stride != b.vertexStreams[s].stride)
            return false;
    }
    return true;
}

// The end of the static-batch run that starts at first.
uint32_t ExtendStaticBatchRun(const MeshRendererBatchNode* nodes, uint32_t first, uint32_t count, uint32_t channelMask)
{
    const MeshRendererBatchNode& head = nodes[first];
    // The first node is taken whatever its size; the limit only decides what may join it. A node
    // above the limit therefore forms a run of one and is still drawn.
    uint32_t indices = static_cast<uint32_t>(head.range.indexCount) + GetStripPadding(head.range.topology, 3);
    uint32_t end = first + 1;
    for (; end < count; ++end)
    {
        const MeshRendererBatchNode& node = nodes[end];
        // One draw call has a single topology, one set of buffers and one vertex declaration, so a
        // node that differs in any of them ends the run. Only channels the shader reads are
        // compared; others may differ.
        if (node.staticBatchMeshID != head.staticBatchMeshID || node.range.topology != head.range.topology ||
            !HaveSameVertexBuffers(node.buffers, head.buffers) || (node.availableChannels & channelMask) != (head.availableChannels & channelMask))
            break;
        // With lists of 30000 and 19152 indices the total is exactly 49152 and both join; one more
        // index would end the run.
        const uint32_t joined = indices + static_cast<uint32_t>(node.range.indexCount) + GetStripPadding(node.range.topology, 3);
        if (joined > kStaticBatchIndexLimit)
            break;
        indices = joined;
    }
    return end;
}

// The geometry a dynamic batch reads from the node's mesh must be in memory and inside its arrays.
bool HasBatchableGeometry(const MeshRendererBatchNode& node)
{
    const Mesh& mesh = *node.mesh;
    const SubMesh& subMesh = mesh.GetSubMesh(node.subMesh);
    // The sums are made in 64 bits so that large stored values cannot wrap and pass. Indices take
    // 2 bytes each: 300 indices starting at byte 600 need a buffer of at least 1200 bytes. The
    // base vertex must be 0 because DynamicBatchMesh is given no base vertex to add.
    return mesh.GetVertexData().GetDataPtr() != nullptr && subMesh.baseVertex == 0 &&
           uint64_t(subMesh.firstVertex) + subMesh.vertexCount <= mesh.GetVertexCount() && mesh.GetSubMeshIndexPointer(node.subMesh) != nullptr &&
           uint64_t(subMesh.firstByte) + 2ull * subMesh.indexCount <= mesh.GetIndexBuffer().size();
}

// The conditions every node of a dynamic batch meets.
bool IsDynamicBatchMember(const MeshRendererBatchNode& node, uint32_t channelMask)
{
    const SubMesh& subMesh = node.mesh->GetSubMesh(node.subMesh);
    // Extra streams rule a node out because the batch reads its vertices from the mesh alone.
    // Mirroring reverses the winding of triangles, which one merged draw cannot switch from mesh
    // to mesh. The cheap tests run before those that look into the mesh.
    return node.staticBatchMeshID == 0 && node.extraStreams == nullptr && (node.instance->transformType & kNodeMirrored) == 0 &&
           CanDynamicBatchMesh(*node.mesh, channelMask, subMesh.vertexCount) && HasBatchableGeometry(node);
}

// Tells whether two meshes can be written into one packed vertex layout. Equal channel sets are
// required first, which is why the mask taken from the first node serves for both layouts further
// down.
bool HaveSameBatchChannels(const MeshRendererBatchNode& a, const MeshRendererBatchNode& b, uint32_t channelMask, uint32_t texCoordMask)
{
    if ((a.availableChannels & channelMask) != (b.availableChannels & channelMask))
        return false;
    const ChannelInfo* first = a.mesh->GetVertexData().GetChannels();
    const ChannelInfo* other = b.mesh->GetVertexData().GetChannels();
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // Within the filled mask both format and dimension must agree, so a two-component texture
        // coordinate does not merge with a four-component one.
        if ((texCoordMask & (1u << channel)) != 0 && (first[channel].format != other[channel].format || first[channel].dimension != other[channel].dimension))
            return false;
    }
    // The batch is one packed layout: every mesh must fill it alike (positions and normals too).
    VertexChannelLayout firstSource;
    VertexChannelLayout otherSource;
    std::memcpy(firstSource.channels, first, sizeof(firstSource.channels));
    std::memcpy(otherSource.channels, other, sizeof(otherSource.channels));
    VertexChannelLayout firstLayout;
    VertexChannelLayout otherLayout;
    const uint32_t common = a.availableChannels & channelMask;
    // The return value is the stride of the packed vertex. Equal strides can still hide different
    // channel placements, hence the comparison of the whole layouts afterwards.
    if (BuildBatchVertexLayout(firstSource, common, firstLayout) != BuildBatchVertexLayout(otherSource, common, otherLayout))
        return false;
    return std::memcmp(&firstLayout, &otherLayout, sizeof(firstLayout)) == 0;
}

// The end of the dynamic batch that starts at first, with its vertex and index totals; first + 1
// when nothing joins it.
uint32_t ExtendDynamicBatchRun(const MeshRendererBatchNode* nodes, uint32_t first, uint32_t count, uint32_t channelMask, uint32_t texCoordMask,
                               uint32_t& vertexTotal, uint32_t& indexTotal)
{
    const MeshRendererBatchNode& head = nodes[first];
    const SubMesh& headSubMesh = head.mesh->GetSubMesh(head.subMesh);
    // The totals start with the first node and grow only when another is accepted, so on return
    // they cover exactly the nodes before the returned end.
    vertexTotal = headSubMesh.vertexCount;
    indexTotal = headSubMesh.indexCount + GetStripPadding(headSubMesh.topology, 3);
    uint32_t end = first + 1;
    for (; end < count; ++end)
    {
        const MeshRendererBatchNode& node = nodes[end];
        // The first node is not tested here; the caller must have passed it through
        // CanStartDynamicBatch.
        if (!IsDynamicBatchMember(node, channelMask))
            break;
        const SubMesh& subMesh = node.mesh->GetSubMesh(node.subMesh);
        if (subMesh.topology != headSubMesh.topology || !HaveSameBatchChannels(head, node, channelMask, texCoordMask))
            break;
        const uint32_t vertices = vertexTotal + subMesh.vertexCount;
        const uint32_t indices = indexTotal + subMesh.indexCount + GetStripPadding(subMesh.topology, 3);
        // A total of 65535 vertices is accepted and 65536 is not, while exactly 32000 indices
        // still fit. Checking before the totals are updated leaves them right for the shorter run.
        if (vertices >= kDynamicBatchVertexLimit || indices > kDynamicBatchIndexLimit)
            break;
        vertexTotal = vertices;
        indexTotal = indices;
    }
    return end;
}

// Whether a run may start at the node: a batchable mesh of a topology the batch can join, small
// enough, not mirrored, and a pass that reads some channel the mesh has.
bool CanStartDynamicBatch(const MeshRendererBatchNode& node, uint32_t channelMask)
{
    const SubMesh& subMesh = node.mesh->GetSubMesh(node.subMesh);
    if (subMesh.topology == kMeshTopologyLineStrip || subMesh.topology == kMeshTopologyQuads)
        return false;
    // A list of 31999 indices passes, but a strip of 31999 counts as 32000 and is refused.
    if (subMesh.indexCount + GetStripPadding(subMesh.topology, 1) > kDynamicBatchMeshIndexLimit)
        return false;
    return (node.availableChannels & channelMask) != 0 && IsDynamicBatchMember(node, channelMask);
}

// Expects a run from ExtendDynamicBatchRun together with its totals, since the device is told the
// full size once, before any mesh is added. Each mesh is then handed over with its own world
// matrix, and the closing call ends the batch.
void DrawMeshRendererDynamicBatch(const MeshRendererBatchNode* nodes, uint32_t count, const ChannelBindingMap& channels, uint32_t vertexTotal,
                                  uint32_t indexTotal)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t channelMask = channels.GetChannelMask();
    // The first node's channels stand for the whole run, because joining required the same set.
    const uint32_t common = nodes[0].availableChannels & channelMask;
    const bool normals = (channelMask & (1u << kShaderChannelNormal)) != 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const MeshRendererBatchNode& node = nodes[i];
        Mesh& mesh = *node.mesh;
        const SubMesh& subMesh = mesh.GetSubMesh(node.subMesh);
        BatchVertexSource source;
        mesh.GetVertexBufferLayout(source);
        const uint16_t* indices = mesh.GetSubMeshIndexPointer(node.subMesh);
        // The batch is opened inside the loop because its layout is built from the first mesh's
        // source, which is only read here. The run's checks guarantee that the later meshes give
        // the same layout and topology.
        if (i == 0)
        {
            VertexChannelLayout batchLayout;
            const uint32_t stride = BuildBatchVertexLayout(source.layout, common, batchLayout);
            // The declaration reads the packed batch layout, not the mesh's own streams.
            VertexDeclaration* declaration = GetMeshVertexFormatManager().GetVertexFormat(batchLayout.channels)->GetVertexDeclaration(channelMask, nullptr);
            device.BeginDynamicBatching(&channels, common, stride, declaration, vertexTotal, indexTotal, subMesh.topology);
        }
        // Non-uniform scale changes the length of transformed normals, so they are normalized
        // again, but only when the shader reads normals.
        const uint32_t flags = (node.instance->transformType & kNodeNonUniformScale) != 0 && normals ? kBatchNormalizeNormals : 0;
        device.DynamicBatchMesh(node.instance->worldMatrix, &source, subMesh.firstVertex, subMesh.vertexCount, indices, subMesh.indexCount, flags);
        // A recording client keeps the geometry until its worker has read it.
        device.ReleaseSharedMeshData(mesh.AcquireSharedMeshData());
    }
    device.EndDynamicBatching(0);
}

void DrawMeshRendererNodeAlone(const MeshRendererBatchNode& node, const ChannelBindingMap& channels)
{
    GfxDevice& device = GetGfxDevice();
    if (ShaderPropertyBlock* properties = node.renderer->GetCustomProperties())
    {
        PropertyBlockSheet sheet(*properties);
        device.SetShaderProperties(sheet);
    }
    // The transform type goes along with the matrix, unlike in a static batch, which passes 0.
    device.SetWorldMatrixAndType(node.instance->worldMatrix, static_cast<uint32_t>(node.instance->transformType));
    DrawMeshSubMeshBuffers(node.buffers, *node.mesh, channels, static_cast<int>(node.subMesh));
}
} // namespace

uint32_t GetDynamicBatchTexCoordMask(uint32_t channelMask)
{
    const uint32_t bits = channelMask & 0x7Cu;
    // Bit scans of zero would give 32 and lead to invalid shifts below, so an empty selection
    // leaves early.
    if (bits == 0)
        return 0;
    const uint32_t lowest = static_cast<uint32_t>(std::countr_zero(bits));
    const uint32_t highest = 31u - static_cast<uint32_t>(std::countl_zero(bits));
    // Sets every bit from lowest to highest. For bits 3 and 5 (0x28) this is 0x3F with the low
    // three bits removed, 0x38, so channel 4 is compared as well.
    return ((2u << highest) - 1u) & ~((1u << lowest) - 1u);
}

bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    return CanDynamicBatchMesh(!mesh.GetIndexBuffer().empty(), channelMask, vertexCount);
}

void DrawStaticBatch(Mesh& mesh, const MeshBuffers& buffers, const MeshRendererBatchNode* nodes, uint32_t count, const ChannelBindingMap& channels)
{
    if (count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // The static batch's vertices are in world space already.
    device.SetWorldMatrixAndType(nodes[0].instance->worldMatrix, 0);
    const bool tessellating = IsShaderTessellating(device);
    DrawBuffersRange stackRanges[kStaticBatchStackRanges];
    dynamic_array<DrawBuffersRange> heapRanges(kMemTempAlloc);
    DrawBuffersRange* ranges = stackRanges;
    // Either storage starts without meaningful ranges; the loop below fills all count entries
    // before the draw reads them.
    if (count > kStaticBatchStackRanges)
    {
        heapRanges.resize_uninitialized(count);
        ranges = heapRanges.data();
    }
    int primitives = 0;
    int vertices = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        ranges[i] = mesh.GetSubMeshDrawRange(nodes[i].subMesh, tessellating);
        primitives += GetPrimitiveCount(ranges[i].indexCount, ranges[i].topology);
        vertices += ranges[i].vertexCount;
    }
    device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, static_cast<int>(buffers.vertexStreamCount), ranges, static_cast<int>(count),
                       buffers.vertexDecl, &channels);
    // The whole run is reported once, with its summed primitives and vertices and the number of
    // nodes merged.
    device.AddBatchStats(primitives, vertices, static_cast<int>(count));
}

void DrawMeshRendererBatch(const BatchInstanceList& list, const ChannelBindingMap& channels)
{
    if (list.count == 0 || list.instances == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    if (ShaderPropertyBlock* properties = list.instances[0].renderer->GetCustomProperties())
    {
        PropertyBlockSheet sheet(*properties);
        device.SetShaderProperties(sheet);
    }
    const uint32_t channelMask = channels.GetChannelMask();
    const uint32_t texCoordMask = GetDynamicBatchTexCoordMask(channelMask);
    const bool tessellating = IsShaderTessellating(device);
    // Resolving everything first drops instances that draw nothing, so the drawable ones on either
    // side become neighbours and can still join in one run.
    dynamic_array<MeshRendererBatchNode> nodes(kMemTempAlloc);
    nodes.reserve(list.count);
    for (uint32_t i = 0; i < list.count; ++i)
    {
        MeshRendererBatchNode node;
        if (ResolveMeshRendererBatchNode(list.instances[i], channelMask, tessellating, node))
            nodes.push_back(node);
    }
    const uint32_t count = static_cast<uint32_t>(nodes.size());
    for (uint32_t i = 0; i < count;)
    {
        const MeshRendererBatchNode& node = nodes[i];
        if (node.staticBatchMeshID != 0)
        {
            // The returned end is at least i + 1, so the walk always moves forward. The first
            // node's mesh and buffers serve the whole run, as its members were matched against
            // them.
            const uint32_t end = ExtendStaticBatchRun(nodes.data(), i, count, channelMask);
            DrawStaticBatch(*node.mesh, node.buffers, nodes.data() + i, end - i, channels);
            i = end;
            continue;
        }
        // Static-batched nodes have been handled above, so only nodes with their own world matrix
        // get this far.
        if (list.dynamicBatching != 0 && CanStartDynamicBatch(node, channelMask))
        {
            uint32_t vertexTotal = 0;
            uint32_t indexTotal = 0;
            const uint32_t end = ExtendDynamicBatchRun(nodes.data(), i, count, channelMask, texCoordMask, vertexTotal, indexTotal);
            // A run of one gains nothing from merging and falls through to the single draw. Only
            // that node is consumed, and the next one gets its own chance to start a run.
            if (end - i >= 2)
            {
                DrawMeshRendererDynamicBatch(nodes.data() + i, end - i, channels, vertexTotal, indexTotal);
                i = end;
                continue;
            }
        }
        DrawMeshRendererNodeAlone(node, channels);
        ++i;
    }
}

void RegisterClassCallbacks_MeshRenderer()
{
    RegisterClassCallbacks(MeshRenderer::kClassID, &RegisterObjectClass<MeshRenderer>, &MeshRenderer::InitializeClass,
                           nullptr, nullptr);
}

CollectorScanShortcut GetMeshRendererScanShortcut() { return &MarkMeshRendererReferences; }
