/*
 * Plain functions through which scripts read axes, buttons and the pointer, or store settings, by
 * forwarding to the global InputManager, which must exist by then. The mouse button calls check
 * their index first.
 */
#include "Runtime/Player/Input/InputScriptingCalls.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Player/Input/InputManager.h"

ORLEN_DEFINE_INTERFACE_SLOT(IScriptingArgumentErrors)

namespace
{
bool CheckMouseButtonArgument(int button)
{
    if (InputManager::IsMouseButtonIndexValid(button))
        return true;
    constexpr const char* kMessage = "Invalid mouse button index.";
    // An installed error interface turns a bad index into an argument exception; without one the
    // message goes to the log. If the raise returns, the caller gets false.
    if (IScriptingArgumentErrors* errors = GetIScriptingArgumentErrors())
        errors->RaiseArgumentException(kMessage);
    else
        ErrorString(kMessage);
    return false;
}
} // namespace

float Input_GetAxisRaw(const std::string& name)
{
    return GetInputManager().GetAxisRaw(name);
}

bool Input_GetButtonDown(const std::string& name)
{
    return GetInputManager().GetButtonDown(name);
}

bool Input_GetMouseButton(int button)
{
    // The check has to come first: index 7 would otherwise test key 323 + 7 = 330, a valid code
    // that is no mouse button.
    return CheckMouseButtonArgument(button) && GetInputManager().GetMouseButton(button);
}

bool Input_GetMouseButtonDown(int button)
{
    return CheckMouseButtonArgument(button) && GetInputManager().GetMouseButtonDown(button);
}

bool Input_GetMouseButtonUp(int button)
{
    return CheckMouseButtonArgument(button) && GetInputManager().GetMouseButtonUp(button);
}

Vector3f Input_GetMousePosition()
{
    const Vector2f& position = GetInputManager().mousePosition;
    // The pointer is two-dimensional, so z is always 0.
    return Vector3f(position.x, position.y, 0.0f);
}

Vector2f Input_GetMouseScrollDelta()
{
    return GetInputManager().mouseScrollDelta;
}

bool Input_GetMousePresent()
{
    // A constant answer that does not consult the manager.
    return false;
}

void Input_SetIMECompositionMode(int mode)
{
    GetInputManager().imeCompositionMode = mode;
}

std::string Input_GetCompositionString()
{
    return GetInputManager().compositionString;
}

void Input_SetCompositionCursorPos(const Vector2f& position)
{
    GetInputManager().compositionCursorPos = position;
}

void Application_Quit()
{
    // Only sets a flag, so the call returns and the calling script carries on.
    GetInputManager().quitRequested = 1;
}
