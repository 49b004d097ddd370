/*
 * Checks that curves, gradients, offsets and styles behind script fields are stored in their
 * native linear form and read back from either byte order. MakeFilledScript gives the natives
 * known contents, the Append helpers spell out the stored layout by hand, and ExpectedStream joins
 * those pieces in field order. The tests compare that stream with what WriteFields produces, or
 * feed it to the read functions and inspect the natives and wrappers afterwards. A change to
 * MakeFilledScript therefore needs the matching change in ExpectedStream.
 */
#include <gmock/gmock.h>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTreeTestSupport.h"

namespace
{
// The order is the stored order of the states: AppendStyle walks this table, so swapping two
// entries changes the expected stream.
GUIStyleState GUIStyle::*const kStyleStates[8] = {&GUIStyle::m_Normal,   &GUIStyle::m_Hover,   &GUIStyle::m_Active,
                                                  &GUIStyle::m_Focused,  &GUIStyle::m_OnNormal, &GUIStyle::m_OnHover,
                                                  &GUIStyle::m_OnActive, &GUIStyle::m_OnFocused};

// A key count, four floats per key and the two infinity modes. All parts are four bytes wide, so
// no alignment is needed: an empty curve takes 12 bytes and one with two keys 12 + 2 * 16 = 44.
void AppendCurve(StoredBytes& bytes, const AnimationCurve& curve)
{
    bytes.I32(curve.GetKeyCount());
    for (const Keyframe& key : curve.GetKeys())
        bytes.Floats({key.time, key.value, key.inSlope, key.outSlope});
    bytes.I32(curve.GetPreInfinity()).I32(curve.GetPostInfinity());
}

// All key slots are written whatever the key counts say, so the size is fixed. The colours go in
// as raw bytes and keep their order in a swapped stream, while the 16-bit times are reversed. The
// 66 bytes of content are padded to 68.
void AppendGradient(StoredBytes& bytes, const GradientNEW& gradient)
{
    for (const ColorRGBA32& key : gradient.m_Keys)
        bytes.Raw(&key, 4);
    for (uint16_t time : gradient.m_ColorTimes)
        bytes.U16(time);
    for (uint16_t time : gradient.m_AlphaTimes)
        bytes.U16(time);
    bytes.U8(gradient.m_NumColorKeys).U8(gradient.m_NumAlphaKeys).Align();
}

void AppendOffset(StoredBytes& bytes, const RectOffset& offset)
{
    bytes.I32(offset.m_Left).I32(offset.m_Right).I32(offset.m_Top).I32(offset.m_Bottom);
}

// After the name the size is fixed at 344 bytes: 8 states of 12 + 16 (224), 4 offsets of 16 (64),
// the font reference (12), three integers (12), two flags padded to 4, two integers (8), four
// floats (16) and two more flags padded to 4. Leaving out either Align would shift what follows
// it.
void AppendStyle(StoredBytes& bytes, const GUIStyle& style)
{
    bytes.Str(ToStdString(style.m_Name));
    for (GUIStyleState GUIStyle::*state : kStyleStates)
    {
        const GUIStyleState& value = style.*state;
        bytes.Reference(value.m_Background.GetInstanceID());
        bytes.Floats({value.m_TextColor.r, value.m_TextColor.g, value.m_TextColor.b, value.m_TextColor.a});
    }
    for (const RectOffset* offset : {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow})
        AppendOffset(bytes, *offset);
    bytes.Reference(style.m_Font.GetInstanceID());
    bytes.I32(style.m_FontSize).I32(style.m_FontStyle).I32(style.m_Alignment);
    bytes.U8(style.m_WordWrap).U8(style.m_RichText).Align();
    bytes.I32(style.m_TextClipping).I32(style.m_ImagePosition);
    bytes.Floats({style.m_ContentOffset.x, style.m_ContentOffset.y, style.m_FixedWidth, style.m_FixedHeight});
    bytes.U8(style.m_StretchWidth).U8(style.m_StretchHeight).Align();
}

class ScriptFieldSpecialTypeTest : public ScriptFieldTest
{
protected:
    template<class Native>
    static Native* NativeOf(ScriptingObjectPtr wrapper)
    {
        return GetSpecialTypeNativeObject<Native>(wrapper);
    }
    template<class Native>
    static Native* NativeField(ScriptingObjectPtr script, const char* field)
    {
        return NativeOf<Native>(GetField<ScriptingObjectPtr>(script, field));
    }
    static ScriptingObjectPtr Element(ScriptingObjectPtr array, int index)
    {
        return *GetScriptingArrayObjectElementPtr(static_cast<ScriptingArrayPtr>(array), index);
    }
    // Reads the list's backing array straight out of the object at the field's offset. That array
    // can be longer than the list's element count, so callers should index just the elements they
    // know the list holds.
    static ScriptingArrayPtr ListItems(ScriptingObjectPtr list)
    {
        return *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(list) +
                                                     GetScriptingFieldOffset(GetScriptingListItemsField(GetScriptingObjectClass(list))));
    }

    // A SpecialTypesScript whose natives differ from the defaults.
    static ScriptingObjectPtr MakeFilledScript()
    {
        // The constructor has already made the wrappers and natives that are changed here. The
        // second offsets element, missingCurve and gradients stay null on purpose, as the tests
        // check how nulls are written and read.
        ScriptingObjectPtr script = NewScript("SpecialTypesScript");
        AnimationCurve& curve = *NativeField<AnimationCurve>(script, "curve");
        curve.AddKey(Keyframe(0.0f, 1.0f, 0.5f, -0.5f));
        curve.AddKey(Keyframe(1.0f, 2.0f));
        curve.SetPreInfinity(kWrapPingPong);
        curve.SetPostInfinity(kWrapRepeat);
        GradientNEW& gradient = *NativeField<GradientNEW>(script, "gradient");
        gradient.m_Keys[0] = ColorRGBA32(1, 2, 3, 4);
        // Slot 1 keeps its default although three colour keys are in use, so the stream mixes set
        // and default slots.
        gradient.m_Keys[2] = ColorRGBA32(10, 20, 30, 40);
        gradient.m_ColorTimes[2] = 30000;
        gradient.m_NumColorKeys = 3;
        *NativeField<RectOffset>(script, "offset") = RectOffset{1, -2, 3, -4};
        GUIStyle& style = *NativeField<GUIStyle>(script, "style");
        style.m_Name = "box";
        style.m_Hover.m_TextColor = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
        style.m_OnActive.m_Background.SetInstanceID(9);
        style.m_Padding = RectOffset{1, 2, 3, 4};
        style.m_Font.SetInstanceID(5);
        style.m_FixedWidth = 10.0f;
        style.m_StretchHeight = true;
        *NativeOf<RectOffset>(Element(GetField<ScriptingObjectPtr>(script, "offsets"), 0)) = RectOffset{5, 6, 7, 8};
        NativeOf<GUIStyle>(*GetScriptingArrayObjectElementPtr(ListItems(GetField<ScriptingObjectPtr>(script, "styles")), 0))->m_Name = "s";
        return script;
    }

    // The stream of MakeFilledScript: null fields and elements as default values.
    static StoredBytes ExpectedStream(ScriptingObjectPtr script, bool swapped)
    {
        // The first four fields are taken from the script's own natives, so they follow whatever
        // it holds. The rest is written out literally and matches just the contents
        // MakeFilledScript sets.
        StoredBytes bytes(swapped);
        AppendCurve(bytes, *NativeField<AnimationCurve>(script, "curve"));
        AppendGradient(bytes, *NativeField<GradientNEW>(script, "gradient"));
        AppendOffset(bytes, *NativeField<RectOffset>(script, "offset"));
        AppendStyle(bytes, *NativeField<GUIStyle>(script, "style"));
        // missingCurve is null and takes the 12 bytes of an empty curve, since the stream has no
        // mark for a null.
        AppendCurve(bytes, AnimationCurve());
        // The offsets array: the count includes the null second element, which is stored as a
        // default RectOffset.
        bytes.I32(2);
        AppendOffset(bytes, RectOffset{5, 6, 7, 8});
        AppendOffset(bytes, RectOffset());
        // The styles list, with its element count of 1 and not the length of the backing array.
        bytes.I32(1);
        GUIStyle listed;
        listed.m_Name = "s";
        AppendStyle(bytes, listed);
        // The null gradients array is stored as an empty one, a bare count of zero.
        bytes.I32(0);
        return bytes;
    }
};

// The null checks come after the write on purpose: they show that writing default values for nulls
// did not put wrappers into the script.
TEST_F(ScriptFieldSpecialTypeTest, FieldsWriteTheNativeLinearFormsAndNullsStayNull)
{
    ScriptingObjectPtr script = MakeFilledScript();
    const dynamic_array<uint8_t> written = WriteFields(script);
    EXPECT_EQ(HexBytes(ToVector(written)), HexBytes(ExpectedStream(script, false).Bytes()));

    // Spot checks of the fixed layout: the default curve is three Int32 (0 keys, modes 2, 2).
    StoredBytes defaultCurve;
    AppendCurve(defaultCurve, AnimationCurve());
    EXPECT_EQ(defaultCurve.Bytes(), StoredBytes().I32(0).I32(kWrapClamp).I32(kWrapClamp).Bytes());
    // A name of 3 characters takes its 4-byte length and 3 bytes padded to 4; the remaining 344
    // bytes do not depend on the name.
    EXPECT_EQ(GUIStyleStoredSize(3), 4u + 4u + 344u);

    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "missingCurve"), nullptr);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "gradients"), nullptr);
    EXPECT_EQ(Element(GetField<ScriptingObjectPtr>(script, "offsets"), 1), nullptr) << "a null element is written without a wrapper";
}

// Each pass fills a new script, so the values found can come from nothing but the stream. Both
// byte orders must end in the same object.
TEST_F(ScriptFieldSpecialTypeTest, FieldsReadBackFromEitherByteOrder)
{
    ScriptingObjectPtr original = MakeFilledScript();
    const StoredBytes native = ExpectedStream(original, false);
    for (const bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped ? "swapped" : "native");
        ScriptingObjectPtr copy = NewScript("SpecialTypesScript");
        const dynamic_array<uint8_t> stored = ExpectedStream(original, swapped).ToArray();
        EXPECT_TRUE(swapped ? ReadFieldsSwapped(copy, stored) : ReadFields(copy, stored));

        const AnimationCurve& curve = *NativeField<AnimationCurve>(copy, "curve");
        ASSERT_EQ(curve.GetKeyCount(), 2);
        EXPECT_EQ(curve.GetKey(0).outSlope, -0.5f);
        EXPECT_EQ(curve.GetPostInfinity(), kWrapRepeat);
        const GradientNEW& gradient = *NativeField<GradientNEW>(copy, "gradient");
        EXPECT_EQ(gradient.m_Keys[0].r, 1);
        EXPECT_EQ(gradient.m_Keys[0].a, 4) << "colour bytes keep their stored order";
        EXPECT_EQ(gradient.m_ColorTimes[2], 30000);
        EXPECT_EQ(*NativeField<RectOffset>(copy, "offset"), (RectOffset{1, -2, 3, -4}));
        const GUIStyle& style = *NativeField<GUIStyle>(copy, "style");
        EXPECT_EQ(ToStdString(style.m_Name), "box");
        EXPECT_EQ(style.m_OnActive.m_Background.GetInstanceID(), 9);
        EXPECT_EQ(style.m_Font.GetInstanceID(), 5);
        EXPECT_EQ(style.m_Hover.m_TextColor.r, 1.0f);
        EXPECT_TRUE(style.m_StretchHeight);
        ASSERT_NE(GetField<ScriptingObjectPtr>(copy, "missingCurve"), nullptr) << "a null field receives a new wrapper";
        EXPECT_EQ(NativeField<AnimationCurve>(copy, "missingCurve")->GetKeyCount(), 0);
        ASSERT_NE(Element(GetField<ScriptingObjectPtr>(copy, "offsets"), 1), nullptr) << "so does a null element";
        ScriptingObjectPtr gradients = GetField<ScriptingObjectPtr>(copy, "gradients");
        ASSERT_NE(gradients, nullptr);
        EXPECT_EQ(GetScriptingArrayLength(static_cast<ScriptingArrayPtr>(gradients)), 0);

        // The copy is written in native order in both passes, so a value the swapped read left
        // reversed would show up here even if no check above covers it.
        EXPECT_EQ(HexBytes(ToVector(WriteFields(copy))), HexBytes(native.Bytes()));
    }
}

// A new script already has an offsets array of the stored length 2, so the read must fill its
// wrappers in place. The pointers are compared and not just the values, because managed code may
// hold on to the array or its elements.
TEST_F(ScriptFieldSpecialTypeTest, ArraysOfTheStoredLengthKeepTheirArrayAndWrappers)
{
    ScriptingObjectPtr script = NewScript("SpecialTypesScript");
    ScriptingObjectPtr offsets = GetField<ScriptingObjectPtr>(script, "offsets");
    ScriptingObjectPtr first = Element(offsets, 0);
    const StoredBytes stored = ExpectedStream(MakeFilledScript(), false);
    EXPECT_TRUE(ReadFields(script, stored.ToArray()));
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "offsets"), offsets);
    EXPECT_EQ(Element(offsets, 0), first);
    EXPECT_EQ(*NativeOf<RectOffset>(first), (RectOffset{5, 6, 7, 8}));
}

// The counter sits in the managed wrapper, so it shows how often that wrapper was told.
TEST_F(ScriptFieldSpecialTypeTest, StylesAreToldWhenFilledFromStoredData)
{
    ScriptingObjectPtr script = MakeFilledScript();
    // Both lambdas fetch the wrapper again on each call, so they look at the one the script holds
    // at that moment. A count of 2 after the second read thus also needs the wrapper to have
    // survived both reads.
    auto styleCalls = [&] { return GetField<int>(GetField<ScriptingObjectPtr>(script, "style"), "m_AfterDeserializeCount"); };
    auto listedCalls = [&] {
        return GetField<int>(*GetScriptingArrayObjectElementPtr(ListItems(GetField<ScriptingObjectPtr>(script, "styles")), 0),
                             "m_AfterDeserializeCount");
    };
    const dynamic_array<uint8_t> bytes = WriteFields(script);
    BuildScriptFieldTree(script, GetScriptingObjectClass(script));
    EXPECT_EQ(styleCalls(), 0) << "writing and describing do not";
    EXPECT_EQ(listedCalls(), 0);

    EXPECT_TRUE(ReadFields(script, bytes));
    EXPECT_EQ(styleCalls(), 1);
    EXPECT_EQ(listedCalls(), 1);
    EXPECT_TRUE(ReadFieldsSwapped(script, ExpectedStream(script, true).ToArray()));
    EXPECT_EQ(styleCalls(), 2);
    EXPECT_EQ(listedCalls(), 2);
}

TEST_F(ScriptFieldSpecialTypeTest, WrapperWithoutNativeObjectReadsAsDefaultAndReceivesNothing)
{
    ScriptingObjectPtr script = NewScript("SpecialTypesScript");
    // Made without its constructor: no native object behind it.
    ScriptingObjectPtr hollow = NewScriptingObject(GetCommonScriptingClasses().rectOffset);
    SetField(script, "offset", hollow);
    StoredBytes expected;
    AppendOffset(expected, RectOffset());
    const std::vector<uint8_t> written = ToVector(WriteFields(script));
    // An empty curve is three integers, 12 bytes, and the gradient 66 bytes padded to 68, so the
    // offset starts at byte 80 and covers 16 bytes.
    const size_t offsetStart = 12 + 68; // after the default curve and gradient
    ASSERT_GE(written.size(), offsetStart + 16);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + offsetStart, written.begin() + offsetStart + 16), expected.Bytes());
    // The stream holds 1, -2, 3, -4 for this field, but the hollow wrapper has nowhere to put
    // them. The read must still stay inside the data, and must neither replace the wrapper nor
    // give it a native object.
    EXPECT_TRUE(ReadFields(script, ExpectedStream(MakeFilledScript(), false).ToArray()));
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "offset"), hollow);
    EXPECT_EQ(NativeOf<RectOffset>(hollow), nullptr);
}
} // namespace
