/*
 * Checks how a script's fields are read from the linear stored form, a run of values without names
 * whose order must match the order of the fields. Expected streams are built by hand with
 * StoredBytes, passed to ReadFields or ReadFieldsSwapped, and the managed objects are then
 * inspected. The tests cover both byte orders, the reuse or replacement of arrays, lists and
 * nested objects, the resolving of references, and counts that the stream cannot hold. Both read
 * functions return whether the read stayed inside the data.
 */
#include <gmock/gmock.h>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
// The stored form of RoundTripScript.MakeFilled(), in either byte order.
StoredBytes FilledRoundTripBytes(bool swapped)
{
    // The flag is given once to the builder, which then applies it to the numbers, counts and
    // string lengths added below. One description thus serves both byte orders.
    StoredBytes bytes(swapped);
    bytes.U8(1).Align()
        .U16(0xE9).Align()
        .U8(200).Align()
        .I16(-12345).Align()
        .I32(123456789)
        .I64(-1234567890123LL)
        .F32(3.5f)
        .F64(1.0 / 3.0)
        .U8(200).Align()
        .I32(2)
        .Str("r\xC3\xB6und tr\xC3\xAFp")
        .Floats({1, -2, 3})
        .Floats({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 6, 0, 0, 7, 8})
        .Floats({0.1f, 0.2f, 0.3f, 0.4f});
    // A Color32 keeps its byte order in both orders.
    const uint8_t color32[] = {1, 2, 3, 4};
    bytes.Raw(color32, 4)
        .U32(0x7FFF0001)
        .Floats({0, 9, 0, 10, 0, 0})
        .I32(3).U8(9).U8(8).U8(7).Align()
        .I32(3).I16(-1).I16(2).I16(-3).Align()
        .I32(2).F64(0.5).F64(-0.25);
    // Two Color32 values, added as raw bytes like the single one above. The count in front of them
    // is an ordinary Int32 and does follow the byte order.
    const uint8_t colors32[] = {0, 0, 0, 0, 10, 0, 0, 40};
    // The last string is split into two literals because a hex escape takes in every hex digit
    // after it: without the split, the final e would become part of \xA9.
    bytes.I32(2).Raw(colors32, 8)
        .I32(1).Floats({0, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .I32(3).Str("one").Str("").Str("thr\xC3\xA9" "e")
        .I32(2).I32(-7).I32(70)
        .I32(1).Floats({1, 2})
        .F32(2.5f).I16(-9).Align()
        .I32(42).Str("inner")
        .I32(2).I32(1).Str("a").I32(2).Str("b")
        .I32(1).F32(-1).I16(3).Align()
        .Reference(0);
    return bytes;
}

class ScriptFieldLinearReadTest : public ScriptFieldTest
{
protected:
    // Calls the script's own Describe method, so two objects are compared by the text they give of
    // themselves.
    std::string Describe(ScriptingObjectPtr object) { return CallToString(object, "Describe"); }
};

TEST_F(ScriptFieldLinearReadTest, EveryFieldKindWritesTheStoredLayoutByteForByte)
{
    ScriptingObjectPtr filled = CallScriptStatic("RoundTripScript", "MakeFilled");
    // Both sides are compared as hex text, so a mismatch is printed as readable bytes.
    EXPECT_EQ(HexBytes(ToVector(WriteFields(filled))), HexBytes(FilledRoundTripBytes(false).Bytes()));
}

TEST_F(ScriptFieldLinearReadTest, BothByteOrdersReadIntoTheSameManagedValues)
{
    ScriptingObjectPtr filled = CallScriptStatic("RoundTripScript", "MakeFilled");
    // Taken from the filled script, not from a read, so an error shared by both byte orders cannot
    // hide.
    const std::string expected = Describe(filled);
    struct Row
    {
        bool swapped;
    } rows[] = {{false}, {true}};
    for (const Row& row : rows)
    {
        // Each order reads into a new script, so no value can be left over from the row before.
        ScriptingObjectPtr target = NewScript("RoundTripScript");
        const dynamic_array<uint8_t> bytes = FilledRoundTripBytes(row.swapped).ToArray();
        const bool inside = row.swapped ? ReadFieldsSwapped(target, bytes) : ReadFields(target, bytes);
        EXPECT_TRUE(inside) << "swapped " << row.swapped;
        EXPECT_EQ(Describe(target), expected) << "swapped " << row.swapped;
        EXPECT_EQ(GetField<int32_t>(target, "afterDeserializeCalls"), 1) << "swapped " << row.swapped;
    }
}

TEST_F(ScriptFieldLinearReadTest, ArraysAreReusedOnlyWhenTheStoredCountMatches)
{
    // The stream follows the fields of ReuseScript: ints with three elements, an empty list, an
    // empty string, and a nested class array with no elements.
    const dynamic_array<uint8_t> threeInts = StoredBytes().I32(3).I32(1).I32(2).I32(3).I32(0).Str("").I32(0).ToArray();

    // Same length: the same array, overwritten.
    ScriptingObjectPtr reuse = NewScript("ReuseScript");
    ScriptingArrayPtr existing = NewScriptingArray(CorlibClass("System", "Int32"), 3);
    SetField(reuse, "ints", existing);
    EXPECT_TRUE(ReadFields(reuse, threeInts));
    // Compares the array pointers: the read must write into the existing object, so that other
    // holders of the array see the new values.
    EXPECT_EQ(GetField<ScriptingArrayPtr>(reuse, "ints"), existing);
    EXPECT_EQ(CallToString(reuse, "IntsText"), "1;2;3");

    // Another length: replaced by an array of exactly the stored count.
    ScriptingArrayPtr longer = NewScriptingArray(CorlibClass("System", "Int32"), 5);
    SetField(reuse, "ints", longer);
    EXPECT_TRUE(ReadFields(reuse, threeInts));
    // An array of 5 could hold the 3 stored values, but its length would then be wrong, so a new
    // one takes its place.
    EXPECT_NE(GetField<ScriptingArrayPtr>(reuse, "ints"), longer);
    EXPECT_EQ(GetScriptingArrayLength(GetField<ScriptingArrayPtr>(reuse, "ints")), 3);

    // Null with nothing stored: an empty array, not null; an empty string, not null.
    ScriptingObjectPtr empty = NewScript("ReuseScript");
    EXPECT_TRUE(ReadFields(empty, StoredBytes().I32(0).I32(0).Str("").I32(0).ToArray()));
    ASSERT_NE(GetField<ScriptingArrayPtr>(empty, "ints"), nullptr);
    EXPECT_EQ(GetScriptingArrayLength(GetField<ScriptingArrayPtr>(empty, "ints")), 0);
    ASSERT_NE(GetField<ScriptingStringPtr>(empty, "text"), nullptr);
    EXPECT_EQ(ScriptingStringToUtf8(GetField<ScriptingStringPtr>(empty, "text")), "");
    // A null list receives a new list holding the read elements.
    EXPECT_EQ(CallToString(empty, "ListText"), "");
}

TEST_F(ScriptFieldLinearReadTest, ListKeepsItsBackingArrayWhenItsSizeMatches)
{
    ScriptingObjectPtr script = NewScript("ReuseScript");
    // Capacity 8, size 3.
    ScriptingArguments arguments;
    arguments.AddInt(-1);
    arguments.AddInt(8);
    arguments.AddInt(3);
    ScriptingExceptionPtr exception = nullptr;
    // The instance argument is null because Make is static; the 3 is its number of parameters.
    script = InvokeScriptingMethod(FindScriptingMethod(ScriptClass("ReuseScript"), "Make", 3), nullptr, arguments, &exception, 0);
    ASSERT_EQ(exception, nullptr);
    ScriptingObjectPtr list = GetField<ScriptingObjectPtr>(script, "list");
    ScriptingFieldPtr items = GetScriptingListItemsField(GetScriptingObjectClass(list));
    // Fetches the list from the script again on each call, so it would also notice if the list
    // object itself had been replaced.
    auto backing = [&] { return *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(GetField<ScriptingObjectPtr>(script, "list")) + GetScriptingFieldOffset(items)); };
    ScriptingArrayPtr before = backing();

    // The stored count 3 is compared with the list's size, not with its capacity of 8. They match,
    // so the backing array stays and keeps its length of 8.
    EXPECT_TRUE(ReadFields(script, StoredBytes().I32(0).I32(3).I32(4).I32(5).I32(6).Str("").I32(0).ToArray()));
    EXPECT_EQ(backing(), before);
    EXPECT_EQ(GetScriptingArrayLength(backing()), 8);
    EXPECT_EQ(CallToString(script, "ListText"), "4;5;6");

    // Now 2 is stored against a size of 3. The backing array is replaced by one of exactly 2,
    // although the old one had room.
    EXPECT_TRUE(ReadFields(script, StoredBytes().I32(0).I32(2).I32(7).I32(8).Str("").I32(0).ToArray()));
    EXPECT_NE(backing(), before);
    EXPECT_EQ(GetScriptingArrayLength(backing()), 2);
    EXPECT_EQ(CallToString(script, "ListText"), "7;8");
}

TEST_F(ScriptFieldLinearReadTest, NestedClassArrayElementsAreReusedOrCreated)
{
    ScriptingObjectPtr script = NewScript("ReuseScript");
    ScriptingArrayPtr elements = NewScriptingArray(ScriptClass("NestedClass"), 2);
    ScriptingObjectPtr kept = NewScript("NestedClass");
    // Slot 1 is left null, so one read shows both cases: element 0 is filled in place and element
    // 1 has to be created.
    SetScriptingArrayObjectElement(elements, 0, kept);
    SetField(script, "nestedClasses", elements);
    // Two empty arrays' counts and an empty string come first, then the count 2 and the elements
    // (11, "p") and (22, "q").
    EXPECT_TRUE(ReadFields(script, StoredBytes().I32(0).I32(0).Str("").I32(2).I32(11).Str("p").I32(22).Str("q").ToArray()));
    EXPECT_EQ(GetField<ScriptingArrayPtr>(script, "nestedClasses"), elements);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(elements, 0), kept);
    EXPECT_EQ(GetField<int32_t>(kept, "number"), 11);
    ScriptingObjectPtr created = *GetScriptingArrayObjectElementPtr(elements, 1);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(GetField<int32_t>(created, "number"), 22);
}

TEST_F(ScriptFieldLinearReadTest, ReferencesBecomeWrappersOfTheFieldsClassOrNull)
{
    ScriptingObjectPtr transform = MakeBoundWrapper("Transform", 77);
    ScriptingObjectPtr script = NewScript("ReferenceScript");
    // target: 77 (a Transform); wrongType: 77 again, but the field holds Cameras; targets: 77,
    // an unknown ID and 0.
    const dynamic_array<uint8_t> bytes =
        StoredBytes().Reference(77).Reference(77).I32(3).Reference(77).Reference(99).Reference(0).ToArray();
    EXPECT_TRUE(ReadFields(script, bytes));
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "target"), transform);
    // The ID is found, but its object is a Transform and the field's class is Camera, so the field
    // becomes null.
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "wrongType"), nullptr);
    ScriptingArrayPtr targets = GetField<ScriptingArrayPtr>(script, "targets");
    // References that cannot be resolved keep their slots as null, so the length equals the stored
    // count.
    ASSERT_EQ(GetScriptingArrayLength(targets), 3);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(targets, 0), transform);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(targets, 1), nullptr);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(targets, 2), nullptr);
}

TEST_F(ScriptFieldLinearReadTest, ImplausibleStoredCountsAreRefusedBeforeAllocating)
{
    // The first two rows spoil the first field of the stream. The third reads three valid empty
    // fields first, so that the bad count belongs to the nested class array.
    struct Row
    {
        const char* what;
        StoredBytes bytes;
    } rows[] = {
        {"huge Int32 count", StoredBytes().I32(0x7FFFFFFF)},
        {"negative count", StoredBytes().I32(-5)},
        {"huge nested-class array count", StoredBytes().I32(0).I32(0).Str("").I32(0x40000000)},
    };
    for (const Row& row : rows)
    {
        LogCapture log;
        ScriptingObjectPtr script = NewScript("ReuseScript");
        EXPECT_FALSE(ReadFields(script, row.bytes.ToArray())) << row.what;
        // The streams of the first two rows also end right after the bad count, with the later
        // fields absent, and still a single message is logged.
        EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1) << row.what;
        ScriptingArrayPtr ints = GetField<ScriptingArrayPtr>(script, "ints");
        // A refused count leaves an empty array rather than null. In the third row, ints is empty
        // because 0 was stored for it.
        ASSERT_NE(ints, nullptr) << row.what;
        EXPECT_EQ(GetScriptingArrayLength(ints), 0) << row.what;
    }
}
} // namespace
