/*
 * Writes small serialized files, opens them again and checks what the reader adjusts on the way:
 * replaced class IDs, script references recovered from the data of old files, reports of size
 * mismatches and hide flags. A test fills a SerializedFileWriter with types, externals and
 * objects, has it written to a temporary folder, and then compares the object table or an object
 * read from the file. Each test releases the file it opened, also after a failed open.
 */
#include <gtest/gtest.h>
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Builds a tree of one root node without fields. That is enough for tests that look only at the
// object table and never read an object's data.
TypeTree NamedRoot()
{
    TypeTree tree;
    tree.SetTypeString(tree.Root(), "StoredSample");
    tree.SetNameString(tree.Root(), "Base");
    return tree;
}

class ObjectFileClassPatch : public testing::Test
{
protected:
    // Writes the file under a name of its own, so that tests which open several files in a loop
    // don't overwrite an earlier one. The caller must release the returned file. The write is
    // checked with EXPECT_TRUE because gtest's fatal assertions can't be used in a function that
    // returns a value.
    ObjectFile* Open(const SerializedFileWriter& writer, int32_t& result)
    {
        const std::string path = m_Folder.Join("patch" + std::to_string(m_Counter++) + ".assets");
        EXPECT_TRUE(writer.WriteToFile(path));
        return OpenObjectFile(path, result);
    }

    TemporaryFolder m_Folder;
    int m_Counter = 0;
};

TEST_F(ObjectFileClassPatch, RetiredClassIDsAreReplaced)
{
    SerializedFileWriter writer;
    writer.AddType(StoredSample::kClassID, NamedRoot());
    const struct
    {
        // The class ID written to the file, and the one GetClassID must report after loading. The
        // rows 242 and 290 must come through unchanged; 242 lies between two replaced IDs, so a
        // replacement by range would fail.
        int32_t stored;
        int32_t loaded;
    } rows[] = {{241, 240}, {243, 273}, {245, 272}, {1012, 1011}, {242, 242}, {290, 290}};
    int64_t pathID = 1;
    for (const auto& row : rows)
        writer.AddObjectBytes(pathID++, StoredSample::kClassID, row.stored, {});
    int32_t result = 99;
    ObjectFile* file = Open(writer, result);
    ASSERT_EQ(result, ObjectFile::kOpenLoaded);
    // The path IDs start again at 1 so that each row meets the object written for it: row 241 is
    // path 1, row 243 is path 2, and so on.
    pathID = 1;
    for (const auto& row : rows)
        EXPECT_EQ(file->GetClassID(pathID++), row.loaded) << row.stored;
    file->Release();
}

TEST_F(ObjectFileClassPatch, BuiltinScriptBehavioursBecomeTheirOwnClass)
{
    const uint32_t builtinGUID[4] = {0, 0, 14, 0};
    const uint32_t otherGUID[4] = {0, 0, 15, 0};
    // One script reference and the class its behaviour must end up with. Class 218 needs local ID
    // 12000 together with either the exact path or the builtin GUID. The first row matches by path
    // alone, the second by GUID alone, and the last has the right path but the wrong local ID.
    struct Row
    {
        const char* path;
        const uint32_t* guid;
        int64_t localID;
        int32_t expectedClass;
    } rows[] = {
        {"library/orlen default resources", otherGUID, 12000, 218},
        {"elsewhere", builtinGUID, 12000, 218},
        {"Library/Orlen Default Resources", otherGUID, 12000, 114}, // the path compares exactly
        {"library/orlen default resources", otherGUID, 12001, 114},
    };
    for (const Row& row : rows)
    {
        SerializedFileWriter writer;
        writer.AddType(StoredSample::kClassID, NamedRoot());
        const uint32_t guid[4] = {row.guid[0], row.guid[1], row.guid[2], row.guid[3]};
        writer.AddExternal(row.path, guid);
        // File index 1 means the first external, the one added just above. The object below points
        // at this entry through its last argument, script type index 0.
        writer.AddScriptType(1, row.localID);
        writer.AddObjectBytes(3, StoredSample::kClassID, 114, {}, 0);
        int32_t result = 99;
        ObjectFile* file = Open(writer, result);
        ASSERT_EQ(result, ObjectFile::kOpenLoaded);
        EXPECT_EQ(file->GetClassID(3), row.expectedClass) << row.path;
        int32_t classID = 0;
        FileLocalID script;
        MemoryLabel label = kMemDefault;
        ASSERT_TRUE(file->GetProduceData(3, classID, script, label));
        EXPECT_EQ(label, kMemBaseObject);
        // A behaviour that became class 218 no longer carries a script reference, so its file
        // index is -1. One that stays 114 keeps the reference from the script type table.
        if (row.expectedClass == 218)
            EXPECT_EQ(script.fileIndex, -1);
        else
            EXPECT_EQ(script.localID, row.localID);
        file->Release();
    }
}

// The stored layout of an old script behaviour: a byte, padding, then the script reference
// (two 32-bit words in old files) and a value.
TypeTree OldBehaviourTree(bool variableFieldFirst)
{
    TypeTree tree;
    tree.SetTypeString(tree.Root(), "MonoBehaviour");
    tree.SetNameString(tree.Root(), "Base");
    const TypeTreeIterator enabled = tree.AddChild(tree.Root());
    tree.SetTypeString(enabled, "UInt8");
    tree.SetNameString(enabled, "m_Enabled");
    // A byte size of -1 marks a field of variable size. With it, the offset of the script
    // reference after this field can't be worked out from the tree alone.
    tree.NodeAt(enabled.GetIndex()).byteSize = variableFieldFirst ? -1 : 1;
    tree.NodeAt(enabled.GetIndex()).metaFlags = kMetaAlignAfter;
    const TypeTreeIterator script = tree.AddChild(tree.Root());
    tree.SetTypeString(script, "PPtr<MonoScript>");
    tree.SetNameString(script, "m_Script");
    tree.NodeAt(script.GetIndex()).byteSize = 8;
    // Each pass of the loop makes a new iterator from the node index, so nothing depends on the
    // earlier iterator while nodes are being added.
    const uint64_t scriptIndex = script.GetIndex();
    for (const char* name : {"m_FileID", "m_PathID"})
    {
        const TypeTreeIterator field = tree.AddChild(TypeTreeIterator(&tree, scriptIndex));
        tree.SetTypeString(field, "int");
        tree.SetNameString(field, name);
        tree.NodeAt(field.GetIndex()).byteSize = 4;
    }
    const TypeTreeIterator value = tree.AddChild(tree.Root());
    tree.SetTypeString(value, "int");
    tree.SetNameString(value, "m_Value");
    tree.NodeAt(value.GetIndex()).byteSize = 4;
    return tree;
}

std::vector<uint8_t> OldBehaviourBytes(int32_t fileIndex, int32_t localID)
{
    // The byte sits at offset 0, the padding takes the file index to offset 4, the local ID
    // follows at 8 and the value 99 at 12. This has to stay in step with OldBehaviourTree.
    return ByteBuilder(false).U8(1).Pad().I32(fileIndex).I32(localID).I32(99).Bytes();
}

TEST_F(ObjectFileClassPatch, OldFilesFindTheScriptOfEachBehaviourInItsData)
{
    for (uint32_t version : {5u, 9u, 10u})
    {
        for (bool bigEndian : {false, true})
        {
            SerializedFileWriterSettings settings;
            settings.version = version;
            settings.bigEndian = bigEndian;
            SerializedFileWriter writer(settings);
            writer.AddType(40, OldBehaviourTree(false));
            writer.AddExternal("scripts.assets");
            // No script type index is given for these objects; the reader has to take the
            // reference from the bytes. Paths 1 and 2 name the same script and must share entry 0,
            // while path 3 adds entry 1, so three objects give two script types.
            writer.AddObjectBytes(1, 40, 114, OldBehaviourBytes(1, 33));
            writer.AddObjectBytes(2, 40, 114, OldBehaviourBytes(1, 33));
            writer.AddObjectBytes(3, 40, 114, OldBehaviourBytes(0, 7));
            int32_t result = 99;
            ObjectFile* file = Open(writer, result);
            ASSERT_EQ(result, ObjectFile::kOpenLoaded) << version;
            ASSERT_EQ(file->GetScriptTypes().size(), 2u) << version;
            EXPECT_EQ(file->GetScriptTypes()[0], (FileLocalID{1, 33}));
            EXPECT_EQ(file->GetScriptTypes()[1], (FileLocalID{0, 7}));
            EXPECT_EQ(file->GetObjects()[1].scriptTypeIndex, 0);
            EXPECT_EQ(file->GetObjects()[2].scriptTypeIndex, 1);
            file->Release();
        }
    }
}

TEST_F(ObjectFileClassPatch, AScriptBehindAVariableFieldFailsTheExtraction)
{
    SerializedFileWriterSettings settings;
    settings.version = 9;
    SerializedFileWriter writer(settings);
    writer.AddType(40, OldBehaviourTree(true));
    writer.AddObjectBytes(1, 40, 114, OldBehaviourBytes(0, 7));
    LogCapture log;
    int32_t result = 99;
    ObjectFile* file = Open(writer, result);
    EXPECT_EQ(result, ObjectFile::kOpenFailed);
    EXPECT_EQ(log.Count("Script extraction failure"), 1);
    // A failed open still returns an object that has to be released.
    file->Release();
}

TEST_F(ObjectFileClassPatch, ReadsThatConsumeOtherSizesReportTheMismatch)
{
    StoredSample sample(kMemDefault, kCreateObjectFromNonMainThread);
    sample.FillWithSampleValues(0);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(sample, bytes, 0);
    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    // Four zero bytes more than the object writes: a sample of n bytes is stored with size n + 4,
    // so the read ends four bytes early and must be reported.
    longer.resize(longer.size() + 4, 0);

    struct Row
    {
        int32_t classID;
        bool typeTrees;
        std::string message;
    } rows[] = {
        {StoredSample::kClassID, true,
         "Mismatched serialization in the builtin class 'StoredSample'. (Read " + std::to_string(bytes.size()) +
             " bytes but expected " + std::to_string(longer.size()) + " bytes)"},
        {114, false,
         "A script behaviour (script unknown or not yet loaded) has a different serialization layout when loading. (Read " +
             std::to_string(bytes.size()) + " bytes but expected " + std::to_string(longer.size()) +
             " bytes)\nDid you #ifdef ORLEN_EDITOR a section of your serialized properties in any of your scripts?"},
    };
    for (const Row& row : rows)
    {
        SerializedFileWriterSettings settings;
        settings.typeTrees = row.typeTrees;
        SerializedFileWriter writer(settings);
        // The stored layout is that of the running class, so the read is linear and the extra
        // bytes are the only difference.
        writer.AddTypeOfObject(sample);
        writer.AddObjectBytes(4, StoredSample::kClassID, row.classID, longer);
        int32_t result = 99;
        ObjectFile* file = Open(writer, result);
        ASSERT_EQ(result, ObjectFile::kOpenLoaded);
        StoredSample read(kMemDefault, kCreateObjectFromNonMainThread);
        LogCapture log;
        file->ReadObject(4, 1, true, nullptr, nullptr, read);
        EXPECT_EQ(read.lastReadKind, SampleReadKind::kLinear);
        EXPECT_EQ(read.m_Wide, sample.m_Wide); // the read is kept
        EXPECT_EQ(log.Count(row.message), 1) << log.Console();
        file->Release();
    }
}

TEST_F(ObjectFileClassPatch, BuiltinResourceObjectsGetEveryHideFlag)
{
    SerializedFileWriter writer = MakeSampleWriter(SerializedFileWriterSettings());
    const std::string path = m_Folder.Join("builtin.assets");
    ASSERT_TRUE(writer.WriteToFile(path));
    // The same file is opened twice, so the flags can only come from the load option. Without it
    // they stay 0; with it the six lowest bits are set, 0x3F.
    for (uint32_t options : {0u, uint32_t(kLoadBuiltinResourceFile)})
    {
        int32_t result = 99;
        ObjectFile* file = OpenObjectFile(path, result, options);
        ASSERT_EQ(result, ObjectFile::kOpenLoaded);
        StoredSample read(kMemDefault, kCreateObjectFromNonMainThread);
        file->ReadObject(1, 1, true, nullptr, nullptr, read);
        EXPECT_EQ(read.GetHideFlags(), options != 0 ? 0x3Fu : 0u);
        file->Release();
    }
}
} // namespace
