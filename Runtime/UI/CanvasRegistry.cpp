#include "Runtime/UI/CanvasRegistry.h"
#include <algorithm>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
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
    std::erase(m_Canvases, &canvas);
    if (!canvas.GetRenderData().HasFlags(kCanvasRebuildEntries))
        m_AllMarked = false;
    if (canvas.GetRenderMode() != kScreenSpaceOverlay)
    {
        m_Canvases.push_back(&canvas);
        return;
    }
    const int order = canvas.GetSortingOrder();
    auto place = std::find_if(m_Canvases.begin(), m_Canvases.end(), [order](const Canvas* listed) { return listed->GetSortingOrder() > order; });
    m_Canvases.insert(place, &canvas);
}

void CanvasRegistry::RemoveCanvas(Canvas& canvas)
{
    auto found = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    if (found != m_Canvases.end())
        m_Canvases.erase(found);
    m_DirtyRenderers.erase(&canvas);
}

void CanvasRegistry::MarkAllForRebuild()
{
    if (m_AllMarked)
        return;
    for (Canvas* canvas : m_Canvases)
    {
        CountCanvasWalkStep();
        canvas->SetRenderDataFlags(kCanvasRebuildEntries);
    }
    m_AllMarked = true;
}

int CanvasRegistry::GetRenderOrder(const Canvas& canvas) const
{
    auto found = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    return static_cast<int>(found - m_Canvases.begin());
}

void CanvasRegistry::SortCanvases()
{
    // Each mode keeps the places its canvases hold in the list; only the canvases of one mode are
    // reordered among those places (world canvases not at all), so the draw hooks, which take one
    // mode each, see every order the comparison defines.
    for (int mode : {kScreenSpaceOverlay, kScreenSpaceCamera})
    {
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
            m_Canvases[places[i]] = canvases[i];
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
    for (Canvas* canvas : m_Canvases)
        canvas->UpdateCanvasRect(false);
}

void CanvasRegistry::UpdateCameraCanvases()
{
    for (Canvas* canvas : m_Canvases)
    {
        if (canvas->GetRenderMode() == kScreenSpaceCamera)
            canvas->UpdateCameraPlacement();
    }
}

void CanvasRegistry::WillRenderCanvases()
{
    if (IsScriptingRuntimeRunning())
    {
        ScriptingInvocation invocation("OrlenEngine.dll", "OrlenEngine", "Canvas", "SendWillRenderCanvases");
        if (!invocation.method.IsNull())
        {
            ScriptingExceptionPtr exception = nullptr;
            invocation.InvokeWithOptions(&exception, 0);
        }
    }
    // Updating may move canvases in the list (a nested canvas leaving it); walk a copy.
    const std::vector<Canvas*> canvases = m_Canvases;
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
    for (Canvas* canvas : m_Canvases)
    {
        if (canvas->GetRenderMode() == kScreenSpaceOverlay)
            Canvas::DrawOverlay(*canvas);
    }
}

void CanvasRegistry::SubmitCameraCanvases()
{
    SetGUIZTestMode(kDepthTestInScene);
    uint16_t counter = 0;
    for (Canvas* canvas : m_Canvases)
    {
        if (canvas->GetRenderMode() == kScreenSpaceCamera)
            Canvas::SubmitBatches(*canvas, canvas->ResolveWorldCamera(), counter, false);
    }
}

void CanvasRegistry::SubmitWorldCanvases()
{
    SetGUIZTestMode(kDepthTestInScene);
    uint16_t counter = 0;
    for (Canvas* canvas : m_Canvases)
    {
        if (canvas->GetRenderMode() == kWorldSpace)
            Canvas::SubmitBatches(*canvas, nullptr, counter, false);
    }
}

void CanvasRegistry::SubmitForCamera(Camera& camera)
{
    SetGUIZTestMode(kDepthTestInScene);
    uint16_t counter = 0;
    for (Canvas* canvas : m_Canvases)
    {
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
