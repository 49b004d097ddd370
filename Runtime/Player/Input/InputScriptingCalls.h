#pragma once
#include <string>
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// Where the input calls of scripts report a bad argument: the scripting layer installs it and
// raises the managed ArgumentException with the message, which does not return to the caller.
// Without it the message is logged as an error and the call answers its default.
class IScriptingArgumentErrors
{
public:
    virtual ~IScriptingArgumentErrors() = default;
    virtual void RaiseArgumentException(const char* message) = 0;
};

IScriptingArgumentErrors* GetIScriptingArgumentErrors();
void SetIScriptingArgumentErrors(IScriptingArgumentErrors* errors);

// The native sides of the scripting API's input calls, over the input manager of slot 1 (which
// must exist). Names are UTF-8. Main thread only.
float Input_GetAxisRaw(const std::string& name);
bool Input_GetButtonDown(const std::string& name);
// Buttons 0-6; any other (negative ones too) reports "Invalid mouse button index.".
bool Input_GetMouseButton(int button);
bool Input_GetMouseButtonDown(int button);
bool Input_GetMouseButtonUp(int button);
Vector3f Input_GetMousePosition();
Vector2f Input_GetMouseScrollDelta();
// No mouse on this platform.
bool Input_GetMousePresent();
void Input_SetIMECompositionMode(int mode);
std::string Input_GetCompositionString();
void Input_SetCompositionCursorPos(const Vector2f& position);
void Application_Quit();
