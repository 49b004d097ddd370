/*
 * Answers script queries about the screen and the scene's fog and passes screen changes on to the
 * screen manager. The manager and the render settings are looked up afresh on each call, so no
 * pointer is held between calls and either may be absent. The autorotation properties share two
 * helpers that work on one bit of the allowed mask.
 */
#include "Runtime/Mono/ScriptBindings/ScreenBindings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Player/Loop/ScreenManager.h"

namespace
{
// Bits of the allowed-autorotation mask, in the order of the orientations 1 to 4.
constexpr int kAutorotatePortrait = 1;
constexpr int kAutorotatePortraitUpsideDown = 2;
constexpr int kAutorotateLandscapeLeft = 4;
constexpr int kAutorotateLandscapeRight = 8;

// With an allowed mask of 5 (4 + 1), bit 4 gives 5 & 4 = 4 and so true, while bit 2 gives 5 & 2 =
// 0 and so false.
bool AllowsAutorotation(int bit)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && (screen->GetAllowedOrientations() & bit) != 0;
}

// Hands over the bit and the flag instead of a new mask, so the mask is neither read nor rebuilt
// here.
void AllowAutorotation(int bit, bool allowed)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetAllowedAutorotation(bit, allowed);
}
} // namespace

int Screen_Get_Custom_PropWidth()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int Screen_Get_Custom_PropHeight()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float Screen_Get_Custom_PropDpi()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

// Getter and setter of a pair must use the same bit, or a script would read back another
// orientation than the one it set.
bool Screen_Get_Custom_PropAutorotateToPortrait() { return AllowsAutorotation(kAutorotatePortrait); }
void Screen_Set_Custom_PropAutorotateToPortrait(bool allowed) { AllowAutorotation(kAutorotatePortrait, allowed); }
bool Screen_Get_Custom_PropAutorotateToPortraitUpsideDown() { return AllowsAutorotation(kAutorotatePortraitUpsideDown); }
void Screen_Set_Custom_PropAutorotateToPortraitUpsideDown(bool allowed) { AllowAutorotation(kAutorotatePortraitUpsideDown, allowed); }
bool Screen_Get_Custom_PropAutorotateToLandscapeLeft() { return AllowsAutorotation(kAutorotateLandscapeLeft); }
void Screen_Set_Custom_PropAutorotateToLandscapeLeft(bool allowed) { AllowAutorotation(kAutorotateLandscapeLeft, allowed); }
bool Screen_Get_Custom_PropAutorotateToLandscapeRight() { return AllowsAutorotation(kAutorotateLandscapeRight); }
void Screen_Set_Custom_PropAutorotateToLandscapeRight(bool allowed) { AllowAutorotation(kAutorotateLandscapeRight, allowed); }

// The 0 given without a manager lies outside the orientations 1 to 4.
int Screen_Get_Custom_PropOrientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetScreenOrientation() : 0;
}

void Screen_Set_Custom_PropOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestOrientation(orientation);
}

void Screen_Set_Custom_PropSleepTimeout(int timeout)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetSleepTimeout(timeout);
}

// The fog getters fall back to the named defaults instead of 0 when there are no render settings.
int RenderSettings_Get_Custom_PropFogMode()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->m_FogMode : kDefaultFogMode;
}

float RenderSettings_Get_Custom_PropFogDensity()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->m_FogDensity : kDefaultFogDensity;
}

float RenderSettings_Get_Custom_PropFogStartDistance()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->m_LinearFogStart : kDefaultLinearFogStart;
}

float RenderSettings_Get_Custom_PropFogEndDistance()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->m_LinearFogEnd : kDefaultLinearFogEnd;
}
