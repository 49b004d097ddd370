#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/HeadlessGLLayer.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/View.h"

// One screen's connection: its window and view, made when the screen is first rendered to, and
// the surface connection over the view's layer.
class ScreenConnection
{
public:
    explicit ScreenConnection(plat::Screen* screen) : m_Screen(screen) {}

    // Stores both and puts the surface connection on a layer of the view's size at the screen's scale.
    void CreateWithWindowAndView(std::shared_ptr<plat::Window> window, std::shared_ptr<plat::View> view);
    // For a screen other than the main one: a window with the screen's bounds and a rendering view.
    void CreateView(bool show);

    plat::Screen* GetScreen() const { return m_Screen; }
    const std::shared_ptr<plat::Window>& GetWindow() const { return m_Window; }
    const std::shared_ptr<plat::View>& GetView() const { return m_View; }
    // Null until the view exists.
    plat::DisplayConnection* GetConnection() const { return m_Connection.get(); }
    // The surface record, null until rendering was set up.
    plat::OrlenDisplaySurfaceGLES* GetSurface() const { return m_Connection ? m_Connection->GetSurfaceGLES() : nullptr; }
    void RequestRenderingResolution(double width, double height);

private:
    plat::Screen* m_Screen;
    std::shared_ptr<plat::Window> m_Window;
    std::shared_ptr<plat::View> m_View;
    std::unique_ptr<plat::DisplayConnection> m_Connection;
};

// One connection per connected screen; follows screens coming and going, runs frame start, frame
// end and present over every display that has a surface, and tells the engine which displays
// exist. One per process, main thread only.
class DisplayManager
{
public:
    // Creates the manager; a second call is refused with its assertion message.
    static void Initialize();
    // Created on first use.
    static DisplayManager& Instance();
    static bool Exists();
    // Every display's buffers and engine surfaces go, their contexts stay: at shutdown, before the
    // device, which then releases its own objects in the main display's context.
    static void ReleaseRendering();
    // The manager and its connections go (after the device at shutdown, and in tests).
    static void Destroy();

    ~DisplayManager();

    ScreenConnection* GetMainDisplay() const { return m_MainDisplay; }
    int GetDisplayCount() const { return int(m_Connections.size()); }
    bool IsDisplayAvailable(const plat::Screen* screen) const { return GetDisplay(screen) != nullptr; }
    ScreenConnection* GetDisplay(const plat::Screen* screen) const;
    void RegisterScreen(plat::Screen* screen);
    // The connections whose surface record exists.
    void EnumerateDisplays(const std::function<void(ScreenConnection&)>& block) const;
    // Only the Metal surfaces have frames to begin and end.
    void StartFrameRendering() {}
    void EndFrameRendering() {}
    void Present();
    void ScreenDidConnect(plat::Screen* screen);
    void ScreenDidDisconnect(plat::Screen* screen);
    void UpdateDisplayListInOrlen();

private:
    DisplayManager();
    std::vector<std::unique_ptr<ScreenConnection>> m_Connections;
    ScreenConnection* m_MainDisplay = nullptr;
};

// The engine's Display support, with the screen as display handle.
int OrlenGetDisplayCount();
bool OrlenIsDisplayAvailable(const plat::Screen* screen);
// A view and a surface for a display that has none (the main one has them from launch).
void OrlenEnsureDisplayRendering(ScreenConnection& connection);
// The system size answers both the system-size and the rendering-size query.
void OrlenGetDisplaySystemSize(const plat::Screen* screen, int* width, int* height);
void OrlenGetDisplayBuffers(const plat::Screen* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth);
void OrlenSetDisplayRenderingSize(const plat::Screen* screen, int width, int height);
plat::GLContext* OrlenMainSurfaceContext();
void OrlenStartDisplayFrames();
// Sets the displays-changed flag and hands the engine the screens that have a connection.
void OrlenUpdateDisplayList(DisplayManager& manager);
int OrlenActivateDisplay();
int OrlenSetDisplayParams();
int OrlenRelativeMouseAt(int* x, int* y);
// Only display 0 is active: cameras aimed at others are not rendered.
bool OrlenIsDisplayActive(int index);
void* OrlenTargetDisplaySurface();
