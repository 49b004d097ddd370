#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class Object;

// The one way native code calls a managed method: a resolved method, an optional target (null for
// a static method), at most ten arguments and a fixed treatment of a thrown exception (stored,
// logged unless logExceptions is off, no result). A managed exception never propagates into native
// code. Built on the stack for one call; it allocates nothing except the managed strings it adds.
class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // Calls the method on `target` with no arguments, without conversion.
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exceptionOut);
    virtual bool CheckArguments() { return true; }
    ScriptingObjectPtr Invoke();

    ScriptingMethod method;
    ScriptingObjectPtr target = nullptr;
    // The context object of the exception's log entry.
    int logContextInstanceID = 0;
    bool logExceptions = true;
    // What the last call threw; null when it returned.
    ScriptingExceptionPtr exception = nullptr;

protected:
    ScriptingObjectPtr Finish(ScriptingObjectPtr result, ScriptingExceptionPtr thrown, ScriptingExceptionPtr* exceptionOut);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod method) : ScriptingInvocationNoArgs(method) {}
    // The method found by names in the opened assemblies (any parameter count); absent, without a
    // message, when there is none.
    ScriptingInvocation(const char* assembly, const char* nameSpace, const char* className, const char* methodName);
    // The first method of that name the class or a base class declares (any parameter count).
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    // Options bit 0: the runtime converts each argument (a managed object) to its parameter type.
    ScriptingObjectPtr InvokeWithOptions(ScriptingExceptionPtr* exceptionOut, int options);
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exceptionOut) override { return InvokeWithOptions(exceptionOut, 0); }
    ScriptingObjectPtr Invoke() { return ScriptingInvocationNoArgs::Invoke(); }
    // True when the argument count equals the method's parameter count.
    bool CheckArguments() override;
    // Calls only when CheckArguments holds; null otherwise.
    ScriptingObjectPtr InvokeChecked();
    // Drops the arguments the method has no parameters for.
    void TrimArgumentsToMethod();
    // For a method returning Boolean: true only when it returned true without throwing.
    bool InvokeBool();

    ScriptingArguments arguments;
};

// Calls the static method with the engine object's wrapper as its only argument (options 0).
ScriptingObjectPtr InvokeStaticWithObjectArgument(ScriptingMethod method, Object* object);
