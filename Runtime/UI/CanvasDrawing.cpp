// Turning a canvas's batches into draws: overlays straight through the device after every camera,
// in screen pixels; camera and world canvases as intermediate renderers of the render loops, one
// per batch, culled and sorted among the scene's renderers.
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/ComponentTransform.h"
#include "Runtime/UI/NestedCanvasWalk.h"

namespace UI
{
namespace
{
// One step of a walk over nested canvases through the frame's canvas's batches: draw(batch) for
// each batch in turn; at the marker of a nested canvas, entered = enter(that canvas) and true, to
// walk it there. False once the batches are done.
template<class Frame, class Enter, class Draw>
bool StepThroughBatches(Frame& frame, Frame& entered, Enter&& enter, Draw&& draw)
{
    Canvas& canvas = *frame.canvas;
    const auto& batches = canvas.GetBatchData().batches;
    // Batches are taken in build order and the position lives in the frame, so the walk can leave
    // for a nested canvas and come back. With a batch, a marker and a batch, the first call draws
    // batch 0 and returns true at the marker; the call after the nested canvas is done resumes at
    // index 2, draws it and returns false.
    while (frame.nextBatch < batches.size())
    {
        const CanvasBatch& batch = batches[frame.nextBatch++];
        if (batch.nestedCanvasMarker == 0)
        {
            draw(batch);
            continue;
        }
        // Markers and nested canvases are paired by position, the first marker with the first
        // canvas of the sorted list, so both must keep the same order. A marker beyond the end of
        // the list is passed over.
        if (frame.nextNested < canvas.GetNestedCanvases().size())
        {
            entered = enter(*canvas.GetNestedCanvases()[frame.nextNested++]);
            return true;
        }
    }
    return false;
}

Matrix4x4f RootLocalToWorld(Canvas& canvas)
{
    Transform* root = TransformOf(canvas.GetRootCanvas());
    return root != nullptr ? root->GetLocalToWorldMatrix() : Matrix4x4f::identity;
}

// Bounds that enclose nothing have their minimum at +infinity or their maximum at -infinity; no
// finite centre or extent can be computed from them.
bool IsEmpty(const MinMaxAABB& bounds)
{
    const float inf = std::numeric_limits<float>::infinity();
    return bounds.m_Min == Vector3f(inf, inf, inf) || bounds.m_Max == Vector3f(-inf, -inf, -inf);
}
} // namespace

// The sorting layer fills the high 16 bits and the order the low 16, so the layer decides first.
// Adding 32768 keeps signed values in order as unsigned ones: layer 0 with order -1 gives
// 0x80007FFF, just below 0x80008000 for order 0. The host's values are used, so canvases sharing a
// host share a key.
uint32_t Canvas::GetCanvasSortKey() const
{
    const Canvas& host = GetSortingHost();
    const uint16_t layer = static_cast<uint16_t>(host.m_SortingLayerValue + 32768);
    const uint16_t order = static_cast<uint16_t>(host.m_SortingOrder + 32768);
    return (uint32_t(layer) << 16) | order;
}

Matrix4x4f Canvas::GetOverlayProjection(Canvas& canvas)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, static_cast<float>(GetCameraScreenWidth()), 0.0f, static_cast<float>(GetCameraScreenHeight()), -1000.0f, 1000.0f);
    // The root's matrix is applied first, then the pixel projection, so one matrix takes vertices
    // from the root canvas's space to clip space.
    canvas.m_OverlayProjection = ortho * RootLocalToWorld(canvas);
    canvas.m_ProjectionDirty = true;
    return canvas.m_OverlayProjection;
}

void Canvas::SetOverlayMatrices(Canvas& canvas)
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(GetOverlayProjection(canvas));
    // World and view stay identity because the projection already contains the root's transform;
    // setting it here too would apply it twice.
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(Matrix4x4f::identity);
}

// The canvas's batch build must have finished before this runs, as the records and buffers are
// read directly.
void Canvas::DrawBatch(Canvas& canvas, const CanvasBatch& batch)
{
    auto* material = ObjectCast<Orlen::Material>(ResolveInstanceIDToObject(batch.material));
    if (material == nullptr || material->GetShader() == nullptr)
        return;
    CanvasBatchData& data = canvas.m_BatchData;
    GfxDevice& device = GetGfxDevice();
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        const ChannelBindingMap* channels = material->SetPass(pass);
        if (channels == nullptr || data.vertexBuffer == nullptr || data.indexBuffer == nullptr)
            continue;
        VertexStreamSource stream;
        stream.buffer = data.vertexBuffer;
        stream.stride = static_cast<uint32_t>(data.vertexStride);
        // Records are the inner loop, so the material's pass is set once for all of them: two
        // passes over records 4 and 5 draw 4, 5, 4, 5.
        for (int r = batch.firstDrawRecord; r < batch.firstDrawRecord + batch.drawRecordCount; ++r)
        {
            const CanvasDrawRecord& record = data.drawRecords[size_t(r)];
            device.SetShaderProperties(record.properties->sheet);
            device.DrawBuffers(data.indexBuffer, &stream, 1, &record.range, 1, data.vertexDeclaration, channels);
        }
    }
}

void Canvas::DrawOverlay(Canvas& root)
{
    // Nested canvases are drawn where their markers stand in their parents' batches.
    struct Frame
    {
        Canvas* canvas;
        size_t nextBatch;
        size_t nextNested;
    };
    WalkNestedCanvases(Frame{&root, 0, 0}, [](Frame& frame, Frame& entered) {
        // Position 0 means the canvas has just been entered; its jobs must finish before its
        // batches are read. On return from a nested canvas the position is past the marker, so
        // there is no second wait.
        if (frame.nextBatch == 0)
            WaitForBatches(frame.canvas->m_BatchData);
        return StepThroughBatches(
            frame, entered, [](Canvas& nested) { return Frame{&nested, 0, 0}; },
            [&frame](const CanvasBatch& batch) {
                // Set for each batch, since a nested canvas walked in between leaves its own
                // matrices on the device.
                SetOverlayMatrices(*frame.canvas);
                DrawBatch(*frame.canvas, batch);
            });
    });
}

void Canvas::SubmitBatch(Canvas& canvas, const CanvasBatch& batch, const Matrix4x4f& matrix, int layer, Camera* camera,
                         uint16_t counter)
{
    // The box is that of the whole sorting host, so its canvases' batches are all culled by the
    // same bounds.
    const MinMaxAABB& bounds = const_cast<Canvas&>(canvas.GetSortingHost()).GetAggregateBounds();
    if (IsEmpty(bounds))
        return;
    CanvasBatchData& data = canvas.m_BatchData;
    const AABB box(bounds.GetCenter(), bounds.GetExtent());
    CanvasBatchIntermediateRenderer* renderer =
        AddCanvasBatchIntermediateRenderer(data.vertexBuffer, data.vertexDeclaration, data.vertexStride, data.indexBuffer, matrix,
                                           counter, box, batch.material, layer, 0, false,
                                           camera != nullptr ? &camera->GetIntermediateRenderers() : nullptr);
    if (renderer == nullptr)
        return;
    renderer->SetSortKey(canvas.GetCanvasSortKey());
    for (int r = batch.firstDrawRecord; r < batch.firstDrawRecord + batch.drawRecordCount; ++r)
    {
        const CanvasDrawRecord& record = data.drawRecords[size_t(r)];
        renderer->AddBatch(record.range, &record.properties->sheet);
    }
}

// The counter belongs to the caller and runs on through nested canvases, giving batches their draw
// order within equal sort keys.
void Canvas::SubmitBatches(Canvas& root, Camera* camera, uint16_t& counter, bool force)
{
    if (camera != nullptr && !force && !camera->IsAddedToManager())
    {
        WaitForBatches(root.m_BatchData);
        return;
    }
    // Nested canvases are submitted where their markers stand in their parents' batches.
    struct Frame
    {
        Canvas* canvas;
        size_t nextBatch;
        size_t nextNested;
        int layer;
        Matrix4x4f matrix;
    };
    // The wait comes first because submitting reads the buffers the build fills. Layer and matrix
    // are fetched once per canvas and kept in its frame: the layer is the canvas's own, the matrix
    // its root's.
    const auto enter = [](Canvas& canvas) {
        WaitForBatches(canvas.m_BatchData);
        GameObject* gameObject = canvas.GetGameObjectPtr();
        const int layer = gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
        return Frame{&canvas, 0, 0, layer, RootLocalToWorld(canvas)};
    };
    WalkNestedCanvases(enter(root), [&](Frame& frame, Frame& entered) {
        return StepThroughBatches(frame, entered, enter, [&](const CanvasBatch& batch) {
            // Counted before submitting, so a batch that ends up with no renderer still uses a
            // number.
            ++counter;
            SubmitBatch(*frame.canvas, batch, frame.matrix, frame.layer, camera, counter);
        });
    });
}
} // namespace UI
