#include "Classes/OrlenAppController.h"
#include <cassert>
#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellNotifications.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/iOS/NotificationStores.h"
#include "Classes/ShellEngine.h"

namespace
{
OrlenAppController* g_OrlenAppController = nullptr;

// The headless main display: its surface record is never looked into by the shell.
struct HeadlessMainDisplaySurface
{
    int width = 0;
    int height = 0;
};
HeadlessMainDisplaySurface g_MainDisplaySurface;
}

OrlenAppController* GetOrlenAppController() { return g_OrlenAppController; }

OrlenAppController::OrlenAppController() { g_OrlenAppController = this; }

OrlenAppController::~OrlenAppController()
{
    if (g_OrlenAppController == this)
        g_OrlenAppController = nullptr;
}

bool OrlenAppController::DidFinishLaunching(const plat::PropertyValue& options)
{
    ShellPrintLine("-> applicationDidFinishLaunching()");
    if (const plat::PropertyValue* local = options.Find(plat::kLaunchOptionsLocalNotificationKey))
        OrlenReceiveLocalNotification(*local);
    if (const plat::PropertyValue* remote = options.Find(plat::kLaunchOptionsRemoteNotificationKey))
        OrlenReceiveRemoteNotification(*remote);

    OrlenStartEngine(plat::Bundle::Main().GetPath().c_str());

    m_Window = std::make_shared<plat::Window>("window");
    m_OrlenView = std::make_shared<plat::View>("OrlenView");
    m_RootView = m_OrlenView;
    m_Window->SetRootView(m_RootView);
    m_Window->MakeKeyAndVisible();

    PreStartOrlen();
    return true;
}

void OrlenAppController::DidBecomeActive()
{
    ShellPrintLine("-> applicationDidBecomeActive()");
    ShellState& state = GetShellState();
    if (m_SnapshotView)
    {
        m_SnapshotView->RemoveFromSuperview();
        m_SnapshotView.reset();
    }
    if (state.appReady)
    {
        if (OrlenQueryPaused())
        {
            OrlenSetPaused(false);
            OrlenFlagWillResume();
        }
        OrlenSetFocus(true);
    }
    else if (!state.graphicsStartScheduled)
    {
        state.graphicsStartScheduled = true;
        plat::RunLoop::Main().PerformOnNextPass([this] { StartOrlen(); });
    }
    state.didResignActive = false;
}

void OrlenAppController::StartOrlen()
{
    if (GetShellState().appReady)
    {
        ErrorString("[OrlenAppController startOrlen:] called after Orlen has been initialized");
        return;
    }
    OrlenStartGraphics();
    OrlenLoadFirstScene();
    ShowGameUI();
    CreateDisplayLink();
    OrlenSetFocus(true);
}

void OrlenAppController::CallbackGfxInited()
{
    GetShellState().renderingInited = true;
    ShouldAttachRenderDelegate();
    if (m_RenderDelegate)
        m_RenderDelegate->MainDisplayInited(reinterpret_cast<OrlenDisplaySurfaceBase*>(&g_MainDisplaySurface));
}

void OrlenAppController::ShowGameUI()
{
    ShellState& state = GetShellState();
    state.appReady = true;
    state.skipPresent = true;
    OrlenRenderFrame();
    state.skipPresent = false;
    Repaint();
}

void OrlenAppController::WillResignActive()
{
    ShellPrintLine("-> applicationWillResignActive()");
    ShellState& state = GetShellState();
    if (state.appReady)
    {
        OrlenStopMovie();
        OrlenSetFocus(false);
        const int behavior = OrlenBackgroundBehavior();
        if (behavior == 0 || behavior == 1)
        {
            OrlenFlagWillPause();
            Repaint();
            OrlenSetPaused(true);
            m_SnapshotView = std::make_shared<plat::View>("snapshot", m_RootView ? m_RootView->GetFrame() : plat::View::Frame{0, 0, 0, 0});
            if (m_RootView)
                m_RootView->AddSubview(m_SnapshotView);
        }
    }
    state.didResignActive = true;
}

void OrlenAppController::WillEnterForeground() { ShellPrintLine("-> applicationWillEnterForeground()"); }

void OrlenAppController::DidEnterBackground() { ShellPrintLine("-> applicationDidEnterBackground()"); }

void OrlenAppController::DidReceiveMemoryWarning() { ShellPrintLine("WARNING -> applicationDidReceiveMemoryWarning()"); }

void OrlenAppController::WillTerminate()
{
    ShellPrintLine("-> applicationWillTerminate()");
    OrlenShutdown();
    if (ShellEngine* engine = GetShellEngine())
        engine->StopInput();
}

void OrlenAppController::DidReceiveLocalNotification(const plat::PropertyValue& notification)
{
    plat::NotificationCenter::Default().Post(kOrlenDidReceiveLocalNotification, this, notification);
    OrlenReceiveLocalNotification(notification);
}

void OrlenAppController::DidReceiveRemoteNotification(const plat::PropertyValue& payload)
{
    plat::NotificationCenter::Default().Post(kOrlenDidReceiveRemoteNotification, this, payload);
    OrlenReceiveRemoteNotification(payload);
}

void OrlenAppController::DidRegisterForRemoteNotifications(const plat::PropertyValue::Data& deviceToken)
{
    plat::NotificationCenter::Default().Post(kOrlenDidRegisterForRemoteNotificationsWithDeviceToken, this,
                                             plat::PropertyValue(deviceToken));
    OrlenSetDeviceToken(deviceToken);
}

void OrlenAppController::DidFailToRegisterForRemoteNotifications(const plat::PropertyValue& error)
{
    plat::NotificationCenter::Default().Post(kOrlenDidFailToRegisterForRemoteNotificationsWithError, this, error);
    OrlenSetRemoteRegistrationError(error);
}

bool OrlenAppController::OpenURL(const std::string& url, const plat::PropertyValue& sourceApplication,
                                 const plat::PropertyValue& annotation)
{
    plat::PropertyValue info(plat::PropertyValue::Dictionary{});
    info["url"] = url;
    if (!sourceApplication.IsNull())
        info["sourceApplication"] = sourceApplication;
    if (!annotation.IsNull())
        info["annotation"] = annotation;
    plat::NotificationCenter::Default().Post(kOrlenOnOpenURL, this, info);
    return true;
}
