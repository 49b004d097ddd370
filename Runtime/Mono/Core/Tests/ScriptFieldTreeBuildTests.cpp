/*
 * Checks the type trees that TreeBuild makes for script classes, mostly on the one class
 * TreeFamiliesScript. One test compares the nodes with literal lines; another walks written bytes
 * with nothing but the tree as a guide and swaps them by it. The others cover building without an
 * instance, nested objects created on the way, managed offsets in the nodes and long reference
 * type names. DescribeScript turns a tree into text lines, in which a node's children follow it
 * with a greater depth.
 */
#include <gmock/gmock.h>
#include <cstring>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTreeTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

namespace
{
class ScriptFieldTreeBuildTest : public ScriptFieldTest
{
protected:
    static std::vector<std::string> DescribeScript(ScriptingObjectPtr object, ScriptingClassPtr klass)
    {
        return DescribeTypeTree(BuildScriptFieldTree(object, klass));
    }

    // Gives the special-type natives of a TreeFamiliesScript contents that differ from defaults.
    static void FillSpecialNatives(ScriptingObjectPtr script)
    {
        // The changes reach the natives behind the wrappers, so the script's own fields still
        // refer to the same managed objects afterwards. The leaf table in the byte-walk test
        // repeats several of these values and has to change with them.
        AnimationCurve& curve = *GetSpecialTypeNativeObject<AnimationCurve>(GetField<ScriptingObjectPtr>(script, "curve"));
        curve.AddKey(Keyframe(0.0f, 1.0f, 0.5f, -0.5f));
        curve.AddKey(Keyframe(2.0f, 3.0f));
        curve.SetPreInfinity(kWrapPingPong);
        GradientNEW& gradient = *GetSpecialTypeNativeObject<GradientNEW>(GetField<ScriptingObjectPtr>(script, "gradient"));
        gradient.m_Keys[0] = ColorRGBA32(1, 2, 3, 4);
        // 40000 is above 32767, so it comes back intact just when the time is treated as an
        // unsigned 16-bit value.
        gradient.m_ColorTimes[1] = 40000;
        *GetSpecialTypeNativeObject<RectOffset>(GetField<ScriptingObjectPtr>(script, "offset")) = RectOffset{1, -2, 3, -4};
        auto styles = GetField<ScriptingObjectPtr>(script, "styles");
        // The list's items are reached through its backing array, found by the offset of the items
        // field. Item 0 alone is changed; item 1 keeps its defaults, which the byte walk relies
        // on.
        auto items = *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(styles) +
                                                            GetScriptingFieldOffset(GetScriptingListItemsField(GetScriptingObjectClass(styles))));
        GUIStyle& style = *GetSpecialTypeNativeObject<GUIStyle>(*GetScriptingArrayObjectElementPtr(items, 0));
        style.m_Name = "button";
        style.m_Normal.m_Background.SetInstanceID(77);
        style.m_FontSize = 12;
        style.m_WordWrap = true;
    }
};

// The literal lines pin names, types, sizes, flags and versions together, so a change in any of
// them for a listed field fails here.
TEST_F(ScriptFieldTreeBuildTest, EveryFamilyGetsItsNodes)
{
    const std::vector<std::string> lines = DescribeScript(NewScript("TreeFamiliesScript"), ScriptClass("TreeFamiliesScript"));
    ASSERT_FALSE(lines.empty());
    // A line reads depth, name, type, size, flags, version and, on array nodes, the word array.
    // The size is -1 where it depends on the data, as it does for this root with its strings and
    // arrays.
    EXPECT_EQ(lines[0], "0 Base MonoBehaviour -1 0x8000 v1");

    struct Row
    {
        const char* field;
        // The field's own node comes first, then the nodes below it. Fixed sizes add up the
        // contents without padding: nestedStruct is 6 for a float and an Int16, and a
        // TreeElementStruct element is 10 for an Int16 and two floats, although each Int16 is
        // followed by alignment in the stream.
        std::vector<std::string> nodes;
    } rows[] = {
        // Booleans and chars carry their extra meta flag; 1- and 2-byte values align after.
        {"flag", {"1 flag UInt8 1 0x4900 v1"}},
        {"letter", {"1 letter UInt16 2 0x2004800 v1"}},
        {"int8", {"1 int8 SInt8 1 0x4800 v1"}},
        {"uint8", {"1 uint8 UInt8 1 0x4800 v1"}},
        {"int16", {"1 int16 SInt16 2 0x4800 v1"}},
        {"uint16", {"1 uint16 UInt16 2 0x4800 v1"}},
        {"int32", {"1 int32 int 4 0x800 v1"}},
        {"uint32", {"1 uint32 unsigned int 4 0x800 v1"}},
        {"int64", {"1 int64 SInt64 8 0x800 v1"}},
        {"uint64", {"1 uint64 UInt64 8 0x800 v1"}},
        {"single", {"1 single float 4 0x800 v1"}},
        {"real", {"1 real double 8 0x800 v1"}},
        {"intEnum", {"1 intEnum int 4 0x800 v1"}},
        {"byteEnum", {"1 byteEnum UInt8 1 0x4800 v1"}},
        // The string's mark falls on its "Array", inside the string node.
        {"text", {"1 text string -1 0x8800 v1", "2 Array Array -1 0x4801 v1 array", "3 size int 4 0x801 v1",
                  "3 data char 1 0x801 v1"}},
        {"v2", {"1 v2 Vector2f 8 0x200800 v1", "2 x float 4 0x800 v1", "2 y float 4 0x800 v1"}},
        {"v4", {"1 v4 Vector4f 16 0x200800 v1", "2 x float 4 0x800 v1", "2 y float 4 0x800 v1", "2 z float 4 0x800 v1",
                "2 w float 4 0x800 v1"}},
        {"rect", {"1 rect Rectf 16 0x800 v2", "2 x float 4 0x800 v1", "2 y float 4 0x800 v1", "2 width float 4 0x800 v1",
                  "2 height float 4 0x800 v1"}},
        {"rotation", {"1 rotation Quaternionf 16 0x200800 v1", "2 x float 4 0x800 v1", "2 y float 4 0x800 v1",
                      "2 z float 4 0x800 v1", "2 w float 4 0x800 v1"}},
        {"bounds", {"1 bounds AABB 24 0x800 v1", "2 m_Center Vector3f 12 0x200800 v1", "3 x float 4 0x800 v1",
                    "3 y float 4 0x800 v1", "3 z float 4 0x800 v1", "2 m_Extent Vector3f 12 0x200800 v1",
                    "3 x float 4 0x800 v1", "3 y float 4 0x800 v1", "3 z float 4 0x800 v1"}},
        {"color", {"1 color ColorRGBA 16 0x200800 v1", "2 r float 4 0x801 v1", "2 g float 4 0x801 v1", "2 b float 4 0x801 v1",
                   "2 a float 4 0x801 v1"}},
        {"color32", {"1 color32 ColorRGBA 4 0x800 v2", "2 rgba unsigned int 4 0x801 v1"}},
        {"mask", {"1 mask BitField 4 0x800 v2", "2 m_Bits unsigned int 4 0x400801 v1"}},
        {"reference", {"1 reference PPtr<$Transform> 12 0x800 v1", "2 m_FileID int 4 0x801 v1", "2 m_PathID SInt64 8 0x801 v1"}},
        // Unsigned byte arrays mark inside and after the vector, the other small ones only after.
        {"flags", {"1 flags vector -1 0xc900 v1", "2 Array Array -1 0x4900 v1 array", "3 size int 4 0x900 v1",
                   "3 data UInt8 1 0x900 v1"}},
        {"bytes", {"1 bytes vector -1 0xc800 v1", "2 Array Array -1 0x4800 v1 array", "3 size int 4 0x800 v1",
                   "3 data UInt8 1 0x800 v1"}},
        {"byteEnums", {"1 byteEnums vector -1 0xc800 v1", "2 Array Array -1 0x4800 v1 array", "3 size int 4 0x800 v1",
                       "3 data UInt8 1 0x800 v1"}},
        {"sbytes", {"1 sbytes vector -1 0x4800 v1", "2 Array Array -1 0x800 v1 array", "3 size int 4 0x800 v1",
                    "3 data SInt8 1 0x800 v1"}},
        {"shorts", {"1 shorts vector -1 0x4800 v1", "2 Array Array -1 0x800 v1 array", "3 size int 4 0x800 v1",
                    "3 data SInt16 2 0x800 v1"}},
        {"chars", {"1 chars vector -1 0x2004800 v1", "2 Array Array -1 0x2000800 v1 array", "3 size int 4 0x2000800 v1",
                   "3 data UInt16 2 0x2000800 v1"}},
        {"ints", {"1 ints vector -1 0x800 v1", "2 Array Array -1 0x800 v1 array", "3 size int 4 0x800 v1",
                  "3 data int 4 0x800 v1"}},
        {"strings", {"1 strings vector -1 0x8800 v1", "2 Array Array -1 0x8800 v1 array", "3 size int 4 0x800 v1",
                     "3 data string -1 0x8800 v1", "4 Array Array -1 0x4801 v1 array", "5 size int 4 0x801 v1",
                     "5 data char 1 0x801 v1"}},
        {"vectors", {"1 vectors vector -1 0x800 v1", "2 Array Array -1 0x800 v1 array", "3 size int 4 0x800 v1",
                     "3 data Vector3f 12 0x200800 v1", "4 x float 4 0x800 v1", "4 y float 4 0x800 v1", "4 z float 4 0x800 v1"}},
        {"colors32", {"1 colors32 vector -1 0x800 v1", "2 Array Array -1 0x800 v1 array", "3 size int 4 0x800 v1",
                      "3 data ColorRGBA 4 0x800 v2", "4 rgba unsigned int 4 0x801 v1"}},
        {"cameras", {"1 cameras vector -1 0x800 v1", "2 Array Array -1 0x800 v1 array", "3 size int 4 0x800 v1",
                     "3 data PPtr<$Camera> 12 0x800 v1", "4 m_FileID int 4 0x801 v1", "4 m_PathID SInt64 8 0x801 v1"}},
        // Nested classes are typed by their class and add no mark of their own.
        {"nestedStruct", {"1 nestedStruct NestedStruct 6 0x8800 v1", "2 x float 4 0x800 v1", "2 s SInt16 2 0x4800 v1"}},
        {"nestedClass", {"1 nestedClass NestedClass -1 0x8800 v1", "2 number int 4 0x800 v1", "2 label string -1 0x8800 v1",
                         "3 Array Array -1 0x4801 v1 array", "4 size int 4 0x801 v1", "4 data char 1 0x801 v1"}},
        {"elements", {"1 elements TreeElement -1 0x8800 v1", "2 Array Array -1 0x8800 v1 array", "3 size int 4 0x800 v1",
                      "3 data Generic Mono -1 0x8800 v1", "4 id int 4 0x800 v1", "4 on UInt8 1 0x4900 v1",
                      "4 name string -1 0x8800 v1", "5 Array Array -1 0x4801 v1 array", "6 size int 4 0x801 v1",
                      "6 data char 1 0x801 v1"}},
        {"elementStructs", {"1 elementStructs TreeElementStruct -1 0x8800 v1", "2 Array Array -1 0x8800 v1 array",
                            "3 size int 4 0x800 v1", "3 data Generic Mono 10 0x8800 v1", "4 small SInt16 2 0x4800 v1",
                            "4 position Vector2f 8 0x200800 v1", "5 x float 4 0x800 v1", "5 y float 4 0x800 v1"}},
        // Special types: the native type's tree below a node of its stored type name.
        {"offset", {"1 offset RectOffset 16 0x800 v1", "2 m_Left int 4 0x800 v1", "2 m_Right int 4 0x800 v1",
                    "2 m_Top int 4 0x800 v1", "2 m_Bottom int 4 0x800 v1"}},
        {"offsets", {"1 offsets vector -1 0x800 v1", "2 Array Array -1 0x800 v1 array", "3 size int 4 0x800 v1",
                     "3 data RectOffset 16 0x800 v1", "4 m_Left int 4 0x800 v1", "4 m_Right int 4 0x800 v1",
                     "4 m_Top int 4 0x800 v1", "4 m_Bottom int 4 0x800 v1"}},
    };
    // Going field by field keeps a failure readable: the message names the field, and the rows
    // after it are still checked.
    for (const Row& row : rows)
        EXPECT_EQ(DescribeFieldNodes(lines, row.field), row.nodes) << row.field;

    // The special types whose native trees are long: their top nodes.
    const struct
    {
        const char* field;
        const char* top;
    } specials[] = {
        {"curve", "1 curve AnimationCurve -1 0x800 v2"},
        {"gradient", "1 gradient GradientNEW 66 0x8801 v1"},
        {"style", "1 style GUIStyle -1 0x8800 v1"},
        {"curves", "1 curves vector -1 0x800 v1"},
        {"gradients", "1 gradients vector -1 0x8800 v1"},
        {"styles", "1 styles vector -1 0x8800 v1"},
    };
    for (const auto& special : specials)
    {
        // Just the first node is compared for these. The gradient's 66 is its content size; the
        // two bytes that pad it to 68 in the stream are not counted.
        const std::vector<std::string> nodes = DescribeFieldNodes(lines, special.field);
        ASSERT_FALSE(nodes.empty()) << special.field;
        EXPECT_EQ(nodes[0], special.top);
    }
    // An array field's nodes begin with the vector, its Array and the size, so index 3 is the data
    // node that describes one element.
    EXPECT_EQ(DescribeFieldNodes(lines, "curves")[3], "3 data AnimationCurve -1 0x800 v2");
    EXPECT_EQ(DescribeFieldNodes(lines, "styles")[3], "3 data GUIStyle -1 0x8800 v1");
    // The style's tree under a script field is the native one with the field's flags added.
    GUIStyle nativeStyle;
    TypeTree nativeTree;
    BuildTypeTreeOfValue(nativeStyle, nativeTree, 0);
    // The names and flags of the top nodes differ, so the node counts are compared: the style
    // field with all nodes below it against the native tree with its root.
    EXPECT_EQ(DescribeFieldNodes(lines, "style").size(), nativeTree.GetNodeCount());
}

// Walking the written bytes with the tree, as a reader that only has the tree would, must land
// exactly on the end, over zero padding; and swapping every value the tree names gives data that
// the swapped read turns into the same object.
TEST_F(ScriptFieldTreeBuildTest, TreeDescribesTheWrittenBytesNodeForNode)
{
    // The tree and the bytes must come from the same filled script. Filled curves, names and lists
    // make the walk step through elements, which empty ones would not.
    ScriptingObjectPtr script = NewScript("TreeFamiliesScript");
    FillSpecialNatives(script);
    const TypeTree tree = BuildScriptFieldTree(script, ScriptClass("TreeFamiliesScript"));
    const dynamic_array<uint8_t> bytes = WriteFields(script);

    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    // Walk returns the position it ends at. A node that is missing, or one with a wrong size or
    // alignment, shifts the positions after it, so landing exactly on the size checks the whole
    // layout.
    EXPECT_EQ(walk.Walk(tree.Root(), 0), bytes.size());
    EXPECT_TRUE(walk.fixedSizesConsistent);
    // The ranges are half open, from begin up to but not including end. Padding has to be zero so
    // that the same object gives the same bytes.
    for (const auto& [begin, end] : walk.paddings)
    {
        for (uint64_t i = begin; i < end; ++i)
            EXPECT_EQ(bytes[i], 0) << "padding at " << i;
    }

    struct Leaf
    {
        // The path names the nodes from the root down, with a zero-based element index after
        // Array: "Base/bytes/Array[4]/data" is the fifth byte.
        const char* path;
        // Widened to 64 bits so that signed integers and unsigned bytes fit in one table.
        int64_t value;
        int32_t size;
    } leaves[] = {
        {"Base/int32", -123456, 4},
        {"Base/uint8", 200, 1},
        {"Base/bytes/Array/size", 5, 4},
        {"Base/bytes/Array[4]/data", 5, 1},
        {"Base/strings/Array/size", 3, 4},
        {"Base/strings/Array[2]/data/Array/size", 5, 4},
        {"Base/elements/Array/size", 2, 4},
        {"Base/elements/Array[0]/data/id", 0, 4},
        {"Base/curve/m_Curve/Array/size", 2, 4},
        {"Base/curve/m_PreInfinity", kWrapPingPong, 4},
        {"Base/offset/m_Bottom", -4, 4},
        {"Base/styles/Array/size", 2, 4},
        {"Base/styles/Array[0]/data/m_Name/Array/size", 6, 4},
        {"Base/styles/Array[0]/data/m_Normal/m_Background/m_FileID", 77, 4},
        {"Base/styles/Array[0]/data/m_FontSize", 12, 4},
        {"Base/styles/Array[1]/data/m_RichText", 1, 1},
    };
    for (const Leaf& leaf : leaves)
    {
        const StoredLeaf* found = walk.Find(leaf.path);
        // The assertions end the test here, because the lines below use the leaf's position and
        // copy the expected number of bytes from it.
        ASSERT_NE(found, nullptr) << leaf.path;
        ASSERT_EQ(found->size, leaf.size) << leaf.path;
        // Starts at zero because the copy fills just the low 1 or 4 bytes; the rest would
        // otherwise be undefined.
        int64_t value = 0;
        std::memcpy(&value, bytes.data() + found->position, static_cast<size_t>(leaf.size));
        // Four bytes copied into a zeroed 64-bit value lose their sign: -123456 would read as
        // 4294843840. Narrowing to int32_t brings it back. Single bytes skip this and stay
        // unsigned, as the 200 in the table needs.
        if (leaf.size == 4)
            value = static_cast<int32_t>(value);
        EXPECT_EQ(value, leaf.value) << leaf.path;
    }

    // The swap knows the data through the tree alone, so a node with a wrong value width would
    // reverse the wrong bytes and the swapped read would give a different object.
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(tree, bytes.data(), bytes.size());
    dynamic_array<uint8_t> swappedArray(kMemDefault);
    swappedArray.assign(swapped.data(), swapped.data() + swapped.size());
    // A new script, whose special natives still have their defaults, so the values
    // FillSpecialNatives set can reach it through the swapped bytes alone.
    ScriptingObjectPtr copy = NewScript("TreeFamiliesScript");
    EXPECT_TRUE(ReadFieldsSwapped(copy, swappedArray));
    // Comparing the rewritten stream covers all stored fields at once, and the hex text shows
    // where two streams part.
    EXPECT_EQ(HexBytes(ToVector(WriteFields(copy))), HexBytes(ToVector(bytes)));
}

// A tree describes the class and not the contents: an array has one data node whatever its length,
// so trees built from different objects of a class can be compared.
TEST_F(ScriptFieldTreeBuildTest, TreeIsTheSameWithoutInstanceAndForAnyArrayLength)
{
    ScriptingClassPtr klass = ScriptClass("TreeFamiliesScript");
    ScriptingObjectPtr script = NewScript("TreeFamiliesScript");
    const std::vector<std::string> withInstance = DescribeScript(script, klass);
    EXPECT_EQ(DescribeScript(nullptr, klass), withInstance);

    // A long array and then a null one replace what the constructor made. Neither may add or
    // remove a node.
    SetField(script, "ints", NewScriptingArray(GetScriptingClassFromName(GetScriptingCorlibImage(), "System", "Int32"), 1000));
    SetField(script, "strings", static_cast<ScriptingObjectPtr>(nullptr));
    EXPECT_EQ(DescribeScript(script, klass), withInstance);
}

TEST_F(ScriptFieldTreeBuildTest, NullNestedClassFieldsAreCreatedWhileTheTreeIsBuilt)
{
    ScriptingObjectPtr script = NewScript("NoInstanceNested");
    // Without this check the test could pass on a script whose constructor already filled the
    // field.
    ASSERT_EQ(GetField<ScriptingObjectPtr>(script, "nested"), nullptr);
    // Describing the script changes it: building the tree puts an object into the null nested
    // field. Code that builds a tree from a live object has to expect this.
    const std::vector<std::string> lines = DescribeScript(script, ScriptClass("NoInstanceNested"));
    EXPECT_NE(GetField<ScriptingObjectPtr>(script, "nested"), nullptr);
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "elements"), nullptr) << "arrays are never stored by TreeBuild";
    // The array stays null, yet its element type is still described in full, at index 3 after the
    // vector, its Array and the size.
    EXPECT_EQ(DescribeFieldNodes(lines, "elements")[3], "3 data Generic Mono -1 0x8800 v1");
}

// With the managed object registered as the transfer's managed region, field nodes record where
// the field lies in it (bit 31 marks a managed offset); nodes inside a value's form do not.
TEST_F(ScriptFieldTreeBuildTest, FieldNodesRecordTheirManagedOffsets)
{
    ScriptingClassPtr klass = ScriptClass("TreeFamiliesScript");
    ScriptingObjectPtr script = NewScript("TreeFamiliesScript");
    TypeTree tree;
    // The behaviour's own native part comes first in a real transfer; offsets need it as their base.
    const int32_t nativeBehaviour[4] = {};
    TreeBuild transfer(tree, 0, nativeBehaviour, sizeof(nativeBehaviour));
    // The region has to be set before the fields are visited, because the offsets are recorded as
    // their nodes are made.
    transfer.SetManagedRegion(script, GetScriptingClassInstanceSize(klass));
    // The script fields need a parent node: they are transferred between BeginField and EndField,
    // which puts them at depth 1 below Base.
    transfer.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(transfer, script, klass, nullptr);
    transfer.EndField();

    for (const char* field : {"flag", "int32", "text", "v3", "reference", "bytes", "nestedStruct", "curve"})
    {
        uint64_t index = 0;
        // The depth test keeps a deeper node with the same name from matching. If nothing matches,
        // the index ends at the node count and the assertion below reports the field.
        while (index < tree.GetNodeCount() && !(tree.NodeAt(index).depth == 1 && std::strcmp(TypeTreeIterator(&tree, index).Name(), field) == 0))
            ++index;
        ASSERT_LT(index, tree.GetNodeCount()) << field;
        // The expected value is the field's offset from the start of the object with bit 31 set:
        // an offset of 24, for example, gives 0x80000018.
        const uint32_t expected = static_cast<uint32_t>(GetScriptingFieldOffset(GetScriptingFieldFromName(klass, field))) | 0x80000000u;
        EXPECT_EQ(TypeTreeIterator(&tree, index).ByteOffset(), expected) << field;
        // Plain values such as flag and int32 have no nodes below them, so there is nothing more
        // to check.
        const TypeTreeIterator child = TypeTreeIterator(&tree, index).FirstChild();
        if (child.IsNull())
            continue;
        if (std::strcmp(field, "nestedStruct") == 0)
        {
            // A nested value's fields lie in place inside the object.
            const int32_t inStruct = GetScriptingFieldOffset(GetScriptingFieldFromName(ScriptClass("NestedStruct"), "s")) - kScriptingObjectHeaderSize;
            // The second child is s, after x. A struct's field offsets count an object header that
            // a struct stored in place does not have, so the header size was taken off first. If s
            // lies 4 bytes into the struct and the struct's node has 0x80000040, s must have
            // 0x80000044.
            EXPECT_EQ(child.NextSibling().ByteOffset(), (expected + static_cast<uint32_t>(inStruct)));
        }
        else
        {
            EXPECT_EQ(child.ByteOffset(), TypeTree::kNoByteOffset) << field << ": its first child";
        }
    }
}

// A reference type name is built at full length, so classes with long names that differ only
// near the end keep distinct node types.
TEST_F(ScriptFieldTreeBuildTest, LongClassNamesAreNotCutInReferenceTypeNames)
{
    ScriptingClassPtr klass = ScriptClass("LongNamedReferenceScript");
    // For an array field this gives the class of its elements, so a single reference and an array
    // of references can be named in the same way.
    auto fieldClassName = [&](const char* field) {
        return std::string(GetScriptingClassName(GetScriptingTypeClassOrElementClass(GetScriptingFieldType(GetScriptingFieldFromName(klass, field)))));
    };
    const std::string first = fieldClassName("first");
    const std::string second = fieldClassName("second");
    // These two checks guard the test itself: with short or equal names, the comparisons below
    // would pass even if type names were cut.
    ASSERT_GT(first.size(), 300u);
    ASSERT_NE(first, second);

    const TypeTree tree = BuildScriptFieldTree(nullptr, klass);
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    // A reference takes three nodes: itself, m_FileID and m_PathID. With Base at 0, first is at 1
    // and second at 4; the array field starts at 7, followed by its Array at 8, the size at 9 and
    // the data element at 10.
    ASSERT_GE(tree.GetNodeCount(), 12u);
    EXPECT_STREQ(TypeTreeIterator(&tree, 1).Type(), ("PPtr<$" + first + ">").c_str());
    EXPECT_STREQ(TypeTreeIterator(&tree, 4).Type(), ("PPtr<$" + second + ">").c_str());
    EXPECT_STREQ(TypeTreeIterator(&tree, 10).Type(), ("PPtr<$" + first + ">").c_str()) << "the array's data element";
    // The function that makes the name is also called directly, so a cut there is told apart from
    // one made while the name is stored in the tree.
    EXPECT_EQ(MakeScriptPPtrTypeName(GetScriptingTypeClassOrElementClass(GetScriptingFieldType(GetScriptingFieldFromName(klass, "first")))),
              TempString(("PPtr<$" + first + ">").c_str()));
}
} // namespace
