#include "Runtime/Mono/ScriptingExceptionLog.h"
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"

namespace
{
// Exceptions thrown by managed code have no native source position.
constexpr const char* kManagedExceptionFile = "currently not available on vexcode";
constexpr int kManagedExceptionLine = -1;
}

void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const char* prefix)
{
    // Callers may pass on an exception slot that was never filled; nothing is logged then.
    if (exception == nullptr)
        return;
    // A null prefix counts as empty. No separator is added after the prefix, so it has to bring
    // its own.
    std::string message = prefix != nullptr ? prefix : "";
    message += GetScriptingClassName(GetScriptingObjectClass(exception));
    message += ": ";
    message += GetScriptingExceptionMessage(exception);
    LogMessageSink(message.c_str(), 0, kManagedExceptionFile, kManagedExceptionLine, kLogModeManagedException,
                   instanceID, 0, 0);
}
