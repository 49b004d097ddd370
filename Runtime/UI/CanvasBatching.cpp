// The canvas's side of batching: rebuilding its entry list from the hierarchy, the per-frame
// update that syncs renderers and schedules a new build, and waiting for and releasing the jobs'
// results.
#include <algorithm>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchBuild.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRegistry.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/UI/NestedCanvasWalk.h"

namespace UI
{
namespace
{
// A placeholder entry standing for a nested canvas: its rectangle in the root's space.
void SetNestedCanvas(Canvas& nested, CanvasRenderEntry& entry)
{
    entry.nestedCanvas = true;
    GameObject* gameObject = nested.GetGameObjectPtr();
    RectTransform* rect = gameObject != nullptr ? AsRectTransform(gameObject->GetTransformComponent()) : nullptr;
    if (rect == nullptr)
        return;
    MultiplyMatrices3x4(nested.GetRenderData().worldToRoot, rect->GetLocalToWorldMatrix(), entry.matrix);
    const Rectf& r = rect->GetRect();
    entry.localBounds = MinMaxAABB(Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0.0f),
                                   Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f));
    entry.UpdateRootBounds();
}

Canvas* CanvasOn(GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<Canvas*>(gameObject->FindComponentByExactClass(Canvas::kClassID)) : nullptr;
}

// The nearest canvas of each node as a walk down the hierarchy passes it: the canvases on the path
// from the walk's root, the nearest last.
class NearestCanvasPath
{
public:
    void Enter(Transform& node, Canvas* canvasOnNode)
    {
        if (canvasOnNode != nullptr)
            m_Path.push_back(Step{&node, canvasOnNode});
    }
    void Leave(Transform& node)
    {
        if (!m_Path.empty() && m_Path.back().node == &node)
            m_Path.pop_back();
    }
    Canvas* Nearest() const { return m_Path.empty() ? nullptr : m_Path.back().canvas; }

private:
    struct Step
    {
        Transform* node;
        Canvas* canvas;
    };
    dynamic_array<Step> m_Path{kMemTempAlloc};
};

CanvasRenderer* RendererOf(GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<CanvasRenderer*>(gameObject->FindComponentByExactClass(CanvasRenderer::kClassID)) : nullptr;
}
} // namespace

bool Canvas::HasDrawnContent()
{
    if (m_DrawnContentGeneration == s_ContentGeneration.load(std::memory_order_relaxed))
        return m_DrawnContent;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    if (transform == nullptr)
        return false;
    // One walk down the subtree settles every canvas nested in it whose answer is not known: a
    // canvas below is drawn when one of its own renderers is, or a canvas nested in it; the walk
    // does not enter a nested canvas already known.
    struct Open
    {
        Transform* node;
        Canvas* canvas;
        bool drawn;
    };
    dynamic_array<Open> open(kMemTempAlloc);
    NearestCanvasPath nearest;
    WalkHierarchyDepthFirst(
        *transform,
        [&](Transform& node) {
            CountCanvasWalkStep();
            GameObject* object = node.GetGameObjectPtr();
            Canvas* canvas = CanvasOn(object);
            if (open.empty())
            {
                open.push_back(Open{&node, this, false});
            }
            else if (canvas != nullptr && canvas->IsAddedToManager() && canvas->m_ParentCanvas == open.back().canvas)
            {
                if (canvas->m_DrawnContentGeneration == s_ContentGeneration.load(std::memory_order_relaxed))
                {
                    open.back().drawn = open.back().drawn || canvas->m_DrawnContent;
                    return false;
                }
                open.push_back(Open{&node, canvas, false});
            }
            nearest.Enter(node, canvas);
            Canvas* drawnBy = RendererOf(object) != nullptr ? nearest.Nearest() : nullptr;
            if (drawnBy != nullptr && drawnBy->IsAddedToManager())
                open.back().drawn = true;
            return true;
        },
        [&](Transform& node) {
            nearest.Leave(node);
            if (open.empty() || open.back().node != &node)
                return;
            const Open done = open.back();
            open.pop_back();
            done.canvas->m_DrawnContent = done.drawn;
            done.canvas->m_DrawnContentGeneration = s_ContentGeneration.load(std::memory_order_relaxed);
            if (!open.empty())
                open.back().drawn = open.back().drawn || done.drawn;
        });
    return m_DrawnContentGeneration == s_ContentGeneration.load(std::memory_order_relaxed) && m_DrawnContent;
}

void Canvas::CollectRenderEntries(Transform& root, int& counter)
{
    // A walk, not recursion: the hierarchy below a canvas can be thousands of levels deep. It
    // does not enter the canvases nested in this one: their renderers are theirs, and each such
    // canvas stands here as one placeholder, where its subtree begins, when anything below it is
    // drawn.
    NearestCanvasPath nearest;
    WalkHierarchyDepthFirst(
        root,
        [this, &counter, &nearest](Transform& node) {
            CountCanvasWalkStep();
            GameObject* gameObject = node.GetGameObjectPtr();
            Canvas* canvasOnNode = CanvasOn(gameObject);
            if (canvasOnNode != nullptr && canvasOnNode != this && canvasOnNode->IsAddedToManager() &&
                canvasOnNode->m_ParentCanvas == this)
            {
                if (canvasOnNode->m_HierarchyOrder == -1.0f && canvasOnNode->HasDrawnContent())
                {
                    CanvasRenderEntry placeholder;
                    placeholder.entryIndex = static_cast<int32_t>(m_RenderData.entries.size());
                    SetNestedCanvas(*canvasOnNode, placeholder);
                    m_RenderData.entries.push_back(placeholder);
                    canvasOnNode->m_HierarchyOrder = static_cast<float>(counter++);
                }
                return false;
            }
            nearest.Enter(node, canvasOnNode);
            auto* renderer = RendererOf(gameObject);
            if (renderer == nullptr)
                return true;
            Canvas* found = nearest.Nearest();
            if (found == this)
            {
                renderer->RegisterWithCanvas(*this, false);
            }
            else if (found != nullptr && found->IsAddedToManager())
            {
                // A canvas whose link does not follow the hierarchy: the nested canvas directly
                // below this one on its chain, if any, holds the renderer.
                Canvas* child = found;
                while (child != nullptr && child->m_ParentCanvas != this)
                {
                    CountCanvasWalkStep();
                    child = child->m_ParentCanvas;
                }
                if (child != nullptr && child->m_HierarchyOrder == -1.0f)
                {
                    CanvasRenderEntry placeholder;
                    placeholder.entryIndex = static_cast<int32_t>(m_RenderData.entries.size());
                    SetNestedCanvas(*child, placeholder);
                    m_RenderData.entries.push_back(placeholder);
                    child->m_HierarchyOrder = static_cast<float>(counter++);
                }
            }
            return true;
        },
        [this, &nearest](Transform& node) {
            // A renderer of this canvas that pops what it pushed does so after its children.
            GameObject* gameObject = node.GetGameObjectPtr();
            auto* renderer = RendererOf(gameObject);
            if (renderer != nullptr && renderer->GetHasPopInstruction() && nearest.Nearest() == this)
                renderer->RegisterWithCanvas(*this, true);
            nearest.Leave(node);
        });
}

bool Canvas::CompareNestedCanvases(const Canvas* a, const Canvas* b)
{
    if (a->GetRenderMode() != kScreenSpaceOverlay)
    {
        if (a->GetSortingLayerValue() != b->GetSortingLayerValue())
            return a->GetSortingLayerValue() < b->GetSortingLayerValue();
    }
    if (a->GetSortingOrder() != b->GetSortingOrder())
        return a->GetSortingOrder() < b->GetSortingOrder();
    return a->m_HierarchyOrder != -1.0f && (a->m_HierarchyOrder < b->m_HierarchyOrder || b->m_HierarchyOrder == -1.0f);
}

void Canvas::AssignAbsoluteDepths(Canvas& host, int& counter)
{
    // Each host's entries in order, a nested canvas numbered where its placeholders stand.
    struct Frame
    {
        Canvas* canvas;
        size_t nextHandle;
        int position;
        size_t nextNested;
    };
    WalkNestedCanvases(Frame{&host, 0, 0, 0}, [&counter](Frame& frame, Frame& entered) {
        const Canvas& canvas = *frame.canvas;
        const auto enterNext = [&]() {
            entered = Frame{canvas.m_NestedCanvases[frame.nextNested++], 0, 0, 0};
            return true;
        };
        while (frame.nextHandle < canvas.m_RenderData.handles.size())
        {
            CountCanvasWalkStep();
            CanvasEntryHandle* handle = canvas.m_RenderData.handles[frame.nextHandle];
            if (handle == nullptr)
            {
                ++frame.position;
                ++frame.nextHandle;
                continue;
            }
            // Placeholders occupy the positions before this handle's entry: number their canvases first.
            if (frame.position < handle->entryIndex)
            {
                ++frame.position;
                if (frame.nextNested < canvas.m_NestedCanvases.size())
                    return enterNext();
                continue;
            }
            handle->absoluteDepth = counter++;
            ++frame.position;
            ++frame.nextHandle;
        }
        return frame.nextNested < canvas.m_NestedCanvases.size() && enterNext();
    });
}

void Canvas::RebuildRenderEntries(Canvas& canvas)
{
    RebuildEntriesUnnumbered(canvas);
    int counter = 0;
    AssignAbsoluteDepths(const_cast<Canvas&>(canvas.GetSortingHost()), counter);
}

void Canvas::RebuildEntriesUnnumbered(Canvas& canvas)
{
    canvas.m_RenderData.Clear();
    canvas.ForgetEntryFlagWalks();
    if (CanvasRegistry* registry = GetCanvasRegistryPtr())
        registry->NoteCanvasRebuilt();
    for (Canvas* nested : canvas.m_NestedCanvases)
        nested->m_HierarchyOrder = -1.0f;
    GameObject* gameObject = canvas.GetGameObjectPtr();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr)
    {
        int counter = 0;
        canvas.CollectRenderEntries(*transform, counter);
    }
    std::stable_sort(canvas.m_NestedCanvases.begin(), canvas.m_NestedCanvases.end(), &Canvas::CompareNestedCanvases);
    canvas.RenumberNestedList();
    canvas.m_RenderData.flags = static_cast<uint16_t>(canvas.m_RenderData.flags & ~kCanvasRebuildAll);
    canvas.m_RenderData.SetFlags(kCanvasRebuildBatches);
}

void Canvas::WaitForBatches(CanvasBatchData& data)
{
    if (!data.batchJob.IsEmpty())
        WaitForJobGroup(data.batchJob);
    if (data.geometryJob != 0)
    {
        if (IsGfxDeviceCreated())
            GetGfxDevice().WaitGeometryJob(data.geometryJob);
        data.geometryJob = 0;
    }
}

void Canvas::UpdateBatches(Canvas& root, bool updateRect)
{
    struct Frame
    {
        Canvas* canvas;
        float alpha;
        size_t nextNested;
    };
    // Each canvas before its nested ones, which take their alpha from it. The draw order over the
    // sorting host's tree is numbered once, after every canvas of it that needed it is rebuilt
    // (nothing reads it in between).
    bool rebuilt = false;
    WalkNestedCanvases(Frame{&root, GetInheritedAlpha(root), 0}, [updateRect, &rebuilt](Frame& frame, Frame& entered) {
        Canvas& canvas = *frame.canvas;
        if (frame.nextNested == 0)
            rebuilt = UpdateOwnBatches(canvas, updateRect, frame.alpha, false) || rebuilt;
        if (frame.nextNested >= canvas.m_NestedCanvases.size())
            return false;
        Canvas* nested = canvas.m_NestedCanvases[frame.nextNested++];
        const float alpha = nested->m_ParentCanvas == &canvas ? GetAlphaBelowParentCanvas(*nested, frame.alpha) : GetInheritedAlpha(*nested);
        entered = Frame{nested, alpha, 0};
        return true;
    });
    if (rebuilt)
    {
        int counter = 0;
        AssignAbsoluteDepths(const_cast<Canvas&>(root.GetSortingHost()), counter);
    }
}

void Canvas::UpdateOwnBatches(Canvas& canvas, bool updateRect, float alpha)
{
    UpdateOwnBatches(canvas, updateRect, alpha, true);
}

bool Canvas::UpdateOwnBatches(Canvas& canvas, bool updateRect, float alpha, bool numberRebuilt)
{
    if (updateRect)
        canvas.UpdateCanvasRect(true);
    // The previous build reads the entries and the renderers' mesh data: let it finish before
    // either changes, whether or not the canvas was drawn since.
    CanvasRegistry* registry = GetCanvasRegistryPtr();
    const bool changing = canvas.m_RenderData.HasFlags(kCanvasRebuildAll) ||
                          (registry != nullptr && registry->GetDirtyRendererCount(canvas) != 0);
    if (changing)
        WaitForBatches(canvas.m_BatchData);
    const bool rebuild = canvas.m_RenderData.HasFlags(kCanvasRebuildEntries);
    if (rebuild && numberRebuilt)
        RebuildRenderEntries(canvas);
    else if (rebuild)
        RebuildEntriesUnnumbered(canvas);
    if (registry != nullptr)
        registry->SyncDirtyRenderers(canvas);
    if (canvas.m_RenderData.HasFlags(kCanvasRebuildBatches))
    {
        WaitForBatches(canvas.m_BatchData);
        const CanvasRenderData& data = canvas.m_RenderData;
        ScheduleCanvasBatchBuild(canvas.m_BatchData, alpha > 0.0f ? static_cast<int>(data.entries.size()) : 0, data.entries.data(),
                                 data.totalVertexCount, data.totalIndexCount, alpha);
        canvas.m_RenderData.flags = static_cast<uint16_t>(canvas.m_RenderData.flags & ~kCanvasRebuildBatches);
        canvas.MarkAggregateBoundsDirtyUpwards();
    }
    return rebuild;
}

void Canvas::ReleaseBatchData(CanvasBatchData& data)
{
    if (!data.batchJob.IsEmpty())
        WaitForJobGroup(data.batchJob);
    for (CanvasDrawRecord& record : data.drawRecords)
    {
        delete record.properties;
        record.properties = nullptr;
    }
    if (IsGfxDeviceCreated())
    {
        GfxDevice& device = GetGfxDevice();
        if (data.geometryJob != 0)
            device.WaitGeometryJob(data.geometryJob);
        if (data.vertexBuffer != nullptr)
            device.DeleteVertexBuffer(data.vertexBuffer);
        if (data.indexBuffer != nullptr)
            device.DeleteIndexBuffer(data.indexBuffer);
    }
    data.geometryJob = 0;
    data.vertexBuffer = nullptr;
    data.indexBuffer = nullptr;
    data.vertexBufferSize = 0;
    data.indexBufferSize = 0;
    data.vertexDeclaration = nullptr;
    data.batches.clear_dealloc();
    data.drawRecords.clear_dealloc();
    data.drawRecordsInUse = 0;
    data.bounds = MinMaxAABB();
}

void Canvas::ReleaseAllBatchData()
{
    dynamic_array<Object*> canvases(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassID, canvases, false);
    for (Object* object : canvases)
    {
        auto* canvas = static_cast<Canvas*>(object);
        ReleaseBatchData(canvas->m_BatchData);
        canvas->m_RenderData.SetFlags(kCanvasRebuildAll);
    }
}
} // namespace UI
