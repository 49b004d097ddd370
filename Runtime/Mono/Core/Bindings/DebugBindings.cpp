/*
 * Forwards script log messages and exceptions to the engine's log, tagged with the context
 * object's instance ID.
 */
#include "Runtime/Mono/Core/Bindings/DebugBindings.h"
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"

uint32_t ScriptLogLevelToMode(int32_t level)
{
    // The unsigned cast sends negative levels to the default case: -1 becomes 4294967295 and
    // yields 0x204000.
    switch (static_cast<uint32_t>(level))
    {
        case 0: return 0x4400;
        case 1: return 0x4200;
        case 2: return 0x4100;
        default: return 0x204000;
    }
}

void Debug_CUSTOM_Internal_Log(int32_t level, ScriptingStringArg message, ScriptingObjectPtr context)
{
    // Kept in a local because the sink receives a pointer into this string.
    const std::string text = message.ToUtf8();
    LogMessageSink(text.c_str(), 0, kScriptLogFile, kScriptLogLine, ScriptLogLevelToMode(level),
                   GetInstanceIDFromScriptingWrapper(context), 0, 0);
}

void Debug_CUSTOM_Internal_LogException(ScriptingExceptionPtr exception, ScriptingObjectPtr context)
{
    LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(context), "");
}
