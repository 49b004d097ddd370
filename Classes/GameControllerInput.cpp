#include "Classes/GameControllerInput.h"
#include <algorithm>
#include <cstdio>
#include "Classes/EngineEntryPoints.h"
#include "Platform/Shell/GameControllers.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
bool g_ControllerLoadTried = false;
// One per controller index 0 to 3; a fifth controller has none.
bool g_ControllerPauseFlags[4] = {};

// The joystick axis of a button: 1 while pressed.
void ReportControllerButton(int joystick, int button, float value)
{
    OrlenReportJoystickButton(joystick, button, value != 0.0f);
    OrlenSetJoystickAxis(joystick, button, value != 0.0f ? 1.0f : 0.0f);
}
}

void OrlenLoadGameControllerFramework()
{
    if (g_ControllerLoadTried)
        return;
    g_ControllerLoadTried = true;
    plat::LoadGameControllerSupport();
}

std::vector<plat::GameController*> OrlenGameControllers()
{
    if (!plat::IsGameControllerSupportLoaded())
        return {};
    return plat::GetGameControllers();
}

void OrlenControllerPausePressed(plat::GameController& controller)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const std::vector<plat::GameController*> controllers = OrlenGameControllers();
    const auto found = std::find(controllers.begin(), controllers.end(), &controller);
    const long index = found - controllers.begin();
    if (found != controllers.end() && index < 4)
        g_ControllerPauseFlags[index] = !g_ControllerPauseFlags[index];
}

void OrlenReportJoystickButton(int joystick, int button, bool pressed)
{
    ORLEN_ASSERT_MAIN_THREAD();
    char name[64];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    OrlenSetKeyState(OrlenKeyCodeForName(name), pressed);
    std::snprintf(name, sizeof(name), "joystick button %d", button);
    OrlenSetKeyState(OrlenKeyCodeForName(name), pressed);
}

void OrlenReportGameControllers()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (!plat::IsGameControllerSupportLoaded())
        return;
    plat::UpdateGameControllers();
    const std::vector<plat::GameController*> controllers = OrlenGameControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        plat::GameController& controller = *controllers[i];
        const int joystick = static_cast<int>(i) + 1;
        if (!controller.HasPauseHandler())
            controller.SetPauseHandler([](plat::GameController& pressed) { OrlenControllerPausePressed(pressed); });
        const plat::GameControllerState& state = controller.GetState();
        if (state.extended)
        {
            OrlenSetJoystickAxis(joystick, 0, state.leftX);
            OrlenSetJoystickAxis(joystick, 1, -state.leftY);
            OrlenSetJoystickAxis(joystick, 2, state.rightX);
            OrlenSetJoystickAxis(joystick, 3, -state.rightY);
        }
        else
        {
            OrlenSetJoystickAxis(joystick, 0, state.dpadX);
            OrlenSetJoystickAxis(joystick, 1, -state.dpadY);
        }
        ReportControllerButton(joystick, 4, state.dpadUp);
        ReportControllerButton(joystick, 5, state.dpadRight);
        ReportControllerButton(joystick, 6, state.dpadDown);
        ReportControllerButton(joystick, 7, state.dpadLeft);
        ReportControllerButton(joystick, 14, state.buttonA);
        ReportControllerButton(joystick, 13, state.buttonB);
        ReportControllerButton(joystick, 12, state.buttonY);
        ReportControllerButton(joystick, 15, state.buttonX);
        ReportControllerButton(joystick, 8, state.leftShoulder);
        ReportControllerButton(joystick, 9, state.rightShoulder);
        if (state.extended)
        {
            ReportControllerButton(joystick, 10, state.leftTrigger);
            ReportControllerButton(joystick, 11, state.rightTrigger);
        }
        bool paused = false;
        if (i < 4)
        {
            paused = g_ControllerPauseFlags[i];
            g_ControllerPauseFlags[i] = false;
        }
        OrlenReportJoystickButton(joystick, 0, paused);
    }
}

void ResetGameControllerInput()
{
    ORLEN_ASSERT_MAIN_THREAD();
    g_ControllerLoadTried = false;
    std::fill(std::begin(g_ControllerPauseFlags), std::end(g_ControllerPauseFlags), false);
}
