/*
 * Passes the native display pointers to the managed display list as an IntPtr array; an exception
 * thrown by the managed method is logged here and goes no further.
 */
#include "Runtime/Mono/ScriptObjects/ManagedDisplayList.h"
#include "Runtime/Mono/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"

void RecreateManagedDisplayList(const std::vector<const void*>& displays)
{
    if (!IsScriptingRuntimeRunning())
        return;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // Both handles are needed: the class to create the array and the method to receive it. Either
    // may be null when the class lookup found nothing.
    if (common.recreateDisplayList.method == nullptr || common.intPtr == nullptr)
        return;
    const int elementSize = int(sizeof(void*));
    // An empty list still makes the call, with an array of length 0.
    ScriptingArrayPtr handles = NewScriptingArray(common.intPtr, elementSize, int(displays.size()));
    for (size_t i = 0; i < displays.size(); ++i)
        *static_cast<const void**>(GetScriptingArrayElementPtr(handles, int(i), elementSize)) = displays[i];
    ScriptingArguments arguments;
    arguments.AddArray(handles);
    ScriptingExceptionPtr exception = nullptr;
    InvokeScriptingMethod(common.recreateDisplayList, nullptr, arguments, &exception, 0);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}
