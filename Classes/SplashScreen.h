#pragma once
#include <memory>
#include <string>
#include "Platform/Shell/ImageView.h"
#include "Platform/Shell/ViewController.h"

// The launch picture over everything from the window's creation until the game view shows: the
// launch image (or the launch storyboard's view), with an optional activity indicator in its
// middle. One of each at a time. Main thread only.
class SplashScreen : public plat::View
{
public:
    // The one splash, null when none is shown.
    static SplashScreen* Instance();

    // Chooses and shows the picture for the orientation (engine numbering).
    void UpdateOrientation(int orientation);
    void LayoutSubviews() override;
    // Drops both subviews.
    void FreeSubviews();

    const std::shared_ptr<plat::ImageView>& GetImageView() const { return m_ImageView; }
    const std::shared_ptr<plat::View>& GetXibView() const { return m_XibView; }

private:
    friend class SplashScreenController;
    using plat::View::View;

    std::shared_ptr<plat::ImageView> m_ImageView;
    std::shared_ptr<plat::View> m_XibView;
};

// The splash's own controller: follows the rotations the app's Info.plist supports.
class SplashScreenController : public plat::ViewController
{
public:
    static SplashScreenController* Instance();

    // Works out the splash state, makes the splash view and puts it in front in the window.
    void Create(plat::Window& window);
    bool ShouldAutorotate() override { return true; }
    int SupportedInterfaceOrientations() override;
    void ViewWillTransitionToSize(float width, float height, plat::TransitionCoordinator* coordinator) override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;

private:
    bool m_TransitionHandler = false;
    bool m_RotateHandlers = false;
};

// What the splash works out at its creation.
struct SplashScreenState
{
    bool supportsPortrait = false;
    bool supportsPortraitUpsideDown = false;
    bool supportsLandscapeRight = false;
    bool supportsLandscapeLeft = false;
    // The picture follows rotations: on an iPad and on 736-point screens.
    bool perOrientation = false;
    bool storyboard = false;
    bool landscapeOnlyStoryboard = false;
};
const SplashScreenState& GetSplashScreenState();

// "LaunchImage" with the version, orientation, size and scale suffixes of the device (phone or
// iPad), its screen scale and bounds, and whether the system is 7.0 or later.
std::string LaunchImageFileName(bool phone, float scale, float boundsWidth, float boundsHeight, bool system70,
                                const std::string& orientationSuffix);

void OrlenCreateSplashScreen(plat::Window& window);
void OrlenDestroySplashScreen();
// A style below 0 shows nothing; so does a second call while an indicator shows.
void OrlenShowActivityIndicator(plat::View* parent, int style);
void OrlenHideActivityIndicator();
// The indicator on screen, null when none.
class ActivityIndicator;
ActivityIndicator* GetActivityIndicator();

class ActivityIndicator : public plat::ActivityIndicatorView
{
public:
    using plat::ActivityIndicatorView::ActivityIndicatorView;
    // Remembers the parent, goes into it and spins.
    void Show(plat::View& parent);
    // Centred in the parent.
    void LayoutSubviews() override;
    plat::View* GetParent() const { return _parent; }

private:
    plat::View* _parent = nullptr;
};
