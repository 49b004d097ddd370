/*
 * Pins the shape of type trees: how names are interned, which nodes a build produces and how
 * iterators walk them. The build tests pass a value to BuildTypeTreeOfValue or drive TreeBuild by
 * hand with paired BeginField and EndField calls, then look at nodes by index. Indices follow the
 * order of transfer, a parent before its children. Sizes, flags, numbering and byte offsets are
 * all derived during the build, so a change in how TreeBuild works them out shows up here.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Core/Foundation/Names/BuiltinNameTable.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"

namespace
{
struct EmptyRecord
{
    static const char* GetTypeString() { return "EmptyRecord"; }
    template<class Kind>
    void Transfer(Kind&) {}
};

struct NamedRecord
{
    LabelledString m_Name;
    static const char* GetTypeString() { return "NamedRecord"; }
    template<class Kind>
    void Transfer(Kind& transfer) { TRANSFER(m_Name); }
};

// One expected node. A byteSize of -1 marks a node without a fixed size, such as a string or
// anything that contains one; isArray is 1 on the node whose children are "size" and "data".
struct NodeExpectation
{
    const char* name;
    const char* type;
    int depth;
    int byteSize;
    uint32_t metaFlags;
    int isArray;
};

// Rows are given in node order, depth first. The count is asserted before the loop because a
// failed ASSERT returns from this helper, so no row is compared with a node beyond the tree; the
// calling test itself carries on.
void ExpectNodes(const TypeTree& tree, std::initializer_list<NodeExpectation> rows)
{
    ASSERT_EQ(tree.GetNodeCount(), rows.size());
    uint64_t index = 0;
    for (const NodeExpectation& row : rows)
    {
        const TypeTreeIterator node(&tree, index);
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(node.Name(), row.name);
        EXPECT_STREQ(node.Type(), row.type);
        EXPECT_EQ(node.GetNode()->depth, row.depth);
        EXPECT_EQ(node.GetNode()->byteSize, row.byteSize);
        EXPECT_EQ(node.GetNode()->metaFlags, row.metaFlags);
        EXPECT_EQ(node.GetNode()->isArray, row.isArray);
        ++index;
    }
}
} // namespace

TEST(TypeTree, FreshTreeHasOnlyTheRootNode)
{
    TypeTree tree;
    ASSERT_EQ(tree.GetNodeCount(), 1u);
    const TypeTreeNode& root = *tree.Root().GetNode();
    EXPECT_EQ(root.version, 1);
    EXPECT_EQ(root.depth, 0);
    EXPECT_EQ(root.isArray, 0);
    EXPECT_EQ(root.typeOffset, 0u);
    EXPECT_EQ(root.nameOffset, 0u);
    // Size and index stay -1 until a build fills them in; after building a class without fields,
    // both are 0 on this same node.
    EXPECT_EQ(root.byteSize, -1);
    EXPECT_EQ(root.index, -1);
    EXPECT_EQ(root.metaFlags, 0u);
}

TEST(TypeTree, CommonNamesBecomeBit31OffsetsAndOtherNamesAreStoredOnce)
{
    TypeTree tree;
    struct Row { const char* name; uint32_t offset; };
    // Offsets are byte positions in the shared block of zero-terminated names: "Array" at 49 takes
    // 5 letters and a zero, so "Base" starts at 55. Bit 31 tells such an offset from one into the
    // tree's own strings, so 49 is returned as 0x80000031.
    const Row rows[] = {{"AABB", 0}, {"Array", 49}, {"Base", 55}, {"data", 106}, {"float", 161}, {"int", 222},
                        {"PPtr<Object>", 633}, {"size", 795}, {"SInt64", 814}, {"string", 840},
                        {"TypelessData", 894}, {"UInt8", 928}, {"vector", 981}, {"m_ScriptingClassIdentifier", 1015}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(tree.InternString(row.name), row.offset | 0x80000000u) << row.name;
        EXPECT_STREQ(tree.ResolveString(row.offset | 0x80000000u), row.name);
    }
    EXPECT_TRUE(tree.GetStrings().empty());

    // "m_Speed" takes 7 characters and a zero, so "m_Other" starts at 8. Asking for "m_Speed"
    // again finds the stored copy at 0, and the buffer stays at 16 bytes.
    EXPECT_EQ(tree.InternString("m_Speed"), 0u);
    EXPECT_EQ(tree.InternString("m_Other"), 8u);
    EXPECT_EQ(tree.InternString("m_Speed"), 0u);
    EXPECT_EQ(tree.GetStrings().size(), 16u);
    EXPECT_STREQ(tree.ResolveString(8), "m_Other");
    EXPECT_EQ(kCommonTypeNames, CommonStrings);
}

TEST(TypeTree, TypeNamesCompareByPointerInsideTheCommonBlockAndByTextOutside)
{
    const char* builtin = GetBuiltinNameTable().Find("float");
    ASSERT_NE(builtin, nullptr);
    // A local array has its own address outside the common block, so its match with builtin can
    // only come from the text.
    char copy[] = "float";
    EXPECT_TRUE(TypeNamesEqual(builtin, builtin));
    EXPECT_TRUE(TypeNamesEqual(builtin, copy));
    // Comparing by address inside the block relies on no name appearing there twice.
    EXPECT_FALSE(TypeNamesEqual(builtin, GetBuiltinNameTable().Find("int")));
    EXPECT_FALSE(TypeNamesEqual(copy, "double"));
}

TEST(TreeBuildTest, ClassWithoutFieldsIsOneBaseNodeOfSizeZero)
{
    TypeTree tree;
    EmptyRecord record;
    // The last argument replaces the record's own GetTypeString; the next test leaves it out and
    // gets "NamedRecord".
    BuildTypeTreeOfValue(record, tree, 0, "MyClass");
    ExpectNodes(tree, {{"Base", "MyClass", 0, 0, 0, 0}});
    EXPECT_EQ(tree.Root().GetNode()->index, 0);
}

TEST(TreeBuildTest, StringFieldIsFourNodesWithAlignmentMarks)
{
    TypeTree tree;
    NamedRecord record;
    BuildTypeTreeOfValue(record, tree, 0);
    // The variable length makes byteSize -1 on the array and everything above it, while "size" and
    // "data" keep 4 and 1. The align mark on "Array" shows up as kMetaAnyChildAligns on both of
    // its ancestors, and its hide flag is also on its two children.
    ExpectNodes(tree, {{"Base", "NamedRecord", 0, -1, kMetaAnyChildAligns, 0},
                       {"m_Name", "string", 1, -1, kMetaAnyChildAligns, 0},
                       {"Array", "Array", 2, -1, kMetaHideInInspector | kMetaAlignAfter, 1},
                       {"size", "int", 3, 4, kMetaHideInInspector, 0},
                       {"data", "char", 3, 1, kMetaHideInInspector, 0}});
    // The element count and element are locals: no byte offsets. The string itself is a member.
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), 0u);
    EXPECT_EQ(TypeTreeIterator(&tree, 3).ByteOffset(), TypeTree::kNoByteOffset);
    EXPECT_EQ(TypeTreeIterator(&tree, 4).ByteOffset(), TypeTree::kNoByteOffset);
    // The tree has five nodes; an index beyond them answers kNoByteOffset as well.
    EXPECT_EQ(TypeTreeIterator(&tree, 40).ByteOffset(), TypeTree::kNoByteOffset);
}

TEST(TreeBuildTest, FlaggedNodesGetNoIndexUnderTheOptionAndDoNotConsumeANumber)
{
    TypeTree tree;
    int32_t a = 0, b = 0, c = 0;
    TreeBuild transfer(tree, kTransferUnindexFlaggedNodes);
    transfer.BeginField("Base", "Thing", nullptr, 0);
    transfer.Transfer(a, "a");
    // Base takes index 0 and a takes 1; b is left at -1 without using up 2, which goes to c.
    transfer.Transfer(b, "b", kMetaNoIndex);
    transfer.Transfer(c, "c");
    transfer.EndField();
    EXPECT_EQ(TypeTreeIterator(&tree, 1).GetNode()->index, 1);
    EXPECT_EQ(TypeTreeIterator(&tree, 2).GetNode()->index, -1);
    EXPECT_EQ(TypeTreeIterator(&tree, 3).GetNode()->index, 2);
    // The unnumbered field still counts towards the size: three fields of 4 bytes.
    EXPECT_EQ(tree.Root().GetNode()->byteSize, 12);
}

TEST(TreeBuildTest, ChildrenInheritFlagsWithoutTheAlignMark)
{
    TypeTree tree;
    uint8_t small = 0;
    float value = 0;
    TreeBuild transfer(tree, 0);
    transfer.BeginField("Base", "Thing", nullptr, 0x40);
    transfer.Transfer(small, "small");
    // Marks the child transferred last, so it has to come straight after small and before value.
    transfer.Align();
    transfer.Transfer(value, "value", 0x2);
    transfer.EndField();
    EXPECT_EQ(TypeTreeIterator(&tree, 1).GetNode()->metaFlags, 0x40u | kMetaAlignAfter);
    // The parent's 0x40 joined with the field's own 0x2. Neither the align mark of small nor the
    // kMetaAnyChildAligns it put on the parent reaches this later sibling.
    EXPECT_EQ(TypeTreeIterator(&tree, 2).GetNode()->metaFlags, 0x42u);
    EXPECT_EQ(tree.Root().GetNode()->metaFlags, 0x40u | kMetaAnyChildAligns);
    EXPECT_EQ(tree.Root().GetNode()->byteSize, 5); // byte sizes do not include padding
}

TEST(TreeBuildTest, AlignOnANodeWithoutChildrenChangesNothing)
{
    TypeTree tree;
    TreeBuild transfer(tree, 0);
    transfer.BeginField("Base", "Thing", nullptr, 0);
    // There is no child to mark yet, and the parent must not claim an aligned descendant it does
    // not have.
    transfer.Align();
    transfer.EndField();
    EXPECT_EQ(tree.Root().GetNode()->metaFlags, 0u);
}

TEST(TreeBuildTest, ByteOffsetsAreRecordedInsideTheObjectAndTheManagedRegionOnly)
{
    struct Pair { int32_t first; int32_t second; } native{}, managed{};
    int32_t outside = 0;
    TypeTree tree;
    TreeBuild transfer(tree, 0, &native, sizeof(native));
    transfer.SetManagedRegion(&managed, sizeof(managed));
    transfer.BeginField("Base", "Thing", &native, 0);
    transfer.Transfer(native.second, "second");
    transfer.Transfer(managed.second, "managed");
    transfer.Transfer(outside, "outside");
    transfer.EndField();
    EXPECT_EQ(TypeTreeIterator(&tree, 0).ByteOffset(), 0u);
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), 4u);
    // An offset is the distance from the start of its region, so second is 4 bytes into either
    // Pair; bit 31 tells the managed region from the object itself.
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), 4u | 0x80000000u);
    EXPECT_EQ(TypeTreeIterator(&tree, 3).ByteOffset(), TypeTree::kNoByteOffset);
}

TEST(TreeBuildTest, TypelessDataIsAnAlignedArrayOfBytes)
{
    TypeTree tree;
    uint32_t count = 0;
    TreeBuild transfer(tree, 0);
    transfer.BeginField("Base", "Thing", nullptr, 0);
    transfer.TransferTypelessData(&count, "m_Data", 0);
    transfer.EndField();
    // The field's own node is the array here, with no "Array" level between as a string has, so
    // "size" and "data" sit at depth 2.
    ExpectNodes(tree, {{"Base", "Thing", 0, -1, kMetaAnyChildAligns, 0},
                       {"m_Data", "TypelessData", 1, -1, kMetaAlignAfter, 1},
                       {"size", "int", 2, 4, 0, 0},
                       {"data", "UInt8", 2, 1, 0, 0}});
}

TEST(TypeTreeIteratorTest, NavigationStopsAtTheEnclosingNode)
{
    // Base { a { x, y }, b { z } }
    TypeTree tree;
    Vector2f a;
    float z = 0;
    TreeBuild transfer(tree, 0);
    transfer.BeginField("Base", "Thing", nullptr, 0);
    transfer.Transfer(a, "a");
    transfer.BeginField("b", "B", nullptr, 0);
    transfer.Transfer(z, "z");
    transfer.EndField();
    transfer.EndField();

    // The nodes lie in the order Base, a, x, y, b, z with depths 0, 1, 2, 2, 1, 2. A search for
    // the sibling of y has to end at b, which is shallower; going by equal depth alone would reach
    // z.
    const TypeTreeIterator root = tree.Root();
    const TypeTreeIterator nodeA = root.FirstChild();
    const TypeTreeIterator y = nodeA.FirstChild().NextSibling();
    EXPECT_STREQ(y.Name(), "y");
    EXPECT_TRUE(y.NextSibling().IsNull()) << "z lies at the same depth under another parent";
    EXPECT_EQ(nodeA.FirstChild().LastSibling(), y);
    EXPECT_EQ(y.Parent(), nodeA);
    EXPECT_STREQ(nodeA.NextSibling().Name(), "b");
    EXPECT_TRUE(root.Parent().IsNull());
    // A leaf has no child, so the answer is a null iterator and not the next node in order, b.
    EXPECT_TRUE(y.FirstChild().IsNull());
}

TEST(TypeTreeIteratorTest, LayoutEqualityComparesSizesVersionsNamesAlignAndChildren)
{
    TypeTree first, second;
    AABB bounds;
    BuildTypeTreeOfValue(bounds, first, 0);
    BuildTypeTreeOfValue(bounds, second, 0);
    EXPECT_TRUE(TypeTree::IsLayoutEqual(first.Root(), second.Root()));

    second.NodeAt(3).metaFlags |= 0x1; // flags other than the align mark do not matter
    EXPECT_TRUE(TypeTree::IsLayoutEqual(first.Root(), second.Root()));
    second.NodeAt(3).metaFlags |= kMetaAlignAfter;
    EXPECT_FALSE(TypeTree::IsLayoutEqual(first.Root(), second.Root()));

    // Copied from first, which was not edited, so the version is the only difference; second
    // already differs by its align mark.
    TypeTree third = first;
    third.NodeAt(2).version = 3;
    EXPECT_FALSE(TypeTree::IsLayoutEqual(first.Root(), third.Root()));

    Vector3f only;
    TypeTree fourth;
    // Named "AABB" at the root but holding a single vector's fields: equal type names do not make
    // equal layouts.
    BuildTypeTreeOfValue(only, fourth, 0, "AABB");
    EXPECT_FALSE(TypeTree::IsLayoutEqual(first.Root(), fourth.Root()));
}
