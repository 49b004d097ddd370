#include "Classes/OrlenAppController.h"
#include <cassert>
#include <cstdio>
#include "Classes/DisplayManager.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/MotionSensors.h"
#include "Classes/ShellNotifications.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Touch.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/iOS/NotificationStores.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/TouchInput.h"
#include "Classes/ShellEngine.h"

namespace
{
OrlenAppController* g_OrlenAppController = nullptr;
}

OrlenAppController* GetOrlenAppController() { return g_OrlenAppController; }

int OrlenCurrentOrientation()
{
    return g_OrlenAppController != nullptr ? g_OrlenAppController->GetInterfaceOrientation() : 0;
}

namespace
{
// Each display's present tells the render delegate its frame is resolved, before the blit.
void SendFrameResolved()
{
    if (g_OrlenAppController == nullptr)
        return;
    const std::shared_ptr<RenderPluginDelegate>& renderDelegate = g_OrlenAppController->GetRenderDelegate();
    if (renderDelegate && renderDelegate->onFrameResolved)
        renderDelegate->onFrameResolved();
}
} // namespace

OrlenAppController::OrlenAppController()
{
    g_OrlenAppController = this;
    plat::SetFrameResolvedHandler(&SendFrameResolved);
}

OrlenAppController::~OrlenAppController()
{
    if (g_OrlenAppController == this)
    {
        g_OrlenAppController = nullptr;
        plat::SetFrameResolvedHandler(nullptr);
        if (m_OrlenView)
            SetTouchMainView(nullptr);
    }
}

bool OrlenAppController::DidFinishLaunching(const plat::PropertyValue& options)
{
    ShellPrintLine("-> applicationDidFinishLaunching()");
    if (const plat::PropertyValue* local = options.Find(plat::kLaunchOptionsLocalNotificationKey))
        OrlenReceiveLocalNotification(*local);
    if (const plat::PropertyValue* remote = options.Find(plat::kLaunchOptionsRemoteNotificationKey))
        OrlenReceiveRemoteNotification(*remote);

    OrlenStartEngine(plat::Bundle::Main().GetPath().c_str());
    SelectRenderingAPI();

    OrlenRenderingView::InitializeForAPI(RenderingAPI());

    const plat::Screen& screen = plat::Screen::Main();
    m_Window = std::make_shared<plat::Window>("window", plat::View::Frame{0, 0, screen.GetBoundsWidth(), screen.GetBoundsHeight()});
    m_OrlenView = CreateOrlenView();

    DisplayManager::Initialize();
    ScreenConnection* mainDisplay = DisplayManager::Instance().GetMainDisplay();
    mainDisplay->CreateWithWindowAndView(m_Window, m_OrlenView);
    if (ShellEngine* engine = GetShellEngine())
        engine->AttachMainDisplay(mainDisplay->GetConnection());
    // Touches of views registered to be located in the main view are located in this one.
    SetTouchMainView(m_OrlenView.get());

    CreateUI();
    PreStartOrlen();

    // The one keyboard, once the interface exists: its input goes into the root view and its
    // toolbars' touches are not the engine's.
    plat::SetKeyboardMainView(m_RootView);
    plat::SetTouchViewRegistration(&OrlenRegisterTouchView);
    plat::KeyboardDelegate::Initialize();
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
    DisplayManager::Instance().UpdateDisplayListInOrlen();
    OrlenLoadFirstScene();
    ShowGameUI();
    CreateDisplayLink();
    OrlenSetFocus(true);
}

void OrlenAppController::SelectRenderingAPI()
{
    int apis[3] = {};
    const int count = OrlenGetRenderingAPIList(3, apis);
    const ShellState& state = GetShellState();
    plat::SelectRenderingAPI(apis, count, state.systemAtLeast80 ? 8 : (state.systemAtLeast70 ? 7 : 6));
}

int OrlenAppController::RenderingAPI() const
{
    const int api = plat::OrlenSelectedRenderingAPI();
    if (api == plat::kRenderingAPINone)
        std::fprintf(stderr, "Assertion failed: [OrlenAppController renderingAPI] called before [OrlenAppController selectRenderingApi]\n");
    return api;
}

void OrlenAppController::CallbackGfxInited()
{
    const int api = RenderingAPI();
    if (api == plat::apiOpenGLES2 || api == plat::apiOpenGLES3)
        plat::InitRenderingGLES(api);
    GetShellState().renderingInited = true;
    ShouldAttachRenderDelegate();
    ScreenConnection* mainDisplay = DisplayManager::Instance().GetMainDisplay();
    plat::DisplayConnection* main = mainDisplay != nullptr ? mainDisplay->GetConnection() : nullptr;
    if (main == nullptr)
        return; // graphics started before launch made the main view
    // Made during the device's creation; without a device (an engine that has none) it is made here.
    main->InitRendering(plat::OrlenSelectionContext());
    if (m_RenderDelegate)
        m_RenderDelegate->MainDisplayInited(main->GetSurface());
    m_OrlenView->RecreateGLESSurface();
    main->GetSurface()->screenshotAllowed = 1;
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
            m_SnapshotView = CreateSnapshotView();
            if (m_SnapshotView && m_RootView)
                m_RootView->AddSubview(m_SnapshotView);
        }
    }
    state.didResignActive = true;
}

void OrlenAppController::WillEnterForeground()
{
    ShellPrintLine("-> applicationWillEnterForeground()");
    if (GetShellState().appReady && m_OrlenView)
        m_OrlenView->RecreateGLESSurfaceIfNeeded();
}

void OrlenAppController::DidEnterBackground() { ShellPrintLine("-> applicationDidEnterBackground()"); }

bool OrlenAppController::IsPaused() const { return OrlenQueryPaused(); }
void OrlenAppController::SetPaused(bool paused) { OrlenSetPaused(paused); }

void OrlenAppController::DidReceiveMemoryWarning()
{
    ShellPrintLine("WARNING -> applicationDidReceiveMemoryWarning()");
    OrlenFlagMemoryWarning();
}

void OrlenAppController::WillTerminate()
{
    ShellPrintLine("-> applicationWillTerminate()");
    OrlenShutdown();
    OrlenStopMotionSensors();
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
