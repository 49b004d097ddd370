/*
 * Reads stored curves, gradients, rect offsets and GUI styles into script fields whose values are
 * wrapper objects around native ones. MakeSpecialStored supplies the values for both tests,
 * MatchFields reads them into a script, and the fixture's helpers get from a script field to the
 * native object or the array elements to compare. The first test starts from an object with null
 * fields, the second reads twice into one object to see which wrappers are kept and which are
 * replaced.
 */
#include <gmock/gmock.h>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptArrayAccessor.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldMatchingTestSupport.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"

namespace
{
class ScriptFieldMatchingSpecialTypeTest : public ScriptFieldMatchingTest
{
protected:
    template<class Native>
    static const Native* NativeOf(ScriptingObjectPtr wrapper)
    {
        // The caller names the native type, because the wrapper's static type is the same for
        // every script object.
        return GetSpecialTypeNativeObject<Native>(wrapper);
    }

    // The counter is kept in the wrapper and adds up over reads.
    static int AfterDeserializeCount(ScriptingObjectPtr style) { return GetField<int32_t>(style, "m_AfterDeserializeCount"); }

    // The elements of an array or list field, as the commands see them.
    static ScriptArrayValue ArrayOf(ScriptingObjectPtr script, const char* fieldName)
    {
        // Going through the accessor lets one helper serve arrays and lists alike; the tests take
        // the length from count in the result.
        ScriptArrayAccessor accessor(ScriptTransferTarget{1, script, GetScriptingObjectClass(script)},
                                     GetScriptingFieldFromName(GetScriptingObjectClass(script), fieldName));
        return accessor.GetArray();
    }

    static ScriptingObjectPtr Element(const ScriptArrayValue& value, int index)
    {
        // There is no bounds check here, so index must be below the count of value.
        return *GetScriptingArrayObjectElementPtr(value.array, index);
    }
};

// MatchSpecialScript's stored form; "offset" may be left out.
struct SpecialStored
{
    // Steers Transfer and is not stored itself. When false, offset is missing from the stored data
    // altogether, which is not the same as storing a zero offset.
    bool storeOffset = true;
    AnimationCurve curve;
    GradientNEW gradient;
    RectOffset offset{1, 2, 3, 4};
    GUIStyle style;
    dynamic_array<RectOffset> offsets{kMemTempAlloc};
    MirrorVector<GUIStyle> styles;
    MirrorVector<AnimationCurve> curves;

    static const char* GetTypeString() { return "MatchSpecialScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(curve);
        TRANSFER(gradient);
        if (storeOffset)
            TRANSFER(offset);
        TRANSFER(style);
        TRANSFER(offsets);
        TRANSFER(styles);
        TRANSFER(curves);
    }
};

SpecialStored MakeSpecialStored()
{
    SpecialStored stored;
    stored.curve.AddKey(Keyframe(0, 1));
    stored.curve.AddKey(Keyframe(2, 5));
    stored.curve.SetPostInfinity(1);
    stored.gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    stored.gradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 255);
    stored.style.m_Name = "button";
    stored.style.m_FontSize = 14;
    stored.style.m_Padding = RectOffset{5, 6, 7, 8};
    stored.offsets.push_back(RectOffset{9, 9, 9, 9});
    // Four different negative values, so a mix-up of the sides or a lost sign shows in the
    // comparison.
    stored.offsets.push_back(RectOffset{-1, -2, -3, -4});
    GUIStyle label;
    label.m_Name = "label";
    GUIStyle box;
    box.m_Name = "box";
    box.m_WordWrap = true;
    stored.styles.elements = {label, box};
    AnimationCurve ramp;
    ramp.AddKey(Keyframe(0, 0));
    ramp.AddKey(Keyframe(1, 1));
    ramp.AddKey(Keyframe(3, 0));
    stored.curves.elements = {ramp};
    return stored;
}

TEST_F(ScriptFieldMatchingSpecialTypeTest, NullFieldsReceiveWrappersHoldingTheStoredValues)
{
    SpecialStored old = MakeSpecialStored();
    ScriptingObjectPtr script = NewScript("MatchSpecialScript");
    EXPECT_TRUE(MatchFields(script, StoreValue(old)));

    const AnimationCurve* curve = NativeOf<AnimationCurve>(GetField<ScriptingObjectPtr>(script, "curve"));
    ASSERT_NE(curve, nullptr);
    // Asserted, not just expected, since the next line reads the key at index 1.
    ASSERT_EQ(curve->GetKeyCount(), 2);
    EXPECT_EQ(curve->GetKeys()[1].value, 5);
    EXPECT_EQ(curve->GetPostInfinity(), 1);

    const GradientNEW* gradient = NativeOf<GradientNEW>(GetField<ScriptingObjectPtr>(script, "gradient"));
    ASSERT_NE(gradient, nullptr);
    // The second key was stored as pure blue; had the first key been read in its place, b would be
    // 0 and r 255.
    EXPECT_EQ(gradient->m_Keys[1].b, 255);
    EXPECT_EQ(gradient->m_Keys[1].r, 0);

    const RectOffset* offset = NativeOf<RectOffset>(GetField<ScriptingObjectPtr>(script, "offset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(*offset, (RectOffset{1, 2, 3, 4}));

    ScriptingObjectPtr styleWrapper = GetField<ScriptingObjectPtr>(script, "style");
    const GUIStyle* style = NativeOf<GUIStyle>(styleWrapper);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_Name, "button");
    EXPECT_EQ(style->m_FontSize, 14);
    EXPECT_EQ(style->m_Padding, (RectOffset{5, 6, 7, 8}));
    EXPECT_EQ(AfterDeserializeCount(styleWrapper), 1);

    const ScriptArrayValue offsets = ArrayOf(script, "offsets");
    ASSERT_EQ(offsets.count, 2);
    EXPECT_EQ(*NativeOf<RectOffset>(Element(offsets, 1)), (RectOffset{-1, -2, -3, -4}));

    const ScriptArrayValue styles = ArrayOf(script, "styles");
    ASSERT_EQ(styles.count, 2);
    EXPECT_EQ(NativeOf<GUIStyle>(Element(styles, 0))->m_Name, "label");
    EXPECT_EQ(NativeOf<GUIStyle>(Element(styles, 1))->m_Name, "box");
    EXPECT_TRUE(NativeOf<GUIStyle>(Element(styles, 1))->m_WordWrap);
    // Each style in the array gets its own callback, once per element.
    EXPECT_EQ(AfterDeserializeCount(Element(styles, 0)), 1);
    EXPECT_EQ(AfterDeserializeCount(Element(styles, 1)), 1);

    const ScriptArrayValue curves = ArrayOf(script, "curves");
    ASSERT_EQ(curves.count, 1);
    EXPECT_EQ(NativeOf<AnimationCurve>(Element(curves, 0))->GetKeyCount(), 3);
}

TEST_F(ScriptFieldMatchingSpecialTypeTest, ExistingWrappersAreFilledAndAbsentFieldsKeepTheirs)
{
    SpecialStored old = MakeSpecialStored();
    ScriptingObjectPtr script = NewScript("MatchSpecialScript");
    EXPECT_TRUE(MatchFields(script, StoreValue(old)));
    ScriptingObjectPtr style = GetField<ScriptingObjectPtr>(script, "style");
    ScriptingObjectPtr offset = GetField<ScriptingObjectPtr>(script, "offset");
    const ScriptArrayValue styles = ArrayOf(script, "styles");

    // Read again, now without "offset" and with another name and a third array element.
    old.storeOffset = false;
    old.style.m_Name = "toggle";
    old.styles.elements.push_back(GUIStyle());
    EXPECT_TRUE(MatchFields(script, StoreValue(old)));

    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "style"), style);
    EXPECT_EQ(NativeOf<GUIStyle>(style)->m_Name, "toggle");
    // The second read ran the callback on the same wrapper again; a newly made one would show 1.
    EXPECT_EQ(AfterDeserializeCount(style), 2);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "offset"), offset);
    // 1, 2, 3, 4 came from the first read. The second read had no offset in its data, so neither
    // the wrapper nor its content is touched.
    EXPECT_EQ(*NativeOf<RectOffset>(offset), (RectOffset{1, 2, 3, 4}));

    // Another count: a new array of new wrappers.
    const ScriptArrayValue grown = ArrayOf(script, "styles");
    ASSERT_EQ(grown.count, 3);
    EXPECT_NE(grown.array, styles.array);
    // Element 0 existed before and its stored name is unchanged, yet it gets a new wrapper,
    // because going from two to three elements replaces the whole array.
    EXPECT_NE(Element(grown, 0), Element(styles, 0));
    EXPECT_EQ(NativeOf<GUIStyle>(Element(grown, 0))->m_Name, "label");
    EXPECT_EQ(NativeOf<GUIStyle>(Element(grown, 2))->m_Name, "");
}
} // namespace
