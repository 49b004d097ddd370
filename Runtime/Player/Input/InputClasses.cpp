/*
 * Registers the input class once per process; the flag is set before registration, so later calls
 * return early.
 */
#include "Runtime/Player/Input/InputClasses.h"
#include <utility>
#include "Runtime/Player/Input/InputManager.h"

void RegisterInputClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_InputManager();
}
