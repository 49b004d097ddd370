/*
 * Drives the calls a view controller gets when it appears, is presented or is rotated, and keeps
 * the link between a controller and its view. Setting a window's root controller and rotating the
 * device follow the same path: check the supported orientations, turn the status bar, resize the
 * view, then lay it out. The status bar's orientation in the shared application is the one record
 * of how the interface is turned.
 */
#include "Platform/Shell/ViewController.h"

#include <cmath>
#include <utility>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/DeviceInformation.h"

namespace plat
{
void TransitionCoordinator::AnimateAlongsideTransition(std::function<void()> animation, std::function<void()> completion)
{
    // Empty functions are dropped here, so Complete can call what it finds without checking.
    if (animation)
        m_Animations.push_back(std::move(animation));
    if (completion)
        m_Completions.push_back(std::move(completion));
}

void TransitionCoordinator::Complete()
{
    // Taken first: a completion may start another transition.
    std::vector<std::function<void()>> animations = std::move(m_Animations);
    std::vector<std::function<void()>> completions = std::move(m_Completions);
    // Every animation runs before the first completion, each list in the order it was added. The
    // members are empty by now, so a second Complete does not run the same work again.
    for (const auto& animation : animations)
        animation();
    for (const auto& completion : completions)
        completion();
}

ViewController::~ViewController()
{
    // The view may have been given to another controller since; that newer link must survive.
    if (m_View && m_View->m_ViewController == this)
        m_View->m_ViewController = nullptr;
}

void ViewController::SetView(const std::shared_ptr<View>& view)
{
    if (m_View && m_View->m_ViewController == this)
        m_View->m_ViewController = nullptr;
    m_View = view;
    if (m_View)
        m_View->m_ViewController = this;
}

void ViewController::PresentViewController(const std::shared_ptr<ViewController>& controller, bool animated)
{
    if (m_Presented)
        DismissViewController(false);
    m_Presented = controller;
    // The link back is weak, so presenter and presented do not keep each other alive. It locks to
    // null unless a shared pointer owns the presenter.
    controller->m_Presenting = weak_from_this();
    controller->ViewWillAppear(animated);
    controller->ViewDidAppear(animated);
}

void ViewController::DismissViewController(bool animated)
{
    // Moving the pointer out first means a callback that dismisses again finds nothing to do,
    // while the local reference keeps the controller alive through both calls.
    const std::shared_ptr<ViewController> presented = std::move(m_Presented);
    if (!presented)
        return;
    presented->ViewWillDisappear(animated);
    presented->m_Presenting.reset();
    presented->ViewDidDisappear(animated);
}

int ViewController::GetInterfaceOrientation() const
{
    return Application::Shared().GetStatusBarOrientation();
}

View::Frame BoundsForOrientation(const View::Frame& window, int orientation)
{
    View::Frame bounds{0, 0, window.width, window.height};
    const bool portrait = orientation == 1 || orientation == 2;
    // A 1024 by 768 window becomes 768 by 1024 for orientation 1 and stays as it is for
    // orientation 3. A square window is never swapped.
    if ((bounds.width > bounds.height) == portrait && bounds.width != bounds.height)
        std::swap(bounds.width, bounds.height);
    return bounds;
}

namespace
{
bool Supports(ViewController& controller, int orientation)
{
    return (controller.SupportedInterfaceOrientations() & (1 << orientation)) != 0;
}

void LayOutForOrientation(Window& window, View& view, int orientation)
{
    // The size is set first because LayoutSubviews places things within it.
    view.SetBounds(BoundsForOrientation(window.GetFrame(), orientation));
    view.LayoutSubviews();
}

// The rotation the interface makes from one orientation to another, as the platform describes it
// to a transition: the turn of the second orientation undoing the first's.
AffineTransform TurnBetween(int from, int to)
{
    const auto angleOf = [](int orientation) {
        switch (orientation)
        {
            case 2: return M_PI;
            case 3: return M_PI / 2.0;
            case 4: return -M_PI / 2.0;
            default: return 0.0;
        }
    };
    // From 1 to 3 this gives a quarter turn, and from 3 to 4 two quarter turns the same way, a
    // half turn.
    return AffineTransform::Rotation(angleOf(from)).Invert().Concat(AffineTransform::Rotation(angleOf(to)));
}
} // namespace

void Window::SetRootViewController(const std::shared_ptr<ViewController>& controller)
{
    // Holds the old controller until its ViewDidDisappear, after the member has let go of it.
    // Setting the same controller again skips the appearance calls but still checks the
    // orientation and lays out.
    const std::shared_ptr<ViewController> previous = m_RootViewController;
    const bool changed = previous != controller;
    if (changed && previous)
        previous->ViewWillDisappear(false);
    if (changed && controller)
        controller->ViewWillAppear(false);
    m_RootViewController = controller;
    if (controller)
    {
        Application& application = Application::Shared();
        int orientation = application.GetStatusBarOrientation();
        if (!Supports(*controller, orientation))
        {
            // The lowest supported orientation wins: with mask 24 and the status bar at 1, the
            // result is 3. If none matches, the orientation stays.
            for (int candidate = 1; candidate <= 4; ++candidate)
            {
                if (Supports(*controller, candidate))
                {
                    orientation = candidate;
                    break;
                }
            }
            application.SetStatusBarOrientation(orientation);
        }
        if (const std::shared_ptr<View>& view = controller->GetView())
        {
            if (view->GetSuperview() != this)
                SetRootView(view);
            LayOutForOrientation(*this, *view, orientation);
        }
    }
    if (changed && previous)
        previous->ViewDidDisappear(false);
    if (changed && controller)
        controller->ViewDidAppear(false);
}

bool RotateDevice(Window& window, int orientation)
{
    const std::shared_ptr<ViewController> controller = window.GetRootViewController();
    Application& application = Application::Shared();
    const int from = application.GetStatusBarOrientation();
    // The range is checked before Supports shifts by the orientation, and the controller is not
    // asked about a turn that would change nothing.
    if (!controller || orientation < 1 || orientation > 4 || orientation == from || !controller->ShouldAutorotate() ||
        !Supports(*controller, orientation))
        return false;
    const std::shared_ptr<View> view = controller->GetView();
    const View::Frame bounds = BoundsForOrientation(window.GetFrame(), orientation);
    if (IsSystemVersionAtLeast("8.0"))
    {
        // The coordinator lives on this stack frame, so the controller must not keep the pointer.
        // It is told before the status bar turns and still reads the old orientation; the queued
        // work runs after the layout.
        TransitionCoordinator coordinator(TurnBetween(from, orientation));
        controller->ViewWillTransitionToSize(bounds.width, bounds.height, &coordinator);
        application.SetStatusBarOrientation(orientation);
        if (view)
            LayOutForOrientation(window, *view, orientation);
        coordinator.Complete();
    }
    else
    {
        controller->WillRotateToInterfaceOrientation(orientation, 0.3);
        application.SetStatusBarOrientation(orientation);
        if (view)
            LayOutForOrientation(window, *view, orientation);
        controller->DidRotateFromInterfaceOrientation(from);
    }
    return true;
}
}
