#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/GfxDevice/ChannelBindingMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/Meshes/PropertyBlockSheet.h"

namespace
{
void HandleMeshRendererMeshModified(Component* receiver, int, MessageData*)
{
    static_cast<MeshRenderer*>(receiver)->OnDidModifyMesh();
}

void HandleMeshRendererMeshDeleted(Component* receiver, int, MessageData*)
{
    static_cast<MeshRenderer*>(receiver)->OnDidModifyMeshDelete();
}
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode)
{
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshBounds, &HandleMeshRendererMeshModified, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnDidModifyMesh, &HandleMeshRendererMeshModified, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshRendererMeshDeleted, kClassMesh);
}

void MeshRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    UpdateCachedMesh();
}

void MeshRenderer::CleanupBeforeDestroy()
{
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
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == m_CachedMesh)
        return;
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    m_TransformDirty = 1;
    MarkBoundsDirty();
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
    return m_CachedMesh != nullptr && subset < m_CachedMesh->GetSubMeshCount();
}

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
        minimum = Min(minimum, box.m_Center - box.m_Extent);
        maximum = Max(maximum, box.m_Center + box.m_Extent);
        any = true;
    }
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
    if (m_CustomProperties != nullptr)
    {
        PropertyBlockSheet sheet(*m_CustomProperties);
        GetGfxDevice().SetShaderProperties(sheet);
    }
    DrawMeshRaw(channels, *m_CachedMesh, subsetIndex, GetAdditionalVertexStreams());
}

void MeshRenderer::RenderMultiple(const void* instances, const ChannelBindingMap& channels)
{
    DrawMeshRendererBatch(*static_cast<const BatchInstanceList*>(instances), channels);
}

namespace
{
// Indices one joined static-batch draw may hold (16-bit index buffers).
constexpr uint32_t kStaticBatchJoinedIndexLimit = 0xFFFF;
constexpr int kMeshRendererHullStage = 4;
constexpr int kMeshRendererDomainStage = 5;

// Whether the instance draws a submesh its mesh has (stored static-batch subsets are checked).
bool IsDrawableInstance(const BatchInstance& instance, const MeshRenderer& renderer, const Mesh& mesh)
{
    return renderer.GetCachedMeshIDIfStaticBatched() == 0 || (instance.subsetIndex >= 0 &&
                                                              static_cast<uint32_t>(instance.subsetIndex) < mesh.GetSubMeshCount());
}
} // namespace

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
    const bool tessellating = device.IsShaderActive(kMeshRendererHullStage) || device.IsShaderActive(kMeshRendererDomainStage);
    for (uint32_t i = 0; i < list.count;)
    {
        const BatchInstance& instance = list.instances[i];
        auto* renderer = static_cast<MeshRenderer*>(instance.renderer);
        Mesh* mesh = renderer->GetCachedMesh();
        if (mesh == nullptr || !IsDrawableInstance(instance, *renderer, *mesh))
        {
            ++i;
            continue;
        }
        device.SetWorldMatrixAndType(instance.worldMatrix, static_cast<uint32_t>(instance.transformType));
        const int staticMesh = renderer->GetCachedMeshIDIfStaticBatched();
        if (staticMesh == 0)
        {
            DrawMeshRaw(channels, *mesh, instance.subsetIndex, renderer->GetAdditionalVertexStreams());
            ++i;
            continue;
        }
        // Consecutive instances of the same static-batch mesh and topology become one draw. The
        // buffers first: fetching them uploads changed geometry, which the ranges describe.
        MeshBuffers buffers;
        mesh->GetDrawBuffers(buffers, channels.GetChannelMask(), renderer->GetAdditionalVertexStreams(), 0);
        std::vector<DrawBuffersRange> ranges;
        ranges.push_back(mesh->GetSubMeshDrawRange(static_cast<uint32_t>(instance.subsetIndex), tessellating));
        uint32_t joinedIndices = static_cast<uint32_t>(ranges.back().indexCount);
        uint32_t next = i + 1;
        for (; next < list.count; ++next)
        {
            const BatchInstance& candidate = list.instances[next];
            auto* other = static_cast<MeshRenderer*>(candidate.renderer);
            if (other->GetCachedMeshIDIfStaticBatched() != staticMesh || other->GetAdditionalVertexStreams() != renderer->GetAdditionalVertexStreams() ||
                !IsDrawableInstance(candidate, *other, *mesh))
                break;
            const DrawBuffersRange range = mesh->GetSubMeshDrawRange(static_cast<uint32_t>(candidate.subsetIndex), tessellating);
            if (range.topology != ranges.front().topology || joinedIndices + static_cast<uint32_t>(range.indexCount) > kStaticBatchJoinedIndexLimit)
                break;
            joinedIndices += static_cast<uint32_t>(range.indexCount);
            ranges.push_back(range);
        }
        if (buffers.indexBuffer != nullptr)
            device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, static_cast<int>(buffers.vertexStreamCount), ranges.data(),
                               static_cast<int>(ranges.size()), buffers.vertexDecl, &channels);
        i = next;
    }
}

void RegisterClassCallbacks_MeshRenderer()
{
    RegisterClassCallbacks(MeshRenderer::kClassID, &RegisterObjectClass<MeshRenderer>, &MeshRenderer::InitializeClass,
                           nullptr, nullptr);
}
