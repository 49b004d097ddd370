#pragma once
#include <cstddef>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The native sides of the test scripts' internal calls (OrlenTests.Bindings), registered before the
// runtime starts.
void RegisterBindingTestCalls();

// The kinds OrlenTests.Bindings.Raising::Raise takes, in order.
enum BindingTestRaiseKind : int
{
    kRaiseNullReference,
    kRaiseIndexOutOfRange,
    kRaiseArgument,
    kRaiseSecurity,
    kRaiseOrlen,
    kRaiseManagedV,
    kRaiseNotNull,
    kRaiseForWrapper,
    kRaiseKindCount,
};

struct ScriptingArguments;

// A class of the test scripts' namespace OrlenTests.Bindings, or null.
ScriptingClassPtr BindingTestClass(const char* name);
// Invokes the static OrlenTests.Bindings.<className>::<methodName> with the arguments (no conversion);
// what it threw goes to `exception`.
ScriptingObjectPtr CallBindingStatic(const char* className, const char* methodName, ScriptingArguments& arguments,
                                     ScriptingExceptionPtr* exception);
// The total the engine's allocators hold.
size_t EngineBytesInUse();
