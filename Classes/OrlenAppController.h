#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Classes/RenderPluginDelegate.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/FrameStats.h"
#include "Platform/Shell/View.h"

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
    // The main display's buffers at the rendering size now wanted (the view's surface recreation).
    void RecreateMainSurface();
    // Before each frame and when coming to the foreground: recreates the main surface when the view
    // changed or the surface differs from what is wanted (rendering size, depth switch, samples,
    // colour space).
    void RecreateMainSurfaceIfNeeded();
    // Every repaint: turns the interface to the engine's requested orientation when it differs. The
    // desktop has no device rotation to re-evaluate, so auto-rotation keeps the orientation it has.
    void CheckOrientationRequest();
    // The view turns to the orientation (1 to 4, engine numbering): its bounds take the matching
    // aspect, the screen state learns the new pixel size and the surface is recreated on the next
    // check.
    void OrientInterface(int orientation);
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    // The app becomes ready: one frame rendered without presenting, then a repaint.
    void ShowGameUI();

    plat::DisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }
    const std::shared_ptr<plat::Window>& GetWindow() const { return m_Window; }
    const std::shared_ptr<plat::View>& GetRootView() const { return m_RootView; }
    const std::shared_ptr<plat::View>& GetSnapshotView() const { return m_SnapshotView; }
    uint64_t GetPresentCount() const { return m_PresentCount; }

    void SetRenderDelegate(std::shared_ptr<RenderPluginDelegate> renderDelegate) { m_RenderDelegate = std::move(renderDelegate); }
    const std::shared_ptr<RenderPluginDelegate>& GetRenderDelegate() const { return m_RenderDelegate; }

    // The clock the display link is added to: the main display clock unless set.
    void SetDisplayClock(plat::DisplayClock* clock) { m_DisplayClock = clock; }

private:
    std::shared_ptr<plat::View> m_OrlenView;
    std::unique_ptr<plat::DisplayLink> m_DisplayLink;
    std::shared_ptr<plat::Window> m_Window;
    std::shared_ptr<plat::View> m_RootView;
    std::shared_ptr<plat::View> m_SnapshotView;
    std::shared_ptr<RenderPluginDelegate> m_RenderDelegate;
    plat::DisplayClock* m_DisplayClock = nullptr;
    uint64_t m_PresentCount = 0;
    // Engine numbering; 0 before the first layout. The accelerometer's queue reads it too.
    std::atomic<int> m_InterfaceOrientation{0};
    // The view changed since the main surface was made.
    bool m_RecreateView = false;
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
