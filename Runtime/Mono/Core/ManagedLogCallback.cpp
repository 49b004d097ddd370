#include "Runtime/Mono/Core/ManagedLogCallback.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
void CallManagedLogCallback(const char* message, const char* stackTrace, LogType type, bool onMainThread)
{
    // The scripts' callback builds managed strings: after an allocation failed it is not called.
    if (MemoryManager::IsReportingOutOfMemory())
        return;
    ScriptingMethod callback = GetCommonScriptingClasses().callLogCallback;
    if (callback.IsNull() || !IsScriptingRuntimeRunning() || GetCurrentScriptingThread() == nullptr)
        return;
    ScriptingInvocation invocation(callback);
    invocation.arguments.AddString(message);
    invocation.arguments.AddString(stackTrace);
    invocation.arguments.AddInt(static_cast<int>(type));
    invocation.arguments.AddBoolean(onMainThread);
    // A handler's exception could only be reported through the log that is delivering right now,
    // which drops it; it is not reported twice.
    invocation.logExceptions = false;
    invocation.Invoke();
}
} // namespace

void InstallManagedLogCallback()
{
    SetLogCallbackOnAnyThread(false);
    SetLogCallbackHook(&CallManagedLogCallback);
}

void RemoveManagedLogCallback()
{
    if (GetLogCallbackHook() == &CallManagedLogCallback)
        SetLogCallbackHook(nullptr);
}
