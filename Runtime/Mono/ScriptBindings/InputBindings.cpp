/*
 * Answers the input queries of scripts from the input manager and the touch table, keeping no
 * state between calls. The calls that need the manager test its pointer first and fall back to a
 * neutral value, or drop the setting, when it is null; the touch and mouse-present calls make no
 * such test. Bad button and touch indices become managed argument exceptions.
 */
#include "Runtime/Mono/ScriptBindings/InputBindings.h"
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/InputScriptingCalls.h"

namespace
{
// Before any manager is asked: a bad button raises whether or not the manager exists.
void CheckScriptMouseButton(int button)
{
    if (!InputManager::IsMouseButtonIndexValid(button))
        RaiseArgumentException("Invalid mouse button index.");
}
} // namespace

float Input_CUSTOM_GetAxisRaw(ScriptingStringArg axisName)
{
    // Tested before the name is converted, so without a manager the string is not looked at.
    if (GetInputManagerPtr() == nullptr)
        return 0.0f;
    return Input_GetAxisRaw(axisName.ToUtf8());
}

bool Input_CUSTOM_GetButtonDown(ScriptingStringArg buttonName)
{
    if (GetInputManagerPtr() == nullptr)
        return false;
    return Input_GetButtonDown(buttonName.ToUtf8());
}

bool Input_CUSTOM_GetMouseButton(int button)
{
    CheckScriptMouseButton(button);
    // The null test stands first in the && so that the manager is queried only when it exists.
    return GetInputManagerPtr() != nullptr && Input_GetMouseButton(button);
}

bool Input_CUSTOM_GetMouseButtonDown(int button)
{
    CheckScriptMouseButton(button);
    return GetInputManagerPtr() != nullptr && Input_GetMouseButtonDown(button);
}

bool Input_CUSTOM_GetMouseButtonUp(int button)
{
    CheckScriptMouseButton(button);
    return GetInputManagerPtr() != nullptr && Input_GetMouseButtonUp(button);
}

void Input_CUSTOM_INTERNAL_get_mousePosition(Vector3f& value)
{
    value = GetInputManagerPtr() != nullptr ? Input_GetMousePosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void Input_CUSTOM_INTERNAL_get_mouseScrollDelta(Vector2f& value)
{
    value = GetInputManagerPtr() != nullptr ? Input_GetMouseScrollDelta() : Vector2f(0.0f, 0.0f);
}

bool Input_Get_Custom_PropMousePresent()
{
    return Input_GetMousePresent();
}

ScriptTouch Input_CUSTOM_GetTouch(int index)
{
    // With 2 touches, indices 0 and 1 pass while -1 and 2 raise; with no touches each index
    // raises.
    if (index < 0 || index >= GetTouchCount())
        RaiseArgumentException("Index out of bounds.");
    ScriptTouch touch{};
    // The index has already been checked against the count, so a refusal here means that the table
    // and its count disagree, which is reported as an internal error and not as the script's
    // mistake.
    if (!GetTouch(index, touch))
        RaiseOrlenException("Internal error.");
    return touch;
}

int Input_Get_Custom_PropTouchCount()
{
    return GetTouchCount();
}

void Input_Set_Custom_PropImeCompositionMode(int mode)
{
    if (GetInputManagerPtr() != nullptr)
        Input_SetIMECompositionMode(mode);
}

ScriptingStringPtr Input_Get_Custom_PropCompositionString()
{
    // Scripts get an empty string and not null, so they can read its length without a test.
    if (GetInputManagerPtr() == nullptr)
        return NewScriptingString("");
    return NewScriptingString(GetInputManager().compositionString.c_str());
}

void Input_CUSTOM_INTERNAL_set_compositionCursorPos(const Vector2f& value)
{
    if (GetInputManagerPtr() != nullptr)
        Input_SetCompositionCursorPos(value);
}
