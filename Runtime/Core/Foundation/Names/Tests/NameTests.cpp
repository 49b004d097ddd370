/*
 * Tests for the built-in name block, its lookup table, the shared name string and the
 * LabelledString helpers. The expected offsets are written out by hand in kCommonNames, so a
 * change to the block fails here instead of altering stored data unnoticed. Sharing is checked
 * from two sides: the holder count in the header, and the number of live blocks in the allocator.
 * The threaded and the many-holder tests cover the atomic count and its 16-bit limit.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Names/BuiltinNameTable.h"
#include "Runtime/Core/Foundation/Names/CommonStrings.h"
#include "Runtime/Core/Foundation/Names/NameStringOperations.h"
#include "Runtime/Core/Foundation/Names/SharedNameString.h"

namespace
{
struct CommonName
{
    const char* text;
    uint32_t offset;
};

// The block as stored type trees know it: every name at its byte offset.
const CommonName kCommonNames[] = {
    {"AABB", 0}, {"AnimationClip", 5}, {"AnimationCurve", 19}, {"AnimationState", 34}, {"Array", 49},
    {"Base", 55}, {"BitField", 60}, {"bitset", 69}, {"bool", 76}, {"char", 81}, {"ColorRGBA", 86},
    {"Component", 96}, {"data", 106}, {"deque", 111}, {"double", 117}, {"dynamic_array", 124},
    {"FastPropertyName", 138}, {"first", 155}, {"float", 161}, {"Font", 167}, {"GameObject", 172},
    {"Generic Mono", 183}, {"GradientNEW", 196}, {"GUID", 208}, {"GUIStyle", 213}, {"int", 222},
    {"list", 226}, {"long long", 231}, {"map", 241}, {"Matrix4x4f", 245}, {"MdFour", 256},
    {"MonoBehaviour", 263}, {"MonoScript", 277}, {"m_ByteSize", 288}, {"m_Curve", 299},
    {"m_EditorClassIdentifier", 307}, {"m_EditorHideFlags", 331}, {"m_Enabled", 349},
    {"m_ExtensionPtr", 359}, {"m_GameObject", 374}, {"m_Index", 387}, {"m_IsArray", 395},
    {"m_IsStatic", 405}, {"m_MetaFlag", 416}, {"m_Name", 427}, {"m_ObjectHideFlags", 434},
    {"m_PrefabInternal", 452}, {"m_PrefabParentObject", 469}, {"m_Script", 490},
    {"m_StaticEditorFlags", 499}, {"m_Type", 519}, {"m_Version", 526}, {"Object", 536}, {"pair", 543},
    {"PPtr<Component>", 548}, {"PPtr<GameObject>", 564}, {"PPtr<Material>", 581},
    {"PPtr<MonoBehaviour>", 596}, {"PPtr<MonoScript>", 616}, {"PPtr<Object>", 633}, {"PPtr<Prefab>", 646},
    {"PPtr<Sprite>", 659}, {"PPtr<TextAsset>", 672}, {"PPtr<Texture>", 688}, {"PPtr<Texture2D>", 702},
    {"PPtr<Transform>", 718}, {"Prefab", 734}, {"Quaternionf", 741}, {"Rectf", 753}, {"RectInt", 759},
    {"RectOffset", 767}, {"second", 778}, {"set", 785}, {"short", 789}, {"size", 795}, {"SInt16", 800},
    {"SInt32", 807}, {"SInt64", 814}, {"SInt8", 821}, {"staticvector", 827}, {"string", 840},
    {"TextAsset", 847}, {"TextMesh", 857}, {"Texture", 866}, {"Texture2D", 874}, {"Transform", 884},
    {"TypelessData", 894}, {"UInt16", 907}, {"UInt32", 914}, {"UInt64", 921}, {"UInt8", 928},
    {"unsigned int", 934}, {"unsigned long long", 947}, {"unsigned short", 966}, {"vector", 981},
    {"Vector2f", 988}, {"Vector3f", 997}, {"Vector4f", 1006}, {"m_ScriptingClassIdentifier", 1015},
    {"", 1042},
};

// The number belongs to the allocator that serves the label, so other allocations may be in it.
// Tests therefore compare it with an earlier reading and do not expect a fixed value. A label
// without an allocator counts as 0.
int LiveBlocksOfLabel(MemoryLabel label)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocatorForLabel(label);
    return allocator != nullptr ? allocator->GetNumberOfAllocations() : 0;
}
} // namespace

TEST(CommonStringsTest, BlockHoldsEveryNameAtItsOffset)
{
    ASSERT_EQ(std::size(kCommonNames), 100u);
    EXPECT_EQ(sizeof(CommonStrings), 1043u);
    // Recomputed from the name lengths, so the list can have no gap or overlap: AABB at 0 takes 4
    // characters and a NUL, which puts AnimationClip at 5. The empty string at 1042 adds one byte
    // and ends the walk at 1043.
    uint32_t expectedOffset = 0;
    for (const CommonName& name : kCommonNames)
    {
        EXPECT_EQ(name.offset, expectedOffset) << name.text;
        EXPECT_STREQ(CommonStrings + name.offset, name.text);
        expectedOffset = name.offset + static_cast<uint32_t>(std::strlen(name.text)) + 1;
    }
    EXPECT_EQ(expectedOffset, 1043u);
    EXPECT_EQ(CommonStrings[1042], '\0');
    EXPECT_EQ(CommonStringsEmpty(), CommonStrings + 1042);
}

TEST(CommonStringsTest, TypeNamesPointIntoTheBlock)
{
    EXPECT_EQ(CommonTypeNames.blockBegin, CommonStrings);
    EXPECT_EQ(CommonTypeNames.blockEnd, CommonStrings + 1043);
    EXPECT_STREQ(CommonTypeNames.PPtr_Object, "PPtr<Object>");
    EXPECT_STREQ(CommonTypeNames.unsigned_int, "unsigned int");
    EXPECT_STREQ(CommonTypeNames.Vector4f, "Vector4f");
    EXPECT_EQ(CommonTypeNames.empty, CommonStrings + 1042);
    const char* const* names = &CommonTypeNames.boolName;
    // Listed in the order in which CommonTypeNameTable declares its members, because the loop
    // pairs them by position. Two swapped offsets in the table would show up here.
    const char* const expected[] = {"bool", "char", "ColorRGBA", "double", "first", "float", "int", "map",
                                    "pair", "PPtr<Object>", "Quaternionf", "Rectf", "second", "set",
                                    "SInt16", "SInt32", "SInt64", "SInt8", "string", "UInt16", "UInt32",
                                    "UInt64", "UInt8", "unsigned int", "vector", "Vector2f", "Vector3f",
                                    "Vector4f", ""};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_STREQ(names[i], expected[i]);
        EXPECT_TRUE(IsCommonString(names[i]));
    }
}

TEST(BuiltinNameTableTest, FindsBuiltinNamesByTextAndByAddress)
{
    const BuiltinNameTable& table = GetBuiltinNameTable();
    for (const CommonName& name : kCommonNames)
    {
        // With the block's own pointer, Find would return at its address test; the copy forces the
        // lookup through hash and strcmp.
        const std::string copy = name.text; // a different address with the same text
        EXPECT_EQ(table.Find(copy.c_str()), CommonStrings + name.offset) << name.text;
    }
    EXPECT_EQ(table.Find(nullptr), nullptr);
    // The block has "Transform" only with a capital, so this shows that the lookup respects case.
    EXPECT_EQ(table.Find("transform"), nullptr);
    EXPECT_EQ(table.Find("NotAName"), nullptr);
    // A pointer into the middle of a block name is already built in.
    EXPECT_EQ(table.Find(CommonStrings + 1), CommonStrings + 1);
}

TEST(BuiltinNameTableTest, BucketsHoldEveryNameByElfHashWithNoSlack)
{
    EXPECT_EQ(BuiltinNameTable::Hash(""), 0u);
    EXPECT_EQ(BuiltinNameTable::Hash("A"), 65u);
    // The first character is shifted by 4 bits before the second is added: 1040 + 66 = 1106.
    // Nothing reaches the top four bits yet, so no folding takes place.
    EXPECT_EQ(BuiltinNameTable::Hash("AB"), (65u << 4) + 66u);
    // Bytes are signed: 0xFF adds -1.
    EXPECT_EQ(BuiltinNameTable::Hash("\xFF"), 0xFFFFFFFFu ^ 0xF0000000u ^ 0xF0u);

    const BuiltinNameTable& table = GetBuiltinNameTable();
    uint64_t total = 0;
    for (uint32_t bucket = 0; bucket < BuiltinNameTable::kBucketCount; ++bucket)
    {
        const dynamic_array<BuiltinNameTable::Entry>& entries = table.GetBucket(bucket);
        // Holds because the constructor replaces each bucket with an exact copy after filling it.
        EXPECT_EQ(entries.capacity(), entries.size());
        EXPECT_EQ(entries.get_label(), kMemString);
        for (const BuiltinNameTable::Entry& entry : entries)
        {
            EXPECT_EQ(entry.hash, BuiltinNameTable::Hash(entry.text));
            // Find searches only the bucket given by the remainder, so an entry in another one
            // would never be found.
            EXPECT_EQ(entry.hash % BuiltinNameTable::kBucketCount, bucket);
        }
        total += entries.size();
    }
    // 99 names and the trailing empty string.
    EXPECT_EQ(total, 100u);
}

TEST(SharedNameStringTest, BuiltinNamesPointIntoTheBlockAndOthersAreCopied)
{
    SharedNameString name;
    EXPECT_EQ(name.c_str(), CommonStrings + 1042);
    name.Assign("Transform", kMemString);
    EXPECT_EQ(name.c_str(), CommonStrings + 884);
    EXPECT_TRUE(name.IsBuiltin());
    EXPECT_EQ(name.GetHolderCount(), 0u);

    // The lower-case first letter makes this text unknown to the block, so it is copied to the
    // heap with one holder.
    name.Assign("transform", kMemBaseObject);
    EXPECT_FALSE(name.IsBuiltin());
    EXPECT_STREQ(name.c_str(), "transform");
    EXPECT_EQ(name.GetHolderCount(), 1u);
    EXPECT_EQ(name.GetCopyLabel(), kMemBaseObject);
    // The block is aligned to 16 and the text begins after the 4-byte header, so it is the header
    // that is aligned, not the text.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(name.c_str() - 4) % 16, 0u);

    // The copy held at this point lies under kMemBaseObject. An unchanged kMemString reading after
    // the next Assign shows that the empty text took no new block.
    const int blocksBefore = LiveBlocksOfLabel(kMemString);
    name.Assign("", kMemString);
    EXPECT_EQ(name.c_str(), CommonStrings + 1042);
    EXPECT_EQ(LiveBlocksOfLabel(kMemString), blocksBefore);
}

TEST(SharedNameStringTest, FourHoldersFreeTheCopyExactlyOnceAtTheLastRelease)
{
    const int blocksBefore = LiveBlocksOfLabel(kMemString);
    {
        SharedNameString original;
        original.Assign("Player Ship", kMemString);
        // One block for the text; the three copies made below raise the holder count but not this
        // number.
        EXPECT_EQ(LiveBlocksOfLabel(kMemString), blocksBefore + 1);
        SharedNameString copies[3];
        for (SharedNameString& copy : copies)
            copy.CopyFrom(original);
        EXPECT_EQ(original.GetHolderCount(), 4u);
        EXPECT_EQ(copies[2].c_str(), original.c_str());

        // Released first on purpose: the copy does not depend on the holder that created it. The
        // count goes from 4 to 1 over these three calls, and the block stays.
        original.Release();
        copies[0].Release();
        copies[1].Release();
        EXPECT_EQ(copies[2].GetHolderCount(), 1u);
        EXPECT_EQ(LiveBlocksOfLabel(kMemString), blocksBefore + 1);
        copies[2].Release();
        EXPECT_EQ(LiveBlocksOfLabel(kMemString), blocksBefore);
        // Release leaves null, not the built-in empty string. The destructors call Release again,
        // find null and return without touching a count.
        EXPECT_EQ(copies[2].c_str(), nullptr);
    } // the destructors release nothing more
    EXPECT_EQ(LiveBlocksOfLabel(kMemString), blocksBefore);
}

TEST(SharedNameStringTest, CountNeverSpillsIntoTheLabelBeyond65535Holders)
{
    // 65535 + 3 = 65538 holders, three more than one header can count.
    constexpr size_t kHolders = SharedNameString::kMaxHolders + 3;
    SharedNameString* holders = new SharedNameString[kHolders];
    holders[0].Assign("Crowd Member", kMemBaseObject);
    // Indices 1 to 65534 bring the first copy to 65535 holders. The last three, 65535 to 65537,
    // find it full, and each makes a heap copy of its own.
    for (size_t i = 1; i < kHolders; ++i)
        holders[i].CopyFrom(holders[0]);
    EXPECT_EQ(holders[0].GetHolderCount(), SharedNameString::kMaxHolders);
    // One addition too many would have reset the count to 0 and raised the label by one; both
    // values being right shows that no carry happened.
    EXPECT_EQ(holders[0].GetCopyLabel(), kMemBaseObject);
    // The holders past the limit share a second copy with the same text and label.
    const SharedNameString& overflow = holders[kHolders - 1];
    EXPECT_NE(overflow.c_str(), holders[0].c_str());
    EXPECT_STREQ(overflow.c_str(), "Crowd Member");
    EXPECT_EQ(overflow.GetCopyLabel(), kMemBaseObject);
    // The last holder copied from holders[0], not from its neighbour, so it is alone on its block.
    EXPECT_EQ(overflow.GetHolderCount(), 1u);
    delete[] holders; // every copy freed once: checked by the sanitizer builds
}

TEST(SharedNameStringTest, AssigningOwnTextAndCopyingSelfAreSafe)
{
    SharedNameString name;
    name.Assign("Lantern", kMemString);
    // The argument points into the copy that this call replaces. Assign frees the old block only
    // after the characters have been copied out of it.
    name.Assign(name.c_str(), kMemString);
    EXPECT_STREQ(name.c_str(), "Lantern");
    SharedNameString& itself = name; // through a reference: the compiler flags a plain self-assignment
    // The operator returns early when both sides are the same object, so the count stays at 1.
    name = itself;
    EXPECT_EQ(name.GetHolderCount(), 1u);
    // The copy constructor shares the block, so both objects now report 2 holders.
    SharedNameString other(name);
    EXPECT_EQ(name.GetHolderCount(), 2u);
}

// Four threads take and drop shares of one block. The object named shared is only read by them,
// and each thread assigns just its own locals, as the class requires.
TEST(SharedNameStringThreadTest, ConcurrentSharingAndReleasingKeepsTheCountExact)
{
    SharedNameString shared;
    shared.Assign("Loaded On Another Thread", kMemString);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i)
            {
                SharedNameString copy;
                copy.CopyFrom(shared);
                // Copied from copy, not from shared, so the same header is also reached through
                // another holder. Each pass adds two holders and drops both at the closing brace;
                // with four threads at most 9 exist at once, far below the limit.
                SharedNameString second(copy);
            }
        });
    }
    // The threads hold a reference to shared, so they must end before it is destroyed, and before
    // the final count is read.
    for (std::thread& thread : threads)
        thread.join();
    // Any lost update among the 160000 additions and as many subtractions would leave a different
    // count or free the block too early.
    EXPECT_EQ(shared.GetHolderCount(), 1u);
}

TEST(NameStringOperationsTest, ToLowerChangesOnlyAsciiCapitals)
{
    // @ and [ are the neighbours of A and Z in ASCII, ` and { those of a and z, so a range test
    // that is off by one would change them. The bytes C3 84 are a capital letter in UTF-8 and must
    // stay as they are.
    const LabelledString mixed("AbC-xyZ 09!\xC3\x84\xFF@[`{");
    EXPECT_EQ(ToLower(mixed), LabelledString("abc-xyz 09!\xC3\x84\xFF@[`{"));
}

TEST(NameStringOperationsTest, EqualityComparesLengthsThenBytesUpToANul)
{
    struct Row
    {
        LabelledString a;
        LabelledString b;
        bool equal;
    };
    // The fourth row passes the length 4 explicitly, since a C string would end at the NUL. Both
    // sides have 4 bytes and the comparison stops at the third, so x and y are never reached. In
    // the last row the length is 0, and nothing is compared.
    const Row rows[] = {
        {LabelledString("abc"), LabelledString("abc"), true},
        {LabelledString("abc"), LabelledString("abd"), false},
        {LabelledString("abc"), LabelledString("ab"), false},
        {LabelledString("ab\0x", 4), LabelledString("ab\0y", 4), true},
        {LabelledString(), LabelledString(), true},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(StringsEqual(row.a, row.b), row.equal);
        EXPECT_EQ(StringsDiffer(row.a, row.b), !row.equal);
    }
}
