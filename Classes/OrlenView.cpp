/*
 * Connects the engine view to the engine: touches go in, the pixel size and content orientation
 * are reported, and the main display surface is rebuilt when it no longer fits. A layout records
 * the new size and only sets _recreateView; the rebuild comes later, from DidRotate or from the
 * check made on each repaint. RecreateGLESSurface clears the mark, lets the render delegate adjust
 * the parameters, hands the new buffers to the engine and, once the app is ready, draws a frame
 * into them without presenting it.
 */
#include "Classes/OrlenView.h"

#include "Classes/DisplayManager.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/InterfaceOrientation.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
// Shared by all views and null until InitializeForAPI has chosen, so the choice has to come before
// LayerClass is asked.
const char* g_LayerClass = nullptr;

void ForwardTouches(plat::Touch::Phase phase, const plat::TouchList& touches)
{
    switch (phase)
    {
        case plat::Touch::kBegan: OrlenTouchesBegan(touches); break;
        case plat::Touch::kMoved: OrlenTouchesMoved(touches); break;
        case plat::Touch::kEnded: OrlenTouchesEnded(touches); break;
        case plat::Touch::kCancelled: OrlenTouchesCancelled(touches); break;
        // Touches in other phases, such as stationary ones, are not passed on.
        default: break;
    }
}

// Null when there is no controller yet or it has no delegate, so callers test the result before
// using it.
std::shared_ptr<RenderPluginDelegate> CurrentRenderDelegate()
{
    OrlenAppController* controller = GetOrlenAppController();
    return controller != nullptr ? controller->GetRenderDelegate() : nullptr;
}
} // namespace

void OrlenRenderingView::InitializeForAPI(int api)
{
    switch (api)
    {
        case plat::apiOpenGLES2:
        case plat::apiOpenGLES3: g_LayerClass = "CAEAGLLayer"; break;
        // Metal's layer class lives in the system's QuartzCore framework, which this system lacks.
        default: g_LayerClass = nullptr; break;
    }
}

const char* OrlenRenderingView::LayerClass()
{
    return g_LayerClass;
}

std::shared_ptr<OrlenView> OrlenView::InitFromMainScreen()
{
    const plat::Screen& screen = plat::Screen::Main();
    return InitWithFrame(Frame{0, 0, screen.GetBoundsWidth(), screen.GetBoundsHeight()}, screen.GetScale());
}

std::shared_ptr<OrlenView> OrlenView::InitWithFrame(Frame frame, float scaleFactor)
{
    std::shared_ptr<OrlenView> view(new OrlenView("OrlenView", frame));
    view->InitImpl(frame, scaleFactor);
    return view;
}

void OrlenView::InitImpl(Frame frame, float scaleFactor)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    // Must come before OnUpdateSurfaceSize, which multiplies the size by this factor to get
    // pixels.
    SetContentScaleFactor(scaleFactor);
    SetAllowsDirectInteraction(true);
    SetTouchHandler(&ForwardTouches);
    OnUpdateSurfaceSize(frame.width, frame.height);
}

void OrlenView::OnUpdateSurfaceSize(double width, double height)
{
    _surfaceSize[0] = width;
    _surfaceSize[1] = height;
    const double scale = GetContentScaleFactor();
    // The engine gets whole pixels with the fraction cut off: 320 by 480 points at scale 2 is
    // reported as 640 by 960. It answers with the orientation that fits that size, which replaces
    // the stored one.
    _curOrientation = OrlenUpdateScreenSize(int(unsigned(width * scale)), int(unsigned(height * scale)), ContentOrientation());
    // The display connection's layer is this view's: it takes the view's size.
    if (DisplayManager::Exists())
        if (ScreenConnection* main = DisplayManager::Instance().GetMainDisplay())
            if (main->GetView().get() == this && main->GetConnection() != nullptr)
                main->GetConnection()->GetLayer().SetBounds(float(width), float(height));
}

void OrlenView::LayoutSubviews()
{
    const Frame bounds = GetBounds();
    // Compared before OnUpdateSurfaceSize overwrites the stored size; after it the two would be
    // equal and a resize would go unnoticed. The surface itself is not touched here.
    if (_surfaceSize[0] != bounds.width || _surfaceSize[1] != bounds.height)
        _recreateView = true;
    OnUpdateSurfaceSize(bounds.width, bounds.height);
    // A copy: a listener may change the subviews.
    const std::vector<std::shared_ptr<View>> subviews = GetSubviews();
    for (const std::shared_ptr<View>& subview : subviews)
        if (auto* listener = dynamic_cast<OrlenViewLayoutListener*>(subview.get()))
            listener->OnOrlenUpdateViewLayout();
    OrlenRenderingView::LayoutSubviews();
}

void OrlenView::WillRotateToOrientation(int to, int from)
{
    // With no known starting orientation the new one is taken directly. Otherwise the rotation
    // between the two is applied to the content's present orientation, which may differ from the
    // interface's since the engine can correct it.
    if (from == 0)
        _curOrientation = ToEngineOrientation(to);
    else
        _curOrientation = OrientationAfterTransform(_curOrientation,
                                                    RotationBetweenOrientations(ToEngineOrientation(from), ToEngineOrientation(to)));
}

void OrlenView::DidRotate()
{
    // A rotation that left the size alone keeps its surface.
    if (!_recreateView)
        return;
    RecreateGLESSurface();
    // Draws at once, so the rebuilt surface does not wait for the next display link tick.
    if (GetShellState().appReady && !OrlenQueryPaused())
        OrlenRenderFrame();
}

void OrlenView::RecreateGLESSurfaceIfNeeded()
{
    if (!DisplayManager::Exists() || DisplayManager::Instance().GetMainDisplay() == nullptr)
        return;
    const plat::OrlenDisplaySurfaceBase* surface = DisplayManager::Instance().GetMainDisplay()->GetSurface();
    int width = 0, height = 0;
    OrlenGetRenderingResolution(&width, &height);
    const int samples = OrlenQualityMSAASamples(0);
    // The surface is kept only if it exists, no layout has marked it, and its size, depth setting,
    // sample count and colour space all match what the engine wants now. Where multisampling is
    // not supported the sample count is left out, so a difference in it cannot cause a rebuild on
    // every repaint.
    const bool unchanged = surface != nullptr && !_recreateView && uint32_t(width) == surface->renderWidth &&
                           uint32_t(height) == surface->renderHeight &&
                           (surface->depthStencilDisabled != 0) == OrlenDisableDepthAndStencil() &&
                           (!plat::IsGLESMultisampleSupported() || surface->sampleCount == samples) &&
                           (surface->srgb != 0) == OrlenIsLinearColorSpace();
    if (!unchanged)
        RecreateGLESSurface();
}

void OrlenView::RecreateGLESSurface()
{
    // Cleared ahead of the early return, so a call made before rendering is set up also uses up
    // the mark.
    _recreateView = false;
    ScreenConnection* mainDisplay = DisplayManager::Exists() ? DisplayManager::Instance().GetMainDisplay() : nullptr;
    if (!GetShellState().renderingInited || mainDisplay == nullptr || mainDisplay->GetConnection() == nullptr)
        return;
    RenderingSurfaceParams params;
    OrlenGetRenderingResolution(&params.renderWidth, &params.renderHeight);
    params.sampleCount = OrlenQualityMSAASamples(0);
    params.srgb = OrlenIsLinearColorSpace() ? 1 : 0;
    params.depthStencilDisabled = OrlenDisableDepthAndStencil() ? 1 : 0;
    const std::shared_ptr<RenderPluginDelegate> renderDelegate = CurrentRenderDelegate();
    // The delegate gets a pointer to the parameters before they are used, so what it changes here
    // goes into the new surface.
    if (renderDelegate && renderDelegate->onBeforeMainDisplaySurfaceRecreate)
        renderDelegate->onBeforeMainDisplaySurfaceRecreate(&params);

    plat::DisplayConnection& connection = *mainDisplay->GetConnection();
    connection.RecreateSurface(params);
    const plat::OrlenDisplaySurfaceBase& surface = *connection.GetSurface();
    // The engine must learn of the new buffers before the delegate's callback and the frame below,
    // since the old surface has been replaced.
    OrlenMainSurfaceRecreated(surface.engineColorBuffer, surface.engineDepthBuffer);
    if (renderDelegate && renderDelegate->onAfterMainDisplaySurfaceRecreate)
        renderDelegate->onAfterMainDisplaySurfaceRecreate();
    // The new buffers hold a frame before anything presents them.
    ShellState& state = GetShellState();
    if (state.appReady)
    {
        // Set only around this one frame, so that CallbackPresent ignores it; normal presenting
        // resumes right after.
        state.skipPresent = true;
        if (!OrlenQueryPaused())
            OrlenRenderFrame();
        state.skipPresent = false;
    }
}
