/*
 * Pins down how a text asset is registered, laid out in its type tree, written to bytes and read
 * back. The round-trip test compares the writer with a byte stream built independently by
 * TextAssetStream, then feeds that stream to the linear readers in both byte orders and the
 * writer's stored form to the type-matching one. Contents with zero bytes are included to show
 * that lengths, not terminators, bound the text. The suite registers the matching-read tables
 * once, before its first test.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
class TextAssetTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }

    // The cast holds because the object is created from TextAsset's own class ID. The caller owns
    // the result and must pass it to DestroyObject.
    static TextAsset* NewTextAsset()
    {
        return static_cast<TextAsset*>(CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

// Name, contents and path: each an Int32 length, the bytes and zero bytes up to a multiple of 4.
std::vector<uint8_t> TextAssetStream(const std::string& name, const std::string& script, const std::string& path,
                                     bool swapped)
{
    // With swapped set, only the three lengths change, as the text is written byte by byte. For
    // "notes" the entry is 4 length bytes, 5 text bytes and 3 zero bytes, 12 in total, so the next
    // length starts on a multiple of 4 again. An empty string takes its 4 length bytes alone.
    ByteBuilder bytes(swapped);
    for (const std::string* text : {&name, &script, &path})
    {
        bytes.I32(static_cast<int32_t>(text->size()));
        for (char c : *text)
            bytes.U8(static_cast<uint8_t>(c));
        bytes.Pad();
    }
    return bytes.Bytes();
}

// The explicit length of 9 is needed: built from the literal alone, the string would end at its
// leading zero byte and be empty.
const std::string kBinaryContents("\x00\x01text\xff\x00\x7f", 9);
} // namespace

TEST_F(TextAssetTest, IsAConcreteNamedAssetOfClass49)
{
    const ClassRecord* record = FindClassRecord(49);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "TextAsset");
    EXPECT_EQ(BaseClassIDOf(49), 130);
    EXPECT_FALSE(record->isAbstract);
    // The shader, whose payload is source text, is one.
    EXPECT_TRUE(IsDerivedFromClassID(kClassShader, 49));
}

TEST_F(TextAssetTest, TypeTreeIsTheNameThenTheContentsAndThePathAsStrings)
{
    TextAsset* asset = NewTextAsset();
    // The m_Script rows match the m_PathName rows but for 0x4000000 added to the flags, so 0x8001
    // becomes 0x4008001 and the innermost 0x1 becomes 0x4000001.
    const std::vector<std::string> expected = {
        "0 Base TextAsset -1 0x8000 v1",
        "1 m_Name string -1 0x8001 v1", "2 Array Array -1 0x4001 v1 array", "3 size int 4 0x1 v1", "3 data char 1 0x1 v1",
        // The contents' flag reaches the nodes inside the string too.
        "1 m_Script string -1 0x4008001 v1", "2 Array Array -1 0x4004001 v1 array", "3 size int 4 0x4000001 v1",
        "3 data char 1 0x4000001 v1",
        "1 m_PathName string -1 0x8001 v1", "2 Array Array -1 0x4001 v1 array", "3 size int 4 0x1 v1", "3 data char 1 0x1 v1",
    };
    EXPECT_EQ(DescribeObjectTree(*asset), expected);
    DestroyObject(asset);
}

TEST_F(TextAssetTest, ContentsWithZeroAndNonTextBytesRoundTripInEveryKind)
{
    struct Row
    {
        std::string script;
        std::string path;
    };
    const Row rows[] = {{"", ""}, {"hello", "Assets/a.txt"}, {kBinaryContents, "Assets/raw.bytes"}};
    for (const Row& row : rows)
    {
        TextAsset* source = NewTextAsset();
        source->SetName("notes");
        source->AssignScriptText(row.script);
        source->SetPathName(row.path);
        const std::vector<uint8_t> native = TextAssetStream("notes", row.script, row.path, false);
        EXPECT_EQ(WriteObjectStream(*source), native);

        for (bool swapped : {false, true})
        {
            TextAsset* read = NewTextAsset();
            const std::vector<uint8_t> stream = TextAssetStream("notes", row.script, row.path, swapped);
            const uint64_t end = swapped ? ReadObjectStream<LinearReadSwapped>(*read, stream)
                                         : ReadObjectStream<LinearRead>(*read, stream);
            // The reader must stop exactly where the data ends; leaving bytes behind or reading
            // past them would misplace whatever is stored after the object.
            EXPECT_EQ(end, stream.size());
            EXPECT_EQ(ToStdString(read->GetScriptText()), row.script) << swapped;
            EXPECT_EQ(ToStdString(read->GetPathName()), row.path);
            EXPECT_STREQ(read->GetName(), "notes");
            DestroyObject(read);
        }

        const StoredObject stored = StoreObject(*source);
        TextAsset* matched = NewTextAsset();
        EXPECT_EQ(ReadStoredObject(*matched, stored.tree, stored.bytes), stored.bytes.size());
        EXPECT_EQ(ToStdString(matched->GetScriptText()), row.script);
        EXPECT_EQ(ToStdString(matched->GetPathName()), row.path);
        DestroyObject(matched);

        // Text holds no references: the remap pass visits nothing.
        RecordingRemapFunctor functor;
        RemapObject(*source, functor, true);
        EXPECT_TRUE(functor.visits.empty());
        DestroyObject(source);
    }
}

TEST_F(TextAssetTest, SettingTextReplacesTheContentsAndAPlainAssetDeclaresNoName)
{
    TextAsset* asset = NewTextAsset();
    EXPECT_TRUE(asset->SetText("first", true));
    EXPECT_EQ(ToStdString(asset->GetScriptText()), "first");
    // Bytes that are not text still give true, since the plain class stores them without parsing.
    EXPECT_TRUE(asset->SetTextAndParse(kBinaryContents));
    EXPECT_EQ(ToStdString(asset->GetScriptText()), kBinaryContents);
    // Whatever the contents say, and the same shared text for every plain asset.
    asset->AssignScriptText("class Mover {}");
    TextAsset* other = NewTextAsset();
    EXPECT_TRUE(asset->GetDeclaredName().empty());
    // Compares addresses, not text: two empty strings would be equal even if the assets held
    // separate ones.
    EXPECT_EQ(&asset->GetDeclaredName(), &other->GetDeclaredName());
    DestroyObject(other);
    DestroyObject(asset);
}
