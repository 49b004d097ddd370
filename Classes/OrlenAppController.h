#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Classes/OrlenView.h"
#include "Classes/RenderPluginDelegate.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/FrameStats.h"
#include "Platform/Shell/View.h"
#include "Platform/Shell/ViewController.h"

// The application delegate: launch, life cycle, the frame loop and the hand-over of notifications
// and opened URLs. Subclasses hook in with PreStartOrlen and ShouldAttachRenderDelegate. Main
// thread only.
class OrlenAppController : public plat::ApplicationDelegate
{
public:
    OrlenAppController();
    ~OrlenAppController() override;

    bool WillFinishLaunching(const plat::PropertyValue& options) override { return true; }
    bool DidFinishLaunching(const plat::PropertyValue& options) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void DidReceiveMemoryWarning() override;
    void WillTerminate() override;
    int SupportedInterfaceOrientations() override { return 30; }
    void DidReceiveLocalNotification(const plat::PropertyValue& notification) override;
    void DidReceiveRemoteNotification(const plat::PropertyValue& payload) override;
    void DidRegisterForRemoteNotifications(const plat::PropertyValue::Data& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(const plat::PropertyValue& error) override;
    bool OpenURL(const std::string& url, const plat::PropertyValue& sourceApplication, const plat::PropertyValue& annotation) override;

    // Hooks for subclasses.
    virtual void PreStartOrlen() {}
    virtual void ShouldAttachRenderDelegate() {}
    // The graphics start, performed once on the run loop's pass after the first activation.
    virtual void StartOrlen();

    // Frame loop.
    void CreateDisplayLink();
    void RepaintDisplayLink();
    void Repaint();
    void CallbackPresent();
    void CallbackFramerateChange(int framesPerSecond);
    // Once the device exists: the surface flags, the render delegate, the main surface's buffers.
    void CallbackGfxInited();
    // Chooses the rendering API from the build's list, once at launch.
    void SelectRenderingAPI();
    // The API chosen at launch; before the choice an assertion failure, and 0.
    int RenderingAPI() const;

    // View handling: the engine's view, the root view controllers (one auto-rotating, one per fixed
    // orientation, each made on first use), the user interface before and after the engine starts,
    // and the interface's turns to the orientations the engine asks for.
    virtual std::shared_ptr<OrlenView> CreateOrlenView();
    std::shared_ptr<plat::ViewController> CreateAutorotatingOrlenViewController();
    std::shared_ptr<plat::ViewController> CreateOrlenViewControllerForOrientation(int orientation);
    std::shared_ptr<plat::ViewController> CreateRootViewControllerForOrientation(int orientation);
    std::shared_ptr<plat::ViewController> CreateRootViewController();
    void WillStartWithViewController(const std::shared_ptr<plat::ViewController>& controller);
    void WillTransitionToViewController(const std::shared_ptr<plat::ViewController>& to,
                                        const std::shared_ptr<plat::ViewController>& from);
    void TransitionToViewController(const std::shared_ptr<plat::ViewController>& controller);
    void InterfaceWillChangeOrientationTo(int orientation);
    void InterfaceDidChangeOrientationFrom(int orientation);
    void UpdateAppOrientation(int orientation);
    // The root view as it looks now (from OS 8.0; null before).
    std::shared_ptr<plat::View> CreateSnapshotView();
    // After launch: the root view controller, the key window, the splash screen and its indicator.
    void CreateUI();
    // The app becomes ready: the splash goes, the game view shows, one frame is rendered without
    // presenting, then a repaint.
    void ShowGameUI();
    // Turns the interface to the orientation (platform numbering) through its fixed controller.
    void OrientInterface(int orientation);
    // The same with the engine's numbering.
    void OrientOrlen(int orientation);
    // Every repaint: the root controller follows the engine's requested orientation, or under
    // auto-rotation the auto-rotating controller comes back (the desktop has no device whose
    // orientation it could then re-evaluate).
    void CheckOrientationRequest();
    // The orientation the engine's view shows its content in (engine numbering); 0 before launch.
    int GetInterfaceOrientation() const { return m_OrlenView ? m_OrlenView->ContentOrientation() : 0; }
    // The controller's own notion, which follows every will-change.
    int GetCurrentOrientation() const { return m_CurOrientation; }
    const std::shared_ptr<OrlenView>& GetOrlenView() const { return m_OrlenView; }
    const std::shared_ptr<plat::ViewController>& GetRootViewController() const { return m_RootController; }
    const std::shared_ptr<plat::ViewController>& GetViewControllerForOrientation(int orientation) const
    {
        return m_ViewControllerForOrientation[orientation];
    }

    plat::DisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }
    const std::shared_ptr<plat::Window>& GetWindow() const { return m_Window; }
    const std::shared_ptr<plat::View>& GetRootView() const { return m_RootView; }
    const std::shared_ptr<plat::View>& GetSnapshotView() const { return m_SnapshotView; }
    uint64_t GetPresentCount() const { return m_PresentCount; }

    // The interface's paused property: the engine's pause state (OrlenQueryPaused / OrlenSetPaused).
    bool IsPaused() const;
    void SetPaused(bool paused);

    void SetRenderDelegate(std::shared_ptr<RenderPluginDelegate> renderDelegate) { m_RenderDelegate = std::move(renderDelegate); }
    const std::shared_ptr<RenderPluginDelegate>& GetRenderDelegate() const { return m_RenderDelegate; }

    // The clock the display link is added to: the main display clock unless set.
    void SetDisplayClock(plat::DisplayClock* clock) { m_DisplayClock = clock; }

private:
    std::shared_ptr<OrlenView> m_OrlenView;
    std::shared_ptr<plat::ViewController> m_RootController;
    // Entry 0 the auto-rotating controller, 1 to 4 the fixed ones.
    std::shared_ptr<plat::ViewController> m_ViewControllerForOrientation[5];
    int m_CurOrientation = 0;
    std::unique_ptr<plat::DisplayLink> m_DisplayLink;
    std::shared_ptr<plat::Window> m_Window;
    std::shared_ptr<plat::View> m_RootView;
    std::shared_ptr<plat::View> m_SnapshotView;
    std::shared_ptr<RenderPluginDelegate> m_RenderDelegate;
    plat::DisplayClock* m_DisplayClock = nullptr;
    uint64_t m_PresentCount = 0;
};

// The controller the application runs with (null before launch).
OrlenAppController* GetOrlenAppController();
// The orientation the interface shows (1 to 4, engine numbering); 0 before launch and its first layout.
int OrlenCurrentOrientation();

// One engine frame: input step, one player-loop step, the frame's end.
void OrlenRenderFrame();
// The device's present step, with the frame's statistics (which the shell does not read): presents
// on all displays unless presenting is off.
void OrlenPresentCallback(const plat::OrlenFrameStats* stats);
