/*
 * Stores a value through one struct and reads it back through another with a different field
 * order, other types or other names, checking that MatchingRead finds fields by name in the stored
 * type tree. StoreValue yields the tree and the bytes together, and ReadStored runs the reading
 * struct's Transfer against them. Former field names are looked up by class, so paired structs
 * return the same type string where a rename is tested. These tables are shared, and a rename
 * registered by one test remains for later ones. Some tests patch the stored data, and one builds
 * its tree node by node to get array elements of differing size.
 */
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
class MatchingReadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
};

// Version 1 of a settings record as an older build stored it.
struct SettingsV1
{
    int32_t m_Count = 0;
    LabelledString m_Name;
    int16_t m_Small = 0;
    float m_Scale = 0;
    dynamic_array<int32_t> m_Values{kMemTempAlloc};
    uint8_t m_Extra = 0;

    static const char* GetTypeString() { return "Settings"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Small, "m_Small");
        // With the name "hello", m_Small occupies 16 to 18 and this pads to 20 before the float.
        // The reading structs need no such call, since they take positions from the stored tree.
        transfer.Align();
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Extra, "m_Extra");
    }
};

// The current layout: fields in another order and with other types, one field gone (m_Extra)
// and one new (m_Added).
struct SettingsV2
{
    // The starting values here differ from those in MakeSettingsV1, so a field that was not found
    // cannot pass for one that was read.
    float m_Scale = -1;
    int64_t m_Small = -1;
    dynamic_array<int32_t> m_Values{kMemTempAlloc};
    float m_Count = -1;
    // Not in the stored tree, so it has to come through the read with its 77.
    int32_t m_Added = 77;
    LabelledString m_Name = "unset";

    static const char* GetTypeString() { return "Settings"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Small, "m_Small");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Added, "m_Added");
        transfer.Transfer(m_Name, "m_Name");
    }
};

SettingsV1 MakeSettingsV1()
{
    SettingsV1 stored;
    stored.m_Count = -7;
    stored.m_Name = "hello";
    // Negative and too large for one byte, so a lost sign is visible: widened to 64 bits without
    // it, the value would be 65236.
    stored.m_Small = -300;
    stored.m_Scale = 2.5f;
    for (int32_t value : {10, -20, 30})
        stored.m_Values.push_back(value);
    stored.m_Extra = 9;
    return stored;
}

TEST_F(MatchingReadTest, OlderLayoutReadsIntoTheCurrentOne)
{
    SettingsV1 old = MakeSettingsV1();
    const StoredData stored = StoreValue(old);
    SettingsV2 current;
    LogCapture log;
    ReadStored(current, stored);

    EXPECT_EQ(current.m_Scale, 2.5f);
    EXPECT_EQ(current.m_Small, -300);
    // Stored as an integer and requested as a float, so this goes through the conversion table.
    EXPECT_EQ(current.m_Count, -7.0f);
    ASSERT_EQ(current.m_Values.size(), 3u);
    EXPECT_EQ(current.m_Values[0], 10);
    EXPECT_EQ(current.m_Values[1], -20);
    EXPECT_EQ(current.m_Values[2], 30);
    EXPECT_EQ(current.m_Added, 77);
    EXPECT_EQ(current.m_Name, "hello");
    // Neither the new field without stored data nor the stored m_Extra that nobody asks for counts
    // as an error.
    EXPECT_TRUE(log.Entries().empty());
}

// Has the field types of SettingsV1 in the opposite order. The first request, m_Extra, lies behind
// both the string and the array, so its position depends on their stored lengths.
struct Reversed
{
    uint8_t m_Extra = 0;
    dynamic_array<int32_t> m_Values{kMemTempAlloc};
    float m_Scale = 0;
    int16_t m_Small = 0;
    LabelledString m_Name;
    int32_t m_Count = 0;

    static const char* GetTypeString() { return "Settings"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Extra, "m_Extra");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Small, "m_Small");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Count, "m_Count");
    }
};

TEST_F(MatchingReadTest, FieldsRequestedInReverseStoredOrderAreAllFound)
{
    SettingsV1 old = MakeSettingsV1();
    const StoredData stored = StoreValue(old);
    Reversed current;
    const uint64_t end = ReadStored(current, stored);
    EXPECT_EQ(current.m_Extra, 9);
    ASSERT_EQ(current.m_Values.size(), 3u);
    EXPECT_EQ(current.m_Values[2], 30);
    EXPECT_EQ(current.m_Scale, 2.5f);
    EXPECT_EQ(current.m_Small, -300);
    EXPECT_EQ(current.m_Name, "hello");
    EXPECT_EQ(current.m_Count, -7);
    // The last field requested is the first one stored, so the returned position is only bounded
    // by the stream size and not expected to equal it.
    EXPECT_LE(end, stored.bytes.size());
}

struct MeshFilterOld
{
    int32_t m_LodMesh = 0;
    static const char* GetTypeString() { return "MeshFilter"; }
    template<class K>
    void Transfer(K& transfer) { transfer.Transfer(m_LodMesh, "m_LodMesh"); }
};

// Stores the former name ahead of the current one, so a reader that took the first acceptable
// match would pick the wrong field.
struct MeshFilterBoth
{
    int32_t m_LodMesh = 0;
    int32_t m_Mesh = 0;
    static const char* GetTypeString() { return "MeshFilter"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_LodMesh, "m_LodMesh");
        transfer.Transfer(m_Mesh, "m_Mesh");
    }
};

struct MeshFilterNow
{
    // Starts at a value that is not stored in these tests, so -1 afterwards means that no field
    // matched.
    int32_t m_Mesh = -1;
    static const char* GetTypeString() { return "MeshFilter"; }
    template<class K>
    void Transfer(K& transfer) { transfer.Transfer(m_Mesh, "m_Mesh"); }
};

TEST_F(MatchingReadTest, FormerFieldNameIsFoundUnderItsClass)
{
    // The test registers no rename itself. It relies on the fixture's tables listing m_LodMesh as
    // a former name of m_Mesh for MeshFilter.
    MeshFilterOld old{1234};
    const StoredData stored = StoreValue(old);
    MeshFilterNow current;
    ReadStored(current, stored);
    EXPECT_EQ(current.m_Mesh, 1234);

    // The same stored data read under another class name knows no former names.
    MeshFilterNow other;
    // Overrides the class name for the lookup. The bytes and the tree are unchanged, so the -1
    // shows that the rename belongs to the class and not to the field name alone.
    ReadStored(other, stored, 0, "Camera");
    EXPECT_EQ(other.m_Mesh, -1);
}

TEST_F(MatchingReadTest, CurrentFieldNameWinsOverAFormerOne)
{
    // Sets m_LodMesh to 11 and m_Mesh to 22. A result of 11 would mean that the former name was
    // preferred.
    MeshFilterBoth both{11, 22};
    const StoredData stored = StoreValue(both);
    MeshFilterNow current;
    ReadStored(current, stored);
    EXPECT_EQ(current.m_Mesh, 22);
}

struct RenamedProbeOld
{
    int32_t m_Old = 5;
    // Must equal the class name given to RegisterFieldRename, because the rename is looked up
    // under it.
    static const char* GetTypeString() { return "Probe"; }
    template<class K>
    void Transfer(K& transfer) { transfer.Transfer(m_Old, "m_Old"); }
};

TEST_F(MatchingReadTest, RenameRegisteredAtRunTimeApplies)
{
    // The arguments are the class, the stored former name and the current name. The entry stays
    // registered after the test.
    RegisterFieldRename("Probe", "m_Old", "v");
    RenamedProbeOld old;
    const StoredData stored = StoreValue(old);
    Probe<int32_t> probe{0};
    ReadStored(probe, stored);
    EXPECT_EQ(probe.v, 5);
    const FormerFieldNames* names = FindFormerFieldNames("Probe", "v");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count("m_Old"), 1u);
    // The lookup goes from the current name to its former ones, so asking with the former name
    // finds nothing.
    EXPECT_EQ(FindFormerFieldNames("Probe", "m_Old"), nullptr);
}

// Records what the reader saw of a field that is not stored.
struct MissingFieldProbe
{
    int32_t m_Present = 0;
    int32_t m_Missing = 99;
    // Both flags start as the opposite of what the test expects, so a query that never ran makes
    // it fail.
    bool m_SeenAfterMissing = true;
    bool m_SeenAfterPresent = false;

    static const char* GetTypeString() { return "Probe"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Missing, "m_Missing");
        // Limits the query to MatchingRead, so the template can also be instantiated with other
        // transfer types. It has to follow its Transfer directly, because the answer concerns the
        // last field and the next one replaces it.
        if constexpr (std::is_same_v<K, MatchingRead>)
            m_SeenAfterMissing = transfer.DidReadLastField();
        transfer.Transfer(m_Present, "m_Present");
        if constexpr (std::is_same_v<K, MatchingRead>)
            m_SeenAfterPresent = transfer.DidReadLastField();
    }
};

// Shares the type string with MissingFieldProbe but stores no m_Missing.
struct PresentOnly
{
    int32_t m_Present = 3;
    static const char* GetTypeString() { return "Probe"; }
    template<class K>
    void Transfer(K& transfer) { transfer.Transfer(m_Present, "m_Present"); }
};

TEST_F(MatchingReadTest, MissingFieldKeepsItsValueAndIsReportedUntilTheNextEndField)
{
    PresentOnly old;
    const StoredData stored = StoreValue(old);
    MissingFieldProbe current;
    ReadStored(current, stored);
    EXPECT_EQ(current.m_Missing, 99);
    EXPECT_FALSE(current.m_SeenAfterMissing);
    EXPECT_EQ(current.m_Present, 3);
    EXPECT_TRUE(current.m_SeenAfterPresent);
}

struct VersionedStored
{
    int32_t m_Value = 8;
    static const char* GetTypeString() { return "GameObject"; }
    template<class K>
    void Transfer(K& transfer)
    {
        // Recorded with the root node, which is where the version queries of the reader find the
        // 3.
        transfer.SetVersion(3);
        transfer.Transfer(m_Value, "m_Value");
    }
};

struct VersionedReader
{
    int32_t m_Value = 0;
    // Each flag starts as the opposite of the result expected for stored version 3, so a skipped
    // query is noticed.
    bool atMost3 = false, atMost2 = true, is3 = false, is4 = true, current = true;

    static const char* GetTypeString() { return "GameObject"; }
    template<class K>
    void Transfer(K& transfer)
    {
        // States the version of the reading code. It does not replace the stored 3, so
        // IsVersion(3) is true, IsVersion(4) is false and the data is not current.
        transfer.SetVersion(4);
        transfer.Transfer(m_Value, "m_Value");
        if constexpr (std::is_same_v<K, MatchingRead>)
        {
            atMost3 = transfer.IsVersionAtMost(3);
            atMost2 = transfer.IsVersionAtMost(2);
            is3 = transfer.IsVersion(3);
            is4 = transfer.IsVersion(4);
            current = transfer.IsCurrentVersion();
        }
    }
};

TEST_F(MatchingReadTest, VersionQueriesAnswerFromTheStoredNode)
{
    VersionedStored old;
    const StoredData stored = StoreValue(old);
    VersionedReader reader;
    ReadStored(reader, stored);
    EXPECT_EQ(reader.m_Value, 8);
    EXPECT_TRUE(reader.atMost3);
    EXPECT_FALSE(reader.atMost2);
    EXPECT_TRUE(reader.is3);
    EXPECT_FALSE(reader.is4);
    EXPECT_FALSE(reader.current);

    // Same version on both sides: current; the stored version is a signed 16-bit value.
    StoredData same = StoreValue(old);
    // As a signed number -2 is at most 2. Taken as unsigned 16 bits it would be 65534 and the
    // check would fail.
    same.tree.NodeAt(0).version = -2;
    VersionedReader negative;
    ReadStored(negative, same);
    EXPECT_TRUE(negative.atMost2);
    EXPECT_FALSE(negative.is3);
}

TEST_F(MatchingReadTest, RootOfAnotherNameIsReportedAndTheReadGoesOn)
{
    MeshFilterOld old{42};
    StoredData stored = StoreValue(old);
    // Only the name of the root changes. Its children keep theirs, so m_LodMesh can still be
    // matched after the error is logged.
    stored.tree.SetNameString(stored.tree.Root(), "NotBase");
    MeshFilterOld current;
    LogCapture log;
    ReadStored(current, stored);
    ASSERT_EQ(log.Entries().size(), 1u);
    // The text is compared exactly, including the space before the parentheses.
    EXPECT_EQ(log.Entries()[0].message, "name != m_OldBaseType.Name ()");
    EXPECT_EQ(log.Entries()[0].mode, static_cast<uint32_t>(kLogModeError));
    EXPECT_EQ(current.m_LodMesh, 42);
}

// The string comes first, so the position of m_ID inside an element depends on the length of its
// name.
struct NamedItem
{
    LabelledString m_Name;
    int32_t m_ID = 0;
    static const char* GetTypeString() { return "NamedItem"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_ID, "m_ID");
    }
};

// The element routine asks for the fields in the other order than they are stored.
struct ItemReader
{
    int32_t m_ID = -1;
    LabelledString m_Name;
    static const char* GetTypeString() { return "NamedItem"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Name, "m_Name");
    }
};

TEST_F(MatchingReadTest, ArrayOfVariableSizedElementsReadsEveryElement)
{
    // Stored: a vector of records that each hold a string, so every element has its own size.
    TypeTree tree;
    // Declared outside the block because the reader below uses the bytes after the writer is gone.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        // Serves only to produce the tree of one element. Its value is not written to the stream.
        NamedItem item;
        item.m_Name = "x";
        TypeTree itemTree;
        BuildTypeTreeOfValue(item, itemTree, 0);
        // Root "Base" (ItemList) > "m_Items" (vector) > "Array" > "size", "data" (NamedItem subtree).
        const TypeTreeIterator root = tree.Root();
        tree.SetNameString(root, "Base");
        tree.SetTypeString(root, "ItemList");
        TypeTreeIterator items = tree.AddChild(root);
        tree.SetNameString(items, "m_Items");
        tree.SetTypeString(items, "vector");
        TypeTreeIterator array = tree.AddChild(items);
        tree.SetNameString(array, "Array");
        tree.SetTypeString(array, "Array");
        tree.NodeAt(array.GetIndex()).isArray = 1;
        TypeTreeIterator size = tree.AddChild(array);
        tree.SetNameString(size, "size");
        tree.SetTypeString(size, "int");
        tree.NodeAt(size.GetIndex()).byteSize = 4;
        // The index that the first node added in the loop receives, since nodes are appended. The
        // loop uses it as the parent of the remaining item nodes.
        const uint64_t dataIndex = tree.GetNodeCount();
        for (uint64_t i = 0; i < itemTree.GetNodeCount(); ++i)
        {
            const TypeTreeIterator source(&itemTree, i);
            TypeTreeIterator parent(&tree, i == 0 ? array.GetIndex() : dataIndex);
            // Every node of the item subtree hangs one level below its stored parent.
            TypeTreeIterator node = tree.AddChild(parent);
            TypeTreeNode copy = itemTree.NodeAt(i);
            // The item root has depth 0 in its own tree but sits at depth 3 here, below Base,
            // m_Items and Array. Its fields move from 1 to 4 in the same way.
            copy.depth = static_cast<uint8_t>(copy.depth + 3);
            // Replaces the whole node, so the name and type have to be set after it and not
            // before.
            tree.NodeAt(node.GetIndex()) = copy;
            tree.SetNameString(node, i == 0 ? "data" : source.Name());
            tree.SetTypeString(node, source.Type());
        }
        // A size of -1 marks the three enclosing nodes as variable, because the elements inside
        // them differ in length.
        tree.NodeAt(0).byteSize = -1;
        tree.NodeAt(items.GetIndex()).byteSize = -1;
        tree.NodeAt(array.GetIndex()).byteSize = -1;
        tree.NodeAt(0).metaFlags = kMetaAnyChildAligns;
        tree.NodeAt(items.GetIndex()).metaFlags = kMetaAnyChildAligns;
        tree.NodeAt(array.GetIndex()).metaFlags = kMetaAnyChildAligns;

        MemoryCacheWriter writer(bytes);
        LinearWrite write;
        write.GetCursor().InitWrite(writer);
        const int32_t count = 40;
        // The count goes first, matching the "size" child that precedes "data" in the tree.
        write.WriteValue(count);
        for (int32_t i = 0; i < count; ++i)
        {
            NamedItem element;
            // Name lengths run from 0 to 6. With the length, the padding and the ID, element 0
            // takes 8 bytes, element 1 takes 12 and element 5 takes 16, so positions cannot be had
            // by multiplying.
            element.m_Name = LabelledString(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26));
            element.m_ID = i * 3;
            SerializeTraits<NamedItem>::Transfer(element, write);
        }
        ASSERT_TRUE(write.GetCursor().EndWrite());
    }

    // The reader asks for the elements' fields in the other order, so every element is located
    // by walking from the cached previous one.
    struct Reader
    {
        std::vector<std::pair<int32_t, std::string>> items;
        static const char* GetTypeString() { return "ItemList"; }
        void Transfer(MatchingRead& transfer)
        {
            // Returns without EndField, because a field that is not stored was never opened.
            if (transfer.BeginField("m_Items", "vector", nullptr, 0) == kMatchingFieldNotStored)
                return;
            int32_t count = 0;
            // Fills count from the stream, so the loop follows the stored 40 and not a number
            // known to the reader.
            transfer.BeginArrayField("Array", "Array", count);
            for (int32_t i = 0; i < count; ++i)
            {
                ItemReader element;
                if (transfer.BeginField("data", "NamedItem", nullptr, 0) == kMatchingFieldRead)
                {
                    element.Transfer(transfer);
                    transfer.EndField();
                }
                // Added even if the element was not read, with -1 and an empty name, so that later
                // items keep their index.
                items.emplace_back(element.m_ID, std::string(element.m_Name.data(), element.m_Name.size()));
            }
            // The array is closed before the field that contains it, in the reverse of the order
            // in which they were opened.
            transfer.EndArrayField();
            transfer.EndField();
        }
    } reader;
    LogCapture log;
    ReadValueWithMatchingRead(reader, tree, bytes.data(), bytes.size());
    EXPECT_TRUE(log.Entries().empty());
    ASSERT_EQ(reader.items.size(), 40u);
    for (int32_t i = 0; i < 40; ++i)
    {
        EXPECT_EQ(reader.items[i].first, i * 3);
        EXPECT_EQ(reader.items[i].second, std::string(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26)));
    }
}

struct PointsStored
{
    dynamic_array<Vector3f> m_Points{kMemTempAlloc};
    dynamic_array<int16_t> m_Shorts{kMemTempAlloc};
    int32_t m_After = 0;
    static const char* GetTypeString() { return "Points"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Points, "m_Points");
        transfer.Transfer(m_Shorts, "m_Shorts");
        transfer.Transfer(m_After, "m_After");
    }
};

// Asks for m_After first, which lies behind both arrays, and widens the stored 16-bit values to 32
// bits. The array therefore has to be converted element by element and cannot be copied as a
// block.
struct PointsRead
{
    int32_t m_After = 0;
    dynamic_array<int32_t> m_Shorts{kMemTempAlloc};
    dynamic_array<Vector3f> m_Points{kMemTempAlloc};
    static const char* GetTypeString() { return "Points"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_After, "m_After");
        transfer.Transfer(m_Shorts, "m_Shorts");
        transfer.Transfer(m_Points, "m_Points");
    }
};

TEST_F(MatchingReadTest, FixedSizeElementsAreReadAtComputedPositionsAndConvertedOneByOne)
{
    PointsStored old;
    for (int i = 0; i < 5; ++i)
        old.m_Points.push_back(Vector3f(float(i), float(i) * 2, float(i) * -3));
    for (int16_t value : {int16_t(-1), int16_t(2), int16_t(-30000)})
        old.m_Shorts.push_back(value);
    // The points take 4 + 5 * 12 = 64 bytes, the shorts 4 + 3 * 2 = 10 plus 2 of padding, so this
    // value is stored at offset 76.
    old.m_After = 0x5A5A;
    const StoredData stored = StoreValue(old);
    PointsRead current;
    // An old element that the read must replace: five points are expected afterwards, not six.
    current.m_Points.push_back(Vector3f(9, 9, 9));
    ReadStored(current, stored);
    EXPECT_EQ(current.m_After, 0x5A5A);
    ASSERT_EQ(current.m_Shorts.size(), 3u);
    EXPECT_EQ(current.m_Shorts[0], -1);
    EXPECT_EQ(current.m_Shorts[1], 2);
    EXPECT_EQ(current.m_Shorts[2], -30000);
    ASSERT_EQ(current.m_Points.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(current.m_Points[i].x, float(i));
        EXPECT_EQ(current.m_Points[i].y, float(i) * 2);
        EXPECT_EQ(current.m_Points[i].z, float(i) * -3);
    }
}

TEST_F(MatchingReadTest, ByteSwappedStreamReadsInTheStoredOrder)
{
    PointsStored old;
    // Both bytes differ, so a missing swap would give 0x0201 and be noticed.
    old.m_Shorts.push_back(0x0102);
    old.m_After = 0x01020304;
    StoredData stored = StoreValue(old);
    // Swap every multi-byte value of the stream: count 0, count 1, one SInt16 (+2 padding), the int.
    dynamic_array<uint8_t>& b = stored.bytes;
    // Guards the fixed offsets below. If the layout changes, the test stops here before it
    // reverses the wrong bytes.
    ASSERT_EQ(b.size(), 4u + 4u + 2u + 2u + 4u);
    // The first count at offset 0 is left out because a zero reads the same in either order. The
    // padding at 10 and 11 is skipped as well.
    std::reverse(b.begin() + 4, b.begin() + 8);
    std::reverse(b.begin() + 8, b.begin() + 10);
    std::reverse(b.begin() + 12, b.begin() + 16);
    PointsRead current;
    ReadStored(current, stored, kTransferSwapByteOrder);
    ASSERT_EQ(current.m_Shorts.size(), 1u);
    EXPECT_EQ(current.m_Shorts[0], 0x0102);
    EXPECT_EQ(current.m_After, 0x01020304);
}
} // namespace
