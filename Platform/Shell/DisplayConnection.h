#pragma once
#include <memory>
#include "Platform/Shell/DisplaySurface.h"

namespace plat
{
// Chooses the rendering API once at launch from the build's list (at most three are tried, in
// order): 2 and 3 by creating an OpenGL ES context (3 only from OS 7.0 on), 4 (Metal, from OS 8.0)
// only when a Metal system device exists, which it never does on this platform. The context
// made while choosing is kept as the main context.
int SelectRenderingAPI(const int* apis, int count, int osMajorVersion);
int OrlenSelectedRenderingAPI();
GLContext* OrlenSelectionContext();
// Back to no selection, releasing the selection context (tests).
void ResetRenderingAPISelection();

// One screen's surface record and the buffers behind it, created and recreated on request.
class DisplayConnection
{
public:
    // layer: the screen's headless layer (bounds in points and scale).
    explicit DisplayConnection(std::shared_ptr<HeadlessGLLayer> layer);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Creates the record for the selected API on first use, its context in the main context's share group.
    void InitRendering(GLContext* mainContext);
    // Brings the buffers in line with the request (which buffers are rebuilt: see the source).
    void RecreateSurface(const RenderingSurfaceParams& request);
    // The size is applied at the next present.
    void RequestRenderingResolution(double width, double height);
    // Prepare and present this display, then apply a pending resolution request.
    void Present(GLContext* mainContext);
    // The buffers and the engine's surfaces go; the record and its context stay (until the
    // destructor), so that the graphics device can still release its own objects in that context.
    void ReleaseRendering();

    OrlenDisplaySurfaceBase* GetSurface() const { return m_Surface.get(); }
    OrlenDisplaySurfaceGLES* GetSurfaceGLES() const;
    HeadlessGLLayer& GetLayer() const { return *m_Layer; }
    double GetScreenWidth() const { return m_ScreenWidth; }
    double GetScreenHeight() const { return m_ScreenHeight; }
    // What the last RecreateSurface rebuilt: bit 0 system, 1 target, 2 depth, 3 engine surfaces.
    int GetLastRebuildMask() const { return m_LastRebuildMask; }

private:
    std::shared_ptr<HeadlessGLLayer> m_Layer;
    std::unique_ptr<OrlenDisplaySurfaceGLES> m_Surface;
    bool m_NeedRecreateSurface = false;
    double m_RequestedWidth = -1.0;
    double m_RequestedHeight = -1.0;
    double m_ScreenWidth = 0.0;
    double m_ScreenHeight = 0.0;
    int m_LastRebuildMask = 0;
};
}
