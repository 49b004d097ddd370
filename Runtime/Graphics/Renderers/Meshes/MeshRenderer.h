#pragma once
#include "Runtime/Files/Loading/Unloading/CollectorScanShortcut.h"
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"
#include "Runtime/Graphics/Renderers/BatchInstance.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

class Mesh;
class BaseRenderer;

// Draws the mesh its MeshFilter hands over with the renderer's materials, one slot per submesh.
// The mesh reference is resolved once and cached; while cached the renderer is in the mesh's list
// of users, so the mesh's change and delete messages reach it. Main thread only.
class MeshRenderer : public Renderer
{
    ORLEN_DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, false)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    static void InitializeClass();

    // Stored: the renderer's fields, then "m_AdditionalVertexStreams".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void Deactivate(int deactivateMode) override;
    void UpdateLocalAABB() override;

    // Draws one submesh of the cached mesh; the caller has set the world matrix.
    void Render(int subsetIndex, const ChannelBindingMap& channels) override;
    bool SupportsRenderMultiple() const override { return true; }
    // instances is a BatchInstanceList.
    void RenderMultiple(const void* instances, const ChannelBindingMap& channels) override;
    int GetStaticBatchMeshID() const override;
    int GetMeshPoolID() const override;

    // Same mesh again: nothing changes. Another one drops the static-batching subsets.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    int GetCachedMeshIDIfStaticBatched() const;
    Mesh* GetAdditionalVertexStreams() const;
    void SetAdditionalVertexStreams(PPtr<Mesh> mesh) { m_AdditionalVertexStreams = mesh; }
    PPtr<Mesh> GetAdditionalVertexStreamsReference() const { return m_AdditionalVertexStreams; }
    void UpdateCachedMesh();
    bool IsInMeshUserList() const { return m_MeshUserNode.IsInList(); }

    // Message handlers (the mesh sends them to its users).
    void OnDidModifyMesh();
    void OnDidModifyMeshDelete() { m_CachedMesh = nullptr; }

private:
    // Whether static-batch slot i names a submesh of the cached mesh: stored subsets are checked
    // here, a slot past the mesh's submeshes counts for neither bounds nor draws.
    bool IsSubsetInMesh(uint32_t subset) const;

    MeshUserNode m_MeshUserNode{this};
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;  // handed over by the filter, not stored
    PPtr<Mesh> m_AdditionalVertexStreams;
};

// One instance of a batch as the batcher resolved it: its mesh, submesh, draw buffers and range.
struct MeshRendererBatchNode
{
    const BatchInstance* instance = nullptr;
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    Mesh* extraStreams = nullptr;
    int staticBatchMeshID = 0;
    uint32_t subMesh = 0;
    uint32_t availableChannels = 0;
    MeshBuffers buffers;
    DrawBuffersRange range;
};

// Draws every instance of a batch of mesh renderers: the first renderer's custom properties; runs
// of one static-batch mesh (same topology, buffers and channels, at most 49152 indices) as one
// draw; with list.dynamicBatching, runs of small meshes of matching channels as one dynamic batch
// (two at least, fewer than 65536 vertices, at most 32000 indices, none mirrored); every other
// instance alone under its own world matrix.
void DrawMeshRendererBatch(const BatchInstanceList& instances, const ChannelBindingMap& channels);
// One draw of the nodes' submeshes from the static-batch mesh's buffers, in world space.
void DrawStaticBatch(Mesh& mesh, const MeshBuffers& buffers, const MeshRendererBatchNode* nodes, uint32_t count, const ChannelBindingMap& channels);
// Whether the mesh is small enough for a dynamic batch and keeps its indices in memory.
bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);
// The colour and texture-coordinate channels (bits 2-6) of the mask, gaps between the lowest and
// the highest filled: the channels merged meshes must store alike.
uint32_t GetDynamicBatchTexCoordMask(uint32_t channelMask);

// Unloading's own scan of a MeshRenderer, quicker than the reference transfer; the player's composition
// registers it with the collector.
CollectorScanShortcut GetMeshRendererScanShortcut();

void RegisterClassCallbacks_MeshRenderer();
