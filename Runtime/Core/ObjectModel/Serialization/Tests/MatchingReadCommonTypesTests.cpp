/*
 * Checks that the matching read restores the common field types from bytes described by a type
 * tree. Some tests store a value and read it back through its own tree; others alter the tree
 * first, so that the stored layout or version differs from the running one. The suite's setup
 * registers the matching-read tables before the first test. The last test covers all shared types
 * at once, in both byte orders.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class MatchingReadCommonTypes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
};

// Mixes strings, a reference, a rectangle, a curve and a colour in one record. The plain number at
// the end shows that a field is still found after those of varying length.
struct Common
{
    LabelledString m_Name;
    LabelledString m_Empty;
    PPtr<Object> m_Reference;
    Rectf m_Rect;
    AnimationCurve m_Curve;
    ColorRGBA32 m_Color;
    int32_t m_Tail = 0;

    static const char* GetTypeString() { return "Common"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Empty, "m_Empty");
        transfer.Transfer(m_Reference, "m_Reference");
        transfer.Transfer(m_Rect, "m_Rect");
        transfer.Transfer(m_Curve, "m_Curve");
        transfer.Transfer(m_Color, "m_Color");
        transfer.Transfer(m_Tail, "m_Tail");
    }
};

// Leaves m_Empty empty on purpose and gives the other fields distinct values, so that two mixed-up
// fields would show.
Common MakeCommon()
{
    Common value;
    value.m_Name = "matching";
    value.m_Reference.SetInstanceID(-1234);
    value.m_Rect = Rectf(1, 2, 3, 4);
    const Keyframe keys[3] = {Keyframe(0, 1), Keyframe(0.5f, 2), Keyframe(1, 3)};
    value.m_Curve.Assign(keys, keys + 3);
    value.m_Curve.SetPreInfinity(1);
    value.m_Curve.SetPostInfinity(2);
    value.m_Color.r = 10;
    value.m_Color.g = 20;
    value.m_Color.b = 30;
    value.m_Color.a = 40;
    value.m_Tail = 0x7777;
    return value;
}

void ExpectSameAsMadeCommon(const Common& read)
{
    EXPECT_EQ(read.m_Name, "matching");
    EXPECT_TRUE(read.m_Empty.empty());
    EXPECT_EQ(read.m_Reference.GetInstanceID(), -1234);
    EXPECT_EQ(read.m_Rect.x, 1);
    EXPECT_EQ(read.m_Rect.y, 2);
    EXPECT_EQ(read.m_Rect.width, 3);
    EXPECT_EQ(read.m_Rect.height, 4);
    // Asserted, because the lines below index the keys and must not run on a shorter array.
    ASSERT_EQ(read.m_Curve.GetKeys().size(), 3u);
    EXPECT_EQ(read.m_Curve.GetKeys()[1].time, 0.5f);
    EXPECT_EQ(read.m_Curve.GetKeys()[2].value, 3);
    EXPECT_EQ(read.m_Curve.GetPreInfinity(), 1);
    EXPECT_EQ(read.m_Curve.GetPostInfinity(), 2);
    EXPECT_EQ(read.m_Color.r, 10);
    EXPECT_EQ(read.m_Color.a, 40);
    EXPECT_EQ(read.m_Tail, 0x7777);
}

TEST_F(MatchingReadCommonTypes, SharedFieldTypesReadBackFromTheirOwnLayout)
{
    Common written = MakeCommon();
    const StoredData stored = StoreValue(written);
    Common read;
    // Filled beforehand, so the test sees whether a stored empty string really clears the old
    // text.
    read.m_Empty = "to be emptied";
    LogCapture log;
    const uint64_t end = ReadStored(read, stored);
    EXPECT_TRUE(log.Entries().empty());
    ExpectSameAsMadeCommon(read);
    // The final cursor position may lie before the end of the bytes, so only passing the end is
    // wrong.
    EXPECT_LE(end, stored.bytes.size());
}

TEST_F(MatchingReadCommonTypes, ReferenceWithoutPathIDStillReadsItsFileID)
{
    // The stored reference has only "m_FileID": without file-local references that is the ID.
    TypeTree tree = MakeSingleFieldTree("PPtr<Object>", 4);
    // Node 1 is the field below the root, and the single child added to it is all that this stored
    // reference contains.
    const TypeTreeIterator fileID = tree.AddChild(TypeTreeIterator(&tree, 1));
    tree.SetNameString(fileID, "m_FileID");
    tree.SetTypeString(fileID, "int");
    // The size is set by hand to match the four bytes supplied below, since no value was
    // transferred to build this tree.
    tree.NodeAt(fileID.GetIndex()).byteSize = 4;
    Probe<PPtr<Object>> probe{};
    const std::vector<uint8_t> bytes = BytesOf<int32_t>(55);
    ReadValueWithMatchingRead(probe, tree, bytes.data(), bytes.size());
    EXPECT_EQ(probe.v.GetInstanceID(), 55);
}

TEST_F(MatchingReadCommonTypes, StringOfAnotherElementTypeTakesTheStoredLengthOnly)
{
    // A "string" whose "Array" holds "UInt8" instead of "char": no native read and no conversion
    // into "char", so the length follows the stored count and the characters keep their values.
    Probe<dynamic_array<uint8_t>> stored{dynamic_array<uint8_t>(kMemTempAlloc)};
    for (char c : std::string("abc"))
        stored.v.push_back(static_cast<uint8_t>(c));
    StoredData data = StoreValue(stored);
    // Only the type name of the field changes. Its array child and the stored bytes stay those of
    // the byte array.
    data.tree.SetTypeString(TypeTreeIterator(&data.tree, 1), "string");
    // The old text has four characters and the stored count is 3, so the result keeps x, y and z
    // and drops the last one. Had the stored characters been read, it would be abc.
    Probe<LabelledString> read{LabelledString("xyz!")};
    ReadStored(read, data);
    EXPECT_EQ(read.v, "xyz");
}

// The conversion applies only when both the version is 1 and bit five (0x20) is set. It then adds
// the upper sixteen bits: 0x21 becomes 0xFFFF0000 | 0x21 = 0xFFFF0021. The other two rows miss one
// condition each and keep their bits.
TEST_F(MatchingReadCommonTypes, VersionOneLayerMaskWithBitFiveGainsTheUpperLayers)
{
    struct Case
    {
        int16_t storedVersion;
        uint32_t storedBits;
        uint32_t expected;
    };
    const Case cases[] = {
        {1, 0x0020u, 0xFFFF0020u},
        {1, 0x0021u, 0xFFFF0021u},
        {1, 0x0010u, 0x0010u},
        {2, 0x0020u, 0x0020u},
    };
    for (const Case& c : cases)
    {
        Probe<BitField> written{BitField(c.storedBits)};
        StoredData stored = StoreValue(written);
        // The value is stored in the current form and only its node's version is changed, so the
        // same bytes are taken for those of an older layout.
        stored.tree.NodeAt(1).version = c.storedVersion;
        Probe<BitField> read{};
        ReadStored(read, stored);
        EXPECT_EQ(read.v.m_Bits, c.expected) << "version " << c.storedVersion << " bits " << c.storedBits;
    }
}
} // namespace

namespace
{
TEST_F(MatchingReadCommonTypes, EverySharedTypeReadsBackToTheSameStream)
{
    SharedTypesRecord written;
    written.FillWithSampleValues();
    const std::vector<uint8_t> stream = WriteToVector(written);
    TypeTree tree;
    BuildTypeTreeOfValue(written, tree, 0);

    // The same tree describes both inputs, because the byte order changes the values' bytes but
    // not their sizes or positions.
    for (const uint32_t options : {0u, uint32_t(kTransferSwapByteOrder)})
    {
        std::vector<uint8_t> input = stream;
        // The option only tells the read what to expect, so the input itself has to be swapped to
        // match it.
        if (options & kTransferSwapByteOrder)
            input = SwapStreamByteOrder(tree, stream.data(), stream.size());
        SharedTypesRecord read;
        LogCapture log;
        const uint64_t end = ReadValueWithMatchingRead(read, tree, input.data(), input.size(), options);
        EXPECT_TRUE(log.Entries().empty()) << options;
        EXPECT_LE(end, input.size()) << options;
        // Both passes are compared with the native stream, so the swapped input must yield the
        // same values as the unswapped one.
        EXPECT_EQ(WriteToVector(read), stream) << options;
    }
}
} // namespace
