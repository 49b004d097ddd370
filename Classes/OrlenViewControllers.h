#pragma once
#include "Platform/Shell/ViewController.h"

// The app's root view controllers: one that rotates freely within the orientations the engine
// allows, and one fixed controller per orientation. All of them handle the platform's rotations
// (InstallRotationHandlers) and post the view notifications. Main thread only.
class OrlenViewControllerBase : public plat::ViewController
{
public:
    OrlenViewControllerBase();

    bool ShouldAutorotate() override { return true; }
    // Info.plist "UIStatusBarHidden" (true when missing), read once.
    bool PrefersStatusBarHidden() override;
    // 1 (light content) for Info.plist "UIStatusBarStyle" "UIStatusBarStyleBlackOpaque" or
    // "UIStatusBarStyleBlackTranslucent", else 0; read once.
    int PreferredStatusBarStyle() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    void ViewWillTransitionToSize(float width, float height, plat::TransitionCoordinator* coordinator) override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;

private:
    bool m_TransitionHandler = false;
    bool m_RotateHandlers = false;
};

class OrlenDefaultViewController : public OrlenViewControllerBase
{
public:
    // The orientations OrlenIsOrientationEnabled allows; only for an engine set to autorotate.
    int SupportedInterfaceOrientations() override;
};

// A controller fixed to one orientation: its mask, and the orientation it gives the app as it appears.
template <int Mask, int AppOrientation>
class OrlenFixedOrientationViewController : public OrlenViewControllerBase
{
public:
    int SupportedInterfaceOrientations() override { return Mask; }
    void ViewWillAppear(bool animated) override;
};

using OrlenPortraitOnlyViewController = OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskPortrait, 1>;
using OrlenPortraitUpsideDownOnlyViewController =
    OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskPortraitUpsideDown, 2>;
using OrlenLandscapeLeftOnlyViewController = OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskLandscapeLeft, 4>;
using OrlenLandscapeRightOnlyViewController = OrlenFixedOrientationViewController<plat::kInterfaceOrientationMaskLandscapeRight, 3>;

// Which of the platform's rotation calls a controller handles: from OS 8.0 the transition to a new
// size, before it the two rotation calls.
struct RotationHandlers
{
    bool transition = false;
    bool willAndDidRotate = false;
};
RotationHandlers InstallRotationHandlers();

// Posts the notification with the root view controller as object.
void PostViewControllerNotification(const char* name);
// The status-bar answers are read once; this reads them again (tests).
void ResetViewControllerInfoCache();
