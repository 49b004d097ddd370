/*
 * Checks the IdRemap pass over a script's fields, which hands the instance IDs of references to a
 * functor and, with write-back on, stores the functor's answers in the script. The fixture binds a
 * few wrappers, and MakeFilledRemapScript puts them into plain, array, list, nested class,
 * embedded struct and nested array fields. RemapScriptFields then runs with a recorder: its seen
 * IDs show the visiting order, and its answers show up in the fields afterwards. The last tests
 * compare the callbacks of the transfer kinds and check which command lists a class's cache holds.
 */
#include <gmock/gmock.h>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptCommandListCache.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearWrite.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTreeTestSupport.h"

namespace
{
// Transforms 11, 12, 13 and the camera 21 are bound to wrappers.
class ScriptFieldIdRemapTest : public ScriptFieldTest
{
protected:
    void SetUp() override
    {
        ScriptFieldTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here before wrappers are made. The four pointers then stay null.
        if (IsSkipped() || HasFatalFailure())
            return;
        t11 = MakeBoundWrapper("Transform", 11);
        t12 = MakeBoundWrapper("Transform", 12);
        t13 = MakeBoundWrapper("Transform", 13);
        c21 = MakeBoundWrapper("Camera", 21);
    }

    // Fills the array in the order of the list. A null entry is stored as a null element, which is
    // how a test gets an empty reference in the middle of an array.
    static ScriptingArrayPtr NewTransformArray(std::initializer_list<ScriptingObjectPtr> elements)
    {
        ScriptingArrayPtr array = NewScriptingArray(EngineClass("Transform"), static_cast<int>(elements.size()));
        int index = 0;
        for (ScriptingObjectPtr element : elements)
            SetScriptingArrayObjectElement(array, index++, element);
        return array;
    }

    // The cast to an array is unchecked, so the caller must pass an array object and an index
    // within its length.
    static ScriptingObjectPtr Element(ScriptingObjectPtr arrayObject, int index)
    {
        return *GetScriptingArrayObjectElementPtr(static_cast<ScriptingArrayPtr>(arrayObject), index);
    }

    // Reads the list's backing array by adding the items field's offset to the object's address.
    // The result may be longer than the list, because it has one slot for each unit of capacity.
    static ScriptingArrayPtr ListItems(ScriptingObjectPtr list)
    {
        return *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(list) +
                                                     GetScriptingFieldOffset(GetScriptingListItemsField(GetScriptingObjectClass(list))));
    }

    // A RemapScript holding references everywhere a reference can be.
    ScriptingObjectPtr MakeFilledRemapScript()
    {
        ScriptingObjectPtr script = NewScript("RemapScript");
        SetField(script, "target", t11);
        SetField(script, "camera", c21);
        SetField(script, "targets", static_cast<ScriptingObjectPtr>(NewTransformArray({t12, nullptr})));
        ScriptingObjectPtr list = GetField<ScriptingObjectPtr>(script, "targetList");
        // The element goes straight into the backing array, which bypasses the list's own methods.
        // That needs a list with room for at least one element, and _size must be set by hand, or
        // the list would still count as empty.
        SetScriptingArrayObjectElement(ListItems(list), 0, t13);
        SetField(list, "_size", 1);
        ScriptingObjectPtr holder = NewScriptingObject(ScriptClass("RemapHolder"));
        RunScriptingDefaultConstructor(holder);
        SetField(holder, "inner", t11);
        SetField(script, "holder", holder);
        // holderStruct is embedded in the script by value, so there is no holder object to pass to
        // SetField; the reference is copied to the address inside the script.
        SetField(FieldAddressOf(script, "holderStruct"), t12);
        // Two slots, of which only the first is filled. The null second one lets the collecting
        // test see that the remap makes a missing nested element.
        ScriptingArrayPtr holders = NewScriptingArray(ScriptClass("RemapHolder"), 2);
        ScriptingObjectPtr first = NewScriptingObject(ScriptClass("RemapHolder"));
        SetField(first, "inner", t13);
        SetScriptingArrayObjectElement(holders, 0, first);
        SetField(script, "holders", static_cast<ScriptingObjectPtr>(holders));
        return script;
    }

    // holderStruct's only field sits at the start of the embedded value.
    static char* FieldAddressOf(ScriptingObjectPtr object, const char* name) { return FieldAddress(object, name); }
    // Copies the pointer's own bytes to a raw address. Declaring this overload hides the base
    // class's SetField overloads, and the using declaration below brings them back.
    static void SetField(char* address, ScriptingObjectPtr value) { std::memcpy(address, &value, sizeof(value)); }
    using ScriptFieldTest::SetField;

    // Raw pointers to the wrappers, set anew for each test because gtest builds a new fixture
    // object every time. The tests compare them by identity.
    ScriptingObjectPtr t11 = nullptr;
    ScriptingObjectPtr t12 = nullptr;
    ScriptingObjectPtr t13 = nullptr;
    ScriptingObjectPtr c21 = nullptr;
};

TEST_F(ScriptFieldIdRemapTest, ListsKeepOnlyReferenceHoldingFieldsAndCallbacks)
{
    ScriptFieldCommandList remap;
    BuildScriptFieldCommands<IdRemap>(ScriptClass("RemapScript"), GetCommonScriptingClasses(), remap);
    // A nested field is followed by the commands inside it, so "holder{1}" comes before its one
    // command "inner". The style fields are listed as well, because a style holds background and
    // font references.
    EXPECT_THAT(DescribeCommands(remap), testing::ElementsAre("before", "target", "camera", "targets", "targetList", "holder{1}", "inner",
                                                              "holderStruct{1}", "inner", "holders{1}", "inner", "style", "styles", "after"));

    ScriptFieldCommandList none;
    BuildScriptFieldCommands<IdRemap>(ScriptClass("NoReferencesScript"), GetCommonScriptingClasses(), none);
    // A class without references still gets its two callback commands, so the list is not empty.
    EXPECT_THAT(DescribeCommands(none), testing::ElementsAre("before", "after"));
}

TEST_F(ScriptFieldIdRemapTest, CollectingVisitsEveryReferenceInOrderAndChangesNothing)
{
    ScriptingObjectPtr script = MakeFilledRemapScript();
    ScriptingObjectPtr holders = GetField<ScriptingObjectPtr>(script, "holders");
    ScriptFieldRemapRecorder functor;
    // Neither answer may reach the script, because the remap below runs without write-back. If one
    // were stored, target would turn from 11 into 12 and the checks on the fields would fail.
    functor.answers = {{11, 12}, {12, 13}};
    RemapScriptFields(script, functor, false, 0x40);

    // target, camera, targets[0..1], targetList[0], holder.inner, holderStruct.inner,
    // holders[0].inner, holders[1].inner (a new element), then the style's eight backgrounds and font.
    const std::vector<int32_t> expected = {11, 21, 12, 0, 13, 11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Nine IDs come from the fields and nine from the style, 18 in all. The null styles array adds
    // none, whereas the null entry in targets is visited as 0.
    EXPECT_EQ(functor.seenIDs, expected);
    // The flags passed in must arrive with every reference: 0x840 is 0x800 combined with the 0x40
    // given to RemapScriptFields.
    EXPECT_EQ(functor.seenFlags, std::vector<uint32_t>(expected.size(), 0x840u)) << "the field's flags on top of the stack";

    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "target"), t11);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "camera"), c21);
    EXPECT_EQ(Element(GetField<ScriptingObjectPtr>(script, "targets"), 0), t12);
    EXPECT_EQ(Element(GetField<ScriptingObjectPtr>(script, "targets"), 1), nullptr);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(GetField<ScriptingObjectPtr>(script, "holder"), "inner"), t11);
    // The array object is the same as before the remap; its missing element was added in place.
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "holders"), holders);
    EXPECT_NE(Element(holders, 1), nullptr) << "a null nested element is made";
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "styles"), nullptr) << "without write-back a null array stays null";
    EXPECT_EQ(GetField<int>(script, "beforeCalls"), 1);
    // The pass without write-back runs the callback before it but not the one after it.
    EXPECT_EQ(GetField<int>(script, "afterCalls"), 0);
}

TEST_F(ScriptFieldIdRemapTest, WriteBackStoresAnswersUnderTheClassRule)
{
    ScriptingObjectPtr script = MakeFilledRemapScript();
    ScriptFieldRemapRecorder functor;
    // 13 goes away; the camera field is answered with a transform, which it cannot hold.
    functor.answers = {{11, 12}, {12, 13}, {13, 0}, {21, 11}};
    // Each reference is answered once and answers are not chained: target holds 11 and becomes 12,
    // although 12 itself has the answer 13.
    RemapScriptFields(script, functor, true);

    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "target"), t12);
    // 21 is answered with 11, which is a Transform. The field's class is Camera, so null is stored
    // instead of a wrapper of the wrong type.
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "camera"), nullptr);
    ScriptingObjectPtr targets = GetField<ScriptingObjectPtr>(script, "targets");
    // An element that is null, or becomes null, keeps its place, so neither the array nor the list
    // below gets shorter.
    EXPECT_EQ(GetScriptingArrayLength(static_cast<ScriptingArrayPtr>(targets)), 2);
    EXPECT_EQ(Element(targets, 0), t13);
    EXPECT_EQ(Element(targets, 1), nullptr);
    ScriptingObjectPtr list = GetField<ScriptingObjectPtr>(script, "targetList");
    EXPECT_EQ(GetField<int>(list, "_size"), 1);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(ListItems(list), 0), nullptr);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(GetField<ScriptingObjectPtr>(script, "holder"), "inner"), t12);
    ScriptingObjectPtr embedded = nullptr;
    // Reads the reference out of the bytes of the embedded struct, the reverse of how
    // MakeFilledRemapScript put it there. It held 12, so it now holds the wrapper of 13.
    std::memcpy(&embedded, FieldAddress(script, "holderStruct"), sizeof(embedded));
    EXPECT_EQ(embedded, t13);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(Element(GetField<ScriptingObjectPtr>(script, "holders"), 0), "inner"), nullptr);

    // Null arrays come back empty, a null style as a new one.
    ScriptingObjectPtr styles = GetField<ScriptingObjectPtr>(script, "styles");
    // Has to be an assertion that ends the test, because the next line takes the array's length.
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(GetScriptingArrayLength(static_cast<ScriptingArrayPtr>(styles)), 0);
    EXPECT_NE(GetField<ScriptingObjectPtr>(script, "style"), nullptr);
    EXPECT_EQ(GetField<int>(script, "beforeCalls"), 1);
    EXPECT_EQ(GetField<int>(script, "afterCalls"), 1);
}

TEST_F(ScriptFieldIdRemapTest, ReferenceToAnObjectThatIsGoneBecomesNullEvenWithoutWriteBack)
{
    ScriptingObjectPtr script = NewScript("RemapScript");
    // A Transform wrapper made by hand, with ID 99 written into it and no MakeBoundWrapper call,
    // so it refers to no object.
    ScriptingObjectPtr stale = NewScriptingObject(EngineClass("Transform"));
    SetField(stale, "m_InstanceID", 99);
    SetField(script, "target", stale);
    SetField(script, "targets", static_cast<ScriptingObjectPtr>(NewTransformArray({stale, t11})));
    ScriptFieldRemapRecorder functor;
    RemapScriptFields(script, functor, false);
    // The functor is given the ID stored in the wrapper, even though nothing is found for it.
    EXPECT_EQ(functor.seenIDs[0], 99);
    // Collecting is therefore not wholly free of writes: a reference whose object is gone is
    // cleared in both a plain field and an array element. The live element beside it is left as it
    // was.
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "target"), nullptr);
    EXPECT_EQ(Element(GetField<ScriptingObjectPtr>(script, "targets"), 0), nullptr);
    EXPECT_EQ(Element(GetField<ScriptingObjectPtr>(script, "targets"), 1), t11);
}

TEST_F(ScriptFieldIdRemapTest, StyleRemapVisitsBackgroundsThenFontAndIsFilledBack)
{
    // Both modes must visit the same IDs in the same order; they differ in what is stored
    // afterwards.
    for (const bool writeBack : {false, true})
    {
        ScriptingObjectPtr script = NewScript("RemapScript");
        ScriptingObjectPtr style = NewScriptingObject(GetCommonScriptingClasses().guiStyle);
        // Allocating the object does not run its constructor, so this call has to come before the
        // native style behind it is used.
        RunScriptingDefaultConstructor(style);
        // Bound to the native style itself, not to a copy. The checks after the remap read through
        // this reference, so they see what was written to that same object.
        GUIStyle& native = *GetSpecialTypeNativeObject<GUIStyle>(style);
        // The order of these members is the order the remap is expected to visit. Index i gets ID
        // 31 + i, so m_Normal has 31 and m_OnFocused 38; the font gets 40, and 39 stays unused.
        GUIStyleState GUIStyle::*const states[8] = {&GUIStyle::m_Normal,   &GUIStyle::m_Hover,   &GUIStyle::m_Active,
                                                    &GUIStyle::m_Focused,  &GUIStyle::m_OnNormal, &GUIStyle::m_OnHover,
                                                    &GUIStyle::m_OnActive, &GUIStyle::m_OnFocused};
        for (int i = 0; i < 8; ++i)
            (native.*states[i]).m_Background.SetInstanceID(31 + i);
        native.m_Font.SetInstanceID(40);
        SetField(script, "style", style);

        ScriptFieldRemapRecorder functor;
        for (int32_t id = 31; id <= 40; ++id)
            functor.answers[id] = id + 100;
        RemapScriptFields(script, functor, writeBack);
        // target, camera and the inner references of the two holders are empty; then the style.
        EXPECT_EQ(functor.seenIDs, (std::vector<int32_t>{0, 0, 0, 0, 31, 32, 33, 34, 35, 36, 37, 38, 40}));
        EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "style"), style) << "the same managed style";
        // With write-back the answers are the old IDs plus 100, so the first background goes from
        // 31 to 131 and the font from 40 to 140. Without it they keep their values.
        const int32_t shift = writeBack ? 100 : 0;
        EXPECT_EQ(native.m_Normal.m_Background.GetInstanceID(), 31 + shift);
        EXPECT_EQ(native.m_OnFocused.m_Background.GetInstanceID(), 38 + shift);
        EXPECT_EQ(native.m_Font.GetInstanceID(), 40 + shift);
        // The count is 1 in both modes, so the managed style is filled back from the native one
        // even when no answer is stored.
        EXPECT_EQ(GetField<int>(style, "m_AfterDeserializeCount"), 1);
        // The null reference array was remapped as an empty one, which only write-back stores.
        ScriptingObjectPtr targets = GetField<ScriptingObjectPtr>(script, "targets");
        if (writeBack)
            EXPECT_TRUE(targets != nullptr && GetScriptingArrayLength(static_cast<ScriptingArrayPtr>(targets)) == 0);
        else
            EXPECT_EQ(targets, nullptr);
    }
}

// Which kind calls which serialisation callback.
TEST_F(ScriptFieldIdRemapTest, CallbacksFollowTheTableOfKinds)
{
    // One row for each transfer kind, with the number of calls expected before and after. The
    // lambdas capture nothing, which lets them convert to the plain function pointer in run.
    struct Row
    {
        const char* kind;
        void (*run)(ScriptingObjectPtr);
        int before;
        int after;
    } rows[] = {
        {"LinearWrite", [](ScriptingObjectPtr s) { WriteFields(s); }, 1, 0},
        {"LinearRead", [](ScriptingObjectPtr s) { ReadFields(s, StoredBytes().I32(4).ToArray()); }, 0, 1},
        {"LinearReadSwapped", [](ScriptingObjectPtr s) { ReadFieldsSwapped(s, StoredBytes(true).I32(4).ToArray()); }, 0, 1},
        {"TreeBuild", [](ScriptingObjectPtr s) { BuildScriptFieldTree(s, GetScriptingObjectClass(s)); }, 0, 0},
        {"IdRemap", [](ScriptingObjectPtr s) { ScriptFieldRemapRecorder f; RemapScriptFields(s, f, false); }, 1, 0},
        {"IdRemap with write-back", [](ScriptingObjectPtr s) { ScriptFieldRemapRecorder f; RemapScriptFields(s, f, true); }, 1, 1},
    };
    for (const Row& row : rows)
    {
        // A new script for each row, so that the counters of one kind do not add to those of the
        // next.
        ScriptingObjectPtr script = NewScript("CallbackScript");
        row.run(script);
        EXPECT_EQ(GetField<int>(script, "beforeCalls"), row.before) << row.kind;
        EXPECT_EQ(GetField<int>(script, "afterCalls"), row.after) << row.kind;
    }
}

TEST_F(ScriptFieldIdRemapTest, CacheHoldsTreeBuildAndReferencesOnlyRemapLists)
{
    MonoScriptCache cache(ScriptClass("RemapScript"));
    const ScriptFieldCommandArray* tree = GetCachedScriptFieldCommands(&cache, ScriptTransferKindKey{kScriptTransferTreeBuild, 0}, false);
    // The second member of the key marks a list of references only. The remap list is stored under
    // 1, and asking for the same kind under 0 gives null below.
    const ScriptFieldCommandArray* remap = GetCachedScriptFieldCommands(&cache, ScriptTransferKindKey{kScriptTransferIdRemap, 1}, false);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(remap, nullptr);
    EXPECT_EQ(GetCachedScriptFieldCommands(&cache, ScriptTransferKindKey{kScriptTransferIdRemap, 0}, false), nullptr);
    // The byte-swapped read has no list under its own kind, so a lookup with that key gives null.
    EXPECT_EQ(GetCachedScriptFieldCommands(&cache, ScriptTransferKindKey{kScriptTransferLinearReadSwapped, 0}, false), nullptr);

    ScriptFieldCommandList built;
    BuildScriptFieldCommands<IdRemap>(ScriptClass("RemapScript"), GetCommonScriptingClasses(), built);
    // The cached remap list must be as long as one built directly for the same class, which shows
    // that it holds only the reference fields and the callbacks.
    EXPECT_EQ(remap->size(), built.commands.size());
    EXPECT_GT(tree->size(), remap->size()) << "the tree lists the int and the plain holder too";

    const ScriptCommandListCache& lists = *cache.commandListCache.load();
    // Guards the loop below, which reads slots 0 to 3. More lists than four are allowed.
    ASSERT_GE(lists.count, 4);
    // Pairs of kind and references-only flag, in slot order. The test fixes the position of each
    // list as well as its presence.
    const uint8_t kinds[4][2] = {{kScriptTransferLinearRead, 0}, {kScriptTransferLinearWrite, 0}, {kScriptTransferTreeBuild, 0}, {kScriptTransferIdRemap, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(lists.slots[i].kind, kinds[i][0]) << "slot " << i;
        EXPECT_EQ(lists.slots[i].referencesOnly, kinds[i][1]) << "slot " << i;
    }
}
} // namespace
