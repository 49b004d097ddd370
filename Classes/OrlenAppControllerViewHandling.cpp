/*
 * Builds the app's window content and keeps the root view controller in step with the orientation
 * the engine asks for. Start-up goes through CreateUI, which puts up the splash screen over a
 * first controller, and then ShowGameUI, which swaps in the engine view and draws the first frame.
 * After that CheckOrientationRequest, called from each repaint, compares the engine's wish with
 * the current root and changes controllers when they differ. The controllers are cached in an
 * array indexed by orientation, with entry 0 for the auto-rotating one, and m_CurOrientation holds
 * the orientation last applied, 0 meaning none yet.
 */
#include <cstdio>
#include "Classes/EngineEntryPoints.h"
#include "Classes/InterfaceOrientation.h"
#include "Classes/OrlenAppController.h"
#include "Classes/OrlenViewControllers.h"
#include "Classes/ShellState.h"
#include "Classes/SplashScreen.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
// Only prints the text; it does not stop the program, so callers have to handle the bad case
// themselves.
void ViewHandlingAssertion(const char* text)
{
    std::fprintf(stderr, "Assertion failed: %s\n", text);
}
} // namespace

std::shared_ptr<OrlenView> OrlenAppController::CreateOrlenView()
{
    return OrlenView::InitFromMainScreen();
}

std::shared_ptr<plat::ViewController> OrlenAppController::CreateAutorotatingOrlenViewController()
{
    return std::make_shared<OrlenDefaultViewController>();
}

std::shared_ptr<plat::ViewController> OrlenAppController::CreateOrlenViewControllerForOrientation(int orientation)
{
    // Platform numbering, in which 3 is landscape right and 4 is landscape left.
    switch (orientation)
    {
        case 1: return std::make_shared<OrlenPortraitOnlyViewController>();
        case 2: return std::make_shared<OrlenPortraitUpsideDownOnlyViewController>();
        case 3: return std::make_shared<OrlenLandscapeRightOnlyViewController>();
        case 4: return std::make_shared<OrlenLandscapeLeftOnlyViewController>();
        default: ViewHandlingAssertion("bad UIInterfaceOrientation provided"); return nullptr;
    }
}

std::shared_ptr<plat::ViewController> OrlenAppController::CreateRootViewControllerForOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
    {
        // Entry 0 is the auto-rotating controller's, which no orientation names.
        ViewHandlingAssertion("Bad UIInterfaceOrientation provided");
        return nullptr;
    }
    // A reference into the cache, so the controller made below is stored for the next request and
    // the same orientation gives the same object again.
    std::shared_ptr<plat::ViewController>& entry = m_ViewControllerForOrientation[orientation];
    if (!entry)
        entry = CreateOrlenViewControllerForOrientation(orientation);
    return entry;
}

std::shared_ptr<plat::ViewController> OrlenAppController::CreateRootViewController()
{
    std::shared_ptr<plat::ViewController> controller;
    if (OrlenShouldAutorotate())
    {
        // Made once and kept, because OrientInterface and CheckOrientationRequest recognise the
        // auto-rotating root by comparing pointers with this entry.
        if (!m_ViewControllerForOrientation[0])
            m_ViewControllerForOrientation[0] = CreateAutorotatingOrlenViewController();
        controller = m_ViewControllerForOrientation[0];
    }
    else
    {
        // Before the engine asks for any orientation, the one the interface shows.
        const int requested = OrlenRequestedOrientation();
        // A request of 0 means the engine has not asked yet. Any other value is converted from the
        // engine's numbering, while the status bar's orientation is used as it is.
        controller = CreateRootViewControllerForOrientation(
            requested != 0 ? ToInterfaceOrientation(requested) : plat::Application::Shared().GetStatusBarOrientation());
    }
    // Only the first controller sets the orientation here; later changes come through
    // InterfaceWillChangeOrientationTo or UpdateAppOrientation.
    if (controller && m_CurOrientation == 0)
        UpdateAppOrientation(controller->GetInterfaceOrientation());
    return controller;
}

void OrlenAppController::WillStartWithViewController(const std::shared_ptr<plat::ViewController>& controller)
{
    m_OrlenView->SetContentScaleFactor(plat::Screen::Main().GetScale());
    m_OrlenView->SetAutoresizingMask(plat::kAutoresizingFlexibleWidth | plat::kAutoresizingFlexibleHeight);
    m_RootView = m_OrlenView;
    if (!controller)
        return;
    controller->SetView(m_RootView);
    controller->SetWantsFullScreenLayout(true);
    // The platform lays out a controller's new view in the orientation the interface shows.
    m_RootView->SetBounds(plat::BoundsForOrientation(m_Window->GetFrame(), controller->GetInterfaceOrientation()));
    // With the bounds now in place, the layout reports the size to the engine.
    m_RootView->LayoutSubviews();
}

void OrlenAppController::WillTransitionToViewController(const std::shared_ptr<plat::ViewController>& to,
                                                        const std::shared_ptr<plat::ViewController>& from)
{
    // The old controller lets go of the view before the new one takes it, as both share the single
    // m_RootView. When the controller stays the same, the view is not detached.
    if (from && from != to)
        from->SetView(nullptr);
    if (to)
        to->SetView(m_RootView);
}

void OrlenAppController::TransitionToViewController(const std::shared_ptr<plat::ViewController>& controller)
{
    // Has to run before the assignment below, while m_RootController still names the controller
    // being left.
    WillTransitionToViewController(controller, m_RootController);
    m_RootController = controller;
    m_Window->SetRootViewController(controller);
    if (m_RootView)
        m_RootView->LayoutSubviews();
}

void OrlenAppController::InterfaceWillChangeOrientationTo(int orientation)
{
    // The view works out its turn from the old orientation, so m_CurOrientation may be overwritten
    // only after this call.
    m_OrlenView->WillRotateToOrientation(orientation, m_CurOrientation);
    m_CurOrientation = orientation;
}

void OrlenAppController::InterfaceDidChangeOrientationFrom(int)
{
    m_OrlenView->DidRotate();
}

void OrlenAppController::UpdateAppOrientation(int orientation)
{
    m_CurOrientation = orientation;
    // Passing 0 as the old orientation makes the view take the new one directly instead of turning
    // from its current one. Will and did are called together because no animation lies between
    // them.
    m_OrlenView->WillRotateToOrientation(orientation, 0);
    m_OrlenView->DidRotate();
}

std::shared_ptr<plat::View> OrlenAppController::CreateSnapshotView()
{
    // Returns null before OS 8.0 or while there is no root view, so callers must expect an empty
    // result.
    if (!plat::IsSystemVersionAtLeast("8.0") || !m_RootView)
        return nullptr;
    return m_RootView->SnapshotViewAfterScreenUpdates();
}

void OrlenAppController::CreateUI()
{
    if (!m_OrlenView)
        ViewHandlingAssertion("_orlenView should be inited at this point");
    if (!m_Window)
        ViewHandlingAssertion("_window should be inited at this point");
    // The assertions above only print, so this return is what keeps the null view or window from
    // being used below.
    if (!m_OrlenView || !m_Window)
        return;
    m_RootController = CreateRootViewController();
    WillStartWithViewController(m_RootController);
    if (!m_RootView)
        ViewHandlingAssertion("_rootView  should be inited at this point");
    if (!m_RootController)
        ViewHandlingAssertion("_rootController should be inited at this point");

    m_Window->MakeKeyAndVisible();
    // Animations stay off from here until the end of ShowGameUI.
    plat::View::SetAnimationsEnabled(false);

    OrlenCreateSplashScreen(*m_Window);
    const plat::PropertyValue style = plat::Bundle::Main().GetInfoValue("Orlen_LoadingActivityIndicatorStyle");
    // A missing plist entry becomes -1, and a negative style shows no indicator.
    const int indicatorStyle = style.IsNull() ? -1 : int(style.AsInteger());
    if (indicatorStyle >= 0)
        OrlenShowActivityIndicator(SplashScreen::Instance(), indicatorStyle);
}

void OrlenAppController::ShowGameUI()
{
    OrlenHideActivityIndicator();
    OrlenDestroySplashScreen();
    // On the first start appReady is still false here, so this call makes the surface without
    // drawing into it; the frame follows below.
    m_OrlenView->RecreateGLESSurface();
    if (m_RootView)
    {
        m_Window->SetRootView(m_RootView);
    }
    if (m_RootController)
        m_Window->SetRootViewController(m_RootController);
    if (m_RootView)
        m_Window->BringSubviewToFront(m_RootView);

    ShellState& state = GetShellState();
    state.appReady = true;
    // CallbackPresent returns early while this is set, so the first frame is drawn but not shown.
    // The flag is cleared before Repaint, whose frame can then be presented.
    state.skipPresent = true;
    if (!OrlenQueryPaused())
        OrlenRenderFrame();
    state.skipPresent = false;
    Repaint();
    plat::View::SetAnimationsEnabled(true);
}

void OrlenAppController::OrientInterface(int orientation)
{
    // Nothing asked for yet, or nothing the interface can turn to.
    if (orientation < 1 || orientation > 4)
        return;
    // An auto-rotating root has to be replaced by a fixed controller even when the orientation
    // already matches, or the interface could still turn away from it. With a fixed root, an equal
    // orientation leaves nothing to do, which is the usual case on each repaint.
    const bool autorotatingRoot = m_RootController && m_RootController == m_ViewControllerForOrientation[0];
    if (orientation == m_CurOrientation && !autorotatingRoot)
        return;
    // Lets the engine finish its rendering before the view changes hands; there is none to wait
    // for until the app is ready.
    if (GetShellState().appReady)
        OrlenFinishRendering();

    plat::KeyboardDelegate::StartReorientation();
    plat::View::BeginAnimationTransaction();
    // Saved because the next call overwrites m_CurOrientation, and the closing call needs the old
    // value.
    const int previous = m_CurOrientation;
    InterfaceWillChangeOrientationTo(orientation);
    // This sits between the will and did calls because its layout can mark the surface for
    // recreation, and the did call acts on that mark.
    TransitionToViewController(CreateRootViewControllerForOrientation(orientation));
    InterfaceDidChangeOrientationFrom(previous);
    plat::Application::Shared().SetStatusBarOrientation(orientation);
    plat::View::CommitAnimationTransaction();
    plat::KeyboardDelegate::FinishReorientation();
}

void OrlenAppController::OrientOrlen(int orientation)
{
    OrientInterface(ToInterfaceOrientation(orientation));
}

void OrlenAppController::CheckOrientationRequest()
{
    if (OrlenShouldAutorotate())
    {
        // Both checks are needed: before the auto-rotating controller exists, an empty root would
        // compare equal to the empty entry 0.
        if (m_RootController != m_ViewControllerForOrientation[0] || !m_RootController)
            TransitionToViewController(CreateRootViewController());
        // The device's orientation would be re-evaluated here; the desktop has no device.
        return;
    }
    OrientOrlen(OrlenRequestedOrientation());
}
