/*
 * Answers the camera code's questions about screen size, displays and preferences through one
 * static object that is put into the ICameraPlatform slot. Nothing is cached: each call asks the
 * screen manager, the shell or the preferences again.
 */
#include "Runtime/iOS/CameraPlatformIPhone.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/iOS/Preferences.h"

namespace
{
class CameraPlatformIPhone : public ICameraPlatform
{
public:
    int GetScreenWidth() const override
    {
        // Without a screen manager the width is 0, and the height below likewise, so callers must
        // cope with an empty screen.
        const ScreenManager* screen = GetScreenManagerPtr();
        return screen != nullptr ? screen->GetWidth() : 0;
    }
    int GetScreenHeight() const override
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        return screen != nullptr ? screen->GetHeight() : 0;
    }
    // One display connection per screen of the shell.
    int GetDisplayCount() const override { return int(plat::Screen::GetScreens().size()); }
    int GetPreferenceInt(const char* key, int defaultValue) const override { return GetPrefInt(key, defaultValue); }
};

CameraPlatformIPhone gCameraPlatformIPhone;

} // namespace

void InstallCameraPlatform()
{
    SetICameraPlatform(&gCameraPlatformIPhone);
}

void UninstallCameraPlatform()
{
    // Clears the slot only while this object is in it, so another platform set in the meantime
    // stays.
    if (GetICameraPlatform() == &gCameraPlatformIPhone)
        SetICameraPlatform(nullptr);
}
