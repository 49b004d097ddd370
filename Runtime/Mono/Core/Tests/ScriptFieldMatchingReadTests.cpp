/*
 * Checks what reading stored data into a script object by field name does when the stored form and
 * the script class differ. The Stored structs lay out that data: GetTypeString gives the type name
 * and the order of the TRANSFER calls is the stored order. A test fills such a struct, StoreValue
 * turns it into a type tree and bytes, NewScript makes the object, MatchFields reads into it, and
 * the fields are compared through GetField or the script's own Describe text. The last test reads
 * through a MonoScriptCache and checks the command list it holds.
 */
#include <gmock/gmock.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptCommandListCache.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingRead.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldMatchingTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ScriptFieldMatchingReadTest : public ScriptFieldMatchingTest
{
};

// MatchEvolvedScript as an older build stored it: with "removed", which the class no longer has,
// and without "added".
struct EvolvedStored
{
    // Stored first, so a reader that went by position instead of name would put 123 into kept. Its
    // four bytes have to be passed over before kept is reached.
    int32_t removed = 123;
    int32_t kept = 42;
    LabelledString label = "stored";

    static const char* GetTypeString() { return "MatchEvolvedScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(removed);
        TRANSFER(kept);
        TRANSFER(label);
    }
};

TEST_F(ScriptFieldMatchingReadTest, NewFieldsKeepTheirValueAndRemovedOnesAreIgnored)
{
    EvolvedStored old;
    const StoredData stored = StoreValue(old);
    ScriptingObjectPtr script = NewScript("MatchEvolvedScript");
    LogCapture log;
    EXPECT_TRUE(MatchFields(script, stored));
    EXPECT_EQ(GetField<int32_t>(script, "kept"), 42);
    // 77 is what the object held before the read, as nothing in the data is named added. A missing
    // field is left alone, not set to zero.
    EXPECT_EQ(GetField<int32_t>(script, "added"), 77);
    EXPECT_EQ(ScriptingStringToUtf8(GetField<ScriptingStringPtr>(script, "label")), "stored");
    EXPECT_TRUE(log.Entries().empty());
}

// MatchConversionScript with every field stored under another type.
struct ConversionStored
{
    int32_t ratio = 7;           // "int" into a float
    int16_t big = -300;          // "SInt16" into a long
    bool flag = true;            // "bool" into a Boolean ("UInt8")
    int32_t small = 0x12C;       // "int" into a byte: the low byte
    int64_t noConversion = 9;    // "SInt64" into an int: no conversion
    int32_t text = 12;           // "int" into a string
    dynamic_array<int16_t> numbers{kMemTempAlloc}; // "SInt16" elements into int[]

    static const char* GetTypeString() { return "MatchConversionScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(ratio);
        TRANSFER(big);
        transfer.Align();
        TRANSFER(flag);
        transfer.Align();
        TRANSFER(small);
        TRANSFER(noConversion);
        TRANSFER(text);
        TRANSFER(numbers);
    }
};

TEST_F(ScriptFieldMatchingReadTest, PrimitivesStoredWithAnotherTypeAreConvertedAndStringsBecomeEmpty)
{
    ConversionStored old;
    // The negative value comes out as -2 only if the sign is extended to 32 bits, and 300 does not
    // fit in one byte, so both show that whole elements are converted.
    for (int16_t value : {-2, 300, 7})
        old.numbers.push_back(value);
    const StoredData stored = StoreValue(old);
    ScriptingObjectPtr script = NewScript("MatchConversionScript");
    // The result is true although noConversion cannot be converted, because MatchFields reports
    // only whether the read stayed inside the data.
    EXPECT_TRUE(MatchFields(script, stored));
    EXPECT_EQ(GetField<float>(script, "ratio"), 7.0f);
    EXPECT_EQ(GetField<int64_t>(script, "big"), -300);
    EXPECT_EQ(GetField<uint8_t>(script, "flag"), 1);
    // 0x12C is 300, and keeping its low byte gives 0x2C, which is 44. A conversion that clamped to
    // the range of a byte would give 255 instead.
    EXPECT_EQ(GetField<uint8_t>(script, "small"), 0x2C);
    // The 5 was in the object before the read. The stored 9 is dropped, but its eight bytes still
    // have to be skipped for text and numbers to read correctly.
    EXPECT_EQ(GetField<int32_t>(script, "noConversion"), 5);
    ScriptingStringPtr text = GetField<ScriptingStringPtr>(script, "text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ScriptingStringToUtf8(text), "");
    ScriptingArrayPtr numbers = GetField<ScriptingArrayPtr>(script, "numbers");
    ASSERT_NE(numbers, nullptr);
    ASSERT_EQ(GetScriptingArrayLength(numbers), 3);
    const int32_t* elements = static_cast<const int32_t*>(GetScriptingArrayElementPtr(numbers, 0, 4));
    EXPECT_EQ(elements[0], -2);
    EXPECT_EQ(elements[1], 300);
    EXPECT_EQ(elements[2], 7);
}

// Bounds stored with its centre only; a layer mask of the 16-bit era (version 1).
struct CenterOnlyBounds
{
    Vector3f m_Center{1, 2, 3};
    static const char* GetTypeString() { return "AABB"; }
    template<class K>
    void Transfer(K& transfer) { TRANSFER(m_Center); }
};

struct Version1Mask
{
    uint32_t m_Bits = 0;
    static const char* GetTypeString() { return "BitField"; }
    template<class K>
    void Transfer(K& transfer) { TRANSFER(m_Bits); }
};

struct ValueStored
{
    Vector2f position{10, 20}; // a Vector3 field stored as "Vector2f"
    CenterOnlyBounds bounds;
    Version1Mask mask;
    ColorRGBA32 tint{10, 20, 30, 40};

    static const char* GetTypeString() { return "MatchValueScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(position);
        TRANSFER(bounds);
        TRANSFER(mask);
        TRANSFER(tint);
    }
};

TEST_F(ScriptFieldMatchingReadTest, EngineValuesAreMatchedMemberByMember)
{
    // 0x20 has bit 5 set (1 << 5) and is expected back with its upper sixteen bits filled in,
    // giving 0xFFFF0020. 0x10 is bit 4 alone, so it comes through unchanged.
    struct Row
    {
        uint32_t storedMask;
        uint32_t expectedMask;
    } rows[] = {
        {0x20, 0xFFFF0020u}, // bit 5 of a 16-bit mask meant every layer
        {0x10, 0x10},
    };
    for (const Row& row : rows)
    {
        ValueStored old;
        old.mask.m_Bits = row.storedMask;
        const StoredData stored = StoreValue(old);
        ScriptingObjectPtr script = NewScript("MatchValueScript");
        EXPECT_TRUE(MatchFields(script, stored));
        const Vector3f position = GetField<Vector3f>(script, "position");
        // x and y are found by name in the stored Vector2f, so a type with fewer members still
        // fills part of the field.
        EXPECT_EQ(position.x, 10);
        EXPECT_EQ(position.y, 20);
        EXPECT_EQ(position.z, 9) << "z is not stored and keeps its value";
        const AABB bounds = GetField<AABB>(script, "bounds");
        EXPECT_EQ(bounds.m_Center.x, 1);
        EXPECT_EQ(bounds.m_Center.z, 3);
        EXPECT_EQ(bounds.m_Extent.z, 6) << "the extent is not stored";
        EXPECT_EQ(GetField<uint32_t>(script, "mask"), row.expectedMask) << std::hex << row.storedMask;
        const ColorRGBA32 tint = GetField<ColorRGBA32>(script, "tint");
        EXPECT_EQ(tint.r, 10);
        EXPECT_EQ(tint.a, 40);
    }
}

struct ReferenceStored
{
    PPtr<Object> target;
    dynamic_array<PPtr<Object>> targets{kMemTempAlloc};

    static const char* GetTypeString() { return "MatchReferenceScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(target);
        TRANSFER(targets);
    }
};

TEST_F(ScriptFieldMatchingReadTest, ReferencesToObjectsOfAnotherClassReadAsNull)
{
    ScriptingObjectPtr transform = MakeBoundWrapper("Transform", 77);
    // Has to exist so that ID 55 names a real object of the wrong class, which is a different case
    // from ID 99, for which there is no object.
    MakeBoundWrapper("Camera", 55);
    struct Row
    {
        const char* what;
        int32_t target;
        ScriptingObjectPtr expected;
    } rows[] = {
        {"a Transform", 77, transform},
        {"a Camera in a Transform field", 55, nullptr},
        {"an unknown object", 99, nullptr},
        {"no object", 0, nullptr},
    };
    for (const Row& row : rows)
    {
        ReferenceStored old;
        old.target = PPtr<Object>(row.target);
        // The first element always refers to the Transform, the second follows the row. For the 55
        // row the data holds {77, 55} and the array must read as {transform, null}: a rejected
        // reference keeps its place and the length stays 2.
        for (int32_t id : {77, row.target})
            old.targets.push_back(PPtr<Object>(id));
        const StoredData stored = StoreValue(old);
        ScriptingObjectPtr script = NewScript("MatchReferenceScript");
        // A field that held an object before receives what was stored, null included.
        SetField(script, "target", transform);
        EXPECT_TRUE(MatchFields(script, stored)) << row.what;
        EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "target"), row.expected) << row.what;
        ScriptingArrayPtr targets = GetField<ScriptingArrayPtr>(script, "targets");
        ASSERT_NE(targets, nullptr) << row.what;
        ASSERT_EQ(GetScriptingArrayLength(targets), 2) << row.what;
        EXPECT_EQ(*GetScriptingArrayObjectElementPtr(targets, 0), transform) << row.what;
        EXPECT_EQ(*GetScriptingArrayObjectElementPtr(targets, 1), row.expected) << row.what;
    }
}

// MatchNestingScript's nested class was called MatchInnerOld when its data was stored.
struct InnerStored
{
    int32_t number = 0;
    LabelledString label;
    // Differs from MatchInner, the class the script uses now. The match rests on the field name,
    // so this difference does not stop the read.
    static const char* GetTypeString() { return "MatchInnerOld"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(number);
        TRANSFER(label);
    }
};

struct PointStored
{
    float x = 0;
    int32_t weight = 0;
    static const char* GetTypeString() { return "MatchPoint"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(x);
        TRANSFER(weight);
    }
};

struct NestingStored
{
    InnerStored inner{5, "five"};
    MirrorVector<InnerStored> inners;
    dynamic_array<PointStored> points{kMemTempAlloc};
    // Comes after strings and arrays of varying length, so it reads as 31 only if the reader's
    // position is right after all of them.
    int32_t last = 31;

    static const char* GetTypeString() { return "MatchNestingScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(inner);
        TRANSFER(inners);
        TRANSFER(points);
        TRANSFER(last);
    }
};

TEST_F(ScriptFieldMatchingReadTest, RenamedNestedClassesReadByFieldNameAndAbsentOnesStayNull)
{
    NestingStored old;
    old.inners.elements = {{1, "a"}, {2, "b"}};
    old.points.push_back(PointStored{1.5f, 3});
    old.points.push_back(PointStored{-2, 4});
    const StoredData stored = StoreValue(old);

    ScriptingObjectPtr script = NewScript("MatchNestingScript");
    EXPECT_TRUE(MatchFields(script, stored));
    // The parts are the script's fields split by |: inner, a field that is not stored and so stays
    // null, inners, points and last. Each point is x,weight, so {1.5f, 3} shows as 1.5,3.
    EXPECT_EQ(CallToString(script, "Describe"), "5:five|<null>|1:a;2:b;|1.5,3;-2,4;|31");
    // OnAfterDeserialize runs once, after every field was read.
    EXPECT_EQ(GetField<int32_t>(script, "afterCalls"), 1);
    EXPECT_EQ(GetField<int32_t>(script, "lastSeenAfter"), 31);
}

// MatchRenamedScript as stored before its fields were renamed: "label" under both of its former
// names, "kept" under its current name and its former one.
struct RenamedStored
{
    int32_t oldCount = 9;
    // Stored ahead of first, yet the test expects "from first", so the order in the data does not
    // decide which former name is used.
    LabelledString second = "from second";
    LabelledString first = "from first";
    InnerStored oldInner{3, "three"};
    dynamic_array<float> oldWeights{kMemTempAlloc};
    // The former name of kept, stored before it with another value. The expected 6 instead of 100
    // shows that the current name wins even when the former one comes first in the data.
    int32_t unused = 100;
    int32_t kept = 6;

    static const char* GetTypeString() { return "MatchRenamedScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(oldCount);
        TRANSFER(second);
        TRANSFER(first);
        TRANSFER(oldInner);
        TRANSFER(oldWeights);
        TRANSFER(unused);
        TRANSFER(kept);
    }
};

TEST_F(ScriptFieldMatchingReadTest, DataUnderAFormerNameFillsTheFieldUnlessTheCurrentNameIsStored)
{
    RenamedStored old;
    old.oldWeights.push_back(0.5f);
    old.oldWeights.push_back(2.0f);
    const StoredData stored = StoreValue(old);
    ScriptingObjectPtr script = NewScript("MatchRenamedScript");
    EXPECT_TRUE(MatchFields(script, stored));
    // The former names are tried in the order the field lists them.
    EXPECT_EQ(CallToString(script, "Describe"), "9|from first|3:three|0.5;2;|6");
}

TEST_F(ScriptFieldMatchingReadTest, NestedClassArraysReuseTheirElementsOnlyForTheStoredCount)
{
    NestingStored old;
    old.inners.elements = {{1, "a"}, {2, "b"}};
    const StoredData two = StoreValue(old);
    old.inners.elements.push_back({3, "c"});
    const StoredData three = StoreValue(old);

    // Two stored into two: the array and its non-null element stay, the null one is created.
    ScriptingObjectPtr script = NewScript("MatchNestingScript");
    // Only element 0 is set below, which leaves element 1 null, so one read covers both the reuse
    // of an element and the creation of one.
    ScriptingArrayPtr inners = NewScriptingArray(ScriptClass("MatchInner"), 2);
    ScriptingObjectPtr kept = NewScript("MatchInner");
    SetScriptingArrayObjectElement(inners, 0, kept);
    SetField(script, "inners", inners);
    EXPECT_TRUE(MatchFields(script, two));
    // Identity is compared, not contents: other script code may hold this array, and it sees the
    // new values only if the array is reused.
    EXPECT_EQ(GetField<ScriptingArrayPtr>(script, "inners"), inners);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(inners, 0), kept);
    EXPECT_EQ(GetField<int32_t>(kept, "number"), 1);
    ASSERT_NE(*GetScriptingArrayObjectElementPtr(inners, 1), nullptr);
    EXPECT_EQ(GetField<int32_t>(*GetScriptingArrayObjectElementPtr(inners, 1), "number"), 2);

    // Three stored into two: a new array of new elements.
    EXPECT_TRUE(MatchFields(script, three));
    ScriptingArrayPtr replaced = GetField<ScriptingArrayPtr>(script, "inners");
    EXPECT_NE(replaced, inners);
    ASSERT_EQ(GetScriptingArrayLength(replaced), 3);
    EXPECT_NE(*GetScriptingArrayObjectElementPtr(replaced, 0), kept);
    EXPECT_EQ(CallToString(script, "Describe"), "5:five|<null>|1:a;2:b;3:c;||31");
}

// Every basic family of MatchEveryKindScript, stored in the script's field order.
struct EveryKindStored
{
    uint8_t flag = 1;
    uint16_t letter = 0xE9;
    int16_t s = -12345;
    uint16_t us = 65000;
    int32_t i = 123456789;
    uint32_t ui = 0xDEADBEEF;
    int64_t l = -1234567890123LL;
    // All eight bytes differ, so a swap of the wrong width or of only some bytes gives another
    // number than the expected 72623859790382856.
    uint64_t ul = 0x0102030405060708ULL;
    float f = 3.5f;
    double d = 1.0 / 3.0;
    uint8_t byteEnum = 200;
    int32_t intEnum = 2;
    LabelledString text = "r\xC3\xB6und";
    Vector3f position{1, -2, 3};
    Quaternionf rotation{0.5f, 0.25f, -0.5f, 1};
    Matrix4x4f matrix;
    ColorRGBAf color{0.25f, 0.5f, 0.75f, 1};
    ColorRGBA32 color32{1, 2, 3, 4};
    // The current form of a layer mask, so 0x20 stays 32 here, unlike the Version1Mask of the same
    // value, which reads as 0xFFFF0020.
    BitField mask{0x20};
    dynamic_array<int16_t> shorts{kMemTempAlloc};
    dynamic_array<double> doubles{kMemTempAlloc};
    MirrorVector<LabelledString> strings;
    dynamic_array<ColorRGBA32> colors32{kMemTempAlloc};
    PointStored point{2.5f, -9};
    PPtr<Object> reference{77};

    static const char* GetTypeString() { return "MatchEveryKindScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(flag);
        transfer.Align();
        TRANSFER(letter);
        transfer.Align();
        TRANSFER(s);
        transfer.Align();
        TRANSFER(us);
        transfer.Align();
        TRANSFER(i);
        TRANSFER(ui);
        TRANSFER(l);
        TRANSFER(ul);
        TRANSFER(f);
        TRANSFER(d);
        TRANSFER(byteEnum);
        transfer.Align();
        TRANSFER(intEnum);
        TRANSFER(text);
        TRANSFER(position);
        TRANSFER(rotation);
        TRANSFER(matrix);
        TRANSFER(color);
        TRANSFER(color32);
        TRANSFER(mask);
        TRANSFER(shorts);
        TRANSFER(doubles);
        TRANSFER(strings);
        TRANSFER(colors32);
        TRANSFER(point);
        TRANSFER(reference);
    }
};

TEST_F(ScriptFieldMatchingReadTest, DataInTheOtherByteOrderReadsIntoTheSameValues)
{
    // The stored reference is 77, so an object with that ID must exist before either read, or the
    // field would come out null.
    MakeBoundWrapper("Transform", 77);
    EveryKindStored old;
    // The cells (0, 1) and (1, 0) get different values, so a matrix read with rows and columns
    // exchanged would show 12,11 instead of 11,12.
    old.matrix.Get(0, 1) = 11;
    old.matrix.Get(1, 0) = 12;
    old.matrix.Get(2, 3) = 13;
    for (int16_t value : {-1, 2, -3})
        old.shorts.push_back(value);
    for (double value : {0.5, -0.25})
        old.doubles.push_back(value);
    // The last literal is split before its final letter because e is a hexadecimal digit and would
    // otherwise become part of the \xA9 escape.
    old.strings.elements = {"one", "", "thr\xC3\xA9" "e"};
    old.colors32.push_back(ColorRGBA32(10, 20, 30, 40));
    const StoredData stored = StoreValue(old);

    ScriptingObjectPtr native = NewScript("MatchEveryKindScript");
    // Taken before the read and compared with expected afterwards, so that a match cannot come
    // from values the class starts with.
    const std::string untouched = CallToString(native, "Describe");
    EXPECT_TRUE(MatchFields(native, stored));
    // Numbers appear in decimal: letter 0xE9 is 233 and ui 0xDEADBEEF is 3735928559. The enums
    // appear by name, 200 as High and 2 as Two, and an entry of colors32 as red and alpha only, so
    // (10, 20, 30, 40) gives 10.40.
    const std::string expected =
        "True|233|-12345|65000|123456789|3735928559|-1234567890123|72623859790382856|3.5|0.33333333333333331|High|Two|"
        "r\xC3\xB6und|1,-2,3|0.5,0.25,-0.5,1|11,12,13,1|0.25,1|1,2,3,4|32|-1;2;-3|0.5;-0.25|one;;thr\xC3\xA9" "e|10.40;|2.5,-9|77";
    EXPECT_EQ(CallToString(native, "Describe"), expected);
    EXPECT_NE(untouched, expected);

    ScriptingObjectPtr swapped = NewScript("MatchEveryKindScript");
    // Same tree, with the bytes swapped and the swap option set. One expected text serves both
    // reads, so the byte order must not show in any result.
    EXPECT_TRUE(MatchFieldsSwapped(swapped, stored));
    EXPECT_EQ(CallToString(swapped, "Describe"), expected);
}

TEST_F(ScriptFieldMatchingReadTest, TheCacheKeepsOneMatchingReadListAfterTheOtherKinds)
{
    MonoScriptCache cache(ScriptClass("MatchNestingScript"));
    const ScriptFieldCommandArray* cached = GetCachedScriptFieldCommands(&cache, ScriptTransferKindKey{kScriptTransferMatchingRead, 0}, false);
    ASSERT_NE(cached, nullptr);
    ScriptCommandListCache* lists = cache.commandListCache.load();
    ASSERT_NE(lists, nullptr);
    ASSERT_GT(lists->count, 0);
    const ScriptCommandListSlot& lastSlot = lists->slots[lists->count - 1];
    EXPECT_EQ(lastSlot.kind, kScriptTransferMatchingRead);
    EXPECT_EQ(lastSlot.referencesOnly, 0);
    // The addresses must agree: the caller gets the list inside the slot, not a copy, so the
    // pointer depends on the cache staying alive.
    EXPECT_EQ(&lastSlot.commands, cached);

    ScriptFieldCommandList built;
    BuildScriptFieldCommands<MatchingRead>(ScriptClass("MatchNestingScript"), GetCommonScriptingClasses(), built);
    ASSERT_EQ(cached->size(), built.commands.size());
    for (size_t i = 0; i < built.commands.size(); ++i)
        EXPECT_EQ((*cached)[i].handler, built.commands[i].handler) << i;

    // The cached list reads like a freshly built one.
    NestingStored old;
    old.inners.elements = {{4, "d"}};
    ScriptingObjectPtr script = NewScript("MatchNestingScript");
    EXPECT_TRUE(MatchFields(script, StoreValue(old), 0, &cache));
    EXPECT_EQ(CallToString(script, "Describe"), "5:five|<null>|4:d;||31");
}
} // namespace
