/*
 * Keeps the screens' connections in one process-wide manager and turns the engine's Display calls
 * into work on them. A call arrives with a screen pointer and passes through EnsuredDisplayFor,
 * which builds the window, view, layer and surface on first use, before sizes or buffers are read.
 * Screen notifications add or drop connections and end in OrlenUpdateDisplayList, which raises a
 * flag and hands the engine the current screens. The main screen differs: its view has to come in
 * through CreateWithWindowAndView, and its GL context is the one passed to each present.
 */
#include "Classes/DisplayManager.h"
#include <algorithm>
#include <cmath>
#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellEngine.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Player/Services/GfxDeviceServices.h"
#include "Runtime/Mono/Core/Bindings/DisplayBindings.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
// Owned here: made by Initialize or by the first Instance call, and freed only by Destroy.
DisplayManager* g_DisplayManager = nullptr;
}

void ScreenConnection::CreateWithWindowAndView(std::shared_ptr<plat::Window> window, std::shared_ptr<plat::View> view)
{
    m_Window = std::move(window);
    m_View = std::move(view);
    const plat::View::Frame frame = m_View->GetFrame();
    // The layer's bounds are taken to whole points, halves away from zero.
    auto layer = std::make_shared<plat::HeadlessGLLayer>(std::round(frame.width), std::round(frame.height), m_Screen->GetScale());
    layer->SetOpaque(true);
    // The window shows what its screen presents (a desktop window when the window layer is up).
    layer->SetPresentHandler([window = std::weak_ptr<plat::Window>(m_Window)](const plat::HeadlessGLLayer& presented) {
        // The layer holds this handler, so the window is captured weakly; a strong capture would
        // keep the window alive as long as its layer. Once the window is gone the lock yields null
        // and the frame is dropped.
        std::shared_ptr<plat::Window> shown = window.lock();
        if (shown && shown->ShowsFrames())
            shown->PresentFrame(presented.GetPresentedFrame().data(), presented.GetStorageWidth(), presented.GetStorageHeight());
    });
    // Headless, nobody looks at the presented frames: they are not read back.
    layer->SetReadBackWanted([window = std::weak_ptr<plat::Window>(m_Window)] {
        // The same test as in the present handler, so pixels are read back exactly when that
        // handler would pass them on.
        std::shared_ptr<plat::Window> shown = window.lock();
        return shown && shown->ShowsFrames();
    });
    // Calling this again replaces the earlier connection, which is destroyed here together with
    // its hold on the old layer.
    m_Connection = std::make_unique<plat::DisplayConnection>(std::move(layer));
}

void ScreenConnection::CreateView(bool show)
{
    if (m_Screen == &plat::Screen::Main())
    {
        ErrorString("DisplayConnection for mainScreen should be created with createWithWindow:andView:");
        return;
    }
    // An existing view makes the call a no-op, show included, so the connection and surface
    // already in use are not replaced.
    if (m_View)
        return;
    const plat::View::Frame bounds{0, 0, m_Screen->GetBoundsWidth(), m_Screen->GetBoundsHeight()};
    auto window = std::make_shared<plat::Window>("window", bounds);
    auto view = std::make_shared<plat::View>("OrlenRenderingView", bounds);
    CreateWithWindowAndView(window, view);
    // Without show the view and its connection exist, but the window has no root view and is not
    // made visible.
    if (show)
    {
        m_Window->SetRootView(m_View);
        m_Window->MakeKeyAndVisible();
    }
}

void ScreenConnection::RequestRenderingResolution(double width, double height)
{
    // A request made before the view exists is dropped, not kept for later.
    if (m_Connection)
        m_Connection->RequestRenderingResolution(width, height);
}

void DisplayManager::Initialize()
{
    // This also refuses when an earlier Instance call has already made the manager, so it has to
    // come before any such call.
    if (g_DisplayManager != nullptr)
    {
        ErrorString("[DisplayManager Initialize] called after creating handler");
        return;
    }
    g_DisplayManager = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    // The pointer is still null while the constructor runs, so nothing the constructor calls may
    // come back through Instance; that would start a second manager.
    if (g_DisplayManager == nullptr)
        g_DisplayManager = new DisplayManager();
    return *g_DisplayManager;
}

bool DisplayManager::Exists() { return g_DisplayManager != nullptr; }

void DisplayManager::ReleaseRendering()
{
    // Enumeration skips connections without a surface, which is why GetConnection needs no null
    // check in the block.
    if (g_DisplayManager != nullptr)
        g_DisplayManager->EnumerateDisplays([](ScreenConnection& connection) { connection.GetConnection()->ReleaseRendering(); });
}

void DisplayManager::Destroy()
{
    delete g_DisplayManager;
    g_DisplayManager = nullptr;
}

namespace
{
// The scripts' Display calls, with the screen as native display.
class ShellScriptingDisplays final : public IScriptingDisplays
{
public:
    // The handle is the screen pointer that OrlenUpdateDisplayList gave the engine, so the cast in
    // these overrides only undoes the conversion to void.
    void GetSurfaceSize(const void* display, int* width, int* height) override
    {
        OrlenGetDisplaySystemSize(static_cast<const plat::Screen*>(display), width, height);
    }
    void GetSurfaceBuffers(const void* display, RenderSurfaceBase** color, RenderSurfaceBase** depth) override
    {
        OrlenGetDisplayBuffers(static_cast<const plat::Screen*>(display), color, depth);
    }
    void SetRenderingResolution(const void* display, int width, int height) override
    {
        OrlenSetDisplayRenderingSize(static_cast<const plat::Screen*>(display), width, height);
    }
};
ShellScriptingDisplays s_ShellScriptingDisplays;
} // namespace

DisplayManager::DisplayManager()
{
    SetIScriptingDisplays(&s_ShellScriptingDisplays);
    plat::NotificationCenter& center = plat::NotificationCenter::Default();
    // The notification's object is the screen itself; it arrives as a const pointer and the
    // handlers take a mutable one.
    center.AddObserver(this, plat::kScreenDidConnectNotification, [this](const plat::Notification& notification) {
        ScreenDidConnect(static_cast<plat::Screen*>(const_cast<void*>(notification.object)));
    });
    center.AddObserver(this, plat::kScreenDidDisconnectNotification, [this](const plat::Notification& notification) {
        ScreenDidDisconnect(static_cast<plat::Screen*>(const_cast<void*>(notification.object)));
    });
    for (plat::Screen* screen : plat::Screen::GetScreens())
        RegisterScreen(screen);
    // Looked up after the loop because the search runs over the connections just registered. It is
    // null if the main screen was not among them.
    m_MainDisplay = GetDisplay(&plat::Screen::Main());
}

DisplayManager::~DisplayManager()
{
    // Scripts and notifications are cut off first, so neither can reach the manager while its
    // connections are being destroyed.
    SetIScriptingDisplays(nullptr);
    plat::NotificationCenter::Default().RemoveObserver(this);
    // The main display goes last: the other surfaces' contexts share its objects.
    std::stable_partition(m_Connections.begin(), m_Connections.end(),
                          [this](const std::unique_ptr<ScreenConnection>& connection) { return connection.get() == m_MainDisplay; });
    // Popping from the back fixes the order, which the vector's own destruction would not promise.
    // Connections A, main, B become main, A, B and go as B, A, main.
    while (!m_Connections.empty())
        m_Connections.pop_back();
}

ScreenConnection* DisplayManager::GetDisplay(const plat::Screen* screen) const
{
    for (const std::unique_ptr<ScreenConnection>& connection : m_Connections)
        if (connection->GetScreen() == screen)
            return connection.get();
    return nullptr;
}

void DisplayManager::RegisterScreen(plat::Screen* screen)
{
    ORLEN_ASSERT_MAIN_THREAD();
    auto connection = std::make_unique<ScreenConnection>(screen);
    for (std::unique_ptr<ScreenConnection>& existing : m_Connections)
    {
        if (existing->GetScreen() == screen)
        {
            // The main pointer has to move before the assignment below destroys the old
            // connection, or it would point at freed memory. The replacement keeps the old slot,
            // so the display count stays the same, but it starts without a view.
            if (m_MainDisplay == existing.get())
                m_MainDisplay = connection.get();
            existing = std::move(connection);
            return;
        }
    }
    m_Connections.push_back(std::move(connection));
}

void DisplayManager::EnumerateDisplays(const std::function<void(ScreenConnection&)>& block) const
{
    // The block must not add or remove connections, because the loop iterates over the live
    // vector.
    for (const std::unique_ptr<ScreenConnection>& connection : m_Connections)
        if (connection->GetSurface() != nullptr)
            block(*connection);
}

void DisplayManager::Present()
{
    ORLEN_ASSERT_MAIN_OR_REAL_DEVICE_THREAD();
    // Fetched once for all displays; null when the main display has no surface.
    plat::GLContext* mainContext = OrlenMainSurfaceContext();
    EnumerateDisplays([mainContext](ScreenConnection& connection) { connection.GetConnection()->Present(mainContext); });
}

void DisplayManager::ScreenDidConnect(plat::Screen* screen)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Registration comes first, because the list update only passes on screens that already have a
    // connection.
    RegisterScreen(screen);
    UpdateDisplayListInOrlen();
}

void DisplayManager::ScreenDidDisconnect(plat::Screen* screen)
{
    ORLEN_ASSERT_MAIN_THREAD();
    auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                              [screen](const std::unique_ptr<ScreenConnection>& connection) { return connection->GetScreen() == screen; });
    if (found != m_Connections.end())
    {
        // The engine is told to disable these buffers while the surface record can still be read;
        // the erase below destroys the connection that leads to it.
        if (const plat::OrlenDisplaySurfaceGLES* surface = (*found)->GetSurface())
            OrlenDisableRenderBuffers(surface->engineColorBuffer, surface->engineDepthBuffer);
        m_Connections.erase(found);
    }
    UpdateDisplayListInOrlen();
}

void DisplayManager::UpdateDisplayListInOrlen() { OrlenUpdateDisplayList(*this); }

int OrlenGetDisplayCount() { return DisplayManager::Instance().GetDisplayCount(); }

bool OrlenIsDisplayAvailable(const plat::Screen* screen) { return DisplayManager::Instance().IsDisplayAvailable(screen); }

void OrlenEnsureDisplayRendering(ScreenConnection& connection)
{
    // For a main screen without a view CreateView only logs, so the connection stays null and the
    // function returns below.
    if (!connection.GetView())
        connection.CreateView(true);
    plat::DisplayConnection* display = connection.GetConnection();
    if (display == nullptr)
        return;
    // A surface with a system framebuffer counts as ready, which makes repeated calls cheap; every
    // size or buffer query comes through here.
    const plat::OrlenDisplaySurfaceGLES* surface = display->GetSurfaceGLES();
    if (surface != nullptr && surface->systemFramebuffer != 0)
        return;
    plat::RenderingSurfaceParams request;
    request.depthStencilDisabled = OrlenDisableDepthAndStencil() ? 1 : 0;
    display->RecreateSurface(request);
    // Leaves the main display's context current, whichever one the recreation ended with.
    if (plat::GLContext* main = OrlenMainSurfaceContext())
        main->MakeCurrent();
}

namespace
{
// Null means the screen has no connection. A non-null result may still lack a surface, so callers
// check for that separately.
ScreenConnection* EnsuredDisplayFor(const plat::Screen* screen)
{
    ScreenConnection* connection = DisplayManager::Instance().GetDisplay(screen);
    if (connection != nullptr)
        OrlenEnsureDisplayRendering(*connection);
    return connection;
}
}

void OrlenGetDisplaySystemSize(const plat::Screen* screen, int* width, int* height)
{
    *width = *height = 0;
    ScreenConnection* connection = EnsuredDisplayFor(screen);
    if (connection == nullptr || connection->GetSurface() == nullptr)
        return;
    *width = int(connection->GetSurface()->systemWidth);
    *height = int(connection->GetSurface()->systemHeight);
}

void OrlenGetDisplayBuffers(const plat::Screen* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    ScreenConnection* connection = EnsuredDisplayFor(screen);
    const plat::OrlenDisplaySurfaceGLES* surface = connection != nullptr ? connection->GetSurface() : nullptr;
    // Either output may be null if the caller does not want it; a requested one is set to null
    // when there is no surface.
    if (color != nullptr)
        *color = surface != nullptr ? surface->engineColorBuffer : nullptr;
    if (depth != nullptr)
        *depth = surface != nullptr ? surface->engineDepthBuffer : nullptr;
}

void OrlenSetDisplayRenderingSize(const plat::Screen* screen, int width, int height)
{
    ScreenConnection* connection = EnsuredDisplayFor(screen);
    if (connection == nullptr)
        return;
    // The main display's size goes through the screen manager's request function, while other
    // displays pass it straight to their own connection.
    if (connection == DisplayManager::Instance().GetMainDisplay())
        OrlenRequestRenderingResolution(unsigned(width), unsigned(height));
    else
        connection->RequestRenderingResolution(width, height);
}

plat::GLContext* OrlenMainSurfaceContext()
{
    // Exists is tested first because Instance would create a manager just to answer this query.
    if (!DisplayManager::Exists() || DisplayManager::Instance().GetMainDisplay() == nullptr)
        return nullptr;
    const plat::OrlenDisplaySurfaceGLES* surface = DisplayManager::Instance().GetMainDisplay()->GetSurface();
    return surface != nullptr ? surface->context : nullptr;
}

void OrlenStartDisplayFrames() { DisplayManager::Instance().StartFrameRendering(); }

void OrlenUpdateDisplayList(DisplayManager& manager)
{
    // The flag only schedules the scripts' event for the next OrlenDeliverShellEvents, whereas the
    // list itself reaches the engine right away. Without an engine the flag still stays raised.
    OrlenFlagDisplaysChanged();
    std::vector<const void*> displays;
    for (plat::Screen* screen : plat::Screen::GetScreens())
        if (manager.IsDisplayAvailable(screen))
            displays.push_back(screen);
    if (ShellEngine* engine = GetShellEngine())
        engine->RecreateDisplayList(displays);
}

int OrlenActivateDisplay() { return 0; }
int OrlenSetDisplayParams() { return 0; }

int OrlenRelativeMouseAt(int* x, int* y)
{
    *x = *y = 0;
    return 0;
}

bool OrlenIsDisplayActive(int index) { return index == 0; }
void* OrlenTargetDisplaySurface() { return nullptr; }
