#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of Object and GameObject whose engine side lies above the scripting library.
// Main thread.

// Null for a kind that is no primitive.
ScriptingObjectPtr GameObject_CUSTOM_CreatePrimitive(int type);
// A null or dead object is ignored.
void Object_CUSTOM_DontDestroyOnLoad(ScriptingObjectPtr target);
