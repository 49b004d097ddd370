#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed Application class that need nothing above the scripting
// library (the others live in the script bindings library). Main thread.

bool Application_Get_Custom_PropIsPlaying();
bool Application_Get_Custom_PropIsEditor();
// The application folder with "Data" appended.
ScriptingStringPtr Application_Get_Custom_PropDataPath();
// The engine build's version.
ScriptingStringPtr Application_Get_Custom_PropOrlenVersion();
