/*
 * Tests the managed stack-trace utility: rewriting of raw trace text, formatting of trace objects,
 * recognition of system frames and the exceptions raised for bad arguments. The helpers find its
 * methods by name and invoke them statically, handing a managed exception back to the caller. The
 * project folder is state on the managed side that outlives a call, so SetUp and TearDown both set
 * it. A last test reads the result code and messages of the engine's own exception.
 */
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
// The scripting API's stack-trace formatting, called as the engine calls it: by name, statically.
class StackTraceFormatting : public ScriptingBackendTest
{
protected:
    void SetUp() override
    {
        ScriptingBackendTest::SetUp();
        // Paths under this folder are shortened in the output: /project/Assets/Foo.cs becomes
        // Assets/Foo.cs. It needs the base SetUp first, since it is a managed call.
        SetProjectFolder("/project/");
    }
    // The engine's placeholder, as its first post-processing left it.
    void TearDown() override { SetProjectFolder("VEXCODETOBEIMPLEMENTED"); }

    static ScriptingMethod Utility(const char* name)
    {
        ScriptingClassPtr utility = FindScriptingClass("OrlenEngine.dll", "OrlenEngine", "StackTraceUtility");
        // The count of -1 leaves the number of parameters open: the same lookup serves methods
        // called here with one, two and three arguments.
        return utility != nullptr ? FindScriptingMethod(utility, name, -1) : ScriptingMethod{};
    }
    static ScriptingObjectPtr Call(const char* name, ScriptingArguments& arguments, ScriptingExceptionPtr* thrown)
    {
        ScriptingMethod method = Utility(name);
        EXPECT_FALSE(method.IsNull()) << name;
        // A missing method gives a null result and leaves thrown as it was, so the failed
        // expectation above is what reports it.
        return method.IsNull() ? nullptr : InvokeScriptingMethodNoConvert(method, nullptr, arguments, thrown);
    }
    static void SetProjectFolder(const char* folder)
    {
        ScriptingArguments arguments;
        arguments.AddString(folder);
        ScriptingExceptionPtr thrown = nullptr;
        Call("SetProjectFolder", arguments, &thrown);
        // Fatal only for this helper: it returns here, and the calling test goes on with the
        // failure recorded.
        ASSERT_EQ(thrown, nullptr);
    }
    static std::string Postprocess(const std::string& text, bool strip)
    {
        ScriptingArguments arguments;
        arguments.AddString(text.c_str());
        arguments.AddBoolean(strip);
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = Call("PostprocessStacktrace", arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << GetScriptingExceptionMessage(thrown);
        return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result));
    }
    static std::string ClassOf(ScriptingObjectPtr object) { return GetScriptingClassName(GetScriptingObjectClass(object)); }
};

TEST_F(StackTraceFormatting, PostprocessingRewritesRuntimeFramesAndDropsEngineInternals)
{
    // In the second row the leading "at" and the offset [0x00012] go, and "in
    // /project/Assets/Foo.cs:33" becomes "(at Assets/Foo.cs:33)". An unknown file name leaves no
    // location at all, and backslashes in a path turn into slashes.
    const struct
    {
        const char* raw;
        // With strip set, the SetupCoroutine line ends the trace, so C:D() after it is lost too,
        // while wrapper, [enclosed] and inner-exception lines are dropped singly and reading goes
        // on. Without it these lines stay.
        bool strip;
        // Each kept line ends in a newline, even where the raw text had none at its end.
        const char* expected;
    } cases[] = {
        {"", true, ""},
        {"  at OrlenTests.Foo.Bar (System.Int32 a) [0x00012] in /project/Assets/Foo.cs:33 \n", true,
         "OrlenTests.Foo.Bar (System.Int32 a) (at Assets/Foo.cs:33)\n"},
        {"  at X.Y () [0x00000] in <filename unknown>:0", true, "X.Y ()\n"},
        // Of two system frames in a row the first goes; the last before a script frame loses its location.
        {"OrlenEngine.Debug:Log(Object) (at a.cs:1)\nSystem.Foo:Bar() (at b.cs:2)\nOrlenTests.Game:Update() (at c.cs:3)", true,
         "System.Foo:Bar()\nOrlenTests.Game:Update() (at c.cs:3)\n"},
        {"A:B()\nOrlenEngine.SetupCoroutine:InvokeMember(Object)\nC:D()", true, "A:B()\n"},
        {"A:B()\nOrlenEngine.SetupCoroutine:InvokeMember(Object)\nC:D()", false,
         "A:B()\nOrlenEngine.SetupCoroutine:InvokeMember(Object)\nC:D()\n"},
        {"at (wrapper managed-to-native) X:Y ()\n[enclosed]\n--- End of inner exception\nA:B()", true, "A:B()\n"},
        {"[enclosed]", false, "[enclosed]\n"},
        {"A:B() (at C:\\dir\\f.cs:1)", true, "A:B() (at C:/dir/f.cs:1)\n"},
        {"\n\n  \nA:B()\n", true, "A:B()\n"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Postprocess(test.raw, test.strip), test.expected) << test.raw;
}

TEST_F(StackTraceFormatting, ANullTextIsEmptyAndAnEmptyProjectFolderFailsEveryLine)
{
    // Added as a null object, since the Postprocess helper takes a std::string and cannot express
    // null.
    ScriptingArguments nullText;
    nullText.AddObject(nullptr);
    nullText.AddBoolean(true);
    ScriptingExceptionPtr thrown = nullptr;
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(Call("PostprocessStacktrace", nullText, &thrown))), "");
    EXPECT_EQ(thrown, nullptr);

    // The folder stays empty for the rest of this test; TearDown replaces it.
    SetProjectFolder("");
    ScriptingArguments line;
    line.AddString("A:B()");
    line.AddBoolean(true);
    // The line holds no path at all, yet the call still throws.
    Call("PostprocessStacktrace", line, &thrown);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(ClassOf(thrown), "ArgumentException");
}

TEST_F(StackTraceFormatting, FramesReadClassMethodParametersAndLocation)
{
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    // The managed side builds the trace object, so its frames and file names are fixed and the
    // text can be compared exactly.
    ScriptingObjectPtr trace = CallBindingStatic("Frames", "Chosen", none, &thrown);
    ASSERT_EQ(thrown, nullptr);
    ScriptingArguments arguments;
    arguments.AddObject(trace);
    ScriptingObjectPtr text = Call("FormatStackTrace", arguments, &thrown);
    ASSERT_EQ(thrown, nullptr) << GetScriptingExceptionMessage(thrown);
    // Parameter types appear by short name, a frame without a file has no location, and a path
    // outside the project folder stays whole. The SetupCoroutine frame is kept, because formatting
    // does not strip as the post-processing does.
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)),
              "OrlenTests.Bindings.Frames:TakesTwo(Int32, String) (at Assets/Frames.cs:12)\n"
              "GlobalFrames:Plain()\n"
              "OrlenEngine.SetupCoroutine:InvokeMember(Object, String, Object)\n"
              "OrlenTests.Bindings.Frames:TakesTwo(Int32, String) (at /elsewhere/Frames.cs:3)\n");
}

TEST_F(StackTraceFormatting, SystemFrameLinesAreKnownByTheirPrefix)
{
    // Being in the engine's namespace is not enough: OrlenEngine.Transform is no system frame,
    // while the logging and stack-trace classes are.
    const struct
    {
        const char* line;
        bool system;
    } cases[] = {{"OrlenEngine.Debug:Log(Object)", true},     {"OrlenEngine.Logger:Log()", true},
                 {"OrlenEngine.DebugLogHandler:Log()", true}, {"OrlenEngine.StackTraceUtility:ExtractStackTrace()", true},
                 {"System.String:Concat()", true},            {"Mono.Runtime:Invoke()", true},
                 {"OrlenTests.Game:Update()", false},         {"OrlenEngine.Transform:Find()", false}};
    for (const auto& test : cases)
    {
        ScriptingArguments arguments;
        arguments.AddString(test.line);
        ScriptingExceptionPtr thrown = nullptr;
        EXPECT_EQ(UnboxBool(Call("IsSystemFrameLine", arguments, &thrown)), test.system) << test.line;
    }
    ScriptingArguments notString;
    // The parameter accepts any object, so the wrong type is found only inside the method, as a
    // failed cast.
    notString.AddObject(NewScriptingObject(BindingTestClass("NativeThing")));
    ScriptingExceptionPtr thrown = nullptr;
    Call("IsSystemFrameLine", notString, &thrown);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(ClassOf(thrown), "InvalidCastException");
    ScriptingArguments null;
    null.AddObject(nullptr);
    // The variable still holds the former InvalidCastException, so the class check below is what
    // proves that this call raised its own.
    Call("IsSystemFrameLine", null, &thrown);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(ClassOf(thrown), "NullReferenceException");
}

TEST_F(StackTraceFormatting, ExtractingFromSomethingOtherThanAnExceptionIsAnArgumentError)
{
    // Null and a non-exception object raise the same exception class, so the message is what tells
    // the two cases apart.
    const struct
    {
        ScriptingObjectPtr argument;
        const char* message;
    } cases[] = {
        {nullptr, "ExtractStringFromExceptionInternal called with null exception"},
        {NewScriptingString("text"), "ExtractStringFromExceptionInternal called with an object that is not an exception"},
    };
    for (const auto& test : cases)
    {
        ScriptingArguments arguments;
        arguments.AddObject(test.argument);
        // Two null pointers fill the remaining parameters; both cases are expected to end in the
        // argument error.
        arguments.AddIntPtr(nullptr);
        arguments.AddIntPtr(nullptr);
        ScriptingExceptionPtr thrown = nullptr;
        Call("ExtractStringFromExceptionInternal", arguments, &thrown);
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(ClassOf(thrown), "ArgumentException");
        EXPECT_EQ(GetScriptingExceptionMessage(thrown), test.message);
    }
}

TEST_F(StackTraceFormatting, TheEngineExceptionCarriesItsResultCodeAndMessages)
{
    const struct
    {
        // Selects which exception the managed side builds: 0 has the default message, 1 its own
        // message, and 2 its own message and an inner exception.
        int which;
        const char* message;
        bool inner;
    } cases[] = {{0, "An engine call failed.", false}, {1, "told", false}, {2, "wrapped", true}};
    for (const auto& test : cases)
    {
        ScriptingArguments arguments;
        arguments.AddInt(test.which);
        ScriptingExceptionPtr thrown = nullptr;
        // The code has its top bit set, so as a 32-bit int it is negative, -2147467261; the cast
        // brings the literal to the type that UnboxInt returns.
        EXPECT_EQ(UnboxInt(CallBindingStatic("EngineExceptions", "ResultOf", arguments, &thrown)), static_cast<int>(0x80004003));
        EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallBindingStatic("EngineExceptions", "MessageOf", arguments, &thrown))),
                  test.message);
        EXPECT_EQ(UnboxBool(CallBindingStatic("EngineExceptions", "HasInner", arguments, &thrown)), test.inner);
    }
}
} // namespace
