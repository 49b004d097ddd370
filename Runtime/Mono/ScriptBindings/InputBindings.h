#pragma once
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/iOS/TouchInput.h"

// The internal calls of the managed Input, over the input manager of slot 1 and the frame's touch
// table. Before the global managers exist the manager's values read as nothing pressed, no axes
// and the pointer at the origin, and what scripts set is dropped. They never log. Main thread.

float Input_CUSTOM_GetAxisRaw(ScriptingStringArg axisName);
bool Input_CUSTOM_GetButtonDown(ScriptingStringArg buttonName);
// Buttons 0-6; any other (negative ones too) raises ArgumentException "Invalid mouse button index.".
bool Input_CUSTOM_GetMouseButton(int button);
bool Input_CUSTOM_GetMouseButtonDown(int button);
bool Input_CUSTOM_GetMouseButtonUp(int button);
void Input_CUSTOM_INTERNAL_get_mousePosition(Vector3f& value);
void Input_CUSTOM_INTERNAL_get_mouseScrollDelta(Vector2f& value);
bool Input_Get_Custom_PropMousePresent();
// An index outside the table raises ArgumentException "Index out of bounds.".
ScriptTouch Input_CUSTOM_GetTouch(int index);
int Input_Get_Custom_PropTouchCount();
void Input_Set_Custom_PropImeCompositionMode(int mode);
ScriptingStringPtr Input_Get_Custom_PropCompositionString();
void Input_CUSTOM_INTERNAL_set_compositionCursorPos(const Vector2f& value);
