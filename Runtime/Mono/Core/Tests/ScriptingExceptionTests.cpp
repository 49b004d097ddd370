/*
 * Follows managed exceptions in both directions: native code raises them for a script to catch,
 * and scripts throw them out to an invocation that stores and logs them. The raising tests call
 * the Raising class and inspect the exception object it hands back. The throwing tests run a
 * ScriptingInvocation and read the entries a LogCapture collected, so the capture has to exist
 * before the call it watches. Where entry counts are compared exactly, any other message logged
 * while that capture is alive fails the test. The last tests look at which log entries receive a
 * managed stack trace.
 */
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ManagedExceptions : public ScriptingBackendTest
{
protected:
    // Two exceptions are kept apart here: the return value is the one the script caught and handed
    // back as an ordinary result, while the out slot would hold one that escaped the script. A
    // length of 4 gives the formatted kinds the message xxxx.
    static ScriptingExceptionPtr Raise(int kind, int length)
    {
        ScriptingArguments arguments;
        arguments.AddInt(kind);
        arguments.AddInt(length);
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr caught = CallBindingStatic("Raising", "CatchRaise", arguments, &thrown);
        // An ASSERT would not compile in a function that returns a value, so a failure is recorded
        // here and the caller still has to check the result for null.
        EXPECT_EQ(thrown, nullptr) << "the script catches what the internal call raised";
        return caught;
    }

    // Joins namespace and name with a dot, as in System.ArgumentException; a class with an empty
    // namespace would come out with a leading dot.
    static std::string FullClassName(ScriptingObjectPtr object)
    {
        ScriptingClassPtr klass = GetScriptingObjectClass(object);
        return std::string(GetScriptingClassNamespace(klass)) + "." + GetScriptingClassName(klass);
    }

    // An invocation of a static method of the test scripts' Throwing class.
    static ScriptingInvocation Throwing(const char* method)
    {
        return ScriptingInvocation(BindingTestClass("Throwing"), method);
    }

    // Invokes each of the Throwing class's methods in turn, rounds times over; each must throw.
    static void InvokeEachThrowing(int rounds, std::initializer_list<const char*> methods)
    {
        // Rounds are the outer loop, so the calls interleave: methods A and B over two rounds run
        // as A, B, A, B. The tests that compare whole message lists depend on this order.
        for (int round = 0; round < rounds; ++round)
            for (const char* method : methods)
            {
                // Built anew for each call, so a failure that is logged only once must be
                // remembered somewhere that outlives the invocation.
                ScriptingInvocation invocation = Throwing(method);
                ScriptingExceptionPtr exception = nullptr;
                invocation.Invoke(&exception);
                // Checked in every round, because a failure that is no longer logged must still
                // reach the caller.
                EXPECT_NE(exception, nullptr) << method << ", round " << round;
            }
    }
};

TEST_F(ManagedExceptions, EachRaiseReachesTheScriptAsItsClassWithTheFormattedMessage)
{
    struct Case
    {
        int kind;
        const char* className;
        const char* message;
        // The image the class must come from; the name alone would not tell it from a class of the
        // same name in another assembly.
        ScriptingImagePtr image;
    };
    // Every row asks for four characters, but the last two do not show them: kRaiseNotNull yields
    // the fixed text (null) and kRaiseForWrapper an empty message.
    const Case cases[] = {
        {kRaiseNullReference, "System.NullReferenceException", "xxxx", GetScriptingCorlibImage()},
        {kRaiseIndexOutOfRange, "System.IndexOutOfRangeException", "xxxx", GetScriptingCorlibImage()},
        {kRaiseArgument, "System.ArgumentException", "xxxx", GetScriptingCorlibImage()},
        {kRaiseSecurity, "System.Security.SecurityException", "xxxx", GetScriptingCorlibImage()},
        {kRaiseOrlen, "OrlenEngine.OrlenException", "xxxx", GetScriptingAssemblyImage(0)},
        {kRaiseManagedV, "System.InvalidOperationException", "xxxx", GetScriptingCorlibImage()},
        {kRaiseNotNull, "System.NullReferenceException", "(null)", GetScriptingCorlibImage()},
        {kRaiseForWrapper, "System.NullReferenceException", "", GetScriptingCorlibImage()},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        ScriptingExceptionPtr caught = Raise(test.kind, 4);
        // Stops the test on null, since the checks below read the object's class.
        ASSERT_NE(caught, nullptr);
        EXPECT_EQ(FullClassName(caught), test.className);
        EXPECT_EQ(GetScriptingClassImage(GetScriptingObjectClass(caught)), test.image);
        EXPECT_EQ(GetScriptingExceptionMessage(caught), test.message);
    }
}

TEST_F(ManagedExceptions, MessagesAreCutAt5119Characters)
{
    // Covers both sides of the limit: 5119 passes whole, 5120 loses one character and 7000 loses
    // 1881, while 10 comes back unpadded.
    const struct
    {
        int length;
        size_t expected;
    } cases[] = {{5119, 5119}, {5120, 5119}, {7000, 5119}, {10, 10}};
    for (const auto& test : cases)
    {
        ScriptingExceptionPtr caught = Raise(kRaiseArgument, test.length);
        ASSERT_NE(caught, nullptr);
        EXPECT_EQ(GetScriptingExceptionMessage(caught), std::string(test.expected, 'x')) << test.length;
    }
}

TEST_F(ManagedExceptions, RaisingLeavesNothingOnTheEngineHeap)
{
    // A length of 6000 is above the 5119 character limit, so the cutting of messages is measured
    // too. The last argument is the number of raises, which the script returns as its count of
    // caught exceptions.
    ScriptingArguments arguments;
    arguments.AddInt(kRaiseOrlen);
    arguments.AddInt(6000);
    arguments.AddInt(200);
    ScriptingExceptionPtr thrown = nullptr;
    CallBindingStatic("Raising", "CatchRaises", arguments, &thrown); // warms the runtime's caches
    // Read after the first run, since one-time allocations made there would otherwise look like a
    // leak. With 200 raises in the second run, even one byte kept per raise would show up as 200.
    const size_t before = EngineBytesInUse();
    ScriptingObjectPtr caught = CallBindingStatic("Raising", "CatchRaises", arguments, &thrown);
    ASSERT_EQ(thrown, nullptr);
    EXPECT_EQ(UnboxInt(caught), 200);
    EXPECT_EQ(EngineBytesInUse(), before);
}

TEST_F(ManagedExceptions, CheckNotNullPassesAPointerThrough)
{
    int value = 3;
    // Called straight from native code with no script above it to catch a raise, so only the
    // non-null path can be tried here.
    EXPECT_EQ(CheckNotNullOrRaise(&value), &value);
}

TEST_F(ManagedExceptions, AThrowingScriptIsLoggedOnceAsAnExceptionWithItsContextAndTrace)
{
    LogCapture capture;
    ScriptingInvocation invocation = Throwing("ThrowInvalid");
    // An invocation starts with 0 here, so finding -42 in the entry shows that the value was
    // carried over from the invocation.
    invocation.logContextInstanceID = -42;
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    // The exception is available twice: through the caller's slot and in the invocation itself.
    EXPECT_EQ(invocation.exception, exception);
    ASSERT_EQ(capture.Entries().size(), 1u);
    const CapturedLogEntry& entry = capture.Entries()[0];
    EXPECT_EQ(entry.message, "InvalidOperationException: broken");
    EXPECT_EQ(entry.mode, 0x20104u);
    EXPECT_EQ(entry.instanceID, -42);
    EXPECT_EQ(entry.file, "currently not available on vexcode");
    EXPECT_EQ(entry.line, -1);
    EXPECT_NE(entry.rawStackTrace.find("OrlenTests.Bindings.Throwing.ThrowInvalid"), std::string::npos) << entry.rawStackTrace;
    EXPECT_NE(entry.processedStackTrace.find("OrlenTests.Bindings.Throwing.ThrowInvalid ()"), std::string::npos)
        << entry.processedStackTrace;
    // A reverse search limited to position 0 is a starts-with test, so this says that the
    // processed trace does not begin with the word that introduces a raw frame.
    EXPECT_EQ(entry.processedStackTrace.rfind("at ", 0), std::string::npos) << entry.processedStackTrace;
}

TEST_F(ManagedExceptions, APrefixGoesBeforeTheMessageAndSilencedInvocationsLogNothing)
{
    {
        // Each block has its own capture, so the single entry expected in the second block is not
        // counted together with this one's.
        LogCapture capture;
        ScriptingInvocation invocation = Throwing("ThrowNested");
        // Silencing stops only the logging. The exception still comes back through the slot, which
        // is what allows it to be logged by hand below.
        invocation.logExceptions = false;
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        ASSERT_NE(exception, nullptr);
        EXPECT_TRUE(capture.Entries().empty());

        LogScriptingException(exception, 7, "While testing: ");
        ASSERT_EQ(capture.Entries().size(), 1u);
        // The innermost exception names the entry; the outer one heads its own frames.
        EXPECT_EQ(capture.Entries()[0].message, "While testing: ArgumentException: inner cause");
        EXPECT_EQ(capture.Entries()[0].instanceID, 7);
        EXPECT_NE(capture.Entries()[0].rawStackTrace.find("Rethrow as InvalidOperationException: outer wrap"), std::string::npos);
    }
    {
        LogCapture capture;
        ScriptingInvocation blank = Throwing("ThrowBlank");
        // Without an out slot the exception is still logged. Its message is blank, so the entry is
        // the bare class name with no colon after it.
        blank.Invoke();
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].message, "InvalidOperationException");
    }
}

// A method the runtime cannot compile fails on every call; its failure is said once, while an
// ordinary exception is logged each time it is thrown.
TEST_F(ManagedExceptions, AMethodThatCannotBeCompiledIsLoggedOncePerMethod)
{
    LogCapture capture;
    InvokeEachThrowing(3, {"CallBroken", "CallAlsoBroken", "ThrowInvalid"});
    std::vector<std::string> messages;
    // Cuts each message where the method name ends, dropping the detail behind it. A message
    // without that marker gives npos, and substr then keeps it whole, as happens with the ordinary
    // exception.
    for (const CapturedLogEntry& entry : capture.Entries())
        messages.push_back(entry.message.substr(0, entry.message.find(" (): ")));
    const std::string invalid = "InvalidProgramException: Invalid IL code in (wrapper dynamic-method) object:";
    // Nine calls give five entries: round 0 logs all three methods, rounds 1 and 2 only the
    // ordinary exception.
    EXPECT_EQ(messages, (std::vector<std::string>{invalid + "Broken", invalid + "AlsoBroken", "InvalidOperationException: broken",
                                                  "InvalidOperationException: broken", "InvalidOperationException: broken"}));
}

// The runtime rethrows a type's one TypeInitializationException on every use after its static
// constructor failed: each broken type is logged once, in full, wrapped by a script or not, while
// an ordinary exception is logged each time it is thrown.
TEST_F(ManagedExceptions, AFailedStaticConstructorIsLoggedOncePerType)
{
    LogCapture capture;
    constexpr int kRounds = 40;
    // All 160 calls throw, yet only 42 entries are expected: one for each of the two broken types
    // and 40 from ThrowInvalid. The wrapped variant runs after UseBrokenStatics has already
    // reported the same type, so it adds nothing even in round 0.
    InvokeEachThrowing(kRounds, {"UseBrokenStatics", "UseAlsoBrokenStatics", "UseBrokenStaticsWrapped", "ThrowInvalid"});
    std::vector<std::string> messages;
    for (const CapturedLogEntry& entry : capture.Entries())
        messages.push_back(entry.message);
    std::vector<std::string> expected = {"InvalidOperationException: broken statics", "ArgumentException: also broken statics"};
    expected.insert(expected.end(), kRounds, "InvalidOperationException: broken");
    EXPECT_EQ(messages, expected);
    // The comparison above does not end the test when it fails, so this guards the indexing below.
    ASSERT_GE(capture.Entries().size(), 2u);
    for (const auto& [index, type] : {std::pair{0, "BrokenStatics"}, std::pair{1, "AlsoBrokenStatics"}})
        EXPECT_NE(capture.Entries()[index].rawStackTrace.find(std::string("Rethrow as TypeInitializationException: The type "
                                                                          "initializer for 'OrlenTests.Bindings.") +
                                                              type + "' threw an exception."),
                  std::string::npos)
            << capture.Entries()[index].rawStackTrace;
}

TEST_F(ManagedExceptions, AnObjectThatIsNoExceptionIsReportedAndLoggedEmpty)
{
    LogCapture capture;
    // A managed string is passed where an exception is expected, so its text cannot be extracted.
    // That gives two entries in a fixed order: an error about the extraction, then the exception
    // entry with nothing filled in but its mode and instance ID.
    LogScriptingException(NewScriptingString("not an exception"), 3, "");
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].message, "Couldn't extract exception string from exception (another exception of class "
                                            "'ArgumentException' was thrown while processing the stack trace)");
    EXPECT_EQ(capture.Entries()[0].mode, static_cast<uint32_t>(kLogModeError));
    const CapturedLogEntry& entry = capture.Entries()[1];
    EXPECT_EQ(entry.mode, 0x20104u);
    EXPECT_EQ(entry.message, "");
    EXPECT_EQ(entry.file, "");
    EXPECT_EQ(entry.line, 0);
    EXPECT_EQ(entry.instanceID, 3);
}

TEST_F(ManagedExceptions, EntriesLoggedUnderAScriptGetItsTraceAsTheModeAsks)
{
    // The flags differ in reach: kLogModeDontAppendFileLine drops only the source location, while
    // kLogModeNoStackTrace drops the whole trace and the location with it.
    const struct
    {
        uint32_t mode;
        bool traced;
        bool located;
    } cases[] = {
        {kLogModeError, true, true},
        {kLogModeLog | kLogModeDontAppendFileLine, true, false},
        {kLogModeError | kLogModeNoStackTrace, false, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mode);
        LogCapture capture;
        ScriptingArguments arguments;
        arguments.AddInt(static_cast<int>(test.mode));
        ScriptingExceptionPtr thrown = nullptr;
        CallBindingStatic("Logging", "LogFromManaged", arguments, &thrown);
        ASSERT_EQ(thrown, nullptr);
        ASSERT_EQ(capture.Entries().size(), 1u);
        const CapturedLogEntry& entry = capture.Entries()[0];
        const std::string frame = "OrlenTests.Bindings.Logging:LogFromManaged(Int32)";
        // Comparing two booleans checks both directions: the frame must be there when a trace is
        // expected and absent when it is not.
        EXPECT_EQ(entry.rawStackTrace.find(frame) != std::string::npos, test.traced) << entry.rawStackTrace;
        EXPECT_EQ(entry.processedStackTrace.find(frame) != std::string::npos, test.traced) << entry.processedStackTrace;
        // The location must follow a line break directly. The number refers to the managed source,
        // so moving the logging call within Scripts/Logging.cs changes this text.
        EXPECT_EQ(entry.rawStackTrace.find("\n[Scripts/Logging.cs line 21]") != std::string::npos, test.located);
    }
}

TEST_F(ManagedExceptions, EntriesWithoutScriptsOrOffTheMainThreadGetNoTrace)
{
    LogCapture capture;
    LogString("native only");
    std::thread worker([] { LogString("from a worker"); });
    // Joined before the entries are read, so both are present and no other thread is still writing
    // to the capture.
    worker.join();
    ASSERT_EQ(capture.Entries().size(), 2u);
    for (const CapturedLogEntry& entry : capture.Entries())
    {
        EXPECT_TRUE(entry.rawStackTrace.empty()) << entry.message << ": " << entry.rawStackTrace;
        EXPECT_TRUE(entry.processedStackTrace.empty()) << entry.message;
    }
}
} // namespace
