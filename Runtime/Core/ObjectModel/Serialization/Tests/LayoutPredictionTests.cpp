/*
 * Checks that a type tree and the linear stream of the same value agree. The shared sample record
 * is written to bytes, its tree is walked over them, and the leaves and paddings found are
 * compared with the stream: once for complete coverage, once for the values at named paths. The
 * last test uses the tree to swap the stream's byte order and reads both forms back.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

// The type tree of a value describes exactly the bytes LinearWrite produces: walking the stream
// with the tree's byte sizes, array counts and alignment marks covers every byte once, ends at
// the stream's end, and every byte it passes over for alignment is zero.
namespace
{
template<class T>
void ExpectTreePredictsStream(T& value)
{
    TypeTree tree;
    BuildTypeTreeOfValue(value, tree, 0);
    const std::vector<uint8_t> bytes = WriteToVector(value);

    // The walk fills leaves and paddings as it goes and returns its end position, so it has to run
    // before either list is used.
    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    EXPECT_EQ(walk.Walk(tree.Root(), 0), bytes.size());
    EXPECT_TRUE(walk.fixedSizesConsistent);

    std::vector<std::pair<uint64_t, uint64_t>> pieces = walk.paddings;
    for (const StoredLeaf& leaf : walk.leaves)
        pieces.emplace_back(leaf.position, leaf.position + static_cast<uint64_t>(leaf.size));
    // Sorted by start, the pieces must join end to end. Pieces 0-4, 4-5 and 5-8 cover 8 bytes,
    // while a piece starting at 6 after one ending at 5 would show a gap, and one starting at 4 an
    // overlap.
    std::sort(pieces.begin(), pieces.end());
    uint64_t covered = 0;
    for (const auto& piece : pieces)
    {
        EXPECT_EQ(piece.first, covered) << "gap or overlap in the predicted layout";
        covered = piece.second;
    }
    EXPECT_EQ(covered, bytes.size());
    for (const auto& padding : walk.paddings)
    {
        for (uint64_t i = padding.first; i < padding.second; ++i)
            EXPECT_EQ(bytes[i], 0) << "padding byte " << i;
    }
}
} // namespace

TEST(LayoutPrediction, TreeOfEverySharedTypePredictsTheWrittenBytes)
{
    SharedTypesRecord record;
    record.FillWithSampleValues();
    ExpectTreePredictsStream(record);

    // A record without sample values is a case of its own, because its stream is predicted from
    // whatever counts it holds by default.
    SharedTypesRecord empty;
    ExpectTreePredictsStream(empty);
}

TEST(LayoutPrediction, LeavesLieWhereTheirValuesWereWritten)
{
    SharedTypesRecord record;
    record.FillWithSampleValues();
    TypeTree tree;
    BuildTypeTreeOfValue(record, tree, 0);
    const std::vector<uint8_t> bytes = WriteToVector(record);
    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    walk.Walk(tree.Root(), 0);

    // Copies the bytes at a leaf's position into the sample's type. A path that is not found fails
    // the test but yields a zero value, so the remaining paths are still checked.
    auto valueAt = [&](const std::string& path, auto sample) {
        const StoredLeaf* leaf = walk.Find(path);
        EXPECT_NE(leaf, nullptr) << path;
        decltype(sample) value{};
        if (leaf != nullptr)
            std::memcpy(&value, bytes.data() + leaf->position, sizeof(value));
        return value;
    };
    EXPECT_EQ(valueAt("Base/m_BaseValue", int32_t()), 0x01020304);
    // Row 0, column 3 is element 3 * 4 + 0 = 12 when the columns lie one after another.
    EXPECT_EQ(valueAt("Base/m_Matrix/e03", float()), 13.0f) << "memory element 12";
    EXPECT_EQ(valueAt("Base/m_Short", uint16_t()), 0x1234);
    EXPECT_EQ(valueAt("Base/m_Target/m_FileID", int32_t()), 0x0A0B0C0D);
    EXPECT_EQ(valueAt("Base/m_Wide", int64_t()), 0x0102030405060708);
    EXPECT_EQ(valueAt("Base/m_Byte", uint8_t()), 0x5A);
    EXPECT_EQ(valueAt("Base/m_Hash/bytes[15]", uint8_t()), 0xFF);
    EXPECT_EQ(valueAt("Base/m_Gradient/m_NumColorKeys", uint8_t()), 3);
    EXPECT_EQ(valueAt("Base/m_Elements/Array[0]/data/m_Weight", float()), 0.125f);
}

TEST(LayoutPrediction, ValueReadBackInEitherByteOrderWritesTheSameBytes)
{
    SharedTypesRecord record;
    record.FillWithSampleValues();
    TypeTree tree;
    BuildTypeTreeOfValue(record, tree, 0);
    const std::vector<uint8_t> bytes = WriteToVector(record);

    SharedTypesRecord native;
    EXPECT_EQ(ReadFromVector<LinearRead>(native, bytes), bytes.size());
    // Writing the value again compares all stored fields at once, without naming each of them.
    EXPECT_EQ(WriteToVector(native), bytes);

    const std::vector<uint8_t> other = SwapStreamByteOrder(tree, bytes.data(), bytes.size());
    // Guards the test itself: if swapping changed nothing, the swapped read below would prove
    // nothing.
    EXPECT_NE(other, bytes);
    SharedTypesRecord swapped;
    EXPECT_EQ(ReadFromVector<LinearReadSwapped>(swapped, other), other.size());
    EXPECT_EQ(WriteToVector(swapped), bytes);
    // A colour has to keep its channels in order through the swapped read: 0x11 stays red and 0x44
    // stays alpha.
    EXPECT_EQ(swapped.m_Color32, ColorRGBA32(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(swapped.m_Palette[0], ColorRGBA32(1, 2, 3, 4));
    // A two-byte value left unswapped would come back as 0x3412.
    EXPECT_EQ(swapped.m_Gradient.m_ColorTimes[1], 0x1234);
}
