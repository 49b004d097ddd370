#pragma once
#include <vector>

namespace plat
{
class GameController;
}

// Game controllers as joysticks: each frame every connected controller's sticks, pad and buttons
// become joystick axes and key states, the first controller being joystick 1. Main thread only.

// Loads the controller support once per process (it exists while the window layer is up).
void OrlenLoadGameControllerFramework();
// The connected controllers; none without support.
std::vector<plat::GameController*> OrlenGameControllers();
// Once per frame: every controller's axes and buttons; a pause press is button 0 held for one frame.
void OrlenReportGameControllers();
// A controller's pause button: toggles the pause flag of its index when the index is 0 to 3.
void OrlenControllerPausePressed(plat::GameController& controller);
// "joystick <n> button <b>" and "joystick button <b>" take the state.
void OrlenReportJoystickButton(int joystick, int button, bool pressed);
// The load not yet tried and the pause flags clear (tests).
void ResetGameControllerInput();
