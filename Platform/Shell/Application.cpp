#include "Platform/Shell/Application.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/Screen.h"
#include <unistd.h>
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

// The signal that asked the application to end; 0 while none has.
volatile std::sig_atomic_t g_EndSignal = 0;

// The orderly end a signal asks for (the main loop's pass in progress, then the termination) has
// this long; a pass that never returns must not keep the process from ending.
constexpr unsigned kEndGraceSeconds = 5;

// Every call here is async-signal-safe.
void EndProcessBySignal(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void EndAfterGrace(int) { EndProcessBySignal(g_EndSignal); }

// The first signal asks the main loop to end and starts the grace period; a second one, or the
// period's end, ends the process by the signal's default action.
void RequestApplicationEnd(int signal)
{
    if (g_EndSignal != 0)
        EndProcessBySignal(signal);
    g_EndSignal = signal;
    alarm(kEndGraceSeconds);
}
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

    g_EndSignal = 0;
    std::signal(SIGALRM, EndAfterGrace);
    std::signal(SIGTERM, RequestApplicationEnd);
    std::signal(SIGINT, RequestApplicationEnd);

    application.FinishLaunching(PropertyValue());
    RunLoop& loop = RunLoop::Main();
    loop.Post([&application] { application.BecomeActive(); });
    // Before each pass the desktop window's events (when there is one) are handled; closing it ends the app.
    loop.Run(GetMainDisplayClock(), [] { return PumpWindowLayerEvents() || g_EndSignal != 0; });
    application.Terminate();
    // Ended in time: the grace period asked for by a signal no longer runs.
    alarm(0);
    return 0;
}
}
