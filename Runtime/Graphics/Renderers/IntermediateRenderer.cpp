/*
 * Builds short-lived renderers inside fixed-size pool blocks and hands them to lists that own
 * them. AddCanvasBatchIntermediateRenderer takes a block, constructs the renderer in place,
 * initializes it and appends it to a list; the caller then adds draws, which Render submits.
 * ClearFrom ends the cycle through DeleteSelf, which destroys the object and returns its block.
 * The pool array is shared state filled on demand, and a pool has to outlive the blocks taken from
 * it.
 */
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"

namespace
{
constexpr int kIntermediatePoolBubbleSize = 65536;
MemoryPool* gIntermediatePools[kIntermediateRendererPoolCount] = {};
// Names, block sizes and the pool array are all indexed by IntermediateRendererPool, so their
// order must match the enum: mesh, canvas batch, sprite.
const char* const kIntermediatePoolNames[kIntermediateRendererPoolCount] = {
    "MeshIntermediateRenderer", "CanvasBatchIntermediateRenderer", "SpriteIntermediateRenderer"};
// The mesh and sprite kinds are not built here; their pools are sized like the canvas batch's.
constexpr int kIntermediatePoolBlockSizes[kIntermediateRendererPoolCount] = {
    static_cast<int>(sizeof(CanvasBatchIntermediateRenderer)), static_cast<int>(sizeof(CanvasBatchIntermediateRenderer)),
    static_cast<int>(sizeof(CanvasBatchIntermediateRenderer))};

void InitializeIntermediateRendererPoolsEntry(void*)
{
    CreateIntermediateRendererPools();
}

void CleanupIntermediateRendererPoolsEntry(void*)
{
    DestroyIntermediateRendererPools();
}

InitCleanupRegistration gIntermediateRendererPoolsRegistration(&InitializeIntermediateRendererPoolsEntry,
                                                               &CleanupIntermediateRendererPoolsEntry, 0);

} // namespace

// The sign of (X cross Y) dot Z gives the handedness. For a scale of (-1, 1, 1), X cross Y is (0,
// 0, -1), the dot with Z is -1, and bit 4 is set. A collapsed basis gives 0 and counts as not
// mirrored.
int ComputeMatrixTransformKind(const Matrix4x4f& matrix, float tolerance)
{
    int kind = ClassifyMatrixScale(matrix, tolerance);
    // A mirrored basis also flips the winding the render loops cull with.
    if (Dot(Cross(matrix.GetAxisX(), matrix.GetAxisY()), matrix.GetAxisZ()) < 0.0f)
        kind |= 4;
    return kind;
}

void CreateIntermediateRendererPools()
{
    for (int i = 0; i < kIntermediateRendererPoolCount; ++i)
    {
        // Pools that exist are left alone, so start-up and every pool lookup can call this
        // repeatedly.
        if (gIntermediatePools[i] == nullptr)
            gIntermediatePools[i] = ORLEN_NEW(MemoryPool, kMemRenderer)(false, kIntermediatePoolNames[i],
                                                                         kIntermediatePoolBlockSizes[i],
                                                                         kIntermediatePoolBubbleSize, kMemRenderer, 16);
    }
}

void DestroyIntermediateRendererPools()
{
    // The renderers still listed return their blocks first.
    if (RendererSceneRegistryExists())
        GetRendererSceneRegistry().ClearIntermediateRenderers();
    for (MemoryPool*& pool : gIntermediatePools)
    {
        ORLEN_DELETE(pool, kMemRenderer);
        // The loop variable is a reference, so this clears the array slot itself, and a later
        // lookup builds a new pool.
        pool = nullptr;
    }
}

MemoryPool& GetIntermediateRendererPool(IntermediateRendererPool pool)
{
    CreateIntermediateRendererPools();
    return *gIntermediatePools[pool];
}

const char* GetIntermediateRendererPoolName(IntermediateRendererPool pool)
{
    return kIntermediatePoolNames[pool];
}

IntermediateRenderer::~IntermediateRenderer()
{
    m_IsVisible = 0;
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localAABB, int materialInstanceID, int layer,
                                      uint8_t castShadows, bool receiveShadows)
{
    m_Material = PPtr<Orlen::Material>(materialInstanceID);
    // GetLayerMask shifts 1 by this value, so it has to stay within 0 to 31.
    m_Layer = layer >= 0 && layer <= 31 ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows ? 1 : 0;
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.transformType = ComputeMatrixTransformKind(matrix, 1e-5f);
    m_TransformInfo.localAABB = localAABB;
    // Computed once here: UpdateTransformInfo does nothing for these renderers, and Add copies
    // this box when the renderer is listed.
    TransformAABB(localAABB, matrix, m_TransformInfo.worldAABB);
    RendererBecameVisible();
    m_TransformDirty = 0;
    m_BoundsDirty = 0;
}

CanvasBatchIntermediateRenderer::~CanvasBatchIntermediateRenderer() = default;

// The subset index is ignored. One call issues every batch in the order added, all from the same
// vertex stream, index buffer and declaration.
void CanvasBatchIntermediateRenderer::Render(int, const ChannelBindingMap& channels)
{
    GfxDevice& device = GetGfxDevice();
    VertexStreamSource stream;
    stream.buffer = m_VertexBuffer;
    stream.stride = static_cast<uint32_t>(m_VertexStride);
    for (const CanvasBatchDraw& draw : m_Batches)
    {
        if (draw.properties != nullptr)
            device.SetShaderProperties(*draw.properties);
        device.DrawBuffers(m_IndexBuffer, &stream, 1, &draw.range, 1, m_VertexDeclaration, &channels);
    }
}

void CanvasBatchIntermediateRenderer::ReleaseResources()
{
    m_Batches.clear_dealloc();
}

void CanvasBatchIntermediateRenderer::DeleteSelf()
{
    // Placement new built the object in a pool block, so the destructor is called by hand.
    // Afterwards only the address may be used, no member.
    this->~CanvasBatchIntermediateRenderer();
    GetIntermediateRendererPool(kCanvasBatchIntermediateRendererPool).Deallocate(this);
}

void CanvasBatchIntermediateRenderer::AddBatch(const DrawBuffersRange& range, const ShaderPropertySheet* properties)
{
    CanvasBatchDraw draw;
    draw.range = range;
    // Only the pointer is kept; the sheet must stay alive for as long as this batch can be
    // rendered.
    draw.properties = properties;
    m_Batches.push_back(draw);
}

// Nodes and bounds are parallel arrays, so both grow together. Layer and box are copied here,
// which is why Initialize has to run first.
void IntermediateRenderers::Add(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = static_cast<uint32_t>(renderer->GetLayer());
    m_Nodes.push_back(node);
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    m_Bounds.push_back(bounds);
}

void IntermediateRenderers::ClearFrom(uint32_t first)
{
    // Past this check the resizes below can only shrink, so they expose no uninitialized element.
    // With five entries and first = 3, entries 3 and 4 are deleted and 0 to 2 stay.
    if (first >= m_Nodes.size())
        return;
    for (size_t i = first; i < m_Nodes.size(); ++i)
    {
        if (m_Nodes[i].renderer != nullptr)
            static_cast<IntermediateRenderer*>(m_Nodes[i].renderer)->DeleteSelf();
    }
    m_Nodes.resize_uninitialized(first);
    m_Bounds.resize_uninitialized(first);
}

CanvasBatchIntermediateRenderer* AddCanvasBatchIntermediateRenderer(
    VertexBuffer* vertexBuffer, VertexDeclaration* vertexDeclaration, int vertexStride, IndexBuffer* indexBuffer,
    const Matrix4x4f& matrix, uint16_t secondarySortIndex, const AABB& localAABB, int materialInstanceID, int layer,
    uint8_t castShadows, bool receiveShadows, IntermediateRenderers* cameraList)
{
    void* block = GetIntermediateRendererPool(kCanvasBatchIntermediateRendererPool).Allocate();
    if (block == nullptr)
        return nullptr;
    auto* renderer = new (block) CanvasBatchIntermediateRenderer();
    renderer->m_SecondarySortIndex = secondarySortIndex;
    renderer->m_VertexBuffer = vertexBuffer;
    renderer->m_VertexDeclaration = vertexDeclaration;
    renderer->m_VertexStride = vertexStride;
    renderer->m_IndexBuffer = indexBuffer;
    renderer->Initialize(matrix, localAABB, materialInstanceID, layer, castShadows, receiveShadows);
    IntermediateRenderers& list = cameraList != nullptr ? *cameraList : GetRendererSceneRegistry().GetIntermediateRenderers();
    // The list owns the renderer from here on; the returned pointer is valid until ClearFrom
    // reaches its entry.
    list.Add(renderer);
    return renderer;
}
