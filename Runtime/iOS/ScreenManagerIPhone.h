#pragma once
#include "Runtime/Player/Loop/ScreenManager.h"

// The shell-side record of the main screen: the main view updates the system size and orientation
// whenever its size or orientation changes, and the shell reads the wanted rendering size and the
// requested orientation from it. Orientations: 1 portrait, 2 portrait upside down, 3 landscape
// left, 4 landscape right; a requested 5 is auto-rotation. One per process, main thread only.
struct IOSScreenState
{
    int systemWidth = 0;
    int systemHeight = 0;
    int width = 0;
    int height = 0;
    // ≤ 0: the native size.
    int requestedWidth = -1;
    int requestedHeight = -1;
    int orientation = 0;
    int requestedOrientation = 0;
};
IOSScreenState& GetIOSScreenState();
// Back to the state before the first layout (tests).
void ResetIOSScreenState();

// The platform's screen manager: sizes and orientation live in IOSScreenState.
class ScreenManagerIPhone : public ScreenManager
{
public:
    void RequestResolution(int width, int height, int fullscreen, int refreshRate) override;
    bool SetResolutionImmediate(int, int, bool, int) override { return true; }
    Resolution GetCurrentResolutionAndRate() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    float GetDPI() const override;
    // 15 while the idle timer runs, -1 while it is off.
    int GetSleepTimeout() const override;
    // -1 turns the idle timer off; anything else turns it on.
    void SetSleepTimeout(int timeout) override;
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override;
    // Refused: the view owns the orientation.
    void SetScreenOrientation(int orientation) override;
};

// The factory the player's composition installs with SetScreenManagerFactory.
ScreenManager* CreateScreenManagerIPhone();

// Turns the requested size to the orientation: only when both sides are at least 1.
void UpdateRequestedSizeForOrientation(int orientation);
// The view's pixel size and orientation; answers the orientation, corrected to the size's aspect.
int OrlenUpdateScreenSize(int width, int height, int orientation);
// The requested size where it is positive, else the system size, per side.
void OrlenGetRenderingResolution(int* width, int* height);
void SetScreenSize(int width, int height);
// 0 × 0: the native size.
void OrlenRequestRenderingResolution(unsigned width, unsigned height);
// The requested orientation, or the current one while auto-rotating.
int OrlenRequestedOrientation();
bool OrlenShouldAutorotate();
bool OrlenIsOrientationEnabled(int orientation);

// The player settings' allowed auto-rotations and default orientation (0 portrait, 1 upside down,
// 2 landscape right, 3 landscape left; others request nothing).
void ApplyAllowedOrientationsFromSettings(ScreenManager& manager);
void RequestDefaultOrientation(ScreenManager& manager, int setting);
bool OrlenDisableDepthAndStencil();
// The anti-aliasing count of the current quality level, or the default without quality settings;
// clamped to 0 to 4.
int OrlenQualityMSAASamples(int defaultSamples);
// The player's composition installs the current quality level's anti-aliasing count here (the
// quality settings lie below this library); null: the default counts.
void SetQualityAntiAliasingGetter(int (*getter)());
using QualityAntiAliasingGetter = int (*)();
QualityAntiAliasingGetter GetQualityAntiAliasingGetter();
int ClampQualityMSAASamples(int samples);
bool OrlenIsLinearColorSpace();
