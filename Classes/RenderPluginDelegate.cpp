/*
 * Connects listener objects to the notification center and lets one render delegate stand for
 * several. A table per listener type pairs each handler field with a notification name; adding a
 * listener observes the names whose handlers are set, and removing it drops every name in the
 * table. A render delegate registers itself for the life-cycle notifications when the main display
 * is ready and unregisters on destruction. The array delegate fills its own handlers with lambdas
 * that pass each call on to its elements.
 */
#include "Classes/RenderPluginDelegate.h"
#include "Classes/ShellNotifications.h"
#include "Platform/Shell/Application.h"

namespace
{
// A pointer to one of the listener's handler fields, so a single loop can serve every handler of
// either listener type.
template <typename Listener>
using ListenerHandlerMember = typename Listener::Handler Listener::*;

template <typename Listener>
struct ListenerBinding
{
    ListenerHandlerMember<Listener> handler;
    const char* name;
};

// Adding and removing both walk this table, so a new life-cycle handler needs just one row here to
// be observed and released.
const ListenerBinding<LifeCycleListener> kLifeCycleBindings[] = {
    {&LifeCycleListener::didFinishLaunching, plat::kDidFinishLaunchingNotification},
    {&LifeCycleListener::didBecomeActive, plat::kDidBecomeActiveNotification},
    {&LifeCycleListener::willResignActive, plat::kWillResignActiveNotification},
    {&LifeCycleListener::didEnterBackground, plat::kDidEnterBackgroundNotification},
    {&LifeCycleListener::willEnterForeground, plat::kWillEnterForegroundNotification},
    {&LifeCycleListener::willTerminate, plat::kWillTerminateNotification},
};

// The first four names are posted by the view controllers as views come and go, the last two
// around a rotation.
const ListenerBinding<OrlenViewControllerListener> kViewBindings[] = {
    {&OrlenViewControllerListener::viewDidDisappear, kOrlenViewDidDisappear},
    {&OrlenViewControllerListener::viewWillDisappear, kOrlenViewWillDisappear},
    {&OrlenViewControllerListener::viewDidAppear, kOrlenViewDidAppear},
    {&OrlenViewControllerListener::viewWillAppear, kOrlenViewWillAppear},
    {&OrlenViewControllerListener::interfaceWillChangeOrientation, kOrlenInterfaceWillChangeOrientation},
    {&OrlenViewControllerListener::interfaceDidChangeOrientation, kOrlenInterfaceDidChangeOrientation},
};

// N is deduced from the table, so a row added there is picked up without a count to update.
template <typename Listener, size_t N>
void ObserveWithListenerHandlers(Listener* listener, const ListenerBinding<Listener> (&bindings)[N])
{
    if (listener == nullptr)
        return;
    for (const ListenerBinding<Listener>& binding : bindings)
    {
        // Decided at registration: a handler that is still empty now is not observed, and setting
        // it later has no effect until the listener is added again.
        if (!(listener->*binding.handler))
            continue;
        // The lambda keeps the raw listener pointer and the field, not a copy of the handler. A
        // handler replaced later is therefore the one that gets called, and the listener must be
        // removed before it is destroyed.
        plat::NotificationCenter::Default().AddObserver(
            listener, binding.name, [listener, member = binding.handler](const plat::Notification& n) { (listener->*member)(n); });
    }
}

template <typename Listener, size_t N>
void StopObservingWithListener(Listener* listener, const ListenerBinding<Listener> (&bindings)[N])
{
    // Goes through all names, including those that were skipped when adding because their handler
    // was empty.
    for (const ListenerBinding<Listener>& binding : bindings)
        plat::NotificationCenter::Default().RemoveObserver(listener, binding.name);
}

// Forwards to each element that has the handler set, in array order.
template <typename Member, typename... Arguments>
void ForwardToRenderDelegates(const std::vector<std::shared_ptr<RenderPluginDelegate>>& delegates, Member member,
                              Arguments&&... arguments)
{
    for (const std::shared_ptr<RenderPluginDelegate>& element : delegates)
    {
        // The arguments are passed as they are and not forwarded, so no element can move from a
        // value the next one still needs. Null elements and empty handlers are skipped.
        if (element && ((*element).*member))
            ((*element).*member)(arguments...);
    }
}
}

void OrlenAddLifeCycleListener(LifeCycleListener* listener) { ObserveWithListenerHandlers(listener, kLifeCycleBindings); }
void OrlenRemoveLifeCycleListener(LifeCycleListener* listener) { StopObservingWithListener(listener, kLifeCycleBindings); }
void OrlenAddViewNotificationListener(OrlenViewControllerListener* listener) { ObserveWithListenerHandlers(listener, kViewBindings); }
void OrlenRemoveViewNotificationListener(OrlenViewControllerListener* listener) { StopObservingWithListener(listener, kViewBindings); }

// The notification center holds lambdas with a raw pointer to this object, so they have to go
// before the object does.
RenderPluginDelegate::~RenderPluginDelegate() { OrlenRemoveLifeCycleListener(this); }

void RenderPluginDelegate::MainDisplayInited(OrlenDisplaySurfaceBase* surface)
{
    // The surface is kept as a plain pointer; the delegate does not own it.
    m_MainDisplaySurface = surface;
    // Life-cycle handlers must be set before this point, because only those already filled in are
    // observed.
    OrlenAddLifeCycleListener(this);
}

// The handlers are filled in here so that they are already set when MainDisplayInited registers
// them. Each lambda reads delegateArray when it is called, so elements added after construction
// are reached too.
RenderPluginArrayDelegate::RenderPluginArrayDelegate()
{
    onBeforeMainDisplaySurfaceRecreate = [this](RenderingSurfaceParams* params) {
        // All elements get the same parameter pointer in array order, so a later one sees the
        // changes of those before it, and the last change to a field wins.
        ForwardToRenderDelegates(delegateArray, &RenderPluginDelegate::onBeforeMainDisplaySurfaceRecreate, params);
    };
    onAfterMainDisplaySurfaceRecreate = [this] { ForwardToRenderDelegates(delegateArray, &RenderPluginDelegate::onAfterMainDisplaySurfaceRecreate); };
    onFrameResolved = [this] { ForwardToRenderDelegates(delegateArray, &RenderPluginDelegate::onFrameResolved); };
    didBecomeActive = [this](const plat::Notification& n) { ForwardToRenderDelegates(delegateArray, &LifeCycleListener::didBecomeActive, n); };
    willResignActive = [this](const plat::Notification& n) { ForwardToRenderDelegates(delegateArray, &LifeCycleListener::willResignActive, n); };
    didEnterBackground = [this](const plat::Notification& n) { ForwardToRenderDelegates(delegateArray, &LifeCycleListener::didEnterBackground, n); };
    willEnterForeground = [this](const plat::Notification& n) { ForwardToRenderDelegates(delegateArray, &LifeCycleListener::willEnterForeground, n); };
    willTerminate = [this](const plat::Notification& n) { ForwardToRenderDelegates(delegateArray, &LifeCycleListener::willTerminate, n); };
}

void RenderPluginArrayDelegate::MainDisplayInited(OrlenDisplaySurfaceBase* surface)
{
    // The array delegate stores the surface and registers itself first; the elements then receive
    // the same surface in array order.
    RenderPluginDelegate::MainDisplayInited(surface);
    for (const std::shared_ptr<RenderPluginDelegate>& element : delegateArray)
    {
        if (element)
            element->MainDisplayInited(surface);
    }
}
