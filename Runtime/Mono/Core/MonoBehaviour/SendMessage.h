#pragma once
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class GameObject;

// Calls the named method (an instance method with any parameter count) on every script behaviour
// of an active game object, in component order, with the argument (null for none); a method that
// returns an enumerator starts a coroutine. Stops at once, reporting success, when a receiver
// destroyed the game object. False when no behaviour had the method.
bool SendMessageToScripts(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
bool SendMessageToScriptsString(GameObject& gameObject, const std::string& methodName, ScriptingObjectPtr argument);
