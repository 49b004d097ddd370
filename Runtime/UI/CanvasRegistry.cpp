#include "Runtime/UI/CanvasRegistry.h"
#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/Transform/TransformAnnouncementScope.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasWalkSteps.h"

namespace UI
{
namespace
{
// Depth comparisons of UI shaders: 4 (less or equal) for canvases drawn among the scene, 8
// (always) for overlays.
constexpr float kDepthTestInScene = 4.0f;
constexpr float kDepthTestOverlay = 8.0f;

CanvasRegistry* gCanvasRegistry = nullptr;

void SetGUIZTestMode(float mode)
{
    static const int32_t s_ZTestMode = FastPropertyName::Init("orlen_GUIZTestMode");
    if (Pipeform::PropertySheet* globals = Pipeform::GetGlobalShaderState().properties)
        globals->SetFloat(s_ZTestMode, mode);
}

void UpdateCanvasRectsHook()
{
    if (gCanvasRegistry != nullptr)
        gCanvasRegistry->UpdateCanvasRects();
}
void ScreenSpaceCameraUpdateHook()
{
    if (gCanvasRegistry != nullptr)
        gCanvasRegistry->UpdateCameraCanvases();
}
void WillRenderCanvasesHook()
{
    if (gCanvasRegistry != nullptr)
        gCanvasRegistry->WillRenderCanvases();
}
void WorldSpaceCanvasHook()
{
    if (gCanvasRegistry != nullptr)
        gCanvasRegistry->SubmitWorldCanvases();
}
void ScreenSpaceCameraRenderHook()
{
    if (gCanvasRegistry != nullptr)
        gCanvasRegistry->SubmitCameraCanvases();
}
void RenderOverlaysHook()
{
    if (gCanvasRegistry != nullptr)
        gCanvasRegistry->DrawOverlays();
}
void SubmitCanvasesForCamera(Camera& camera) { gCanvasRegistry->SubmitForCamera(camera); }

constexpr PlayerLoopHookEntry kUIHooks[] = {
    {kUIUpdateCanvasRectsHook, &UpdateCanvasRectsHook},       {kUIScreenSpaceCameraUpdateHook, &ScreenSpaceCameraUpdateHook},
    {kUIWillRenderCanvasesHook, &WillRenderCanvasesHook},     {kUIWorldSpaceCanvasHook, &WorldSpaceCanvasHook},
    {kUIScreenSpaceCameraRenderHook, &ScreenSpaceCameraRenderHook}, {kUIRenderOverlaysHook, &RenderOverlaysHook},
};
} // namespace

void CanvasRegistry::AddCanvas(Canvas& canvas)
{
    // Each canvas is listed once: adding a listed one places it anew, so one removal always takes
    // it out (an entry left behind would outlive its canvas).
    Unlist(canvas);
    if (!canvas.GetRenderData().HasFlags(kCanvasRebuildEntries))
        m_AllMarked = false;
    // Placed among the others as they are sorted.
    if (m_SortPending)
        Settle();
    else if (m_Holes > m_Places.size())
        Compact();
    const int order = canvas.GetSortingOrder();
    const bool overlay = canvas.GetRenderMode() == kScreenSpaceOverlay;
    // No listed canvas sorts after one at the bound or above it: such a canvas goes last, with no
    // search, unless canvases wait before it.
    if (!overlay || order >= m_SortingOrderBound)
    {
        NoteSortingOrder(order);
        if (m_PendingPlaces.empty())
        {
            m_Pending.clear();
            m_Places[&canvas] = m_Canvases.size();
            m_Canvases.push_back(&canvas);
            return;
        }
    }
    m_PendingPlaces[&canvas] = m_Pending.size();
    m_Pending.push_back(PendingCanvas{&canvas, order, overlay});
}

void CanvasRegistry::ListPendingCanvases() const
{
    CountCanvasWalkStep(m_Canvases.size() + m_Pending.size());
    // The list as runs, each headed by a canvas sorting after every one before it and holding the
    // canvases after it up to the next such: an overlay goes before the first canvas sorting after
    // it, which heads a run, so it ends the run headed by the greatest order not above its own, or
    // heads a run of its own when that order is less than its own. Keyed by the heads' orders,
    // which rise along the list.
    std::map<int, std::vector<Canvas*>> runs;
    const auto placeLast = [&runs](Canvas* canvas, int order) {
        if (runs.empty() || order > runs.rbegin()->first)
            runs.emplace_hint(runs.end(), order, std::vector<Canvas*>{canvas});
        else
            runs.rbegin()->second.push_back(canvas);
    };
    for (Canvas* canvas : m_Canvases)
    {
        if (canvas != nullptr)
            placeLast(canvas, canvas->GetSortingOrder());
    }
    for (const PendingCanvas& pending : m_Pending)
    {
        if (pending.canvas == nullptr)
            continue;
        if (!pending.overlay)
        {
            placeLast(pending.canvas, pending.sortingOrder);
            continue;
        }
        auto after = runs.upper_bound(pending.sortingOrder);
        if (after != runs.begin() && std::prev(after)->first == pending.sortingOrder)
            std::prev(after)->second.push_back(pending.canvas);
        else
            runs.emplace_hint(after, pending.sortingOrder, std::vector<Canvas*>{pending.canvas});
    }
    m_Canvases.clear();
    for (const auto& [order, run] : runs)
    {
        for (Canvas* canvas : run)
        {
            m_Places[canvas] = m_Canvases.size();
            m_Canvases.push_back(canvas);
        }
    }
    m_Holes = 0;
    m_SortingOrderBound = runs.empty() ? std::numeric_limits<int>::min() : runs.rbegin()->first;
    m_Pending.clear();
    m_PendingPlaces.clear();
}

void CanvasRegistry::WillChangeSortingOrder(const Canvas& canvas) const
{
    if (!m_PendingPlaces.empty() && (m_Places.count(&canvas) != 0 || m_PendingPlaces.count(&canvas) != 0))
        ListPendingCanvases();
}

void CanvasRegistry::RemoveCanvas(Canvas& canvas)
{
    Unlist(canvas);
    m_DirtyRenderers.erase(&canvas);
}

void CanvasRegistry::Unlist(Canvas& canvas)
{
    CountCanvasWalkStep();
    auto waiting = m_PendingPlaces.find(&canvas);
    if (waiting != m_PendingPlaces.end())
    {
        m_Pending[waiting->second].canvas = nullptr;
        m_PendingPlaces.erase(waiting);
        return;
    }
    auto found = m_Places.find(&canvas);
    if (found == m_Places.end())
        return;
    // The canvases waiting were listed with this one among the others; placed without it, one
    // could land after canvases it came before.
    if (!m_PendingPlaces.empty())
    {
        ListPendingCanvases();
        found = m_Places.find(&canvas);
    }
    // A hole, so that a hook walking the list meanwhile neither skips nor repeats a canvas; the
    // holes go when the list is next compacted.
    m_Canvases[found->second] = nullptr;
    m_Places.erase(found);
    ++m_Holes;
    while (!m_Canvases.empty() && m_Canvases.back() == nullptr)
    {
        m_Canvases.pop_back();
        --m_Holes;
    }
}

void CanvasRegistry::Compact() const
{
    CountCanvasWalkStep(m_Canvases.size());
    size_t kept = 0;
    int bound = std::numeric_limits<int>::min();
    for (Canvas* canvas : m_Canvases)
    {
        if (canvas == nullptr)
            continue;
        m_Places[canvas] = kept;
        m_Canvases[kept++] = canvas;
        bound = std::max(bound, canvas->GetSortingOrder());
    }
    for (const PendingCanvas& pending : m_Pending)
    {
        if (pending.canvas != nullptr)
            bound = std::max(bound, pending.sortingOrder);
    }
    m_Canvases.resize(kept);
    m_Holes = 0;
    m_SortingOrderBound = bound;
}

void CanvasRegistry::Settle() const
{
    if (!m_PendingPlaces.empty())
        ListPendingCanvases();
    m_Pending.clear();
    if (m_SortPending)
        SortListed();
    else if (m_Holes != 0)
        Compact();
}

const std::vector<Canvas*>& CanvasRegistry::GetCanvases() const
{
    Settle();
    return m_Canvases;
}

void CanvasRegistry::NoteSortingOrder(int order)
{
    m_SortingOrderBound = std::max(m_SortingOrderBound, order);
}

void CanvasRegistry::MarkAllForRebuild()
{
    if (m_AllMarked)
        return;
    for (Canvas* canvas : m_Canvases)
    {
        CountCanvasWalkStep();
        if (canvas != nullptr)
            canvas->SetRenderDataFlags(kCanvasRebuildEntries);
    }
    for (const PendingCanvas& pending : m_Pending)
    {
        CountCanvasWalkStep();
        if (pending.canvas != nullptr)
            pending.canvas->SetRenderDataFlags(kCanvasRebuildEntries);
    }
    m_AllMarked = true;
}

int CanvasRegistry::GetRenderOrder(const Canvas& canvas) const
{
    Settle();
    auto found = m_Places.find(&canvas);
    return static_cast<int>(found != m_Places.end() ? found->second : m_Canvases.size());
}

void CanvasRegistry::SortCanvases()
{
    m_SortPending = true;
}

void CanvasRegistry::SortListed() const
{
    Compact();
    m_SortPending = false;
    // Each mode keeps the places its canvases hold in the list; only the canvases of one mode are
    // reordered among those places (world canvases not at all), so the draw hooks, which take one
    // mode each, see every order the comparison defines.
    for (int mode : {kScreenSpaceOverlay, kScreenSpaceCamera})
    {
        CountCanvasWalkStep(m_Canvases.size());
        std::vector<size_t> places;
        std::vector<Canvas*> canvases;
        for (size_t i = 0; i < m_Canvases.size(); ++i)
        {
            if (m_Canvases[i]->GetRenderMode() == mode)
            {
                places.push_back(i);
                canvases.push_back(m_Canvases[i]);
            }
        }
        if (mode == kScreenSpaceOverlay)
            std::stable_sort(canvases.begin(), canvases.end(),
                             [](const Canvas* a, const Canvas* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });
        else
            std::stable_sort(canvases.begin(), canvases.end(),
                             [](const Canvas* a, const Canvas* b) { return a->GetPlaneDistance() > b->GetPlaneDistance(); });
        for (size_t i = 0; i < places.size(); ++i)
        {
            m_Canvases[places[i]] = canvases[i];
            m_Places[canvases[i]] = places[i];
        }
    }
}

void CanvasRegistry::AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].insert(&renderer);
}

void CanvasRegistry::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas == nullptr)
        return;
    auto found = m_DirtyRenderers.find(canvas);
    if (found != m_DirtyRenderers.end())
        found->second.erase(&renderer);
}

void CanvasRegistry::SyncDirtyRenderers(Canvas& canvas)
{
    auto found = m_DirtyRenderers.find(&canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // A sync may record renderers again (not this canvas's own); take the set out first.
    std::set<CanvasRenderer*> renderers;
    renderers.swap(found->second);
    GameObject* gameObject = canvas.GetGameObjectPtr();
    GroupAlphaPass groupAlphas(gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr);
    for (CanvasRenderer* renderer : renderers)
        renderer->SyncToCanvas(&groupAlphas);
}

size_t CanvasRegistry::GetDirtyRendererCount(const Canvas& canvas) const
{
    auto found = m_DirtyRenderers.find(const_cast<Canvas*>(&canvas));
    return found != m_DirtyRenderers.end() ? found->second.size() : 0;
}

void CanvasRegistry::UpdateCanvasRects()
{
    Settle();
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        if (Canvas* canvas = m_Canvases[i])
            canvas->UpdateCanvasRect(false);
    }
}

void CanvasRegistry::UpdateCameraCanvases()
{
    Settle();
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas* canvas = m_Canvases[i];
        if (canvas != nullptr && canvas->GetRenderMode() == kScreenSpaceCamera)
            canvas->UpdateCameraPlacement();
    }
}

void CanvasRegistry::WillRenderCanvases()
{
    if (IsScriptingRuntimeRunning())
    {
        // The layout pass moves every level of a nested layout several times over; the moves
        // passed down to subtrees already told of them are not repeated (the batches below read
        // the results after the scope closes).
        TransformAnnouncementScope announcements;
        ScriptingInvocation invocation("OrlenEngine.dll", "OrlenEngine", "Canvas", "SendWillRenderCanvases");
        if (!invocation.method.IsNull())
        {
            ScriptingExceptionPtr exception = nullptr;
            invocation.InvokeWithOptions(&exception, 0);
        }
    }
    // Updating may move canvases in the list (a nested canvas leaving it); walk a copy.
    const std::vector<Canvas*> canvases = GetCanvases();
    for (Canvas* canvas : canvases)
        Canvas::UpdateBatches(*canvas, false);
}

void CanvasRegistry::DrawOverlays()
{
    if (!IsGfxDeviceCreated())
        return;
    const Rectf screen(0.0f, 0.0f, static_cast<float>(GetCameraScreenWidth()), static_cast<float>(GetCameraScreenHeight()));
    GetGfxDevice().SetViewport(RectfToRectIntRounded(screen));
    SetGUIZTestMode(kDepthTestOverlay);
    Settle();
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas* canvas = m_Canvases[i];
        if (canvas != nullptr && canvas->GetRenderMode() == kScreenSpaceOverlay)
            Canvas::DrawOverlay(*canvas);
    }
}

void CanvasRegistry::SubmitCameraCanvases()
{
    Settle();
    SetGUIZTestMode(kDepthTestInScene);
    uint16_t counter = 0;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas* canvas = m_Canvases[i];
        if (canvas != nullptr && canvas->GetRenderMode() == kScreenSpaceCamera)
            Canvas::SubmitBatches(*canvas, canvas->ResolveWorldCamera(), counter, false);
    }
}

void CanvasRegistry::SubmitWorldCanvases()
{
    Settle();
    SetGUIZTestMode(kDepthTestInScene);
    uint16_t counter = 0;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas* canvas = m_Canvases[i];
        if (canvas != nullptr && canvas->GetRenderMode() == kWorldSpace)
            Canvas::SubmitBatches(*canvas, nullptr, counter, false);
    }
}

void CanvasRegistry::SubmitForCamera(Camera& camera)
{
    Settle();
    SetGUIZTestMode(kDepthTestInScene);
    uint16_t counter = 0;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas* canvas = m_Canvases[i];
        if (canvas == nullptr)
            continue;
        const int mode = canvas->GetRenderMode();
        if (mode == kWorldSpace || (mode == kScreenSpaceCamera && canvas->ResolveWorldCamera() == &camera))
            Canvas::SubmitBatches(*canvas, &camera, counter, true);
    }
}

void CreateCanvasRegistry()
{
    if (gCanvasRegistry != nullptr)
        return;
    gCanvasRegistry = new CanvasRegistry();
    GetCallbackListRegistry().standaloneCameraRender.Register(&SubmitCanvasesForCamera);
}

void DestroyCanvasRegistry()
{
    if (gCanvasRegistry == nullptr)
        return;
    GetCallbackListRegistry().standaloneCameraRender.Unregister(&SubmitCanvasesForCamera);
    delete gCanvasRegistry;
    gCanvasRegistry = nullptr;
}

void InstallCanvasLoopHooks() { SetPlayerLoopHooks(kUIHooks); }

void UninstallCanvasLoopHooks() { ClearPlayerLoopHooks(kUIHooks); }

bool AreCanvasLoopHooksInstalled() { return ArePlayerLoopHooksSet(kUIHooks); }

CanvasRegistry* GetCanvasRegistryPtr()
{
    return gCanvasRegistry;
}
} // namespace UI
