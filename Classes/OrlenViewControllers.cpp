/*
 * Supplies the root view controllers and turns the platform's rotation and appearance calls into
 * calls on the app controller and notifications. A rotation takes one of two routes, chosen by OS
 * version when the controller is constructed: the size transition, or the older pair of will and
 * did calls. Both routes suspend the keyboard and set the animations at the start, and lay out the
 * view before they report the end of the rotation. A fixed-orientation controller also sets the
 * app's orientation as it appears. The status-bar answers are read from the bundle once and shared
 * by all controllers.
 */
#include "Classes/OrlenViewControllers.h"

#include <cstdio>
#include <optional>
#include "Classes/EngineEntryPoints.h"
#include "Classes/InterfaceOrientation.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellNotifications.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
// An empty optional means not read yet, which keeps a stored false or 0 apart from a missing
// answer.
std::optional<bool> g_StatusBarHidden;
std::optional<int> g_StatusBarStyle;
} // namespace

RotationHandlers InstallRotationHandlers()
{
    RotationHandlers handlers;
    // Exactly one of the two flags is set, so a rotation is never handled by both routes.
    if (plat::IsSystemVersionAtLeast("8.0"))
        handlers.transition = true;
    else
        handlers.willAndDidRotate = true;
    return handlers;
}

void PostViewControllerNotification(const char* name)
{
    OrlenAppController* app = GetOrlenAppController();
    // Without an app controller the notification is still posted, with a null object.
    const void* root = app != nullptr ? app->GetRootViewController().get() : nullptr;
    plat::NotificationCenter::Default().Post(name, root);
}

void ResetViewControllerInfoCache()
{
    g_StatusBarHidden.reset();
    g_StatusBarStyle.reset();
}

OrlenViewControllerBase::OrlenViewControllerBase()
{
    const RotationHandlers handlers = InstallRotationHandlers();
    // Copied once per controller; each rotation override looks at its own flag.
    m_TransitionHandler = handlers.transition;
    m_RotateHandlers = handlers.willAndDidRotate;
}

bool OrlenViewControllerBase::PrefersStatusBarHidden()
{
    if (!g_StatusBarHidden)
    {
        const plat::PropertyValue hidden = plat::Bundle::Main().GetInfoValue("UIStatusBarHidden");
        // A missing entry hides the status bar.
        g_StatusBarHidden = hidden.IsNull() ? true : hidden.AsBool();
    }
    return *g_StatusBarHidden;
}

int OrlenViewControllerBase::PreferredStatusBarStyle()
{
    if (!g_StatusBarStyle)
    {
        const std::string style = plat::Bundle::Main().GetInfoValue("UIStatusBarStyle").AsString();
        g_StatusBarStyle = style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
    }
    return *g_StatusBarStyle;
}

void OrlenViewControllerBase::ViewWillAppear(bool animated)
{
    plat::ViewController::ViewWillAppear(animated);
    PostViewControllerNotification(kOrlenViewWillAppear);
}

void OrlenViewControllerBase::ViewDidAppear(bool animated)
{
    plat::ViewController::ViewDidAppear(animated);
    PostViewControllerNotification(kOrlenViewDidAppear);
}

void OrlenViewControllerBase::ViewWillDisappear(bool animated)
{
    plat::ViewController::ViewWillDisappear(animated);
    PostViewControllerNotification(kOrlenViewWillDisappear);
}

void OrlenViewControllerBase::ViewDidDisappear(bool animated)
{
    plat::ViewController::ViewDidDisappear(animated);
    PostViewControllerNotification(kOrlenViewDidDisappear);
}

void OrlenViewControllerBase::ViewWillTransitionToSize(float width, float height, plat::TransitionCoordinator* coordinator)
{
    // On systems that use the older rotation calls this override adds nothing and leaves the work
    // to the base class.
    if (!m_TransitionHandler)
    {
        plat::ViewController::ViewWillTransitionToSize(width, height, coordinator);
        return;
    }
    const int from = ToEngineOrientation(GetInterfaceOrientation());
    const plat::AffineTransform target =
        coordinator != nullptr ? coordinator->GetTargetTransform() : plat::AffineTransform{0, 0, 0, 0, 0, 0};
    const int to = OrientationAfterTransform(from, target);
    // An orientation this controller does not allow is no rotation of the app's.
    if ((SupportedInterfaceOrientations() & (1 << to)) == 0)
        return;
    OrlenAppController* app = GetOrlenAppController();
    // The turn is animated only when the engine leaves rotation to the OS; the completion below
    // switches animations back on.
    plat::View::SetAnimationsEnabled(OrlenUseOSAutorotation());
    plat::KeyboardDelegate::StartReorientation();
    if (app != nullptr)
        app->InterfaceWillChangeOrientationTo(to);
    if (coordinator != nullptr)
    {
        // The first callback is empty because nothing is animated alongside. The second runs when
        // the transition is over and undoes what was begun above.
        coordinator->AnimateAlongsideTransition([] {}, [this, from] {
            // The layout goes first: it notices the new size and marks the surface, and the did
            // call below rebuilds it only if it is marked.
            if (GetView())
                GetView()->LayoutSubviews();
            // Looked up again rather than captured, because this runs later than the code around
            // it.
            if (OrlenAppController* current = GetOrlenAppController())
                current->InterfaceDidChangeOrientationFrom(from);
            plat::KeyboardDelegate::FinishReorientation();
            plat::View::SetAnimationsEnabled(true);
        });
    }
    // Called after the completion is registered and the app has been told, so both are in place
    // when the base class handles the transition.
    plat::ViewController::ViewWillTransitionToSize(width, height, coordinator);
}

void OrlenViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    // The older route, used before OS 8.0. Unlike the size transition, it also posts the interface
    // orientation notifications.
    if (m_RotateHandlers)
    {
        plat::View::SetAnimationsEnabled(OrlenUseOSAutorotation());
        if (OrlenAppController* app = GetOrlenAppController())
            app->InterfaceWillChangeOrientationTo(orientation);
        plat::KeyboardDelegate::StartReorientation();
        PostViewControllerNotification(kOrlenInterfaceWillChangeOrientation);
    }
    plat::ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void OrlenViewControllerBase::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    if (m_RotateHandlers)
    {
        // The same order as in the transition's completion: the layout marks a changed size before
        // the app controller lets the view act on it.
        if (GetView())
            GetView()->LayoutSubviews();
        if (OrlenAppController* app = GetOrlenAppController())
            app->InterfaceDidChangeOrientationFrom(fromOrientation);
        plat::KeyboardDelegate::FinishReorientation();
        plat::View::SetAnimationsEnabled(true);
        // Posted last, so listeners find the rotation finished, with the keyboard and animations
        // restored.
        PostViewControllerNotification(kOrlenInterfaceDidChangeOrientation);
    }
    plat::ViewController::DidRotateFromInterfaceOrientation(fromOrientation);
}

int OrlenDefaultViewController::SupportedInterfaceOrientations()
{
    // Only a message: the mask is still built and returned.
    if (!OrlenShouldAutorotate())
        std::fprintf(stderr, "Assertion failed: OrlenDefaultViewController should be used only if orlen is set to autorotate\n");
    // Bit n stands for orientation n, and bit 0 stays unused. With orientations 1 and 3 enabled
    // the mask is 2 | 8 = 10; with none enabled it is 0.
    int mask = 0;
    for (int orientation = 1; orientation <= 4; ++orientation)
        if (OrlenIsOrientationEnabled(orientation))
            mask |= 1 << orientation;
    return mask;
}

template <int Mask, int AppOrientation>
void OrlenFixedOrientationViewController<Mask, AppOrientation>::ViewWillAppear(bool animated)
{
    // Runs before the base call, which posts the will-appear notification, so listeners already
    // see the new orientation.
    if (OrlenAppController* app = GetOrlenAppController())
        app->UpdateAppOrientation(AppOrientation);
    OrlenViewControllerBase::ViewWillAppear(animated);
}

// The member above is defined in this source file, so other files can link only against the
// combinations listed here. A new fixed orientation needs its own line. The number must be the
// orientation that the mask allows.
template class OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskPortrait, 1>;
template class OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskPortraitUpsideDown, 2>;
template class OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskLandscapeLeft, 4>;
template class OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskLandscapeRight, 3>;
