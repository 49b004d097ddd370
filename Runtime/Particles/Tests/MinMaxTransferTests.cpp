/*
 * Checks how curves and gradients are stored and read back. One part compares the layout, a tree
 * of named and typed fields, with the expected order; the others write a value and read it through
 * the linear, the byte-swapped and the matching reader. The polynomial forms are not among the
 * stored fields, so a read of a curve has to rebuild them from the scalar and both curves once
 * these are in place. A matching read goes by the stored layout and leaves fields that the layout
 * lacks as they were.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Serialization/Transfer/LinearRead.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// "depth name type" of the nodes at depth 1 and 2 of a layout.
std::vector<std::string> UpperFields(const TypeTree& tree, int deepest)
{
    std::vector<std::string> fields;
    // Node 0 is the root, the value itself, and is left out of the list.
    for (uint64_t i = 1; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (node.GetNode()->depth <= deepest)
            fields.push_back(std::to_string(node.GetNode()->depth) + " " + node.Name() + " " + node.Type());
    }
    return fields;
}

MinMaxCurve CurveOfTwoKeys()
{
    MinMaxCurve curve;
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f, 0.5f, 0.5f), Keyframe(1.0f, 3.0f, -1.0f, -1.0f)};
    curve.maxCurve.Assign(keys, keys + 2);
    // The min curve gets the first key alone and is therefore the constant 1, which
    // ExpectSameCurve counts on.
    curve.minCurve.Assign(keys, keys + 1);
    curve.scalar = -2.5f;
    curve.minMaxState = kMinMaxCurveTwoCurves;
    return curve;
}

void ExpectSameCurve(const MinMaxCurve& read, const MinMaxCurve& written)
{
    EXPECT_EQ(read.scalar, written.scalar);
    EXPECT_EQ(read.minMaxState, written.minMaxState);
    // A failed ASSERT leaves this helper but not the calling test. It guards the loop below, which
    // asks both curves for the same key indices.
    ASSERT_EQ(read.maxCurve.GetKeyCount(), written.maxCurve.GetKeyCount());
    ASSERT_EQ(read.minCurve.GetKeyCount(), written.minCurve.GetKeyCount());
    for (int k = 0; k < written.maxCurve.GetKeyCount(); ++k)
        EXPECT_EQ(read.maxCurve.GetKey(k).outSlope, written.maxCurve.GetKey(k).outSlope);
    EXPECT_TRUE(read.isPolynomial);
    // For the curve of two keys this is −2.5 × 2.1875 = −5.46875: the mean of the keys is 2, and
    // the slopes add (0.5 + 1) / 8. The flag checked above tells whether the forms may be used.
    EXPECT_NEAR(read.polyMax.Evaluate(0.5f), written.scalar * written.maxCurve.EvaluateWithoutCache(0.5f), 1e-5f);
    EXPECT_EQ(read.polyMin.Evaluate(0.5f), written.scalar * 1.0f);
}

// An older build's curve without the min curve.
struct CurveWithoutMin
{
    float scalar = 4.0f;
    AnimationCurve maxCurve;
    int16_t minMaxState = kMinMaxCurveTwoCurves;
    // The stored type carries the name of the real curve type, so the two layouts differ in the
    // absent field and not in the root's type.
    static const char* GetTypeString() { return "MinMaxCurve"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        // Pads after the 16-bit state, so that what follows starts on a 4-byte boundary.
        transfer.Align();
    }
};
} // namespace

TEST(MinMaxTransfer, LayoutsNameTheFieldsInOrder)
{
    MinMaxCurve curve;
    TypeTree curveTree;
    BuildTypeTreeOfValue(curve, curveTree, 0);
    EXPECT_STREQ(TypeTreeIterator(&curveTree, 0).Type(), "MinMaxCurve");
    EXPECT_EQ(UpperFields(curveTree, 1), (std::vector<std::string>{"1 scalar float", "1 maxCurve AnimationCurve",
                                                                   "1 minCurve AnimationCurve", "1 minMaxState SInt16"}));
    MinMaxGradient gradient;
    TypeTree gradientTree;
    BuildTypeTreeOfValue(gradient, gradientTree, 0);
    EXPECT_STREQ(TypeTreeIterator(&gradientTree, 0).Type(), "MinMaxGradient");
    const std::vector<std::string> fields = UpperFields(gradientTree, 2);
    const std::vector<std::string> expected = {"1 maxGradient GradientNEW", "1 minGradient GradientNEW", "1 minColor ColorRGBA",
                                               "2 rgba unsigned int", "1 maxColor ColorRGBA", "2 rgba unsigned int",
                                               "1 minMaxState SInt16"};
    // At depth 2 the tree also lists the inner fields of both gradients. They are dropped here, so
    // the comparison covers the gradient's own fields and the packed value of each colour.
    std::vector<std::string> withoutGradientKeys;
    for (const std::string& field : fields)
        if (field.rfind("2 ", 0) != 0 || field == "2 rgba unsigned int")
            withoutGradientKeys.push_back(field);
    EXPECT_EQ(withoutGradientKeys, expected);
    for (uint64_t i = 0; i < gradientTree.GetNodeCount(); ++i)
        if (std::string(TypeTreeIterator(&gradientTree, i).Type()) == "ColorRGBA")
        {
            EXPECT_EQ(gradientTree.NodeAt(i).version, 2);
        }
}

TEST(MinMaxTransfer, EveryReadRebuildsThePolynomialForms)
{
    MinMaxCurve written = CurveOfTwoKeys();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(SaveValueToBytes(written, bytes));
    EXPECT_EQ(bytes.size() % 4, 0u);

    MinMaxCurve linear;
    // The returned count equals the stored size, so the read used up the padding at the end too.
    EXPECT_EQ(LoadValueFromBytes(linear, bytes), bytes.size());
    ExpectSameCurve(linear, written);

    const StoredData stored = StoreValue(written);
    // Swapping needs the layout, because the width of each field decides which bytes change
    // places.
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    MinMaxCurve fromSwapped;
    EXPECT_EQ((LoadValueFromMemory<LinearReadSwapped>(fromSwapped, swapped.data(), swapped.size())), swapped.size());
    ExpectSameCurve(fromSwapped, written);

    MinMaxCurve matching;
    ReadStored(matching, stored);
    ExpectSameCurve(matching, written);

    // Four keys have no two-segment form: the read says so.
    MinMaxCurve fourKeys;
    // Starts as true so that the false below must come from the read. The min curve still has one
    // key and would qualify; one curve that does not is enough to clear the flag.
    fourKeys.isPolynomial = true;
    const Keyframe keys[] = {Keyframe(0.0f, 0.0f), Keyframe(0.2f, 1.0f), Keyframe(0.5f, 0.0f), Keyframe(1.0f, 1.0f)};
    written.maxCurve.Assign(keys, keys + 4);
    ASSERT_TRUE(SaveValueToBytes(written, bytes));
    LoadValueFromBytes(fourKeys, bytes);
    EXPECT_FALSE(fourKeys.isPolynomial);
}

TEST(MinMaxTransfer, AMatchingReadKeepsTheFieldsTheFileLacks)
{
    CurveWithoutMin old;
    const Keyframe keys[] = {Keyframe(0.0f, 2.0f), Keyframe(1.0f, 2.0f)};
    old.maxCurve.Assign(keys, keys + 2);
    const StoredData stored = StoreValue(old);

    MinMaxCurve curve;
    const Keyframe minKeys[] = {Keyframe(0.0f, -7.0f)};
    // The stored value has no min curve, so this key must outlive the read. The form cannot be
    // kept from before, though: it needs the new scalar, 4 × −7 = −28.
    curve.minCurve.Assign(minKeys, minKeys + 1);
    ReadStored(curve, stored);
    EXPECT_EQ(curve.scalar, 4.0f);
    EXPECT_EQ(curve.minMaxState, kMinMaxCurveTwoCurves);
    ASSERT_EQ(curve.minCurve.GetKeyCount(), 1);
    EXPECT_EQ(curve.minCurve.GetKey(0).value, -7.0f);
    EXPECT_TRUE(curve.isPolynomial);
    EXPECT_EQ(curve.polyMin.Evaluate(0.3f), -28.0f) << "the kept min curve rebuilt with the new scalar";
}

TEST(MinMaxTransfer, GradientsRoundTripInEveryReadForm)
{
    MinMaxGradient written;
    written.maxGradient.m_Keys[1] = ColorRGBA32(1, 2, 3, 4);
    written.maxGradient.m_ColorTimes[1] = 40000;
    written.minGradient.m_NumAlphaKeys = 2;
    written.minGradient.m_AlphaTimes[0] = 123;
    written.minColor = ColorRGBA32(9, 8, 7, 6);
    written.maxColor = ColorRGBA32(200, 100, 50, 25);
    written.minMaxState = kMinMaxGradientTwoGradients;
    // Samples fields from both gradients, both colours and the state, so that a field read at the
    // wrong offset or in the wrong order shows up.
    auto expectSame = [&](const MinMaxGradient& read) {
        EXPECT_EQ(read.maxGradient.m_Keys[1], written.maxGradient.m_Keys[1]);
        EXPECT_EQ(read.maxGradient.m_ColorTimes[1], 40000);
        EXPECT_EQ(read.minGradient.m_AlphaTimes[0], 123);
        EXPECT_EQ(read.minColor, written.minColor);
        EXPECT_EQ(read.maxColor, written.maxColor);
        EXPECT_EQ(read.minMaxState, kMinMaxGradientTwoGradients);
    };
    const StoredData stored = StoreValue(written);
    // The last field is the 16-bit state, so the size is a multiple of 4 thanks to the padding
    // after it.
    EXPECT_EQ(stored.bytes.size() % 4, 0u);
    MinMaxGradient linear;
    LoadValueFromBytes(linear, stored.bytes);
    expectSame(linear);
    // The packed colours and the 16-bit key times change their byte order here, and the swapped
    // reader has to restore both.
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    MinMaxGradient fromSwapped;
    LoadValueFromMemory<LinearReadSwapped>(fromSwapped, swapped.data(), swapped.size());
    expectSame(fromSwapped);
    MinMaxGradient matching;
    ReadStored(matching, stored);
    expectSame(matching);
}
