/*
 * Adds the settings class to the class list once, however often registration is called.
 */
#include "Runtime/Player/Settings/PlayerSettingsClasses.h"
#include <utility>
#include "Runtime/Player/Settings/PlayerSettings.h"

void RegisterPlayerSettingsClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_PlayerSettings();
}
