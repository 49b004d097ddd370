/*
 * Prepares the scripting test level by registering the native functions that managed test code
 * calls, then bringing up the scripting environment.
 */
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Mono/Core/Tests/ValueLayoutTestNatives.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
void EnsureScriptingTestLevel()
{
    // Registered before the runtime exists: installed when it starts.
    RegisterScriptingInternalCall("OrlenTests.NativeCalls::RegisteredBeforeStart",
                                  reinterpret_cast<const void*>(&TestNativeRegisteredBeforeStart));
    RegisterBindingTestCalls();
    RegisterValueLayoutTestCalls();
    // Comes last, so that the calls registered above are already known when the runtime starts.
    EnsureScriptingTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureScriptingTestLevel);
