/*
 * Tests the layer below ScriptingInvocation: packing arguments, invoking managed methods,
 * registering native functions as internal calls, and starting and stopping the runtime. Arguments
 * are gathered in a ScriptingArguments, which holds one pointer per argument, and an exception
 * leaves a call through an out slot next to a null result. Internal calls run the other way, from
 * a script into the native functions defined at the top, which must be registered by name before a
 * script reaches them. The shutdown test runs in a child process, because the other tests need the
 * runtime to keep running.
 */
#include <cstdlib>
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
int NativeRegisteredAfterStart(int a)
{
    return a + 1;
}

// This function and the next are never called; only their addresses are compared. Their different
// return values also keep a linker that folds identical functions from giving both the same
// address.
int NativeReplacedFirst(int)
{
    return 1;
}

int NativeReplacedSecond(int)
{
    return 2;
}

// Separate from the raise, so that the std::string here is destroyed on return, before anything
// unwinds. The new exception is all that is left to pass on.
ScriptingExceptionPtr MakeArgumentException(ScriptingStringArg message)
{
    const std::string text = message.ToUtf8();
    return CreateScriptingException(GetScriptingCorlibImage(), "System", "ArgumentException", text.c_str());
}

// Raising unwinds straight into managed code, so nothing with a destructor may be alive here.
void NativeRaiseArgument(ScriptingStringArg message)
{
    RaiseScriptingException(MakeArgumentException(message));
}

// Keeps null apart from empty: a null string gives -1 and an empty one 0. The size counts UTF-8
// bytes, not characters.
int NativeUtf8Length(ScriptingStringArg text)
{
    return text.IsNull() ? -1 : static_cast<int>(text.AsStdString().size());
}

class ScriptingInvoke : public ScriptingBackendTest
{
};

TEST_F(ScriptingInvoke, ByValueArgumentsPassTheAddressOfTheirSlot)
{
    ScriptingArguments arguments;
    arguments.AddInt(40);
    arguments.AddInt(2);
    // The pointer leads into the ScriptingArguments object itself, so that object has to stay
    // alive until the call has returned.
    EXPECT_EQ(arguments.argumentPointers[0], &arguments.argumentValues[0]);
    EXPECT_EQ(arguments.argumentKinds[1], ScriptingArguments::kInt);
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "AddInts", arguments)), 42);

    ScriptingArguments scale;
    scale.AddFloat(1.5f);
    scale.AddInt(4);
    // 1.5 times 4 is 6, which comes out right only if the float and the int each arrive as their
    // own type.
    EXPECT_FLOAT_EQ(UnboxFloat(CallStatic("Calls", "Scale", scale)), 6.0f);

    ScriptingArguments negate;
    negate.AddBoolean(true);
    EXPECT_FALSE(UnboxBool(CallStatic("Calls", "Negate", negate)));

    ScriptingArguments colour;
    // An enum travels as its integer value, and the script hands the same 1 back as an int.
    colour.AddEnum(1);
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "ColourValue", colour)), 1);

    int local = 0;
    ScriptingArguments pointer;
    pointer.AddIntPtr(&local);
    ScriptingObjectPtr pointerValue = CallStatic("Calls", "PointerValue", pointer);
    // The unboxed data is the address itself, not something it points to, and is compared as a
    // 64-bit integer.
    EXPECT_EQ(*static_cast<int64_t*>(GetScriptingObjectUnboxedData(pointerValue)), reinterpret_cast<int64_t>(&local));
}

TEST_F(ScriptingInvoke, ReferenceArgumentsPassTheReferenceItself)
{
    ScriptingArguments arguments;
    arguments.AddString("left-");
    arguments.AddString("right");
    EXPECT_EQ(arguments.argumentKinds[0], ScriptingArguments::kString);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic("Calls", "Concat", arguments))), "left-right");

    ScriptingObjectPtr behaviour = NewScriptingObject(TestClass("DerivedBehaviour"));
    ScriptingArguments object;
    object.AddObject(behaviour);
    // Unlike a by-value argument, the entry is the object pointer and not the address of a slot
    // that holds it.
    EXPECT_EQ(object.argumentPointers[0], behaviour);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic("Calls", "Describe", object))),
              "OrlenTests.DerivedBehaviour");
}

TEST_F(ScriptingInvoke, InstanceMethodRunsOnTheTarget)
{
    ScriptingObjectPtr behaviour = NewScriptingObject(TestClass("DerivedBehaviour"));
    ScriptingMethod update = FindScriptingMethod(TestClass("DerivedBehaviour"), "Update", 0);
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    // A method without a result returns null even on success, so only the exception slot tells
    // success from failure. Both ways of invoking are run once on the same object.
    EXPECT_EQ(InvokeScriptingMethodNoConvert(update, behaviour, none, &exception), nullptr); // no result
    EXPECT_EQ(InvokeScriptingMethod(update, behaviour, none, &exception, 0), nullptr);
    EXPECT_EQ(exception, nullptr);
    // Reads the field straight from the object's memory, its offset counted from the start of the
    // object. The field is declared in BaseBehaviour, whose layout the derived object includes,
    // and the two calls above bring it from 0 to 2.
    const int updates = *reinterpret_cast<int*>(reinterpret_cast<char*>(behaviour) +
                                                 GetScriptingFieldOffset(Field("BaseBehaviour", "updates")));
    EXPECT_EQ(updates, 2);
}

TEST_F(ScriptingInvoke, ThrownExceptionIsReturnedThroughTheOutSlot)
{
    ScriptingMethod thrower = FindScriptingMethod(TestClass("Calls"), "Throw", 0);
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(thrower, nullptr, none, &exception, 0);
    EXPECT_EQ(result, nullptr);
    ASSERT_NE(exception, nullptr);
    // The class is compared by pointer, so it must be the very class that corlib provides.
    EXPECT_EQ(GetScriptingObjectClass(exception), CorlibClass("System", "InvalidOperationException"));
    EXPECT_EQ(GetScriptingExceptionMessage(exception), "boom");

    // The slot is cleared by a call that returns normally.
    ScriptingMethod nothing = FindScriptingMethod(TestClass("Calls"), "Nothing", 0);
    // Passes the slot that still holds the exception from the call before; starting from null
    // would prove nothing.
    InvokeScriptingMethodNoConvert(nothing, nullptr, none, &exception);
    EXPECT_EQ(exception, nullptr);
}

TEST_F(ScriptingInvoke, ConvertingInvokeUnboxesObjectArguments)
{
    int forty = 40;
    int two = 2;
    ScriptingClassPtr intClass = CorlibClass("System", "Int32");
    ScriptingArguments arguments;
    arguments.AddObject(BoxScriptingValue(intClass, &forty));
    arguments.AddObject(BoxScriptingValue(intClass, &two));
    ScriptingExceptionPtr exception = nullptr;
    // The final 1 asks for conversion: AddInts takes plain ints, and the boxed objects are unboxed
    // to match its parameters. The calls that pass 0 hand over arguments already in the form the
    // method expects.
    ScriptingObjectPtr result = InvokeScriptingMethod(FindScriptingMethod(TestClass("Calls"), "AddInts", 2), nullptr,
                                                      arguments, &exception, 1);
    ASSERT_EQ(exception, nullptr);
    EXPECT_EQ(UnboxInt(result), 42);

    ScriptingArguments wrong;
    wrong.AddString("not a number");
    wrong.AddObject(BoxScriptingValue(intClass, &two));
    result = InvokeScriptingMethod(FindScriptingMethod(TestClass("Calls"), "AddInts", 2), nullptr, wrong, &exception, 1);
    EXPECT_EQ(result, nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(exception), CorlibClass("System", "ArgumentException"));
    // The two type names are written differently: the argument's type without its namespace, the
    // parameter's type with it.
    EXPECT_EQ(GetScriptingExceptionMessage(exception), "Object of type 'String' cannot be converted to type 'System.Int32'.");

    ScriptingArguments missing;
    missing.AddObject(BoxScriptingValue(intClass, &two));
    // A wrong count comes back as an exception in the slot, like a failed conversion, and the
    // method does not run.
    EXPECT_EQ(InvokeScriptingMethod(FindScriptingMethod(TestClass("Calls"), "AddInts", 2), nullptr, missing, &exception, 1), nullptr);
    ASSERT_NE(exception, nullptr);
    // The slot was not reset between these calls, so a non-null value alone could be left over
    // from the call before. The message is what ties the exception to this call.
    EXPECT_EQ(GetScriptingExceptionMessage(exception), "Parameter count mismatch: 1 arguments for 2 parameters");

    ScriptingArguments nullValue;
    // Null is not turned into 0 for a value type but refused, with 'null' standing where the type
    // name would be.
    nullValue.AddObject(nullptr);
    nullValue.AddObject(BoxScriptingValue(intClass, &two));
    EXPECT_EQ(InvokeScriptingMethod(FindScriptingMethod(TestClass("Calls"), "AddInts", 2), nullptr, nullValue, &exception, 1), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(GetScriptingExceptionMessage(exception), "Object of type 'null' cannot be converted to type 'System.Int32'.");

    // References convert to any class they are an instance of.
    ScriptingArguments described;
    described.AddObject(NewScriptingObject(TestClass("ConcreteThing")));
    result = InvokeScriptingMethod(FindScriptingMethod(TestClass("Calls"), "Describe", 1), nullptr, described, &exception, 1);
    // The slot held the previous failure, so null here also shows that a converting call which
    // succeeds clears it.
    ASSERT_EQ(exception, nullptr);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result)), "OrlenTests.ConcreteThing");
}

TEST_F(ScriptingInvoke, ExceptionsAreCreatedFromTheirClassName)
{
    ScriptingExceptionPtr exception = CreateScriptingException(GetScriptingCorlibImage(), "System", "IndexOutOfRangeException",
                                                               "Index out of bounds.");
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(exception), CorlibClass("System", "IndexOutOfRangeException"));
    EXPECT_EQ(GetScriptingExceptionMessage(exception), "Index out of bounds.");
}

class ScriptingInternalCalls : public ScriptingBackendTest
{
};

TEST_F(ScriptingInternalCalls, CallRegisteredBeforeStartIsInstalledAndResolvable)
{
    ScriptingArguments arguments;
    arguments.AddInt(4);
    arguments.AddInt(2);
    EXPECT_EQ(UnboxInt(CallStatic("NativeCalls", "CallBefore", arguments)), 402);

    const void* expected = reinterpret_cast<const void*>(&TestNativeRegisteredBeforeStart);
    // The call resolves both with its parameter list and by its bare name, giving the same
    // function each time.
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.NativeCalls::RegisteredBeforeStart(System.Int32,System.Int32)"), expected);
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.NativeCalls::RegisteredBeforeStart"), expected);
    // An unknown name resolves to null, so a caller can test for a missing call without handling
    // an exception.
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.NativeCalls::NotRegistered()"), nullptr);
}

TEST_F(ScriptingInternalCalls, CallRegisteredWhileRunningReachesTheRuntime)
{
    // Registered by bare name, without a parameter list; the script's call then finds it and turns
    // 9 into 10.
    RegisterScriptingInternalCall("OrlenTests.NativeCalls::RegisteredAfterStart",
                                  reinterpret_cast<const void*>(&NativeRegisteredAfterStart));
    ScriptingArguments arguments;
    arguments.AddInt(9);
    EXPECT_EQ(UnboxInt(CallStatic("NativeCalls", "CallAfter", arguments)), 10);
}

TEST_F(ScriptingInternalCalls, SecondRegistrationReplacesTheFirst)
{
    RegisterScriptingInternalCall("OrlenTests.Replaced::Call", reinterpret_cast<const void*>(&NativeReplacedFirst));
    RegisterScriptingInternalCall("OrlenTests.Replaced::Call", reinterpret_cast<const void*>(&NativeReplacedSecond));
    // Looked up with a parameter list although both registrations gave none. The later one wins
    // without an error.
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.Replaced::Call(System.Int32)"),
              reinterpret_cast<const void*>(&NativeReplacedSecond));
}

TEST_F(ScriptingInternalCalls, RaisedExceptionIsCaughtByManagedCode)
{
    RegisterScriptingInternalCall("OrlenTests.NativeCalls::RaiseArgument", reinterpret_cast<const void*>(&NativeRaiseArgument));
    ScriptingArguments arguments;
    arguments.AddString("Index out of bounds.");
    // The raise leaves the native function and lands in the script's own catch block, so the call
    // as a whole succeeds and returns a string made from the message.
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic("NativeCalls", "CatchRaised", arguments))),
              "caught: Index out of bounds.");
}

TEST_F(ScriptingInternalCalls, RaisedExceptionNobodyCatchesReachesTheOutSlot)
{
    // Registered here as well, so this test does not depend on the previous one having run.
    RegisterScriptingInternalCall("OrlenTests.NativeCalls::RaiseArgument", reinterpret_cast<const void*>(&NativeRaiseArgument));
    ScriptingArguments arguments;
    arguments.AddString("Type cannot be null.");
    ScriptingExceptionPtr exception = nullptr;
    // With no catch block in the script, the exception passes through the managed frame to this
    // invocation, which returns null and fills the slot.
    EXPECT_EQ(CallStatic("NativeCalls", "RaiseUncaught", arguments, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(exception), CorlibClass("System", "ArgumentException"));
    EXPECT_EQ(GetScriptingExceptionMessage(exception), "Type cannot be null.");
}

TEST_F(ScriptingInternalCalls, StringArgumentArrivesAsOneWordHolder)
{
    RegisterScriptingInternalCall("OrlenTests.NativeCalls::Utf8Length", reinterpret_cast<const void*>(&NativeUtf8Length));
    ScriptingMethod length = FindScriptingMethod(TestClass("NativeCalls"), "Utf8Length", 1);
    struct Row
    {
        const char* text; // null: a null managed string
        int expected;
    };
    // The second row is one character, the euro sign, which takes three bytes in UTF-8; its
    // expected 3 shows that bytes are counted. The last two rows keep an empty string and a null
    // one apart.
    const Row rows[] = {{"abc", 3}, {"\xE2\x82\xAC", 3}, {"", 0}, {nullptr, -1}};
    for (const Row& row : rows)
    {
        ScriptingArguments arguments;
        // Added as an object and not with AddString, so the null row can pass a null reference
        // without creating a string.
        arguments.AddObject(row.text != nullptr ? NewScriptingString(row.text) : nullptr);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(length, nullptr, arguments, &exception, 0);
        // Ends the test before the result is unboxed, since a call that threw has none.
        ASSERT_EQ(exception, nullptr);
        EXPECT_EQ(UnboxInt(result), row.expected) << (row.text ? row.text : "(null)");
    }
}

class ScriptingRuntimeStart : public ScriptingBackendTest
{
};

TEST_F(ScriptingRuntimeStart, RootDomainCarriesTheEngineName)
{
    EXPECT_STREQ(GetScriptingDomainName(GetScriptingDomain()), "VEXCODE Root Domain");
    EXPECT_NE(GetScriptingCorlibImage(), nullptr);
}

TEST_F(ScriptingRuntimeStart, CommandLineArgumentsAreStoredForManagedCode)
{
    ScriptingArrayPtr arguments = static_cast<ScriptingArrayPtr>(CallStatic("Calls", "CommandLine"));
    ASSERT_EQ(GetScriptingArrayLength(arguments), 1);
    EXPECT_EQ(ScriptingStringToUtf8(GetScriptingArrayStringElement(arguments, 0)), "");
}

TEST_F(ScriptingRuntimeStart, SecondStartIsRefusedButReportsSuccess)
{
    LogCapture capture;
    const char* const arguments[] = {""};
    // The return value says that a runtime is running, not that this call started one. The refusal
    // shows only in the log.
    EXPECT_TRUE(InitializeScriptingRuntime("", "", 1, arguments));
    EXPECT_TRUE(capture.Contains("InitializeScriptingRuntime: the managed runtime can be started only once per process"));
    EXPECT_TRUE(IsScriptingRuntimeRunning());
}

TEST_F(ScriptingRuntimeStart, ShutdownRemovesTheLogHookAndTheUnloadSideAndStopsTheRuntime)
{
    ASSERT_NE(GetIUnloadScripting(), nullptr) << "installed when the runtime started";
    ASSERT_EQ(GetLogPreprocessHook(), &AppendManagedStackTraceToLog) << "installed when the assemblies were loaded";
    // A child process of its own: the runtime cannot start again after it has stopped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child runs the test program again up to this statement, so it
    // starts a runtime of its own and shuts that one down, while the parent's keeps running. The
    // child's findings reach the parent only through its exit code: 0 if everything was removed
    // and the later message was logged once without a trace, otherwise 1.
    EXPECT_EXIT(
        {
            LogCapture capture;
            ShutdownScriptingRuntime();
            LogString("after shutdown");
            const bool stopped = !IsScriptingRuntimeRunning() && GetCurrentScriptingThread() == nullptr &&
                                 GetIUnloadScripting() == nullptr && GetIScriptingWrapperHooks() == nullptr;
            const bool unhooked = GetLogPreprocessHook() == nullptr && capture.Count("after shutdown") == 1 &&
                                  capture.Entries()[0].rawStackTrace.empty();
            std::exit(stopped && unhooked ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ScriptingRuntimeStart, AssembliesOpenByFileNameBelowTheDataDirectory)
{
    // Opening an assembly that is already loaded gives back the same image and not a second copy,
    // so class pointers taken from either agree.
    EXPECT_EQ(OpenScriptingAssemblyImage(GetScriptingDomain(), "OrlenMonoTestScripts.dll"), TestImage());
    // A file that does not exist gives null, which the caller has to check before looking up
    // classes in the image.
    EXPECT_EQ(OpenScriptingAssemblyImage(GetScriptingDomain(), "Missing.dll"), nullptr);
    EXPECT_EQ(OpenScriptingAssemblyImage(GetScriptingDomain(), ""), nullptr);
}
} // namespace
