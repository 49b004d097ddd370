/*
 * Checks how the manager is stored and read back, through the linear read of the current layout
 * and through the matching read that goes by a type tree. The helpers turn a source manager into
 * bytes and a tree, and the tests load them into a second manager that starts with the default
 * axes. Differences such as an older version or a renamed field are made in the tree alone, while
 * the bytes stay in the current layout. Keys are stored by name, so the expectations depend on the
 * key name map being built.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Player/Input/Tests/InputTestSupport.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

namespace
{
dynamic_array<uint8_t> StreamOf(InputManager& input)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(input, bytes, 0);
    return bytes;
}

TypeTree TreeOf(InputManager& input)
{
    TypeTree tree;
    BuildTypeTreeOfObject(input, tree, 0);
    return tree;
}

// Reads the stream through the matching read as data stored with that root version.
void MatchingReadAsVersion(InputManager& target, InputManager& source, int16_t storedVersion)
{
    TypeTree tree = TreeOf(source);
    // Only the root's version changes; the bytes written below still have the current layout, so
    // any difference in the result comes from the version.
    tree.NodeAt(0).version = storedVersion;
    const dynamic_array<uint8_t> bytes = StreamOf(source);
    MemoryCacheReader reader(bytes);
    // The read answers how many bytes it consumed, which has to be the whole stream.
    EXPECT_EQ(ReadObjectWithMatchingRead(target, tree.Root(), reader, 0, bytes.size(), 0), bytes.size());
}

// The destructor also runs when an ASSERT leaves the test early, so both managers are destroyed in
// that case too.
struct ManagerPair
{
    InputManager* source = NewInputManager();
    InputManager* target = NewInputManager();
    ~ManagerPair()
    {
        DestroyObject(source);
        DestroyObject(target);
    }
};
} // namespace

TEST(InputManagerTransfer, TheStoredLayoutIsTheAxisListWithKeyNames)
{
    ManagerPair managers;
    const TypeTree tree = TreeOf(*managers.source);
    EXPECT_STREQ(tree.Root().Type(), "InputManager");
    EXPECT_EQ(tree.Root().GetNode()->version, 2);
    const TypeTreeIterator axes = tree.Root().FirstChild();
    ASSERT_FALSE(axes.IsNull());
    EXPECT_STREQ(axes.Name(), "m_Axes");
    EXPECT_STREQ(axes.Type(), "vector");
    EXPECT_NE(axes.GetNode()->metaFlags & 0x800u, 0u);
    EXPECT_TRUE(axes.NextSibling().IsNull());
    const TypeTreeIterator array = axes.FirstChild();
    EXPECT_STREQ(array.Type(), "Array");
    // The first child of an array node is its element count; the element layout is the sibling
    // after it.
    const TypeTreeIterator element = array.FirstChild().NextSibling();
    EXPECT_STREQ(element.Name(), "data");
    EXPECT_STREQ(element.Type(), "InputAxis");
    EXPECT_EQ(element.GetNode()->version, 3);

    // The list's flag reaches every field of its elements; strings align after their characters.
    std::vector<std::string> fields;
    for (TypeTreeIterator field = element.FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        const uint32_t flags = field.GetNode()->metaFlags;
        EXPECT_NE(flags & 0x800u, 0u) << field.Name();
        // In the expected list only "invert" carries the align mark: the two bools fill two bytes,
        // and padding brings the stream back to four before the integers.
        fields.push_back(std::string(field.Name()) + " " + field.Type() + ((flags & kMetaAlignAfter) != 0 ? " align" : ""));
    }
    const std::vector<std::string> expected = {
        "m_Name string", "descriptiveName string", "descriptiveNegativeName string", "negativeButton string",
        "positiveButton string", "altNegativeButton string", "altPositiveButton string", "gravity float",
        "dead float", "sensitivity float", "snap bool", "invert bool align", "type int", "axis int", "joyNum int"};
    EXPECT_EQ(fields, expected);
}

TEST(InputManagerTransfer, TheLinearStreamHoldsTheKeyNamesAndReadsBack)
{
    ManagerPair managers;
    InputAxis& row0 = managers.source->m_Axes[0];
    row0.descriptiveName = "go right";
    row0.joyNum = 4;
    row0.gravity = 2.5f;
    // Cut to one axis so that the size can be worked out by hand. It keeps the element in place,
    // so row0 stays valid for the comparisons below.
    managers.source->m_Axes.resize(1);
    const dynamic_array<uint8_t> bytes = StreamOf(*managers.source);
    // count, "Horizontal" (10 + 2 padding), "go right", "", "left", "right", "a", "d", three floats,
    // two bools and padding, three integers.
    EXPECT_EQ(bytes.size(), 4u + (4 + 12) + (4 + 8) + 4 + (4 + 4) + (4 + 8) + (4 + 4) + (4 + 4) + 12 + 4 + 12);

    LoadObjectFromBytes(*managers.target, bytes, 0);
    // The target began with 18 axes; the read replaces the list and does not add to it.
    ASSERT_EQ(managers.target->m_Axes.size(), 1u);
    const InputAxis& read = managers.target->m_Axes[0];
    EXPECT_EQ(read.GetName(), "Horizontal");
    // The hash is not among the stored fields, so reading has to derive it from the name again.
    EXPECT_EQ(read.GetNameHash(), row0.GetNameHash());
    EXPECT_EQ(read.descriptiveName, "go right");
    EXPECT_EQ(read.positiveButton, StringToKey("right"));
    EXPECT_EQ(read.negativeButton, StringToKey("left"));
    EXPECT_EQ(read.altPositiveButton, StringToKey("d"));
    EXPECT_EQ(read.altNegativeButton, StringToKey("a"));
    EXPECT_EQ(read.gravity, 2.5f);
    EXPECT_EQ(read.sensitivity, 3.0f);
    EXPECT_TRUE(read.snap);
    EXPECT_EQ(read.joyNum, 4);
}

TEST(InputManagerTransfer, AKeyCodeWithoutANameReadsBackAsNoKey)
{
    ManagerPair managers;
    // 37 is inside the table but unnamed and 9999 is outside it. Both are written as "", which
    // reads back as 0, so the original codes are lost.
    managers.source->m_Axes[0].positiveButton = 37;
    managers.source->m_Axes[0].negativeButton = 9999;
    LoadObjectFromBytes(*managers.target, StreamOf(*managers.source), 0);
    EXPECT_EQ(managers.target->m_Axes[0].positiveButton, 0);
    EXPECT_EQ(managers.target->m_Axes[0].negativeButton, 0);
}

TEST(InputManagerTransfer, OnlyAMatchingReadOfVersionOneAppendsTheUIAxes)
{
    // Versions below 2 gain the three axes "Submit", "Submit" and "Cancel" after the 15 read,
    // making 18; version 2 keeps its 15.
    const struct
    {
        int16_t version;
        size_t expectedCount;
    } cases[] = {{1, 18}, {0, 18}, {2, 15}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.version);
        ManagerPair managers;
        // Drops rows 15 to 17, the ones the upgrade adds back.
        managers.source->m_Axes.resize(15);
        MatchingReadAsVersion(*managers.target, *managers.source, entry.version);
        ASSERT_EQ(managers.target->m_Axes.size(), entry.expectedCount);
        EXPECT_EQ(managers.target->m_Axes[14].GetName(), "Jump");
        if (entry.expectedCount == 18)
        {
            EXPECT_EQ(managers.target->m_Axes[15].GetName(), "Submit");
            EXPECT_EQ(managers.target->m_Axes[17].GetName(), "Cancel");
            EXPECT_EQ(managers.target->m_Axes[17].altPositiveButton, StringToKey("joystick button 1"));
        }
    }

    // The linear read takes exactly what is stored.
    ManagerPair managers;
    managers.source->m_Axes.resize(15);
    // The result would be 18 if this read also upgraded, or if it left the target's old tail in
    // place.
    LoadObjectFromBytes(*managers.target, StreamOf(*managers.source), 0);
    EXPECT_EQ(managers.target->m_Axes.size(), 15u);
}

TEST(InputManagerTransfer, AMatchingReadKeepsTheKeysOfFieldsTheDataLacks)
{
    ManagerPair managers;
    managers.source->m_Axes.resize(1);
    TypeTree tree = TreeOf(*managers.source);
    // Rename the stored "positiveButton" so that the running field finds nothing.
    TypeTreeIterator element = tree.Root().FirstChild().FirstChild().FirstChild().NextSibling();
    TypeTreeIterator field = element.FirstChild();
    while (std::string(field.Name()) != "positiveButton")
        field = field.NextSibling();
    // The bytes still contain "right" under the new field name, and the read has to step over it
    // to stay aligned with the fields that follow.
    tree.SetNameString(field, "formerPositiveButton");
    const dynamic_array<uint8_t> bytes = StreamOf(*managers.source);
    // Values that differ from the defaults and from the stored keys, so that a kept key and a
    // replaced one can be told apart.
    managers.target->m_Axes[0].positiveButton = 42;
    managers.target->m_Axes[0].negativeButton = 43;
    MemoryCacheReader reader(bytes);
    ReadObjectWithMatchingRead(*managers.target, tree.Root(), reader, 0, bytes.size(), 0);
    ASSERT_EQ(managers.target->m_Axes.size(), 1u);
    // The axis existed in the target before the read, and its key is left alone because the data
    // has no field for it. The negative key is found and overwritten.
    EXPECT_EQ(managers.target->m_Axes[0].positiveButton, 42);
    EXPECT_EQ(managers.target->m_Axes[0].negativeButton, StringToKey("left"));
}
