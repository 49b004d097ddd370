#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "Platform/Shell/AffineTransform.h"
#include "Platform/Shell/View.h"

namespace plat
{
// Interface-orientation masks: bit (1 << orientation) for orientations 1 to 4.
inline constexpr int kInterfaceOrientationMaskPortrait = 1 << 1;
inline constexpr int kInterfaceOrientationMaskPortraitUpsideDown = 1 << 2;
inline constexpr int kInterfaceOrientationMaskLandscapeRight = 1 << 3;
inline constexpr int kInterfaceOrientationMaskLandscapeLeft = 1 << 4;
inline constexpr int kInterfaceOrientationMaskAll = 30;

// What a rotation's transition hands the controller: the rotation ahead and the work to run
// alongside it. The desktop's transitions do not animate: the animations and completions run when
// the rotation is over (Complete).
class TransitionCoordinator
{
public:
    explicit TransitionCoordinator(const AffineTransform& target) : m_TargetTransform(target) {}
    const AffineTransform& GetTargetTransform() const { return m_TargetTransform; }
    void AnimateAlongsideTransition(std::function<void()> animation, std::function<void()> completion);
    void Complete();

private:
    AffineTransform m_TargetTransform;
    std::vector<std::function<void()>> m_Animations;
    std::vector<std::function<void()>> m_Completions;
};

// Owns one view and answers the platform's questions about it: which orientations it allows,
// the status bar, its appearance and rotations. Main thread only.
class ViewController : public std::enable_shared_from_this<ViewController>
{
public:
    virtual ~ViewController();

    const std::shared_ptr<View>& GetView() const { return m_View; }
    // The view's controller changes with it; null leaves the controller without a view.
    void SetView(const std::shared_ptr<View>& view);
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }
    // The orientation the interface shows while this controller is up (the status bar's).
    int GetInterfaceOrientation() const;

    virtual bool ShouldAutorotate() { return true; }
    virtual int SupportedInterfaceOrientations() { return kInterfaceOrientationMaskAll; }
    virtual bool PrefersStatusBarHidden() { return false; }
    virtual int PreferredStatusBarStyle() { return 0; }
    virtual void ViewWillAppear(bool animated) {}
    virtual void ViewDidAppear(bool animated) {}
    virtual void ViewWillDisappear(bool animated) {}
    virtual void ViewDidDisappear(bool animated) {}
    // A rotation on systems from 8.0 on: the view's new size and the transition's coordinator.
    virtual void ViewWillTransitionToSize(float width, float height, TransitionCoordinator* coordinator) {}
    // A rotation before 8.0: before it, with its duration, and after it, with the orientation left.
    virtual void WillRotateToInterfaceOrientation(int orientation, double duration) {}
    virtual void DidRotateFromInterfaceOrientation(int fromOrientation) {}

    // Modal presentation: the controller shows over this one (told it appears) until this one
    // dismisses it (told it disappears). One at a time: a second presentation replaces the first.
    void PresentViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    void DismissViewController(bool animated);
    const std::shared_ptr<ViewController>& GetPresentedViewController() const { return m_Presented; }
    // The controller this one was presented on, null when it is not presented.
    std::shared_ptr<ViewController> GetPresentingViewController() const { return m_Presenting.lock(); }

private:
    std::shared_ptr<View> m_View;
    std::shared_ptr<ViewController> m_Presented;
    std::weak_ptr<ViewController> m_Presenting;
    bool m_WantsFullScreenLayout = false;
};

// The bounds a window's root view takes in the orientation: the window's size with portrait
// orientations taller than wide and landscape ones wider than tall.
View::Frame BoundsForOrientation(const View::Frame& window, int orientation);

// The device turns to the orientation (the desktop has no device: tests and tools call this). The
// key window's root controller decides: when it autorotates and supports the orientation it is
// told of the rotation (from 8.0 through its transition, before through the two rotation calls),
// the status bar turns and its view takes the new bounds and lays out. False when nothing turned.
bool RotateDevice(Window& window, int orientation);
}
