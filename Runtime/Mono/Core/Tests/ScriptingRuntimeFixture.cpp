/*
 * Supports the managed runtime tests with lookups by name and static calls into the test assembly.
 * SetUp checks the runtime first, and the helpers then resolve a class, a field or a method
 * through the backend API. A failed lookup is recorded as a test failure at the point of the
 * lookup, with the name that was sought.
 */
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

// The weight on a makes the order of the arguments visible: (3, 4) gives 304, while (4, 3) gives
// 403.
int TestNativeRegisteredBeforeStart(int a, int b)
{
    return a * 100 + b;
}

void ScriptingBackendTest::SetUp()
{
    // A fatal failure in SetUp makes gtest skip the test body, so no test calls into a runtime
    // that is down.
    ASSERT_TRUE(RuntimeAvailable()) << "the managed runtime did not start or the test assembly did not open";
}

bool ScriptingBackendTest::RuntimeAvailable()
{
    return IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr;
}

ScriptingImagePtr ScriptingBackendTest::TestImage()
{
    return GetTestScriptImage();
}

ScriptingClassPtr ScriptingBackendTest::TestClass(const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", name);
    EXPECT_NE(klass, nullptr) << "OrlenTests." << name;
    return klass;
}

ScriptingClassPtr ScriptingBackendTest::CorlibClass(const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetScriptingCorlibImage(), nameSpace, name);
    EXPECT_NE(klass, nullptr) << nameSpace << "." << name;
    return klass;
}

ScriptingFieldPtr ScriptingBackendTest::Field(const char* className, const char* fieldName)
{
    ScriptingFieldPtr field = GetScriptingFieldFromName(TestClass(className), fieldName);
    EXPECT_NE(field, nullptr) << className << "." << fieldName;
    return field;
}

ScriptingObjectPtr ScriptingBackendTest::CallStatic(const char* className, const char* methodName, ScriptingArguments& arguments,
                                                    ScriptingExceptionPtr* exception)
{
    // The argument count is part of the lookup, so the arguments must be filled in before this
    // call.
    ScriptingMethod method = FindScriptingMethod(TestClass(className), methodName, arguments.argumentCount);
    EXPECT_FALSE(method.IsNull()) << className << "::" << methodName;
    // EXPECT_FALSE lets the function run on, so a null method has to be stopped here before it is
    // invoked.
    if (method.IsNull())
        return nullptr;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(method, nullptr, arguments, &thrown, 0);
    if (exception != nullptr)
        *exception = thrown;
    else
        EXPECT_EQ(thrown, nullptr) << className << "::" << methodName << " threw " << GetScriptingExceptionMessage(thrown);
    return result;
}

ScriptingObjectPtr ScriptingBackendTest::CallStatic(const char* className, const char* methodName)
{
    ScriptingArguments none;
    return CallStatic(className, methodName, none);
}
