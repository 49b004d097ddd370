/*
 * Calls the managed attribute and reflection helpers from native code and compares their answers
 * with what the test scripts declare. CallWithType wraps a class as a System.Type, invokes one of
 * the helper methods kept in the common scripting classes and returns the raw result, which the
 * tests unbox or turn back into class pointers. The reflective calls build their invocations by
 * hand because they take a target or type, a member name and one argument. A final test reads a
 * text report produced by a script that audits the engine assembly's internal calls.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
class AttributeHelperTest : public ScriptingBackendTest
{
protected:
    // The helpers take a System.Type, not a class pointer, so the class is converted to its type
    // object first.
    static ScriptingObjectPtr CallWithType(ScriptingMethod method, ScriptingClassPtr klass)
    {
        ScriptingInvocation invocation(method);
        invocation.arguments.AddObject(GetScriptingSystemTypeObject(klass));
        return invocation.Invoke();
    }
    static ScriptingClassPtr EngineClass(const char* name)
    {
        return GetScriptingClassFromName(GetCommonScriptingClasses().engineImage, "OrlenEngine", name);
    }
    // The classes of the returned Type[] (null entries stay null); a null array gives no entries.
    static std::vector<ScriptingClassPtr> RequiredComponents(const char* className, bool& isNull)
    {
        // A null array and an empty one both give an empty vector, so isNull carries the
        // difference to the caller. The loop relies on a null array having length zero.
        ScriptingArrayPtr array = static_cast<ScriptingArrayPtr>(CallWithType(GetCommonScriptingClasses().getRequiredComponents, TestClass(className)));
        isNull = array == nullptr;
        std::vector<ScriptingClassPtr> classes;
        for (int i = 0; i < GetScriptingArrayLength(array); ++i)
            classes.push_back(GetScriptingClassFromSystemType(GetScriptingArrayTypeElement(array, i)));
        return classes;
    }
};
} // namespace

TEST_F(AttributeHelperTest, RequiredComponentsFollowTheClassChain)
{
    ScriptingClassPtr camera = EngineClass("Camera");
    ScriptingClassPtr texture = EngineClass("Texture");
    ScriptingClassPtr renderTexture = EngineClass("RenderTexture");
    struct Row
    {
        const char* className;
        std::vector<ScriptingClassPtr> expected;
        bool isNull;
    };
    const Row rows[] = {
        // Right below MonoBehaviour with one attribute: its three entries as they stand.
        {"NeedsDirect", {camera, nullptr, nullptr}, false},
        {"NeedsDeep", {camera}, false},
        // The derived class's types first.
        {"NeedsDerived", {camera, renderTexture, texture}, false},
        {"BaseMover", {}, true},
    };
    // NeedsDirect keeps its two null entries, while the NeedsDeep and NeedsDerived lists hold
    // none. BaseMover requires nothing and must give a null array, not an empty one.
    for (const Row& row : rows)
    {
        bool isNull = false;
        const std::vector<ScriptingClassPtr> classes = RequiredComponents(row.className, isNull);
        EXPECT_EQ(isNull, row.isNull) << row.className;
        EXPECT_EQ(classes, row.expected) << row.className;
    }
    // Two attributes on one class are both collected (the runtime does not promise their order).
    bool isNull = true;
    // Sorting orders the class pointers by address. That order means nothing in itself, but it is
    // the same for both vectors, so the comparison ignores which attribute came first.
    std::vector<ScriptingClassPtr> twice = RequiredComponents("NeedsTwice", isNull);
    std::sort(twice.begin(), twice.end());
    std::vector<ScriptingClassPtr> both = {camera, texture};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(twice, both);
    // A null type is accepted and answered with null.
    ScriptingInvocation nullType(GetCommonScriptingClasses().getRequiredComponents);
    nullType.arguments.AddObject(nullptr);
    EXPECT_EQ(nullType.Invoke(), nullptr);
}

TEST_F(AttributeHelperTest, SingleInclusionIsTheMostBasicMarkedClassAndEditorScriptsAreFoundUpTheChain)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    struct Row
    {
        const char* className;
        const char* forbidding;
    };
    // SingleLeaf and SingleDerived both resolve to SingleBase, the class highest in the chain that
    // carries the mark. BaseMover has no marked class, so the helper's result must convert to a
    // null class.
    for (const Row& row : {Row{"SingleLeaf", "SingleBase"}, Row{"SingleDerived", "SingleBase"}, Row{"BaseMover", nullptr}})
    {
        ScriptingObjectPtr type = CallWithType(classes.getParentTypeDisallowingMultipleInclusion, TestClass(row.className));
        EXPECT_EQ(GetScriptingClassFromSystemType(type), row.forbidding != nullptr ? TestClass(row.forbidding) : nullptr) << row.className;
    }
    // EditorLeaf and EditorBase must both be recognised, and BaseMover shows that the answer is
    // not simply true for each script.
    for (const char* editor : {"EditorLeaf", "EditorBase"})
        EXPECT_TRUE(UnboxBool(CallWithType(classes.checkIsEditorScript, TestClass(editor)))) << editor;
    EXPECT_FALSE(UnboxBool(CallWithType(classes.checkIsEditorScript, TestClass("BaseMover"))));
}

TEST_F(AttributeHelperTest, ReflectiveCallsReachPrivateMembersAndPassTheirErrorsBack)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    ScriptingObjectPtr target = NewScriptingObject(TestClass("Reflected"));

    // The arguments go in the order target, member name, member argument. A null in the last place
    // selects a call without arguments, and the script returns 7.
    ScriptingInvocation noArgument(classes.invokeMember);
    noArgument.arguments.AddObject(target);
    noArgument.arguments.AddString("NoArgument");
    noArgument.arguments.AddObject(nullptr);
    EXPECT_EQ(UnboxInt(noArgument.Invoke()), 7);

    ScriptingInvocation withArgument(classes.invokeMember);
    withArgument.arguments.AddObject(target);
    withArgument.arguments.AddString("WithArgument");
    withArgument.arguments.AddObject(NewScriptingString("hello"));
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(withArgument.Invoke())), "hello!");

    // The value is boxed from its address as an Int32 object, since the helper takes its last
    // argument as an object. Twice turns 21 into 42.
    int32_t value = 21;
    // A static call passes the type object where invokeMember takes the target.
    ScriptingInvocation staticCall(classes.invokeStatic);
    staticCall.arguments.AddObject(GetScriptingSystemTypeObject(TestClass("Reflected")));
    staticCall.arguments.AddString("Twice");
    staticCall.arguments.AddObject(BoxScriptingValue(classes.int32, &value));
    EXPECT_EQ(UnboxInt(staticCall.Invoke()), 42);

    struct Row
    {
        bool nullTarget;
        const char* method;
        const char* exceptionClass;
    };
    // Three different ways to fail: no target, no member of that name, and a member that throws.
    // Reflection wraps what the member threw, so the last one arrives as TargetInvocationException
    // and not as the script's own exception.
    const Row failures[] = {
        {true, "NoArgument", "NullReferenceException"},
        {false, "NoSuchMethod", "MissingMethodException"},
        {false, "Fails", "TargetInvocationException"},
    };
    for (const Row& row : failures)
    {
        ScriptingInvocation failing(classes.invokeMember);
        // These exceptions are expected, so they are not logged but received through the pointer
        // given to Invoke.
        failing.logExceptions = false;
        failing.arguments.AddObject(row.nullTarget ? nullptr : target);
        failing.arguments.AddString(row.method);
        failing.arguments.AddObject(nullptr);
        ScriptingExceptionPtr exception = nullptr;
        failing.Invoke(&exception);
        // Has to stop the test when nothing was thrown, because the next line reads the
        // exception's class.
        ASSERT_NE(exception, nullptr) << row.method;
        EXPECT_STREQ(GetScriptingClassName(GetScriptingObjectClass(exception)), row.exceptionClass) << row.method;
    }
}

TEST_F(AttributeHelperTest, EveryInternalCallOfTheEngineAssemblyIsMarked)
{
    const std::string report = CallStaticForUtf8("InternalCallAudit", "Report");
    // atoi reads the leading digits and stops at the space, so "312 marked" gives 312. Text that
    // starts with no number gives 0 and fails the lower bound.
    const int marked = std::atoi(report.c_str());
    EXPECT_GT(marked, 300) << report;
    // Building the line again from the number demands that nothing follows it. Anything the audit
    // adds to the report breaks the equality and appears in the failure message.
    EXPECT_EQ(report, std::to_string(marked) + " marked");
}
