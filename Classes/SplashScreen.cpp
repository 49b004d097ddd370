/*
 * Shows the launch picture inside the app's window until it is destroyed, along with an optional
 * activity indicator. OrlenCreateSplashScreen makes the controller, whose Create reads the
 * supported orientations into g_SplashState, builds the splash view, and makes itself the window's
 * root controller. Rotation callbacks then either choose new content for the new orientation or
 * put the splash back to a fixed one, depending on perOrientation. OrlenDestroySplashScreen undoes
 * this, taking along an indicator that sits in the splash.
 */
#include "Classes/SplashScreen.h"

#include <algorithm>
#include "Classes/EngineEntryPoints.h"
#include "Classes/InterfaceOrientation.h"
#include "Classes/OrlenViewControllers.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/Screen.h"

namespace
{
std::shared_ptr<SplashScreen> g_Splash;
std::shared_ptr<SplashScreenController> g_SplashController;
std::shared_ptr<ActivityIndicator> g_ActivityIndicator;
// Filled by SplashScreenController::Create, which also trims it; destroying the splash leaves the
// last values in place.
SplashScreenState g_SplashState;

// An unspecified idiom counts as a phone, so it gets the phone storyboard and phone image names.
bool IsPhone()
{
    const int idiom = plat::GetUserInterfaceIdiom();
    return idiom == plat::kUserInterfaceIdiomPhone || idiom == plat::kUserInterfaceIdiomUnspecified;
}

const char* StoryboardNibName()
{
    return IsPhone() ? "LaunchScreen-iPhone" : "LaunchScreen-iPad";
}

// The whole string must match, so an entry for PortraitUpsideDown does not count as Portrait. A
// missing key or a value that is not an array supports nothing.
bool SupportsOrientationNamed(const plat::PropertyValue& list, const char* name)
{
    if (!list.IsArray())
        return false;
    const plat::PropertyValue::Array& entries = list.AsArray();
    return std::any_of(entries.begin(), entries.end(),
                       [name](const plat::PropertyValue& entry) { return entry.IsString() && entry.AsString() == name; });
}

SplashScreenState ComputeSplashScreenState()
{
    SplashScreenState state;
    const plat::PropertyValue supported = plat::Bundle::Main().GetInfoValue("UISupportedInterfaceOrientations");
    state.supportsPortrait = SupportsOrientationNamed(supported, "UIInterfaceOrientationPortrait");
    state.supportsPortraitUpsideDown = SupportsOrientationNamed(supported, "UIInterfaceOrientationPortraitUpsideDown");
    state.supportsLandscapeRight = SupportsOrientationNamed(supported, "UIInterfaceOrientationLandscapeRight");
    state.supportsLandscapeLeft = SupportsOrientationNamed(supported, "UIInterfaceOrientationLandscapeLeft");
    const plat::Screen& screen = plat::Screen::Main();
    // Either side may be 736 because the bounds can be those of a turned screen: 414 x 736 and 736
    // x 414 both give a splash that follows rotations.
    state.perOrientation = !IsPhone() || screen.GetBoundsWidth() == 736.0f || screen.GetBoundsHeight() == 736.0f;
    const char* storyboardName = OrlenLaunchStoryboardName();
    // The null test comes before the std::string is built, which must not receive null. A
    // storyboard with a name other than the one for this idiom falls back to launch images.
    state.storyboard = GetShellState().systemAtLeast80 && storyboardName != nullptr &&
                       std::string(storyboardName) == StoryboardNibName();
    state.landscapeOnlyStoryboard = state.storyboard && !state.supportsPortrait && !state.supportsPortraitUpsideDown;
    return state;
}

// The orientation a splash that does not follow rotations keeps.
int FixedSplashOrientation()
{
    // In the engine's numbering 1 is portrait and 3 a landscape side. Without a storyboard the
    // answer is 1 even for a landscape-only app.
    return g_SplashState.landscapeOnlyStoryboard ? 3 : 1;
}
} // namespace

const SplashScreenState& GetSplashScreenState()
{
    return g_SplashState;
}

// Builds the name from version, orientation, size and scale, in that order. A 375 x 667 phone at
// scale 2 with no suffix gives "LaunchImage-800-667h@2x"; a tablet at scale 2 on system 7 with
// "-Portrait" gives "LaunchImage-700-Portrait@2x~ipad".
std::string LaunchImageFileName(bool phone, float scale, float boundsWidth, float boundsHeight, bool system70,
                                const std::string& orientationSuffix)
{
    std::string version = system70 ? "-700" : "";
    if (!phone)
    {
        const float capped = std::min(scale, 2.0f);
        return "LaunchImage" + version + orientationSuffix + (capped <= 1.0f ? "" : "@2x") + "~ipad";
    }
    const float capped = std::min(scale, 3.0f);
    std::string scaleSuffix = capped <= 1.0f ? "" : (capped <= 2.0f ? "@2x" : "@3x");
    std::string size;
    const auto hasSide = [&](float side) { return boundsWidth == side || boundsHeight == side; };
    if (hasSide(568.0f))
    {
        size = "-568h";
    }
    else if (hasSide(667.0f))
    {
        size = "-667h";
        version = "-800";
        // The 667 size always uses the @2x image at higher scales, so scale 3 does not ask for
        // "@3x" here.
        if (scale > 2.0f)
            scaleSuffix = "@2x";
    }
    else if (hasSide(736.0f))
    {
        size = "-736h";
        version = "-800";
    }
    return "LaunchImage" + version + orientationSuffix + size + scaleSuffix;
}

SplashScreen* SplashScreen::Instance()
{
    return g_Splash.get();
}

// Picks the content for an engine orientation. The first call creates the subview; later calls
// swap the image in the same view, while a storyboard view that has loaded is kept as it is.
void SplashScreen::UpdateOrientation(int orientation)
{
    const SplashScreenState& state = g_SplashState;
    std::string orientationSuffix;
    if (state.perOrientation)
    {
        const bool portrait = state.supportsPortrait || state.supportsPortraitUpsideDown;
        const bool landscape = state.supportsLandscapeRight || state.supportsLandscapeLeft;
        if ((orientation == 1 || orientation == 2) && portrait)
            orientationSuffix = "-Portrait";
        else if ((orientation == 3 || orientation == 4) && landscape)
            orientationSuffix = "-Landscape";
        else
            orientationSuffix = portrait ? "-Portrait" : "-Landscape";
    }

    if (state.storyboard)
    {
        if (m_XibView)
            return;
        // If the nib yields no objects, m_XibView stays empty and the next call tries to load it
        // again.
        const std::vector<std::shared_ptr<plat::View>> objects = plat::Bundle::Main().LoadNibNamed(StoryboardNibName());
        if (objects.empty())
            return;
        m_XibView = objects.front();
        AddSubview(m_XibView);
        return;
    }

    plat::Bundle& bundle = plat::Bundle::Main();
    auto image = std::make_shared<plat::Image>();
    const std::string assetPath = bundle.PathForImageAsset("LaunchImage");
    // From system 8 on an image asset takes precedence, and then the orientation suffix plays no
    // part in the path.
    if (GetShellState().systemAtLeast80 && !assetPath.empty())
    {
        image->path = assetPath;
    }
    else
    {
        const plat::Screen& screen = plat::Screen::Main();
        const std::string name = LaunchImageFileName(IsPhone(), screen.GetScale(), screen.GetBoundsWidth(),
                                                     screen.GetBoundsHeight(), GetShellState().systemAtLeast70, orientationSuffix);
        image->path = bundle.PathForResource(name, "png");
    }
    if (m_ImageView)
    {
        m_ImageView->SetImage(image);
        return;
    }
    m_ImageView = std::make_shared<plat::ImageView>(image);
    AddSubview(m_ImageView);
    LayoutSubviews();
}

void SplashScreen::LayoutSubviews()
{
    if (m_XibView)
        m_XibView->SetFrame(GetBounds());
    else if (m_ImageView)
        m_ImageView->SetFrame(GetBounds());
    // The indicator inside follows the splash's size.
    for (const std::shared_ptr<plat::View>& subview : GetSubviews())
        if (auto* indicator = dynamic_cast<ActivityIndicator*>(subview.get()))
            indicator->LayoutSubviews();
}

// Detaches the content before dropping the references, so the superview no longer shows it.
void SplashScreen::FreeSubviews()
{
    if (m_ImageView)
        m_ImageView->RemoveFromSuperview();
    if (m_XibView)
        m_XibView->RemoveFromSuperview();
    m_ImageView.reset();
    m_XibView.reset();
}

SplashScreenController* SplashScreenController::Instance()
{
    return g_SplashController.get();
}

void SplashScreenController::Create(plat::Window& window)
{
    const RotationHandlers handlers = InstallRotationHandlers();
    m_TransitionHandler = handlers.transition;
    m_RotateHandlers = handlers.willAndDidRotate;

    g_SplashState = ComputeSplashScreenState();
    SplashScreenState& state = g_SplashState;
    const plat::Screen& screen = plat::Screen::Main();
    g_Splash.reset(new SplashScreen("SplashScreen", plat::View::Frame{0, 0, screen.GetBoundsWidth(), screen.GetBoundsHeight()}));
    g_Splash->SetContentScaleFactor(screen.GetScale());
    if (state.perOrientation)
    {
        g_Splash->SetAutoresizingMask(plat::kAutoresizingFlexibleWidth | plat::kAutoresizingFlexibleHeight);
        g_Splash->SetAutoresizesSubviews(true);
    }
    else if (state.supportsPortrait || state.supportsPortraitUpsideDown)
    {
        // A splash that does not follow rotations keeps to portrait if the app allows it. With
        // Portrait and LandscapeLeft listed on a 320 x 568 phone, SupportedInterfaceOrientations
        // then reports Portrait alone.
        state.supportsLandscapeRight = state.supportsLandscapeLeft = false;
    }
    // When both landscape sides are listed, a phone storyboard keeps just the right one.
    if (IsPhone() && state.storyboard && state.supportsLandscapeRight)
        state.supportsLandscapeLeft = false;

    SetView(g_Splash);
    SetWantsFullScreenLayout(true);
    window.AddSubview(g_Splash);
    window.BringSubviewToFront(g_Splash);
    // shared_from_this needs a controller already owned by a shared_ptr, which is why
    // OrlenCreateSplashScreen stores it before calling Create.
    window.SetRootViewController(shared_from_this());

    const int current = ToEngineOrientation(GetInterfaceOrientation());
    g_Splash->UpdateOrientation(current);
    ApplyOrientationToView(*this, *g_Splash, state.perOrientation ? current : FixedSplashOrientation());
}

// Reads the state as trimmed by Create, not the raw property list; if no orientation is supported
// the mask is 0.
int SplashScreenController::SupportedInterfaceOrientations()
{
    const SplashScreenState& state = g_SplashState;
    return (state.supportsPortrait ? plat::kInterfaceOrientationMaskPortrait : 0) |
           (state.supportsPortraitUpsideDown ? plat::kInterfaceOrientationMaskPortraitUpsideDown : 0) |
           (state.supportsLandscapeRight ? plat::kInterfaceOrientationMaskLandscapeRight : 0) |
           (state.supportsLandscapeLeft ? plat::kInterfaceOrientationMaskLandscapeLeft : 0);
}

void SplashScreenController::ViewWillTransitionToSize(float width, float height, plat::TransitionCoordinator* coordinator)
{
    if (m_TransitionHandler && g_Splash)
    {
        const plat::AffineTransform target =
            coordinator != nullptr ? coordinator->GetTargetTransform() : plat::AffineTransform{0, 0, 0, 0, 0, 0};
        const int to = OrientationAfterTransform(ToEngineOrientation(GetInterfaceOrientation()), target);
        if (g_SplashState.perOrientation)
            g_Splash->UpdateOrientation(to);
        if (coordinator != nullptr)
        {
            // A fixed splash is put back in the second callback. It tests g_Splash again because
            // the splash may have been destroyed since the transition was announced.
            coordinator->AnimateAlongsideTransition(nullptr, [this] {
                if (g_Splash && !g_SplashState.perOrientation)
                    ApplyOrientationToView(*this, *g_Splash, FixedSplashOrientation());
            });
        }
    }
    plat::ViewController::ViewWillTransitionToSize(width, height, coordinator);
}

// Changes the picture before the turn when the splash follows rotations;
// DidRotateFromInterfaceOrientation covers the fixed splash after it. The base class is called in
// either case.
void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    if (m_RotateHandlers && g_Splash && g_SplashState.perOrientation)
        g_Splash->UpdateOrientation(ToEngineOrientation(orientation));
    plat::ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    if (m_RotateHandlers && g_Splash && !g_SplashState.perOrientation)
        ApplyOrientationToView(*this, *g_Splash, FixedSplashOrientation());
    plat::ViewController::DidRotateFromInterfaceOrientation(fromOrientation);
}

void OrlenCreateSplashScreen(plat::Window& window)
{
    g_SplashController = std::make_shared<SplashScreenController>();
    g_SplashController->Create(window);
}

void OrlenDestroySplashScreen()
{
    // The indicator inside goes with it.
    if (g_ActivityIndicator && g_Splash && g_ActivityIndicator->GetParent() == g_Splash.get())
        OrlenHideActivityIndicator();
    if (g_Splash)
    {
        g_Splash->RemoveFromSuperview();
        g_Splash->FreeSubviews();
    }
    // Clearing the view drops the controller's reference to the splash, even if something else
    // still holds the controller.
    if (g_SplashController)
        g_SplashController->SetView(nullptr);
    g_Splash.reset();
    g_SplashController.reset();
}

// One indicator exists at a time: a call while one is shown, with a negative style or without a
// parent is ignored. Hide the current one first to change style or parent.
void OrlenShowActivityIndicator(plat::View* parent, int style)
{
    if (g_ActivityIndicator || style < 0 || parent == nullptr)
        return;
    g_ActivityIndicator = std::make_shared<ActivityIndicator>(style);
    g_ActivityIndicator->SetContentScaleFactor(plat::Screen::Main().GetScale());
    g_ActivityIndicator->Show(*parent);
}

void OrlenHideActivityIndicator()
{
    if (!g_ActivityIndicator)
        return;
    g_ActivityIndicator->StopAnimating();
    g_ActivityIndicator->RemoveFromSuperview();
    g_ActivityIndicator.reset();
}

ActivityIndicator* GetActivityIndicator()
{
    return g_ActivityIndicator.get();
}

// The parent is kept as a plain pointer, so hide the indicator before its parent goes, as
// OrlenDestroySplashScreen does. It must be set before LayoutSubviews, which does nothing without
// it.
void ActivityIndicator::Show(plat::View& parent)
{
    _parent = &parent;
    parent.AddSubview(std::static_pointer_cast<plat::View>(shared_from_this()));
    StartAnimating();
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    // The centre comes from the parent's size alone, leaving out its origin: a 320 x 480 parent
    // puts it at (160, 240).
    if (_parent != nullptr)
        SetCenter(_parent->GetFrame().width / 2.0f, _parent->GetFrame().height / 2.0f);
}
