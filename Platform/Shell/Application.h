#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Platform/Shell/PropertyValue.h"

namespace plat
{
class Window;
// Launch-option keys.
inline constexpr const char* kLaunchOptionsLocalNotificationKey = "UIApplicationLaunchOptionsLocalNotificationKey";
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

// Life-cycle notifications the application posts after telling its delegate.
inline constexpr const char* kDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kWillTerminateNotification = "UIApplicationWillTerminateNotification";

// The receiver of the application's events; every handler has an empty default.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool WillFinishLaunching(const PropertyValue& options) { return true; }
    virtual bool DidFinishLaunching(const PropertyValue& options) { return true; }
    virtual void DidBecomeActive() {}
    virtual void WillResignActive() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    virtual void DidReceiveMemoryWarning() {}
    virtual void WillTerminate() {}
    virtual int SupportedInterfaceOrientations() { return 30; }
    virtual void DidReceiveLocalNotification(const PropertyValue& notification) {}
    virtual void DidReceiveRemoteNotification(const PropertyValue& payload) {}
    virtual void DidRegisterForRemoteNotifications(const PropertyValue::Data& deviceToken) {}
    // The error as a dictionary; its "localizedDescription" string when it has one.
    virtual void DidFailToRegisterForRemoteNotifications(const PropertyValue& error) {}
    // Null source application or annotation: the null value.
    virtual bool OpenURL(const std::string& url, const PropertyValue& sourceApplication, const PropertyValue& annotation) { return false; }
};

// The one application object. The platform side of the life cycle: each event tells the delegate,
// then posts the matching notification to the default centre with the application as object.
class Application
{
public:
    enum class State
    {
        kNotLaunched,
        kInactive,
        kActive,
        kBackground,
        kTerminated,
    };

    static Application& Shared();

    // Delegate classes by name, as the application main loop looks them up.
    using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;
    static void RegisterDelegateClass(const std::string& name, DelegateFactory factory);
    static std::unique_ptr<ApplicationDelegate> CreateDelegate(const std::string& name);

    // The delegate is owned by the application (the main loop sets it; tests may too).
    void SetDelegate(std::unique_ptr<ApplicationDelegate> delegate);
    ApplicationDelegate* GetDelegate() const { return m_Delegate.get(); }
    State GetState() const { return m_State; }

    bool FinishLaunching(const PropertyValue& options);
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void ReceiveMemoryWarning();
    void Terminate();

    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }
    void SetIdleTimerDisabled(bool disabled) { m_IdleTimerDisabled = disabled; }
    // The orientation the interface shows (1 portrait, 2 upside down, 3 and 4 the landscapes). Until
    // set it follows the main screen: the desktop's landscape screen starts in 3, a taller one in 1.
    int GetStatusBarOrientation() const;
    void SetStatusBarOrientation(int orientation) { m_StatusBarOrientation = orientation; }
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }
    void SetStatusBarHidden(bool hidden) { m_StatusBarHidden = hidden; }
    // The window made key last (Window::MakeKeyAndVisible), null before or once it is gone.
    Window* GetKeyWindow() const { return m_KeyWindow; }
    void SetKeyWindow(Window* window) { m_KeyWindow = window; }

    // Back to the state before launch, without a delegate (tests).
    void Reset();

private:
    void PostLifeCycle(const char* name);

    std::unique_ptr<ApplicationDelegate> m_Delegate;
    State m_State = State::kNotLaunched;
    bool m_IdleTimerDisabled = false;
    int m_StatusBarOrientation = 0;
    bool m_StatusBarHidden = false;
    Window* m_KeyWindow = nullptr;
};

// The application main loop: makes the delegate of the named class, launches, becomes active on
// the first pass and runs the main run loop with the main display clock until the loop is stopped
// or the process is asked to end (SIGTERM, SIGINT), which terminates the application. Asked by a
// signal, the end has five seconds: past them (a frame that never returns, a shutdown that hangs),
// or at a second signal, the signal's default action ends the process. Returns 0, or 1 with a line
// on standard error when no delegate class has the name.
int ApplicationMain(int argc, char** argv, const std::string& delegateClassName);
}
