#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

struct IndexBuffer;
class ShaderPropertySheet;
struct VertexBuffer;
class VertexDeclaration;
class IntermediateRenderers;

// A renderer drawn by the cameras for one frame (or one camera) only: its transform, bounds,
// material and layer are fixed when it is made.
class IntermediateRenderer : public BaseRenderer
{
public:
    explicit IntermediateRenderer(uint8_t rendererType) : BaseRenderer(rendererType) {}
    ~IntermediateRenderer() override;

    // Layers above 31 and negative ones are stored as 0.
    void Initialize(const Matrix4x4f& matrix, const AABB& localAABB, int materialInstanceID, int layer,
                    uint8_t castShadows, bool receiveShadows);

    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Orlen::Material> GetMaterial(int index) const override { return m_Material; }
    void UpdateTransformInfo() override {}
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    virtual void ReleaseResources() = 0;
    // Gives the block back to where it came from; run through ClearFrom.
    virtual void DeleteSelf() = 0;

    ShaderPropertyBlock& GetProperties() { return m_Properties; }

protected:
    PPtr<Orlen::Material> m_Material;
    ShaderPropertyBlock m_Properties;
    int32_t m_Layer = 0;
};

// One draw of a canvas batch: the device range and the properties it sets first (or none).
struct CanvasBatchDraw
{
    DrawBuffersRange range;
    const ShaderPropertySheet* properties = nullptr;
};

// A batch of a UI canvas, drawn from the canvas's own buffers.
class CanvasBatchIntermediateRenderer final : public IntermediateRenderer
{
public:
    CanvasBatchIntermediateRenderer() : IntermediateRenderer(kRendererCanvasBatchIntermediate) {}
    ~CanvasBatchIntermediateRenderer() override;

    void Render(int subsetIndex, const ChannelBindingMap& channels) override;
    uint16_t GetSecondarySortIndex() const override { return m_SecondarySortIndex; }
    void ReleaseResources() override;
    void DeleteSelf() override;

    void AddBatch(const DrawBuffersRange& range, const ShaderPropertySheet* properties);
    const dynamic_array<CanvasBatchDraw>& GetBatches() const { return m_Batches; }

private:
    friend CanvasBatchIntermediateRenderer* AddCanvasBatchIntermediateRenderer(
        VertexBuffer*, VertexDeclaration*, int, IndexBuffer*, const Matrix4x4f&, uint16_t, const AABB&, int, int,
        uint8_t, bool, IntermediateRenderers*);

    uint16_t m_SecondarySortIndex = 0;
    VertexBuffer* m_VertexBuffer = nullptr;
    int32_t m_VertexStride = 0;
    IndexBuffer* m_IndexBuffer = nullptr;
    VertexDeclaration* m_VertexDeclaration = nullptr;
    dynamic_array<CanvasBatchDraw> m_Batches{kMemDynamicArray};
};

// A list of intermediate renderers with the nodes and bounds the culling reads; owns the renderers.
class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    ~IntermediateRenderers() { ClearFrom(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    void Add(IntermediateRenderer* renderer);
    // Deletes the renderers from index first on and truncates both arrays to first.
    void ClearFrom(uint32_t first);

    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Bounds.size()); }

private:
    dynamic_array<SceneNode> m_Nodes{kMemDynamicArray};
    dynamic_array<AABB> m_Bounds{kMemDynamicArray};
};

// Made from the canvas-batch pool and listed in the camera's list when one is given, else in the
// registry's global list (drawn by every camera this frame). The caller sets the sort key and adds
// the draws.
CanvasBatchIntermediateRenderer* AddCanvasBatchIntermediateRenderer(
    VertexBuffer* vertexBuffer, VertexDeclaration* vertexDeclaration, int vertexStride, IndexBuffer* indexBuffer,
    const Matrix4x4f& matrix, uint16_t secondarySortIndex, const AABB& localAABB, int materialInstanceID, int layer,
    uint8_t castShadows, bool receiveShadows, IntermediateRenderers* cameraList);

// The three pools, made at start-up (or on first use) and destroyed at shutdown.
enum IntermediateRendererPool
{
    kMeshIntermediateRendererPool,
    kCanvasBatchIntermediateRendererPool,
    kSpriteIntermediateRendererPool,
    kIntermediateRendererPoolCount
};
MemoryPool& GetIntermediateRendererPool(IntermediateRendererPool pool);
const char* GetIntermediateRendererPoolName(IntermediateRendererPool pool);
void CreateIntermediateRendererPools();
void DestroyIntermediateRendererPools();

// Transform kind bits of a matrix, scales within tolerance counting as equal.
int ComputeMatrixTransformKind(const Matrix4x4f& matrix, float tolerance);
