/*
 * Gives the test scripts their native functions and gives the tests a short way to call static
 * script methods. RegisterBindingTestCalls ties each script declaration to a function here, and it
 * must run before the runtime starts. From then on a script reaches these functions as internal
 * calls, while a test enters the scripts through CallBindingStatic. EngineBytesInUse lets a test
 * compare the engine's memory before and after such calls.
 */
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include <cstdarg>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

namespace
{
// The result is used without a null check, so this function depends on GetNativeOrThrow not
// returning when there is no native object. BindingTestDescribe takes the other route and reports
// such an object as 0.
int BindingTestTouch(ScriptingObjectArg<Object> self)
{
    return self.GetNativeOrThrow()->GetInstanceID();
}

int BindingTestDescribe(ScriptingObjectArg<Object> other)
{
    Object* native = other.GetNative();
    return native != nullptr ? native->GetInstanceID() : 0;
}

// Turns its arguments into a va_list to reach the V form of the raise. It is marked noreturn
// because the exception leaves through it, so its case below needs no break.
[[noreturn]] void BindingTestRaiseV(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseManagedExceptionV("System", "InvalidOperationException", format, arguments);
}

// The message lives on this frame's stack: nothing on the engine heap survives the raise.
void BindingTestRaise(int kind, int length)
{
    char text[8192];
    // Clamps the length to what fits beside the terminator: -5 gives 0, 100 stays 100 and 10000
    // becomes 8191.
    const int used = length < 0 ? 0 : (length < static_cast<int>(sizeof(text)) - 1 ? length : static_cast<int>(sizeof(text)) - 1);
    std::memset(text, 'x', static_cast<size_t>(used));
    text[used] = '\0';
    // The cases without a break rely on their raise function not returning. If one did return,
    // control would run on into the next kind. A value outside the listed kinds raises nothing.
    switch (kind)
    {
    case kRaiseNullReference: RaiseNullReferenceException("%s", text);
    case kRaiseIndexOutOfRange: RaiseIndexOutOfRangeException("%s", text);
    case kRaiseArgument: RaiseArgumentException("%s", text);
    case kRaiseSecurity: RaiseSecurityException("%s", text);
    case kRaiseOrlen: RaiseOrlenException("%s", text);
    case kRaiseManagedV: BindingTestRaiseV("%s", text);
    case kRaiseNotNull: CheckNotNullOrRaise(static_cast<char*>(nullptr)); break; // raises: the pointer is null
    case kRaiseForWrapper: RaiseNullReferenceExceptionForWrapper(nullptr);
    default: break;
    }
}

void BindingTestLogHere(int mode)
{
    LogMessageSink("logged from a script", 0, "Scripts/Logging.cs", 21, static_cast<uint32_t>(mode), 0, 0, 0);
}
} // namespace

void RegisterBindingTestCalls()
{
    // The names carry no parameter list, so they match a script declaration by class and method
    // name alone.
    RegisterScriptingInternalCall("OrlenTests.Bindings.NativeThing::Touch", reinterpret_cast<const void*>(&BindingTestTouch));
    RegisterScriptingInternalCall("OrlenTests.Bindings.NativeThing::Describe", reinterpret_cast<const void*>(&BindingTestDescribe));
    RegisterScriptingInternalCall("OrlenTests.Bindings.Raising::Raise", reinterpret_cast<const void*>(&BindingTestRaise));
    RegisterScriptingInternalCall("OrlenTests.Bindings.Logging::LogHere", reinterpret_cast<const void*>(&BindingTestLogHere));
}

ScriptingClassPtr BindingTestClass(const char* name)
{
    return GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Bindings", name);
}

// The method is chosen by name and argument count, so overloads with equally many parameters are
// not told apart. `exception` must not be null, as it is cleared before anything is invoked. A
// missing class or method gives null with no exception, just like a script method that returned
// null.
ScriptingObjectPtr CallBindingStatic(const char* className, const char* methodName, ScriptingArguments& arguments,
                                     ScriptingExceptionPtr* exception)
{
    ScriptingClassPtr klass = BindingTestClass(className);
    ScriptingMethod method = klass != nullptr ? FindScriptingMethod(klass, methodName, arguments.argumentCount) : ScriptingMethod{};
    *exception = nullptr;
    if (method.IsNull())
        return nullptr;
    return InvokeScriptingMethodNoConvert(method, nullptr, arguments, exception);
}

// Sums over the registered allocators at this moment, so only the difference between two readings
// says something about the code between them.
size_t EngineBytesInUse()
{
    MemoryManager& manager = GetMemoryManager();
    size_t total = 0;
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
        total += manager.GetRegisteredAllocator(i)->GetAllocatedMemorySize();
    return total;
}
