/*
 * Calls managed methods for native code and turns every outcome into a result or a stored
 * exception. Both Invoke forms run the method through the scripting backend and hand over to
 * Finish, which alone records, logs and reports what was thrown. The remaining methods check or
 * trim the arguments beforehand or interpret the result.
 */
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include <algorithm>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

// The exception goes to the caller and into the exception member, which is overwritten by each
// call, so a successful one clears it. After a throw the result is dropped and null returned.
// exceptionOut must not be null.
ScriptingObjectPtr ScriptingInvocationNoArgs::Finish(ScriptingObjectPtr result, ScriptingExceptionPtr thrown,
                                                     ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = thrown;
    exception = thrown;
    if (thrown == nullptr)
        return result;
    if (logExceptions)
        LogScriptingException(thrown, logContextInstanceID, "");
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(method, target, none, &thrown);
    return Finish(result, thrown, exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke()
{
    // The local only satisfies the out parameter; the exception can still be read from the
    // exception member.
    ScriptingExceptionPtr ignored = nullptr;
    return Invoke(&ignored);
}

ScriptingInvocation::ScriptingInvocation(const char* assembly, const char* nameSpace, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethodByNames(assembly, nameSpace, className, methodName))
{
}

// A null class leaves the method empty, which CheckArguments later refuses. The -1 accepts any
// parameter count.
ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(klass != nullptr ? FindScriptingMethod(klass, methodName, -1) : ScriptingMethod{})
{
}

ScriptingObjectPtr ScriptingInvocation::InvokeWithOptions(ScriptingExceptionPtr* exceptionOut, int options)
{
    *exceptionOut = nullptr;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(method, target, arguments, &thrown, options);
    return Finish(result, thrown, exceptionOut);
}

bool ScriptingInvocation::CheckArguments()
{
    // The null test stands before the count so that an empty method is never asked for its
    // parameters.
    return ScriptingInvocationNoArgs::CheckArguments() && !method.IsNull() &&
           arguments.argumentCount == GetScriptingMethodParamCount(method.method);
}

ScriptingObjectPtr ScriptingInvocation::InvokeChecked()
{
    if (!CheckArguments())
        return nullptr;
    ScriptingExceptionPtr thrown = nullptr;
    return Invoke(&thrown);
}

void ScriptingInvocation::TrimArgumentsToMethod()
{
    // Arguments go from the end: three for a one-parameter method leave the first. Too few stay
    // too few.
    arguments.argumentCount = std::min(arguments.argumentCount, GetScriptingMethodParamCount(method.method));
}

bool ScriptingInvocation::InvokeBool()
{
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeWithOptions(&thrown, 0);
    // The result is a boxed Boolean, read as one byte; a null result counts as false.
    return thrown == nullptr && result != nullptr && *static_cast<const uint8_t*>(GetScriptingObjectUnboxedData(result)) != 0;
}

ScriptingObjectPtr InvokeStaticWithObjectArgument(ScriptingMethod method, Object* object)
{
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(object));
    ScriptingExceptionPtr thrown = nullptr;
    // A throw and a null return look the same to the caller; only the log tells them apart.
    return invocation.InvokeWithOptions(&thrown, 0);
}
