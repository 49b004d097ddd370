#pragma once
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

// Runs a case table of the test scripts: a static method without arguments that returns its failed
// cases, one a line. Answers that text ("" when every case held), "missing" when the test assembly
// has no such class or method, and "no report" when the method threw (which fails the test too).
// The table is looked up in the test script assembly unless another image is given.
inline std::string RunManagedCaseTable(const char* nameSpace, const char* className, const char* method,
                                       ScriptingImagePtr image = GetTestScriptImage())
{
    ScriptingClassPtr klass = GetScriptingClassFromName(image, nameSpace, className);
    EXPECT_NE(klass, nullptr) << nameSpace << "." << className;
    ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, 0) : ScriptingMethod{};
    EXPECT_FALSE(found.IsNull()) << className << "::" << method;
    if (found.IsNull())
        return "missing";
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, none, &thrown);
    EXPECT_EQ(thrown, nullptr) << className << "::" << method << " threw " << GetScriptingExceptionMessage(thrown);
    return result != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result)) : "no report";
}
