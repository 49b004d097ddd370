#pragma once

// The screen as the engine sees it: its size, a pending resolution change, cursor visibility and
// whether the pointer is on the screen. This least form keeps what it is told and reports the size
// it was made with; the app shell installs a factory for its own before the engine starts.
// Created by engine initialisation, deleted at shutdown. Main thread only.
class ScreenManager
{
public:
    ScreenManager(int width, int height) : m_Width(width), m_Height(height) {}
    virtual ~ScreenManager() = default;

    // Applies a pending resolution request; true when one was applied.
    virtual bool UpdateResolution() { return false; }
    virtual void SetShowCursor(bool show) { m_ShowCursor = show; }
    bool GetShowCursor() const { return m_ShowCursor; }
    virtual void SetCursorInsideScreen(bool inside) { m_CursorInsideScreen = inside; }
    bool GetCursorInsideScreen() const { return m_CursorInsideScreen; }
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual bool IsStereoscopic() const { return false; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }

private:
    int m_Width;
    int m_Height;
    int m_RequestedOrientation = -1;
    bool m_ShowCursor = true;
    bool m_CursorInsideScreen = false;
};

using ScreenManagerFactory = ScreenManager* (*)();
// Null gives the least form at the player settings' default size (1024 x 768).
void SetScreenManagerFactory(ScreenManagerFactory factory);

void CreateScreenManager();
void ReleaseScreenManager();
// Null before engine initialisation and after shutdown.
ScreenManager* GetScreenManagerPtr();
