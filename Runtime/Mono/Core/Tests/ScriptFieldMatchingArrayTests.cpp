/*
 * Checks how MatchFields reads arrays and lists from stored data that may lack some of the
 * script's fields. Small structs act as the stored side: StoreValue turns one into StoredData, and
 * MatchFields reads that into a script of the same type name. The tests follow which array and
 * list objects are kept, replaced or left alone. Others overwrite a count inside the stored bytes
 * and expect one logged message and an empty array.
 */
#include <gmock/gmock.h>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldMatchingTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
class ScriptFieldMatchingArrayTest : public ScriptFieldMatchingTest
{
protected:
    // The list's backing array, read through the list class's items field.
    static ScriptingArrayPtr ListBackingArray(ScriptingObjectPtr list)
    {
        ScriptingFieldPtr items = GetScriptingListItemsField(GetScriptingObjectClass(list));
        return *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(list) + GetScriptingFieldOffset(items));
    }

    // Calls the static WithColorList method, hence the null instance. A script exception is
    // recorded as a failure without ending the test, so callers still check what they get from the
    // result.
    static ScriptingObjectPtr ScriptWithColorList(int capacity, int count)
    {
        ScriptingArguments arguments;
        arguments.AddInt(capacity);
        arguments.AddInt(count);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr script =
            InvokeScriptingMethod(FindScriptingMethod(ScriptClass("MatchArrayScript"), "WithColorList", 2), nullptr, arguments, &exception, 0);
        EXPECT_EQ(exception, nullptr);
        return script;
    }
};

// MatchArrayScript's stored form; "ints" may be left out to show an absent array.
struct ArrayStored
{
    // When false, the field is left out of the stored form altogether. That differs from storing
    // an empty array, which replaces the script's array with an empty one.
    bool storeInts = true;
    dynamic_array<int32_t> ints{kMemTempAlloc};
    dynamic_array<ColorRGBAf> colors{kMemTempAlloc};
    dynamic_array<Matrix4x4f> matrices{kMemTempAlloc};

    static const char* GetTypeString() { return "MatchArrayScript"; }
    // The order of the fields matters beyond this struct: with all three arrays empty, the counts
    // lie at bytes 0, 4 and 8, and the test of bad counts writes to those positions.
    template<class K>
    void Transfer(K& transfer)
    {
        if (storeInts)
            TRANSFER(ints);
        TRANSFER(colors);
        TRANSFER(matrices);
    }
};

TEST_F(ScriptFieldMatchingArrayTest, ArraysAreOverwrittenInPlaceOnlyForTheStoredCount)
{
    ScriptingClassPtr intClass = CorlibClass("System", "Int32");
    // Each row pairs the array the script starts with and the one that is stored. In the last two
    // rows ints is absent from the data, so the field must come through untouched, whether it was
    // an array of five zeros or null.
    struct Row
    {
        const char* what;
        int existingLength; // -1: the field is null
        bool storeInts;
        std::vector<int32_t> stored;
        bool sameArray;
        const char* text;
        int lengthAfter; // -1: still null
    } rows[] = {
        {"null, 0 stored", -1, true, {}, false, "", 0},
        {"3 into 3", 3, true, {1, 2, 3}, true, "1;2;3", 3},
        {"3 into 5", 5, true, {1, 2, 3}, false, "1;2;3", 3},
        {"not stored", 5, false, {}, true, "0;0;0;0;0", 5},
        {"null, not stored", -1, false, {}, true, "<null>", -1},
    };
    for (const Row& row : rows)
    {
        ArrayStored old;
        old.storeInts = row.storeInts;
        for (int32_t value : row.stored)
            old.ints.push_back(value);
        ScriptingObjectPtr script = NewScript("MatchArrayScript");
        // The pointer is kept so that the identity of the array can be checked after the match.
        ScriptingArrayPtr existing = row.existingLength >= 0 ? NewScriptingArray(intClass, row.existingLength) : nullptr;
        SetField(script, "ints", existing);
        EXPECT_TRUE(MatchFields(script, StoreValue(old))) << row.what;
        ScriptingArrayPtr after = GetField<ScriptingArrayPtr>(script, "ints");
        // For the row that starts null and has nothing stored, both pointers are null and count as
        // the same array.
        EXPECT_EQ(after == existing, row.sameArray) << row.what;
        EXPECT_EQ(CallToString(script, "IntsText"), row.text) << row.what;
        // Maps null to -1, the same mark the rows use, and avoids asking a null array for its
        // length.
        EXPECT_EQ(after != nullptr ? GetScriptingArrayLength(after) : -1, row.lengthAfter) << row.what;
    }
}

TEST_F(ScriptFieldMatchingArrayTest, ListsOfAnotherCountGetABackingArrayOfExactlyTheStoredCount)
{
    // A List<Color> of capacity 8 holding two colours.
    ScriptingObjectPtr script = ScriptWithColorList(8, 2);
    ScriptingObjectPtr list = GetField<ScriptingObjectPtr>(script, "colors");
    ASSERT_NE(list, nullptr);
    ScriptingArrayPtr backing = ListBackingArray(list);
    // Confirms the starting point: the capacity is 8 although the list holds 2 colours, so the
    // four stored colours would fit.
    ASSERT_EQ(GetScriptingArrayLength(backing), 8);

    ArrayStored old;
    for (int i = 0; i < 4; ++i)
        old.colors.push_back(ColorRGBAf(static_cast<float>(i), 0.5f, 0.25f, 1));
    // The stored count 4 differs from the list's size 2, so the backing array is replaced by one
    // of length 4 in spite of the spare room.
    EXPECT_TRUE(MatchFields(script, StoreValue(old)));
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "colors"), list) << "the list object stays";
    ScriptingArrayPtr replaced = ListBackingArray(list);
    // The list object stays while its array changes, so code holding the list sees the new
    // colours, but a pointer to the old array goes out of date.
    EXPECT_NE(replaced, backing);
    EXPECT_EQ(GetScriptingArrayLength(replaced), 4);
    EXPECT_EQ(CallToString(script, "ColorsText"), "0,0.5,0.25,1;1,0.5,0.25,1;2,0.5,0.25,1;3,0.5,0.25,1;");

    // The same count again: the backing array is kept and overwritten.
    old.colors[3] = ColorRGBAf(9, 9, 9, 9);
    EXPECT_TRUE(MatchFields(script, StoreValue(old)));
    // Size and stored count are now both 4, so the array is reused and just the last colour
    // differs in the text.
    EXPECT_EQ(ListBackingArray(list), replaced);
    EXPECT_EQ(CallToString(script, "ColorsText"), "0,0.5,0.25,1;1,0.5,0.25,1;2,0.5,0.25,1;9,9,9,9;");

    // A null list field receives a new list.
    ScriptingObjectPtr fresh = NewScript("MatchArrayScript");
    EXPECT_TRUE(MatchFields(fresh, StoreValue(old)));
    ASSERT_NE(GetField<ScriptingObjectPtr>(fresh, "colors"), nullptr);
    // The new list must hold the same colours as the one that was overwritten in place.
    EXPECT_EQ(CallToString(fresh, "ColorsText"), CallToString(script, "ColorsText"));
}

// Counts are taken from the stored data: one that the data cannot hold is refused before
// anything is allocated for it (an allocation of that size would report running out of memory),
// and the array reads as empty.
TEST_F(ScriptFieldMatchingArrayTest, ImplausibleStoredCountsAllocateNothingAndReadEmpty)
{
    // The field name serves twice: it selects which count to overwrite and which array to look at
    // afterwards.
    struct Row
    {
        const char* what;
        const char* field;
        int32_t count;
    } rows[] = {
        {"huge Int32 count", "ints", 0x7FFFFFFF},
        {"negative Int32 count", "ints", -5},
        {"huge matrix count", "matrices", 0x7FFFFFFF},
    };
    for (const Row& row : rows)
    {
        ArrayStored old;
        // Stored from a valid value first, so that the overwritten count is the only thing wrong
        // with the data.
        StoredData stored = StoreValue(old);
        // Every array is stored empty, so each count is the last 4 bytes before the next array.
        const uint64_t countPosition = std::string(row.field) == "ints" ? 0 : 8;
        // Replaces four bytes in place without changing the size of the data. For "ints" this is
        // the first count; for "matrices" it is the one at byte 8, after two empty arrays.
        std::memcpy(stored.bytes.data() + countPosition, &row.count, 4);

        ScriptingObjectPtr script = NewScript("MatchArrayScript");
        // Created after the script, so messages from making the script are not counted.
        LogCapture log;
        EXPECT_FALSE(MatchFields(script, stored)) << row.what;
        EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1) << row.what;
        // Together with the line above, this rules out any second message, such as a report of a
        // failed allocation.
        EXPECT_EQ(log.Entries().size(), 1u) << row.what;
        ScriptingArrayPtr array = GetField<ScriptingArrayPtr>(script, row.field);
        // The refused array is empty rather than null, so script code can still take its length.
        ASSERT_NE(array, nullptr) << row.what;
        EXPECT_EQ(GetScriptingArrayLength(array), 0) << row.what;
    }
}

// MatchNestingScript with only its array of nested classes stored.
struct InnerArrayStored
{
    // Mirrors the element class with a single number. The test stores no elements, so this type
    // only gives the stored form its layout.
    struct Inner
    {
        int32_t number = 0;
        static const char* GetTypeString() { return "MatchInner"; }
        template<class K>
        void Transfer(K& transfer) { TRANSFER(number); }
    };
    MirrorVector<Inner> inners;

    static const char* GetTypeString() { return "MatchNestingScript"; }
    template<class K>
    void Transfer(K& transfer) { TRANSFER(inners); }
};

TEST_F(ScriptFieldMatchingArrayTest, ImplausibleNestedClassCountsMakeNoElements)
{
    InnerArrayStored old;
    StoredData stored = StoreValue(old);
    const int32_t huge = 0x40000000;
    // inners is the one stored field, so its count is at the very start of the bytes.
    std::memcpy(stored.bytes.data(), &huge, 4);

    ScriptingObjectPtr script = NewScript("MatchNestingScript");
    LogCapture log;
    // The count claims 0x40000000 elements, but no element data follows it, so the match must
    // fail.
    EXPECT_FALSE(MatchFields(script, stored));
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    ScriptingArrayPtr inners = GetField<ScriptingArrayPtr>(script, "inners");
    ASSERT_NE(inners, nullptr);
    // A length of 0 shows that no nested objects were made for the claimed elements.
    EXPECT_EQ(GetScriptingArrayLength(inners), 0);
}
} // namespace
