/*
 * Keeps one process-wide record of the main screen and answers from it both the engine's
 * ScreenManager calls and the shell's Orlen functions. The engine writes wanted sizes and
 * orientations into the record; the view reports its real size through OrlenUpdateScreenSize,
 * which reconciles the two and sets the width and height that GetWidth and GetHeight return. The
 * requested size is turned to match the orientation whenever either changes. The record has no
 * lock, so it relies on calls coming from the main thread. The remaining functions pass player
 * settings on to the shell or the screen manager, with fallbacks when no settings exist.
 */
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <utility>
#include "Platform/Shell/DeviceInformation.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/iOS/PlatformUtilities.h"

ORLEN_DEFINE_HOOK_SLOT(QualityAntiAliasingGetter, QualityAntiAliasingGetter)

namespace
{
IOSScreenState gIOSScreenState;

// Resolves auto-rotation to a concrete orientation: with a request of 5 and the screen at 3 the
// answer is 3, while a request of 1 is answered as 1 whatever the screen shows.
int EffectiveRequestedOrientation()
{
    const IOSScreenState& state = gIOSScreenState;
    return state.requestedOrientation == 5 ? state.orientation : state.requestedOrientation;
}
} // namespace

IOSScreenState& GetIOSScreenState() { return gIOSScreenState; }
// Assigns in place, so references handed out by GetIOSScreenState stay valid and see the defaults.
void ResetIOSScreenState() { gIOSScreenState = IOSScreenState(); }

void ScreenManagerIPhone::RequestResolution(int width, int height, int fullscreen, int refreshRate)
{
    ORLEN_ASSERT_MAIN_THREAD();
    ScreenManager::RequestResolution(width, height, fullscreen, refreshRate);
    gIOSScreenState.requestedWidth = width;
    gIOSScreenState.requestedHeight = height;
    // Must follow the two stores above, because it swaps them in place: 1136 x 640 requested while
    // portrait becomes 640 x 1136. The current width and height are not written here; they take
    // the request over at the next OrlenUpdateScreenSize.
    UpdateRequestedSizeForOrientation(EffectiveRequestedOrientation());
}

ScreenManager::Resolution ScreenManagerIPhone::GetCurrentResolutionAndRate() const
{
    // The rate is a constant 60, whatever refreshRate was requested.
    return {gIOSScreenState.width, gIOSScreenState.height, 60};
}

int ScreenManagerIPhone::GetWidth() const { return gIOSScreenState.width; }
int ScreenManagerIPhone::GetHeight() const { return gIOSScreenState.height; }
float ScreenManagerIPhone::GetDPI() const { return OrlenDeviceDPI(); }
int ScreenManagerIPhone::GetSleepTimeout() const { return IsIdleTimerEnabled() ? 15 : -1; }
// Only on or off survives, not the number of seconds: a timeout of 30 reads back as 15.
void ScreenManagerIPhone::SetSleepTimeout(int timeout) { SetIdleTimerEnabled(timeout != -1); }

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_RequestedOrientation = orientation;
    gIOSScreenState.requestedOrientation = orientation;
    // Auto-rotation names no side to fit, so the size is fitted to the orientation the screen has
    // now.
    UpdateRequestedSizeForOrientation(orientation == kAutoRotation ? gIOSScreenState.orientation : orientation);
}

int ScreenManagerIPhone::GetScreenOrientation() const { return gIOSScreenState.orientation; }

// Logs and changes nothing; the orientation in the record comes from OrlenUpdateScreenSize.
void ScreenManagerIPhone::SetScreenOrientation(int) { PrintfConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n"); }

ScreenManager* CreateScreenManagerIPhone() { return new ScreenManagerIPhone(); }

// Swaps only when the sides contradict the orientation, so repeated calls do not flip the size
// back. A square size, or an orientation that is neither portrait nor landscape, leaves it as it
// is.
void UpdateRequestedSizeForOrientation(int orientation)
{
    IOSScreenState& state = gIOSScreenState;
    if (state.requestedWidth < 1 || state.requestedHeight < 1)
        return;
    const bool portrait = IsPortraitOrientation(orientation);
    const bool landscape = IsLandscapeOrientation(orientation);
    if ((portrait && state.requestedHeight < state.requestedWidth) || (landscape && state.requestedWidth < state.requestedHeight))
        std::swap(state.requestedWidth, state.requestedHeight);
}

// Records the raw report first, then corrects the orientation, and only then derives the sizes
// from it. A 1024 x 768 view reported as portrait (1) is recorded and answered as landscape left
// (3); a 768 x 1024 view reported as landscape left becomes upside down (2).
int OrlenUpdateScreenSize(int width, int height, int orientation)
{
    IOSScreenState& state = gIOSScreenState;
    state.systemWidth = width;
    state.systemHeight = height;
    state.orientation = orientation;
    // With an unknown orientation the system size is already stored, but width, height and the
    // requested values keep what they had.
    if (orientation == kOrientationUnknown)
        return kOrientationUnknown;
    // A size that contradicts the orientation turns it a quarter onward: portrait, landscape left,
    // upside down, landscape right.
    if (height < width && IsPortraitOrientation(orientation))
        state.orientation = orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    else if (width < height && IsLandscapeOrientation(orientation))
        state.orientation = orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    UpdateRequestedSizeForOrientation(state.orientation);
    // A fixed request is replaced by what the view really shows; auto-rotation stays 5, or
    // OrlenShouldAutorotate would turn false after the first layout.
    if (state.requestedOrientation != kAutoRotation)
        state.requestedOrientation = state.orientation;
    // Read after the turn above, so the sides are already in the right order. The initial -1 x -1
    // request on a 640 x 1136 view gives 640 x 1136.
    state.width = state.requestedWidth > 0 ? state.requestedWidth : state.systemWidth;
    state.height = state.requestedHeight > 0 ? state.requestedHeight : state.systemHeight;
    return state.orientation;
}

void OrlenGetRenderingResolution(int* width, int* height)
{
    const IOSScreenState& state = gIOSScreenState;
    *width = state.requestedWidth > 0 ? state.requestedWidth : state.systemWidth;
    *height = state.requestedHeight > 0 ? state.requestedHeight : state.systemHeight;
}

// Overrides the current size without touching the requested one, so the next OrlenUpdateScreenSize
// computes it anew.
void SetScreenSize(int width, int height)
{
    gIOSScreenState.width = width;
    gIOSScreenState.height = height;
    // Cameras with an implicit aspect follow the new size.
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->UpdateImplicitAspects();
}

void OrlenRequestRenderingResolution(unsigned width, unsigned height)
{
    if (width != 0 && height != 0)
        PrintfConsole("Requesting Resolution: %ux%u\n", width, height);
    else
        PrintfConsole("Requesting Native Resolution\n");
    // Without a screen manager the request is dropped after the log line. A 0 x 0 request
    // overwrites an earlier one, and since 0 is not positive the system size applies again.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(int(width), int(height), 1, -1);
}

int OrlenRequestedOrientation() { return EffectiveRequestedOrientation(); }

bool OrlenShouldAutorotate() { return gIOSScreenState.requestedOrientation == kAutoRotation; }

bool OrlenIsOrientationEnabled(int orientation)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // The range test comes before the shift, so an orientation of 0 never shifts by -1. Landscape
    // left (3) tests bit 1 << 2, which is 4.
    return screen != nullptr && orientation >= kPortrait && orientation <= kLandscapeRight && (screen->GetAllowedOrientations() & (1 << (orientation - 1))) != 0;
}

void ApplyAllowedOrientationsFromSettings(ScreenManager& manager)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    // The first arguments are the same bits OrlenIsOrientationEnabled tests: 1 << (orientation -
    // 1), so landscape left is 4 and landscape right is 8.
    manager.SetAllowedAutorotation(1, settings->m_AllowedAutorotateToPortrait);
    manager.SetAllowedAutorotation(2, settings->m_AllowedAutorotateToPortraitUpsideDown);
    manager.SetAllowedAutorotation(8, settings->m_AllowedAutorotateToLandscapeRight);
    manager.SetAllowedAutorotation(4, settings->m_AllowedAutorotateToLandscapeLeft);
}

void RequestDefaultOrientation(ScreenManager& manager, int setting)
{
    // Auto-rotation is the shell's to request, once it has applied the allowed set.
    const ScreenOrientation orientation = ScreenOrientationForSetting(setting);
    if (orientation != kOrientationUnknown && orientation != kAutoRotation)
        manager.RequestOrientation(orientation);
}

bool OrlenDisableDepthAndStencil()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->m_DisableDepthAndStencilBuffers;
}

// Limits the range without rounding to a power of two: -1 gives 0, 8 gives 4 and 3 stays 3.
int ClampQualityMSAASamples(int samples) { return samples < 0 ? 0 : (samples > 4 ? 4 : samples); }

int OrlenQualityMSAASamples(int defaultSamples)
{
    const QualityAntiAliasingGetter getter = GetQualityAntiAliasingGetter();
    // The fallback is clamped as well: a default of 8 with no getter installed gives 4.
    return ClampQualityMSAASamples(getter != nullptr ? getter() : defaultSamples);
}

bool OrlenIsLinearColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->m_ActiveColorSpace == 1;
}
