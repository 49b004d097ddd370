#include "Platform/Shell/Application.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/Screen.h"
#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/WindowLayer.h"

namespace plat
{
namespace
{
std::mutex g_DelegateClassesLock;

std::map<std::string, Application::DelegateFactory>& DelegateClasses()
{
    static std::map<std::string, Application::DelegateFactory> classes;
    return classes;
}

volatile std::sig_atomic_t g_EndRequested = 0;

void RequestApplicationEnd(int) { g_EndRequested = 1; }
}

Application& Application::Shared()
{
    static Application application;
    return application;
}

void Application::RegisterDelegateClass(const std::string& name, DelegateFactory factory)
{
    std::lock_guard<std::mutex> lock(g_DelegateClassesLock);
    DelegateClasses()[name] = std::move(factory);
}

std::unique_ptr<ApplicationDelegate> Application::CreateDelegate(const std::string& name)
{
    DelegateFactory factory;
    {
        std::lock_guard<std::mutex> lock(g_DelegateClassesLock);
        auto found = DelegateClasses().find(name);
        if (found == DelegateClasses().end())
            return nullptr;
        factory = found->second;
    }
    return factory();
}

void Application::SetDelegate(std::unique_ptr<ApplicationDelegate> delegate) { m_Delegate = std::move(delegate); }

void Application::PostLifeCycle(const char* name) { NotificationCenter::Default().Post(name, this); }

bool Application::FinishLaunching(const PropertyValue& options)
{
    m_State = State::kInactive;
    BeginGeneratingDeviceOrientationNotifications();
    bool launched = true;
    if (m_Delegate)
        launched = m_Delegate->WillFinishLaunching(options) && m_Delegate->DidFinishLaunching(options);
    PostLifeCycle(kDidFinishLaunchingNotification);
    return launched;
}

void Application::BecomeActive()
{
    m_State = State::kActive;
    if (m_Delegate)
        m_Delegate->DidBecomeActive();
    PostLifeCycle(kDidBecomeActiveNotification);
}

void Application::ResignActive()
{
    m_State = State::kInactive;
    if (m_Delegate)
        m_Delegate->WillResignActive();
    PostLifeCycle(kWillResignActiveNotification);
}

void Application::EnterBackground()
{
    m_State = State::kBackground;
    if (m_Delegate)
        m_Delegate->DidEnterBackground();
    PostLifeCycle(kDidEnterBackgroundNotification);
}

void Application::EnterForeground()
{
    m_State = State::kInactive;
    if (m_Delegate)
        m_Delegate->WillEnterForeground();
    PostLifeCycle(kWillEnterForegroundNotification);
}

void Application::ReceiveMemoryWarning()
{
    if (m_Delegate)
        m_Delegate->DidReceiveMemoryWarning();
}

void Application::Terminate()
{
    if (m_State == State::kTerminated)
        return;
    m_State = State::kTerminated;
    if (m_Delegate)
        m_Delegate->WillTerminate();
    PostLifeCycle(kWillTerminateNotification);
}

void Application::Reset()
{
    m_Delegate.reset();
    m_State = State::kNotLaunched;
    m_IdleTimerDisabled = false;
    m_StatusBarOrientation = 0;
    m_StatusBarHidden = false;
}

int Application::GetStatusBarOrientation() const
{
    if (m_StatusBarOrientation != 0)
        return m_StatusBarOrientation;
    const Screen& screen = Screen::Main();
    return screen.GetBoundsWidth() > screen.GetBoundsHeight() ? 3 : 1;
}

int ApplicationMain(int argc, char** argv, const std::string& delegateClassName)
{
    (void)argc;
    (void)argv;
    std::unique_ptr<ApplicationDelegate> delegate = Application::CreateDelegate(delegateClassName);
    if (!delegate)
    {
        std::fprintf(stderr, "No application delegate class named %s\n", delegateClassName.c_str());
        return 1;
    }
    Application& application = Application::Shared();
    application.SetDelegate(std::move(delegate));

    g_EndRequested = 0;
    std::signal(SIGTERM, RequestApplicationEnd);
    std::signal(SIGINT, RequestApplicationEnd);

    application.FinishLaunching(PropertyValue());
    RunLoop& loop = RunLoop::Main();
    loop.Post([&application] { application.BecomeActive(); });
    // Before each pass the desktop window's events (when there is one) are handled; closing it ends the app.
    loop.Run(GetMainDisplayClock(), [] { return PumpWindowLayerEvents() || g_EndRequested != 0; });
    application.Terminate();
    return 0;
}
}
