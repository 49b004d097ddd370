#pragma once
#include "Runtime/Mono/Backend/ScriptingTypes.h"

// One log entry of type exception (mode kLogModeManagedException) for a managed exception that
// reached native code: "<exception class>: <message>", with `prefix` in front when it is not empty
// and `instanceID` as the context object. The managed stack trace joins the entry once the
// scripting API's stack-trace utility is loaded; until then the entry carries the message alone.
void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const char* prefix);
