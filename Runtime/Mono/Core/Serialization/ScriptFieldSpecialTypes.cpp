#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style)
{
    ScriptingClassPtr styleClass = GetCommonScriptingClasses().guiStyle;
    if (style == nullptr || styleClass == nullptr)
        return;
    const ScriptingMethod method = FindScriptingMethodInHierarchy(styleClass, "InternalOnAfterDeserialize", kScriptingMethodRefuseStatic);
    if (method.IsNull())
        return;
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    InvokeScriptingMethod(method, style, none, &exception, 0);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}
