/*
 * Looks up static C# cases by class, method name and argument count, and invokes them. RunCases
 * goes through CallCases, which goes through CasesClass. A failed lookup records a test failure
 * and yields null rather than stopping the test.
 */
#include "Runtime/Mono/Core/Tests/MathScriptingSupport.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

ScriptingClassPtr MathScriptingTest::CasesClass(const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.MathTypes", name);
    EXPECT_NE(klass, nullptr) << "OrlenTests.MathTypes." << name;
    return klass;
}

ScriptingObjectPtr MathScriptingTest::CallCases(const char* className, const char* method, ScriptingArguments& arguments,
                                                ScriptingExceptionPtr* thrown)
{
    ScriptingClassPtr klass = CasesClass(className);
    // A missing class leaves a null method, so both kinds of failed lookup meet at the one check
    // below.
    ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
    EXPECT_FALSE(found.IsNull()) << className << "::" << method;
    if (found.IsNull())
        return nullptr;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &exception);
    if (thrown != nullptr)
        *thrown = exception;
    else
        EXPECT_EQ(exception, nullptr) << className << "::" << method << " threw " << GetScriptingExceptionMessage(exception);
    return result;
}

std::string MathScriptingTest::RunCases(const char* className, const char* method)
{
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr report = CallCases(className, method, none, &thrown);
    // A throw becomes text, so a caller that expects an empty report sees the exception's class
    // and message in the mismatch.
    if (thrown != nullptr)
        return std::string("threw ") + GetScriptingClassName(GetScriptingObjectClass(thrown)) + ": " + GetScriptingExceptionMessage(thrown);
    return report != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(report)) : std::string("no report");
}
