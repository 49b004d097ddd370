#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// Resources.Load: the entries of the path (ASCII letters in any case) in order; the first object
// whose wrapper is of the type, or the first component of the type on a game object stored there.
// A null type raises NullReferenceException "(null)". Main thread.
ScriptingObjectPtr Resources_CUSTOM_Load(ScriptingStringArg path, ScriptingObjectPtr systemType);
