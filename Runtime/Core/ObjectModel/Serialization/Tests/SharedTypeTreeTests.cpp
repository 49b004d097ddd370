/*
 * Pins the type trees that shared value types produce: node order, names, sizes, flags and
 * versions. A helper builds the tree of a value and turns it into one text line per node, which
 * the tests compare in full or at chosen positions. Two further tests check the stream of an empty
 * string and the conversion from float to byte colours.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// A line gives depth, field name, type name, byte size, flags in hex and version, with "array"
// added for an array node. So "1 r float 4 0x1 v1" is a float member r of 4 bytes, one level below
// the root.
template<class T>
std::vector<std::string> DescribeTree(T value)
{
    TypeTree tree;
    BuildTypeTreeOfValue(value, tree, 0);
    return DescribeTypeTree(tree);
}

// Its kClassName differs from its C++ name, so the expected "PPtr<Sprite>" shows that the type
// string is made from kClassName.
class PPtrTestTarget
{
public:
    static constexpr const char* kClassName = "Sprite";
};
} // namespace

TEST(SharedTypeTree, FloatColourMarksItsOwnNodeCompactAndItsMembersHidden)
{
    const std::vector<std::string> expected = {"0 Base ColorRGBA 16 0x200000 v1", "1 r float 4 0x1 v1",
                                               "1 g float 4 0x1 v1", "1 b float 4 0x1 v1", "1 a float 4 0x1 v1"};
    EXPECT_EQ(DescribeTree(ColorRGBAf()), expected);
}

TEST(SharedTypeTree, ByteColourIsOneUnsignedWordAtVersion2)
{
    const std::vector<std::string> expected = {"0 Base ColorRGBA 4 0x0 v2", "1 rgba unsigned int 4 0x0 v1"};
    EXPECT_EQ(DescribeTree(ColorRGBA32()), expected);
}

TEST(SharedTypeTree, BoundsMembersAreCompactAndTheirFloatsAreNot)
{
    const std::vector<std::string> expected = {
        "0 Base AABB 24 0x0 v1",
        "1 m_Center Vector3f 12 0x200000 v1", "2 x float 4 0x0 v1", "2 y float 4 0x0 v1", "2 z float 4 0x0 v1",
        "1 m_Extent Vector3f 12 0x200000 v1", "2 x float 4 0x0 v1", "2 y float 4 0x0 v1", "2 z float 4 0x0 v1"};
    EXPECT_EQ(DescribeTree(AABB()), expected);
}

TEST(SharedTypeTree, MatrixMembersFollowRowByRow)
{
    const std::vector<std::string> lines = DescribeTree(Matrix4x4f());
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "0 Base Matrix4x4f 64 0x0 v1");
    EXPECT_EQ(lines[4], "1 e03 float 4 0x0 v1");
    EXPECT_EQ(lines[5], "1 e10 float 4 0x0 v1");
    EXPECT_EQ(lines[16], "1 e33 float 4 0x0 v1");
}

TEST(SharedTypeTree, ReferenceIsTypedAfterItsClassWithTwelveBytes)
{
    const std::vector<std::string> expected = {"0 Base PPtr<Object> 12 0x0 v1", "1 m_FileID int 4 0x1 v1",
                                               "1 m_PathID SInt64 8 0x1 v1"};
    EXPECT_EQ(DescribeTree(PPtr<Object>()), expected);
    EXPECT_STREQ(SerializeTraits<PPtr<PPtrTestTarget>>::GetTypeString(), "PPtr<Sprite>");

    TypeTree tree;
    PPtr<Object> reference;
    BuildTypeTreeOfValue(reference, tree, 0);
    EXPECT_EQ(tree.Root().GetNode()->typeOffset, 633u | 0x80000000u) << "a built-in name";
    // Nodes are numbered as in the lines above: 0 is the root, 1 is m_FileID and 2 is m_PathID.
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), 0u) << "only m_FileID gets a byte offset";
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), TypeTree::kNoByteOffset);
}

TEST(SharedTypeTree, AnimationCurveIsAVectorOfKeyframesAndTwoModes)
{
    // A size of -1 marks a node whose length depends on the element count, and it carries up from
    // Array through vector to the root. A Keyframe is fixed at four floats, 16 bytes.
    const std::vector<std::string> expected = {
        "0 Base AnimationCurve -1 0x0 v2",
        "1 m_Curve vector -1 0x1 v1",
        "2 Array Array -1 0x1 v1 array",
        "3 size int 4 0x1 v1",
        "3 data Keyframe 16 0x1 v1",
        "4 time float 4 0x1 v1", "4 value float 4 0x1 v1", "4 inSlope float 4 0x1 v1", "4 outSlope float 4 0x1 v1",
        "1 m_PreInfinity int 4 0x1 v1",
        "1 m_PostInfinity int 4 0x1 v1"};
    EXPECT_EQ(DescribeTree(AnimationCurve()), expected);
}

TEST(SharedTypeTree, GradientNodesAllCarryFlagOneAndItsColoursVersion2)
{
    const std::vector<std::string> lines = DescribeTree(GradientNEW());
    ASSERT_EQ(lines.size(), 1u + 16u + 16u + 2u);
    // The size of 66 leaves out the closing alignment, which makes the written stream 68 bytes
    // long.
    EXPECT_EQ(lines[0], "0 Base GradientNEW 66 0x8001 v1");
    EXPECT_EQ(lines[1], "1 key0 ColorRGBA 4 0x1 v2");
    EXPECT_EQ(lines[2], "2 rgba unsigned int 4 0x1 v1");
    EXPECT_EQ(lines[17], "1 ctime0 UInt16 2 0x1 v1");
    EXPECT_EQ(lines[25], "1 atime0 UInt16 2 0x1 v1");
    EXPECT_EQ(lines[33], "1 m_NumColorKeys UInt8 1 0x1 v1");
    EXPECT_EQ(lines[34], "1 m_NumAlphaKeys UInt8 1 0x4001 v1");
}

TEST(SharedTypeTree, HashIsSixteenNamedBytes)
{
    const std::vector<std::string> lines = DescribeTree(Hash128());
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "0 Base Hash128 16 0x0 v1");
    EXPECT_EQ(lines[1], "1 bytes[0] UInt8 1 0x0 v1");
    EXPECT_EQ(lines[16], "1 bytes[15] UInt8 1 0x0 v1");
}

TEST(SharedTypeTree, BitFieldAndRectangleDeclareVersion2)
{
    EXPECT_EQ(DescribeTree(BitField())[0], "0 Base BitField 4 0x0 v2");
    EXPECT_EQ(DescribeTree(Rectf())[0], "0 Base Rectf 16 0x0 v2");
}

TEST(SharedTypeTree, EmptyStringIsAnArrayOfSizeZeroAndOneZeroWord)
{
    LabelledString empty;
    EXPECT_EQ(WriteToVector(empty), ByteBuilder(false).I32(0).Bytes());
    const std::vector<std::string> lines = DescribeTree(empty);
    // The Array node sits directly below the root; a string has no vector node in between, unlike
    // the curve's key list.
    EXPECT_EQ(lines[1], "1 Array Array -1 0x4001 v1 array");
}

TEST(SharedTypeTree, ColourConversionRoundsInSinglePrecisionAndClamps)
{
    struct Row { float in; uint8_t out; };
    // Halves round up: 0.5 * 255 is 127.5 and gives 128, while 0.5 / 255 scales back to about 0.5
    // and gives 1, where rounding halves to even would give 0. Values outside 0 to 1 are clamped,
    // and NaN must end up as 0.
    const Row rows[] = {{-0.5f, 0}, {0.0f, 0}, {1.0f, 255}, {2.0f, 255}, {0.5f, 128}, {0.5f / 255.0f, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Row& row : rows)
        EXPECT_EQ(ColorRGBA32FromColorRGBAf(ColorRGBAf(row.in, 0, 0, 0)).r, row.out) << row.in;
    // Gives each channel a different value, so swapped channels would show: 0.2 * 255 is 51 and
    // 0.6 * 255 is 153.
    const ColorRGBA32 mixed = ColorRGBA32FromColorRGBAf(ColorRGBAf(0, 1, 0.2f, 0.6f));
    EXPECT_EQ(mixed, ColorRGBA32(0, 255, 51, 153));
}
