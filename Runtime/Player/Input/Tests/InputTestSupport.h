#pragma once
#include "Runtime/Player/Input/InputManager.h"

// A new input manager from code, not in any manager slot.
InputManager* NewInputManager();
