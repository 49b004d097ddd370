#pragma once
#include <string>
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

// The tests of the scripting API's value types and of the small classes that own native records:
// their C# cases live in the test scripts' namespace OrlenTests.MathTypes.
class MathScriptingTest : public ScriptingBackendTest
{
protected:
    static ScriptingClassPtr CasesClass(const char* name);
    // Invokes the static OrlenTests.MathTypes.<className>::<method>; what it threw goes to `thrown`
    // when given and fails the test when not.
    static ScriptingObjectPtr CallCases(const char* className, const char* method, ScriptingArguments& arguments,
                                        ScriptingExceptionPtr* thrown = nullptr);
    // A table of cases without arguments: the text of its failed cases, empty when all held.
    static std::string RunCases(const char* className, const char* method);
};
