/*
 * Checks ScriptingInvocation as callers use it: finding a method by name, matching arguments to
 * it, invoking it and reading the result. Lookup failures are silent and leave a null method, so
 * callers have to test for that before relying on a call. Exceptions, in contrast, are both stored
 * in the invocation and logged.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ScriptingInvocations : public ScriptingBackendTest
{
};

TEST_F(ScriptingInvocations, ArgumentChecksCompareTheCountWithTheMethodAndTrimDropsTheExtra)
{
    ScriptingInvocation invocation(BindingTestClass("Throwing"), "OneParameter");
    ASSERT_FALSE(invocation.method.IsNull());
    invocation.arguments.AddInt(21);
    invocation.arguments.AddInt(99);
    EXPECT_FALSE(invocation.CheckArguments());
    EXPECT_EQ(invocation.InvokeChecked(), nullptr) << "not called with the wrong count";
    // Extra arguments go from the end: 99 is dropped and 21 stays, for which the method returns
    // 42.
    invocation.TrimArgumentsToMethod();
    EXPECT_EQ(invocation.arguments.argumentCount, 1);
    EXPECT_TRUE(invocation.CheckArguments());
    EXPECT_EQ(UnboxInt(invocation.InvokeChecked()), 42);
    // An invocation passes the same arguments again.
    EXPECT_EQ(UnboxInt(invocation.Invoke()), 42);
    ScriptingInvocationNoArgs noArgs;
    EXPECT_TRUE(noArgs.CheckArguments());
}

TEST_F(ScriptingInvocations, InvokeBoolIsTrueOnlyForAReturnedTrue)
{
    const struct
    {
        const char* method;
        bool expected;
    } cases[] = {{"ReturnsTrue", true}, {"ReturnsFalse", false}, {"ThrowsInsteadOfBool", false}};
    for (const auto& test : cases)
    {
        LogCapture capture;
        ScriptingInvocation invocation(BindingTestClass("Throwing"), test.method);
        ASSERT_FALSE(invocation.method.IsNull()) << test.method;
        // A throwing method leaves no result to unbox, and false is returned in its place.
        EXPECT_EQ(invocation.InvokeBool(), test.expected) << test.method;
        // Comparing the two conditions catches a throw that was not logged as well as a lone entry
        // without a throw.
        EXPECT_EQ(invocation.exception != nullptr, capture.Entries().size() == 1u) << "a throw is stored and logged";
    }
}

TEST_F(ScriptingInvocations, ConstructorsByNameFindTheMethodOrLeaveItAbsentSilently)
{
    // Covers all three lookups, so the empty check at the end holds for the missing class and the
    // missing method alike.
    LogCapture capture;
    ScriptingInvocation found("OrlenEngine.dll", "OrlenEngine", "StackTraceUtility", "ExtractStackTrace");
    EXPECT_FALSE(found.method.IsNull());
    EXPECT_EQ(found.target, nullptr);
    EXPECT_EQ(found.logContextInstanceID, 0);
    EXPECT_TRUE(found.logExceptions);
    EXPECT_EQ(found.arguments.argumentCount, 0);
    ScriptingInvocation missingClass("OrlenEngine.dll", "OrlenEngine", "NoSuchClass", "Anything");
    ScriptingInvocation missingMethod(BindingTestClass("Throwing"), "NoSuchMethod");
    EXPECT_TRUE(missingClass.method.IsNull());
    EXPECT_TRUE(missingMethod.method.IsNull());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ScriptingInvocations, AStaticCallWithAnObjectPassesItsWrapper)
{
    Object* texture = CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(texture, nullptr);
    ScriptingMethod method = FindScriptingMethod(BindingTestClass("Throwing"), "InstanceIDOf", 1);
    EXPECT_EQ(UnboxInt(InvokeStaticWithObjectArgument(method, texture)), texture->GetInstanceID());
    // A null native object is accepted: the call still runs, and the script answers -1 where it
    // would give an instance ID.
    EXPECT_EQ(UnboxInt(InvokeStaticWithObjectArgument(method, nullptr)), -1);
    // The test created the texture itself, so it also destroys it, once the last call that uses it
    // is done.
    DestroyObject(texture);
}
} // namespace
