#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "Platform/Shell/DisplaySurface.h"
#include "Platform/Shell/NotificationCenter.h"

// The main display's surface record (plat::OrlenDisplaySurfaceBase) and the request that
// (re)creates it (plat::RenderingSurfaceParams): a render delegate may change the request before
// a recreation and the change takes effect in it.
using plat::OrlenDisplaySurfaceBase;
using plat::RenderingSurfaceParams;

// Observers of the application's life-cycle notifications: each handler that is set observes its
// notification (an empty one means the listener does not respond to it).
struct LifeCycleListener
{
    using Handler = std::function<void(const plat::Notification&)>;
    Handler didFinishLaunching;
    Handler didBecomeActive;
    Handler willResignActive;
    Handler didEnterBackground;
    Handler willEnterForeground;
    Handler willTerminate;
};

// Observers of the view controllers' notifications, in the same way.
struct OrlenViewControllerListener
{
    using Handler = std::function<void(const plat::Notification&)>;
    Handler viewDidDisappear;
    Handler viewWillDisappear;
    Handler viewDidAppear;
    Handler viewWillAppear;
    Handler interfaceWillChangeOrientation;
    Handler interfaceDidChangeOrientation;
};

// Each observes with the handlers the listener has set; the listener's address is the observer.
void OrlenAddLifeCycleListener(LifeCycleListener* listener);
void OrlenRemoveLifeCycleListener(LifeCycleListener* listener);
void OrlenAddViewNotificationListener(OrlenViewControllerListener* listener);
// Safe for every name, observed or not.
void OrlenRemoveViewNotificationListener(OrlenViewControllerListener* listener);

// Native code that renders beside the engine. It becomes a life-cycle listener when the main
// display is initialised, after launch, so it never hears didFinishLaunching. The optional
// handlers are called only when set.
class RenderPluginDelegate : public LifeCycleListener
{
public:
    virtual ~RenderPluginDelegate();
    // Keeps the surface, then listens to the life cycle.
    virtual void MainDisplayInited(OrlenDisplaySurfaceBase* surface);
    OrlenDisplaySurfaceBase* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

    std::function<void(RenderingSurfaceParams*)> onBeforeMainDisplaySurfaceRecreate;
    std::function<void()> onAfterMainDisplaySurfaceRecreate;
    std::function<void()> onFrameResolved;

private:
    OrlenDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
};

// Forwards every message to the delegates of its array that respond to it, in array order.
// Changing the array from inside a forwarded message is a fault of the caller.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    RenderPluginArrayDelegate();
    void MainDisplayInited(OrlenDisplaySurfaceBase* surface) override;

    std::vector<std::shared_ptr<RenderPluginDelegate>> delegateArray;
};
