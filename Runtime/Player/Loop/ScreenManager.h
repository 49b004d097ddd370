#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class LowerResBlitTexture;

// The engine's one owner of the screen: its size, pending resolution requests, cursor flags, the
// sleep timeout and the orientation. Scripts reach it through the Screen class and the player loop
// applies a pending resolution request once per frame. The platform's own manager derives from
// it; the app shell installs a factory for it before the engine starts. Created by engine
// initialisation, deleted at shutdown. Main thread only.
class ScreenManager
{
public:
    struct Resolution
    {
        int width = 0;
        int height = 0;
        int refreshRate = 0;
    };

    ScreenManager() = default;
    // Destroys the blit texture with the manager.
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stored until the next UpdateResolution; -1 keeps that value.
    virtual void RequestResolution(int width, int height, int fullscreen, int refreshRate);
    // Applies a pending request through SetResolutionImmediate; true when there was one.
    virtual bool UpdateResolution();
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) { return false; }
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const { return GetCurrentResolutionAndRate(); }
    virtual Resolution GetCurrentResolutionAndRate() const { return {GetWidth(), GetHeight(), 0}; }
    virtual bool GetShowCursor() const { return m_ShowCursor; }
    virtual void SetShowCursor(bool show) { m_ShowCursor = show; }
    virtual bool GetPlatformFlag1() const { return false; }
    virtual void SetPlatformFlag1(bool) {}
    virtual bool GetPlatformFlag2() const { return true; }
    virtual void SetPlatformFlag2(bool) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual bool GetPlatformFlag3() const { return true; }
    virtual void SetPlatformFlag3(bool) {}
    virtual bool GetLockCursor() const { return m_CursorLocked; }
    // Stores the flag, then shows the cursor as it is shown now (the platform re-applies it).
    virtual void SetLockCursor(bool locked);
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual float GetDPI() const { return 0.0f; }
    virtual bool GetFullscreen() const { return m_Fullscreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual bool GetPlatformFlag4() const { return false; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // bit: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape right.
    virtual void SetAllowedAutorotation(int bit, bool allowed);

    // Whether the pointer is on the screen, as the player loop last found it.
    virtual void SetCursorInsideScreen(bool inside) { m_CursorInsideScreen = inside; }
    bool GetCursorInsideScreen() const { return m_CursorInsideScreen; }

    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    int GetAllowedOrientations() const { return m_AllowedOrientations; }
    bool GetCursorStateFlag() const { return m_CursorStateFlag; }
    void SetCursorStateFlag(bool flag) { m_CursorStateFlag = flag; }
    // Null until GetLowerResBlitTexture made it; the manager owns it from then on.
    LowerResBlitTexture* GetLowerResBlitTexturePtr() const { return m_LowerResBlitTexture; }
    void SetLowerResBlitTexture(LowerResBlitTexture* texture) { m_LowerResBlitTexture = texture; }

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullscreen = -1;
    int m_RequestedRefreshRate = -1;
    bool m_CursorStateFlag = true;
    bool m_CursorLocked = false;
    bool m_Fullscreen = false;
    int m_AllowedOrientations = 0;
    int m_ScreenOrientation = 1;
    int m_RequestedOrientation = 0;

private:
    bool m_ShowCursor = true;
    bool m_CursorInsideScreen = false;
    LowerResBlitTexture* m_LowerResBlitTexture = nullptr;
};

// A screen of a fixed size: the manager of a player without the app shell (batch mode, tests).
class FixedSizeScreenManager : public ScreenManager
{
public:
    FixedSizeScreenManager(int width, int height) : m_Width(width), m_Height(height) {}
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }

private:
    int m_Width;
    int m_Height;
};

// Screen orientations as scripts and the shell number them.
enum ScreenOrientation : int
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};
inline bool IsPortraitOrientation(int orientation) { return orientation == kPortrait || orientation == kPortraitUpsideDown; }
inline bool IsLandscapeOrientation(int orientation) { return orientation == kLandscapeLeft || orientation == kLandscapeRight; }
// The player settings' default orientation (0 portrait, 1 portrait upside down, 2 landscape right,
// 3 landscape left, 4 auto-rotation) as a screen orientation; kOrientationUnknown for any other.
ScreenOrientation ScreenOrientationForSetting(int setting);

// Asks the platform to look at the device orientation again after the allowed set changed;
// the player's composition installs the app shell's (nothing without one).
void SetAttemptDeviceRotationCallback(void (*callback)());
using AttemptDeviceRotationCallback = void (*)();
AttemptDeviceRotationCallback GetAttemptDeviceRotationCallback();

// Stores the flag; false also clears platform flag 1. The player calls it with false when it
// pauses and when it quits.
void ReleaseCursorState(ScreenManager& manager, bool flag);

using ScreenManagerFactory = ScreenManager* (*)();
// Null gives a fixed-size screen at the player settings' default size (1024 x 768).
void SetScreenManagerFactory(ScreenManagerFactory factory);
ScreenManagerFactory GetScreenManagerFactory();

void CreateScreenManager();
void ReleaseScreenManager();
// The device's blit-texture binder over the screen manager's blit texture (0 without a screen
// manager); the player's composition installs it.
TextureID BindNativeToScreenBlitTexture(intptr_t nativeTexture, int width, int height, int renderingAPI);
// Null before engine initialisation and after shutdown.
ScreenManager* GetScreenManagerPtr();
