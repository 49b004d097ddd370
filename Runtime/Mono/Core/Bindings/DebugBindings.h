#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed Debug class. Main thread, or whichever thread the script logs
// from.

// The log entry point's mode word of a script log level: 0 log, 1 warning, 2 error, anything else
// (negative values too) an assert; every one carries the from-script bit.
uint32_t ScriptLogLevelToMode(int32_t level);
// The source position every script log entry carries.
inline constexpr const char* kScriptLogFile = "artifacts/generated/common/runtime/OrlenEngineDebugBindings.gen";
inline constexpr int kScriptLogLine = 64;

// The message goes unchanged to the log entry point with the context's instance ID (0 for none).
void Debug_CUSTOM_Internal_Log(int32_t level, ScriptingStringArg message, ScriptingObjectPtr context);
void Debug_CUSTOM_Internal_LogException(ScriptingExceptionPtr exception, ScriptingObjectPtr context);
