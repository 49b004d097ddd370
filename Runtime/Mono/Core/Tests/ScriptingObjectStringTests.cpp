/*
 * Checks how managed objects are made, constructed and boxed, and how strings cross between native
 * UTF-8 and the runtime's UTF-16. Allocation and construction are separate steps: a new object
 * stays zeroed until one of the two init calls runs its constructor, and those calls differ in
 * where a thrown exception goes, to the caller's slot or to the log. The string tests go both ways
 * and pin down that null or ill-formed text turns into an empty string instead of an error.
 */
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ScriptingObjects : public ScriptingBackendTest
{
protected:
    static int& ConstructedValue(ScriptingObjectPtr object)
    {
        // The offset counts from the start of the object, so adding it to the object pointer lands
        // on the field itself. The result refers to live object memory, so a later call sees what
        // a constructor has written since.
        return *reinterpret_cast<int*>(reinterpret_cast<char*>(object) + GetScriptingFieldOffset(Field("Constructed", "value")));
    }
};

TEST_F(ScriptingObjects, NewObjectHasZeroedFieldsAndRunsNoConstructor)
{
    ScriptingObjectPtr object = NewScriptingObject(TestClass("Constructed"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(object), TestClass("Constructed"));
    EXPECT_EQ(ConstructedValue(object), 0);

    // Starting from a non-null value proves that a successful run clears the slot; with null here,
    // a call that never wrote to it would pass too.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(object); // overwritten by the call
    RunScriptingObjectInit(object, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(ConstructedValue(object), 7);
}

TEST_F(ScriptingObjects, ConstructorExceptionComesBackThroughTheOutSlot)
{
    ScriptingObjectPtr object = NewScriptingObject(TestClass("ThrowsInConstructor"));
    ScriptingExceptionPtr exception = nullptr;
    RunScriptingObjectInit(object, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(GetScriptingClassName(GetScriptingObjectClass(exception)), "InvalidOperationException");
    // The message comes without the class name. The log entry in the next test has both, joined by
    // a colon.
    EXPECT_EQ(GetScriptingExceptionMessage(exception), "constructor failed");
}

TEST_F(ScriptingObjects, DefaultConstructorLogsAThrownExceptionAndIgnoresNull)
{
    // The capture has to exist before the calls whose log entries it is to hold. It stays empty
    // after the null object, so null is skipped silently.
    LogCapture capture;
    RunScriptingDefaultConstructor(nullptr);
    EXPECT_TRUE(capture.Entries().empty());

    // This call has no out slot, so the exception ends up as one log entry in the managed
    // exception mode, tied to no instance (ID 0).
    RunScriptingDefaultConstructor(NewScriptingObject(TestClass("ThrowsInConstructor")));
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "InvalidOperationException: constructor failed");
    EXPECT_EQ(capture.Entries()[0].mode, static_cast<uint32_t>(kLogModeManagedException));
    EXPECT_EQ(LogTypeForMode(capture.Entries()[0].mode), kLogTypeException);
    EXPECT_EQ(capture.Entries()[0].instanceID, 0);

    ScriptingObjectPtr constructed = NewScriptingObject(TestClass("Constructed"));
    RunScriptingDefaultConstructor(constructed);
    EXPECT_EQ(ConstructedValue(constructed), 7);
    // The count is still 1 from the earlier throw: a constructor that succeeds logs nothing.
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(ScriptingObjects, ObjectOrNullRefusesWhatCannotBeInstantiated)
{
    // An interface, an abstract class and a null class all give null, so callers can pass a class
    // without checking it first.
    EXPECT_EQ(NewScriptingObjectOrNull(TestClass("IThing")), nullptr);
    EXPECT_EQ(NewScriptingObjectOrNull(TestClass("AbstractThing")), nullptr);
    EXPECT_EQ(NewScriptingObjectOrNull(nullptr), nullptr);
    ScriptingObjectPtr concrete = NewScriptingObjectOrNull(TestClass("ConcreteThing"));
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(concrete), TestClass("ConcreteThing"));
}

TEST_F(ScriptingObjects, BoxedValuesUnboxToTheirData)
{
    // The boxed bytes are read back through this struct, so its layout must match the managed
    // Pair: two ints, x before y.
    struct Pair
    {
        int x, y;
    };
    const Pair value{3, 4};
    ScriptingObjectPtr boxed = BoxScriptingValue(TestClass("Pair"), &value);
    EXPECT_EQ(GetScriptingObjectClass(boxed), TestClass("Pair"));
    const Pair* data = static_cast<const Pair*>(GetScriptingObjectUnboxedData(boxed));
    EXPECT_EQ(data->x, 3);
    EXPECT_EQ(data->y, 4);
    // Field offsets of a value type are relative to the boxed object's start.
    EXPECT_EQ(reinterpret_cast<const char*>(data) - reinterpret_cast<const char*>(boxed),
              GetScriptingFieldOffset(Field("Pair", "x")));
}

class ScriptingStrings : public ScriptingBackendTest
{
};

TEST_F(ScriptingStrings, RuntimeStringsConvertToUtf8)
{
    struct Row
    {
        const char* method;
        const char* expected;
    };
    // The expected bytes cover UTF-8 sequences of two, three and four bytes. A null managed string
    // gives the same empty result as an empty one would.
    const Row rows[] = {
        {"Plain", "plain text"},
        {"Accented", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"SurrogatePair", "\xF0\x9F\x98\x80"},
        {"NullString", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CallStaticForUtf8("Calls", row.method), row.expected) << row.method;
}

TEST_F(ScriptingStrings, IllFormedRuntimeStringsConvertToEmpty)
{
    // Each managed string holds an unpaired surrogate; none has a UTF-8 form.
    const char* const methods[] = {"LoneHigh", "LoneLow", "TrailingHigh", "Reversed"};
    for (const char* method : methods)
    {
        ScriptingStringPtr string = static_cast<ScriptingStringPtr>(CallStatic("Calls", method));
        ASSERT_NE(string, nullptr) << method;
        // A length above zero shows that the empty result below comes from the refused conversion
        // and not from an empty source. The well-formed part is not returned either.
        EXPECT_GT(GetScriptingStringLength(string), 0) << method;
        EXPECT_EQ(ScriptingStringToUtf8(string), "") << method;
    }
}

TEST_F(ScriptingStrings, NullStringConvertsToEmpty)
{
    EXPECT_EQ(ScriptingStringToUtf8(nullptr), "");
    // Both conversions flatten null to empty text, so IsNull is the way to tell a null argument
    // from an empty one.
    ScriptingStringArg argument{nullptr};
    EXPECT_TRUE(argument.IsNull());
    EXPECT_EQ(argument.ToUtf8(), "");
    EXPECT_EQ(argument.AsStdString(), "");
}

TEST_F(ScriptingStrings, NewStringsReachManagedCodeAsUTF16)
{
    // The four bytes encode U+1F600, beyond one UTF-16 unit. Less 0x10000 that is 0xF600: the top
    // ten bits give 0xD800 + 0x3D = 0xD83D, the low ten 0xDC00 + 0x200 = 0xDE00. With the letter
    // before it, the length is 3.
    ScriptingStringPtr emoji = NewScriptingString("a\xF0\x9F\x98\x80");
    ASSERT_EQ(GetScriptingStringLength(emoji), 3);
    EXPECT_EQ(GetScriptingStringChars(emoji)[0], u'a');
    EXPECT_EQ(GetScriptingStringChars(emoji)[1], 0xD83D);
    EXPECT_EQ(GetScriptingStringChars(emoji)[2], 0xDE00);
    EXPECT_EQ(ScriptingStringToUtf8(emoji), "a\xF0\x9F\x98\x80");

    ScriptingArguments arguments;
    // The length counts bytes, not characters: 5 covers three letters and the two-byte é, so
    // managed code sees 4 characters and the rest is cut off.
    arguments.AddObject(NewScriptingStringFromBytes("caf\xC3\xA9 and more", 5));
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "Length", arguments)), 4);

    ScriptingStringPtr empty = NewScriptingString("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetScriptingStringLength(empty), 0);
    // A null native pointer gives a string of length 0, like the empty literal.
    EXPECT_EQ(GetScriptingStringLength(NewScriptingString(nullptr)), 0);
}

TEST_F(ScriptingStrings, IllFormedUtf8BecomesAnEmptyManagedString)
{
    // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte. The whole text is given
    // up, including the valid start, and the result is empty but not null.
    ScriptingStringPtr string = NewScriptingString("bad \xC3\x28 byte");
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(GetScriptingStringLength(string), 0);
}

TEST_F(ScriptingStrings, UTF16UnitsArePassedAsTheyStand)
{
    // 0xD800 is a high surrogate with no partner. Creating a string from UTF-16 does not check for
    // that, so managed code reads the unit back unchanged at index 1; only the conversion to UTF-8
    // fails, giving empty text.
    const uint16_t units[] = {u'x', 0xD800};
    ScriptingStringPtr string = NewScriptingStringFromUTF16(units, 2);
    ScriptingArguments arguments;
    arguments.AddObject(string);
    arguments.AddInt(1);
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "CodeUnit", arguments)), 0xD800);
    EXPECT_EQ(ScriptingStringToUtf8(string), "");
}

TEST_F(ScriptingStrings, LongStringsConvertWholly)
{
    // Each round adds four bytes but two UTF-16 units, so 4000 bytes become a length of 2000.
    // Comparing the whole text would reveal a conversion that stops at a fixed buffer size below
    // that.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "\xE2\x82\xAC" "x";
    ScriptingStringPtr string = NewScriptingString(text.c_str());
    EXPECT_EQ(GetScriptingStringLength(string), 2000);
    EXPECT_EQ(ScriptingStringToUtf8(string), text);
}
} // namespace
