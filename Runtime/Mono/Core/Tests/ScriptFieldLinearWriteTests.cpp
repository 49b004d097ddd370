/*
 * Checks the bytes that WriteFields makes from a script's fields in the linear stored form. Each
 * test writes a script and compares the result with a stream put together by hand with
 * StoredBytes. The cases cover padding, strings, arrays, lists, engine value types, references and
 * nested classes. Some tests also look at the script afterwards, because writing can create
 * missing nested objects and runs the callback that comes before serialisation.
 */
#include <gmock/gmock.h>
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ScriptFieldLinearWriteTest : public ScriptFieldTest
{
};

TEST_F(ScriptFieldLinearWriteTest, SmallValuesAlignAndWideValuesDoNot)
{
    // Padding follows each small field, not a group of them: TwoBools writes a byte and its
    // padding twice. A char takes two bytes, low byte first, so 0x41 is followed by 0 and then
    // padded.
    struct Row
    {
        const char* className;
        StoredBytes expected;
    } rows[] = {
        {"BoolThenInt", StoredBytes().U8(1).Align().I32(0x01020304)},
        {"TwoBools", StoredBytes().U8(1).Align().U8(1).Align()},
        {"CharScript", StoredBytes().U8(0x41).U8(0).Align()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ToVector(WriteFields(NewScript(row.className))), row.expected.Bytes()) << row.className;
}

// Null and empty strings give the same stored bytes, so the difference is lost: reading such a
// string back gives an empty one.
TEST_F(ScriptFieldLinearWriteTest, StringsAreLengthAndUtf8CutAtTheFirstZero)
{
    // "" and null write one Int32 0; "héllo" is 6 UTF-8 bytes; "ab\0cd" stops before the zero.
    const StoredBytes expected = StoredBytes().I32(0).I32(0).Str("h\xC3\xA9llo").Str("ab");
    EXPECT_EQ(ToVector(WriteFields(NewScript("StringScript"))), expected.Bytes());
}

TEST_F(ScriptFieldLinearWriteTest, ArraysAndListsWriteCountThenElements)
{
    ScriptingObjectPtr script = NewScript("ArrayScript");
    // Small elements are packed and padded once after the last one, so five bytes follow each
    // other directly. Separate small fields, in contrast, are each padded.
    const StoredBytes expected = StoredBytes()
                                     .I32(5).U8(1).U8(2).U8(3).U8(4).U8(5).Align()
                                     .I32(5).I32(10).I32(20).I32(30).I32(40).I32(50)
                                     .I32(0)
                                     .I32(2).Str("x").Str("")
                                     // A list of capacity 8 writes its size, not its capacity.
                                     .I32(3).I32(7).I32(8).I32(9);
    EXPECT_EQ(HexBytes(ToVector(WriteFields(script))), HexBytes(expected.Bytes()));
    // The null array was written as a count of 0, but writing must not put an empty array into the
    // script.
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "nullInts"), nullptr);
}

TEST_F(ScriptFieldLinearWriteTest, EngineValueTypesWriteTheirNativeForms)
{
    // The order is that of the fields in ValueTypesScript. Values of 8 or 16 bits standing alone
    // are followed by padding, while those of 32 and 64 bits are not. The run of four bytes near
    // the end has no padding between its parts.
    const StoredBytes expected = StoredBytes()
                                     .U8(0xFE).Align()
                                     .I16(-3).Align()
                                     .U16(65000).Align()
                                     .U32(0xDEADBEEF)
                                     .I64(-5)
                                     .I64(0x0102030405060708LL)
                                     .F32(1.5f)
                                     .F64(-2.25)
                                     .I32(2)
                                     .U8(200).Align()
                                     .Floats({1, 2})
                                     .Floats({3, 4, 5})
                                     .Floats({6, 7, 8, 9})
                                     .Floats({10, 11, 12, 13})
                                     .Floats({0, 0, 0, 1})
                                     // Row by row: (row 0, column 1) = 5 is the second float, (1, 0) = 6 the fifth.
                                     .Floats({1, 5, 0, 0, 6, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
                                     .Floats({1, 0, 0, 0, 0, 2})
                                     .Floats({0.25f, 0, 0, 1})
                                     .U8(1).U8(2).U8(3).U8(4)
                                     .U32(0x20);
    EXPECT_EQ(ToVector(WriteFields(NewScript("ValueTypesScript"))), expected.Bytes());
}

TEST_F(ScriptFieldLinearWriteTest, ReferencesWriteTheWrapperInstanceIDAndPathZero)
{
    ScriptingObjectPtr script = NewScript("ReferenceScript");
    SetField(script, "target", MakeBoundWrapper("Transform", 77));
    // Only target is set. The second field is null and is written as a reference to 0, and the
    // null array of references as the single count 0.
    const StoredBytes expected = StoredBytes().Reference(77).Reference(0).I32(0);
    EXPECT_EQ(ToVector(WriteFields(script)), expected.Bytes());
}

TEST_F(ScriptFieldLinearWriteTest, NullNestedClassFieldsAreCreatedWithTheirConstructorBeforeWriting)
{
    ScriptingObjectPtr script = NewScript("NestingScript");
    // The test depends on this starting point; with an object already there, it would not show
    // that writing creates one.
    ASSERT_EQ(GetField<ScriptingObjectPtr>(script, "nestedClass"), nullptr);
    const StoredBytes expected = StoredBytes()
                                     .F32(0).I16(0).Align()  // nestedStruct
                                     .I32(7).Str("nested")   // nestedClass, as its constructor left it
                                     .I32(0)                 // nestedArray (null)
                                     .I32(0);                // nestedList (null)
    EXPECT_EQ(ToVector(WriteFields(script)), expected.Bytes());
    ScriptingObjectPtr created = GetField<ScriptingObjectPtr>(script, "nestedClass");
    ASSERT_NE(created, nullptr);
    // The 7 comes from the constructor, so the object was constructed and not just allocated with
    // zeroed fields.
    EXPECT_EQ(GetField<int32_t>(created, "number"), 7);
    // Null arrays and lists are written empty and stay null.
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "nestedArray"), nullptr);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "nestedList"), nullptr);
}

TEST_F(ScriptFieldLinearWriteTest, CallbacksRunBeforeWritingOnly)
{
    ScriptingObjectPtr script = NewScript("CallbackScript");
    // The same script is written and then read, so the counters add up. Writing gives before 1 and
    // after 0; reading leaves before at 1 and raises after to 1.
    WriteFields(script);
    EXPECT_EQ(GetField<int32_t>(script, "beforeCalls"), 1);
    EXPECT_EQ(GetField<int32_t>(script, "afterCalls"), 0);
    const dynamic_array<uint8_t> bytes = StoredBytes().I32(5).ToArray();
    // The stored form of CallbackScript is a single Int32, so these bytes fill its value field
    // completely.
    EXPECT_TRUE(ReadFields(script, bytes));
    EXPECT_EQ(GetField<int32_t>(script, "beforeCalls"), 1);
    EXPECT_EQ(GetField<int32_t>(script, "afterCalls"), 1);
    EXPECT_EQ(GetField<int32_t>(script, "value"), 5);
}
} // namespace
