/*
 * Keeps the one screen manager and the parts of its behaviour that platforms share. Resolution
 * requests are only stored when made; UpdateResolution later fills the gaps with current values
 * and applies them. CreateScreenManager takes the installed factory's object or builds a
 * fixed-size one, and remembers which, because ReleaseScreenManager must free each kind
 * differently. The blit-texture binder works through the same pointer and gives 0 while there is
 * no manager.
 */
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <iterator>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Player/Loop/LowerResBlitTexture.h"

ORLEN_DEFINE_HOOK_SLOT(ScreenManagerFactory, ScreenManagerFactory)
ORLEN_DEFINE_HOOK_SLOT(AttemptDeviceRotationCallback, AttemptDeviceRotationCallback)

namespace
{
ScreenManager* gScreenManager = nullptr;
// The factory's object is the factory's to allocate; ours comes from the memory manager.
bool gScreenManagerIsOwnLeastForm = false;
} // namespace

TextureID BindNativeToScreenBlitTexture(intptr_t nativeTexture, int width, int height, int renderingAPI)
{
    if (gScreenManager == nullptr)
        return 0;
    LowerResBlitTexture& texture = GetLowerResBlitTexture(*gScreenManager);
    BindNativeToBlitTexture(texture, renderingAPI, nativeTexture, width, height);
    return texture.GetTextureID();
}

ScreenManager::~ScreenManager()
{
    // The texture is an engine object, so it goes through DestroyObject and not a plain delete.
    if (m_LowerResBlitTexture != nullptr)
        DestroyObject(m_LowerResBlitTexture);
}

void ScreenManager::RequestResolution(int width, int height, int fullscreen, int refreshRate)
{
    // A second request before the update replaces the first entirely, including values the first
    // had set and the second leaves at -1.
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::UpdateResolution()
{
    if (m_RequestedWidth == -1 && m_RequestedHeight == -1 && m_RequestedFullscreen == -1 && m_RequestedRefreshRate == -1)
        return false;
    // Each -1 takes the present value. On a 1024 x 768 screen a request of (800, -1, 1, -1)
    // becomes 800 x 768, fullscreen, at the current rate.
    const int width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    const int height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    const bool fullscreen = m_RequestedFullscreen != -1 ? m_RequestedFullscreen == 1 : GetFullscreen();
    const int rate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolutionAndRate().refreshRate;
    SetResolutionImmediate(width, height, fullscreen, rate);
    // Back to -1 whatever SetResolutionImmediate returned, so a request is tried once and the next
    // update returns false.
    m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
    return true;
}

void ScreenManager::SetLockCursor(bool locked)
{
    m_CursorLocked = locked;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetAllowedAutorotation(int bit, bool allowed)
{
    // bit is a mask and not a position: with 1 and 4 allowed the set is 5, and disallowing 1
    // leaves 4.
    if (allowed)
        m_AllowedOrientations |= bit;
    else
        m_AllowedOrientations &= ~bit;
    // Called after the set is updated, so that the platform reads the new value.
    if (AttemptDeviceRotationCallback attempt = GetAttemptDeviceRotationCallback())
        attempt();
}


void ReleaseCursorState(ScreenManager& manager, bool flag)
{
    manager.SetCursorStateFlag(flag);
    if (!flag)
        manager.SetPlatformFlag1(false);
}

void CreateScreenManager()
{
    if (gScreenManager != nullptr)
        return;
    // A factory takes precedence over the fixed-size screen. If it returns null, no manager exists
    // and a later call tries again.
    if (GetScreenManagerFactory() != nullptr)
    {
        gScreenManager = GetScreenManagerFactory()();
        gScreenManagerIsOwnLeastForm = false;
        return;
    }
    gScreenManager = ORLEN_NEW(FixedSizeScreenManager, kMemManager)(1024, 768);
    gScreenManagerIsOwnLeastForm = true;
}

void ReleaseScreenManager()
{
    if (gScreenManager == nullptr)
        return;
    // The memory manager's object must go back under its own label, while a factory's object must
    // have come from plain new.
    if (gScreenManagerIsOwnLeastForm)
        ORLEN_DELETE(gScreenManager, kMemManager);
    else
        delete gScreenManager;
    gScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return gScreenManager;
}

ScreenOrientation ScreenOrientationForSetting(int setting)
{
    // The landscape entries are crossed, so adding 1 to the setting would not do: setting 2 gives
    // kLandscapeRight (4) and setting 3 gives kLandscapeLeft (3).
    static constexpr ScreenOrientation kForSetting[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft, kAutoRotation};
    return setting >= 0 && setting < int(std::size(kForSetting)) ? kForSetting[setting] : kOrientationUnknown;
}
