#pragma once
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

// The tests run on the scripting level of the test environment (Tests/TestLevel.cpp): the embedded
// runtime is up with the test script assembly opened.

// The native side of the test assembly's internal calls.
int TestNativeRegisteredBeforeStart(int a, int b);

class ScriptingBackendTest : public ::testing::Test
{
protected:
    void SetUp() override;

    static bool RuntimeAvailable();
    static ScriptingImagePtr TestImage();
    // A class of the test assembly's namespace "OrlenTests"; fails the test when it is missing.
    static ScriptingClassPtr TestClass(const char* name);
    static ScriptingClassPtr CorlibClass(const char* nameSpace, const char* name);
    static ScriptingFieldPtr Field(const char* className, const char* fieldName);

    // Invokes static OrlenTests.<className>::<methodName> with the arguments; a thrown exception is
    // stored in `exception` when it is given, and fails the test when it is not.
    static ScriptingObjectPtr CallStatic(const char* className, const char* methodName, ScriptingArguments& arguments,
                                         ScriptingExceptionPtr* exception = nullptr);
    static ScriptingObjectPtr CallStatic(const char* className, const char* methodName);

    static int UnboxInt(ScriptingObjectPtr boxed) { return *static_cast<int*>(GetScriptingObjectUnboxedData(boxed)); }
    static float UnboxFloat(ScriptingObjectPtr boxed) { return *static_cast<float*>(GetScriptingObjectUnboxedData(boxed)); }
    static bool UnboxBool(ScriptingObjectPtr boxed) { return *static_cast<bool*>(GetScriptingObjectUnboxedData(boxed)); }
    static std::string CallStaticForUtf8(const char* className, const char* methodName)
    {
        return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic(className, methodName)));
    }
};
