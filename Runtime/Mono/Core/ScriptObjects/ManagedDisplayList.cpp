/*
 * Copies the native handles into a new managed IntPtr array and passes it to a managed method,
 * logging an exception that the method throws.
 */
#include "Runtime/Mono/Core/ScriptObjects/ManagedDisplayList.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

void RecreateManagedDisplayList(const std::vector<const void*>& displays)
{
    if (!IsScriptingRuntimeRunning())
        return;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (common.recreateDisplayList.method == nullptr || common.intPtr == nullptr)
        return;
    const int elementSize = int(sizeof(void*));
    // An IntPtr element is as wide as a native pointer, so handles are stored unconverted: three
    // displays with 8-byte pointers fill 24 bytes. No displays still means a call, with an empty
    // array.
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
