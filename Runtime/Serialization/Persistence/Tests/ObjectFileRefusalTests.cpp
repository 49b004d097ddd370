#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
const char* const kHeaderInvalid = "Fatal error while reading file. Header is invalid!";

class ObjectFileRefusal : public testing::Test
{
protected:
    // Opens bytes written to a scratch file and releases the file again.
    int32_t OpenBytes(const std::vector<uint8_t>& bytes, uint32_t options = 0)
    {
        const std::string path = m_Folder.Join("file" + std::to_string(m_Counter++) + ".assets");
        WriteWholeFile(path, bytes);
        int32_t result = 99;
        ObjectFile* file = OpenObjectFile(path, result, options);
        file->Release();
        return result;
    }

    std::vector<uint8_t> SampleBytes(uint32_t version, bool bigEndian = false, SerializedFileLayout* layout = nullptr)
    {
        SerializedFileWriterSettings settings;
        settings.version = version;
        settings.bigEndian = bigEndian;
        return MakeSampleWriter(settings).Build(layout);
    }

    ScratchFolder m_Folder;
    int m_Counter = 0;
};

void PatchBigEndianHeaderWord(std::vector<uint8_t>& bytes, int word, uint32_t value)
{
    PatchWord(bytes, word * 4, value, true);
}

TEST_F(ObjectFileRefusal, HeaderWordsDecideBetweenFailureAndTooNew)
{
    struct Row
    {
        const char* name;
        int word;
        uint32_t value;
        int32_t expected;
    } rows[] = {
        {"version 1", 2, 1, ObjectFile::kOpenFailed},
        {"version 16", 2, 16, ObjectFile::kOpenVersionTooNew},
        {"version 0xFFFFFFFF", 2, 0xFFFFFFFFu, ObjectFile::kOpenVersionTooNew},
        {"metadata size 0xFFFFFFFF", 0, 0xFFFFFFFFu, ObjectFile::kOpenFailed},
        {"metadata beyond the file", 0, 0x7FFFFFFFu, ObjectFile::kOpenFailed},
        {"file size beyond the stream", 1, 0x7FFFFFFFu, ObjectFile::kOpenFailed},
        {"data offset beyond the file size", 3, 0x7FFFFFFFu, ObjectFile::kOpenFailed},
    };
    for (const Row& row : rows)
    {
        std::vector<uint8_t> bytes = SampleBytes(15);
        PatchBigEndianHeaderWord(bytes, row.word, row.value);
        LogCapture log;
        EXPECT_EQ(OpenBytes(bytes), row.expected) << row.name;
        EXPECT_TRUE(log.Entries().empty()) << row.name;
    }
}

TEST_F(ObjectFileRefusal, ShortOrMissingFilesFail)
{
    std::vector<uint8_t> bytes = SampleBytes(15);
    bytes.resize(19);
    EXPECT_EQ(OpenBytes(bytes), ObjectFile::kOpenFailed);
    int32_t result = 99;
    ObjectFile* file = OpenObjectFile(m_Folder.Join("missing.assets"), result);
    EXPECT_EQ(result, ObjectFile::kOpenFailed);
    file->Release();
}

TEST_F(ObjectFileRefusal, AnUnreadableFileIsReportedAndNotLoaded)
{
    const std::string path = m_Folder.Join("unreadable.assets");
    WriteWholeFile(path, SampleBytes(15));
    FailingReadService service;
    LogCapture log;
    int32_t result = 99;
    ObjectFile* file = OpenObjectFile(path, result, 0, service);
    EXPECT_EQ(result, ObjectFile::kOpenFailed);
    EXPECT_EQ(log.Count("Could not read the serialized file '" + path + "'."), 1) << log.Console();
    file->Release();
}

TEST_F(ObjectFileRefusal, AByteOrderByteAboveOneFails)
{
    for (uint32_t version : {8u, 15u})
    {
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = SampleBytes(version, false, &layout);
        // From version 9 the byte sits in the header, before that in front of the metadata.
        bytes[version >= 9 ? 16 : layout.metadataStart - 1] = 2;
        EXPECT_EQ(OpenBytes(bytes), ObjectFile::kOpenFailed) << version;
    }
}

TEST_F(ObjectFileRefusal, AnotherTargetPlatformFailsWithItsMessage)
{
    SerializedFileWriterSettings settings;
    settings.targetPlatform = 13;
    LogCapture log;
    EXPECT_EQ(OpenBytes(MakeSampleWriter(settings).Build()), ObjectFile::kOpenFailed);
    EXPECT_EQ(log.Count("The file can not be loaded because it was created for another build target that is not compatible "
                        "with this platform.\nPlease make sure to build AssetBundles using the build target platform that "
                        "it is used by.\nFile's Build target is: 13\n"),
              1)
        << log.Console();
}

TEST_F(ObjectFileRefusal, FilesWithoutTypeTreesMustCarryThisEngineVersion)
{
    struct Row
    {
        const char* engineVersion;
        uint32_t options;
        bool withObjects;
        int32_t expected;
    } rows[] = {
        {"5.2.2p3", 0, true, ObjectFile::kOpenLoaded},
        {"5.2.2p3\n2", 0, true, ObjectFile::kOpenLoaded},
        {"4.0.0\n2", 0, true, ObjectFile::kOpenLoaded},
        {"5.2.2p3\n3", 0, true, ObjectFile::kOpenFailed},
        {"5.2.2p4", 0, true, ObjectFile::kOpenFailed},
        {"5.2.2p4", kLoadBuiltinResourceFile, true, ObjectFile::kOpenLoaded},
        {"5.2.2p4", 0, false, ObjectFile::kOpenLoaded},
    };
    for (const Row& row : rows)
    {
        SerializedFileWriterSettings settings;
        settings.typeTrees = false;
        settings.engineVersion = row.engineVersion;
        SerializedFileWriter writer = row.withObjects ? MakeSampleWriter(settings) : SerializedFileWriter(settings);
        const std::string path = m_Folder.Join("version" + std::to_string(m_Counter++) + ".assets");
        ASSERT_TRUE(writer.WriteToFile(path));
        LogCapture log;
        int32_t result = 99;
        ObjectFile* file = OpenObjectFile(path, result, row.options);
        EXPECT_EQ(result, row.expected) << row.engineVersion;
        const std::string message = "Invalid serialized file version. File: \"" + path +
                                    "\". Expected version: 5.2.2p3. Actual version: " + row.engineVersion + ".";
        EXPECT_EQ(log.Count(message), row.expected == ObjectFile::kOpenFailed ? 1 : 0) << log.Console();
        file->Release();
    }
}

TEST_F(ObjectFileRefusal, WidePathIDsAreAlignedFromTheMetadataStart)
{
    for (uint32_t version : {14u, 15u})
    {
        for (bool bigEndian : {false, true})
        {
            // The 10-byte version string leaves the object count ending at byte 43 of the block
            // (platform, flag, type count, class ID, type hash), so the first path ID is padded.
            SerializedFileWriterSettings settings;
            settings.version = version;
            settings.bigEndian = bigEndian;
            settings.typeTrees = false;
            settings.engineVersion = "5.2.2p3\n2";
            const std::string path = m_Folder.Join("wide" + std::to_string(m_Counter++) + ".assets");
            ASSERT_TRUE(MakeSampleWriter(settings).WriteToFile(path));
            int32_t result = 99;
            ObjectFile* file = OpenObjectFile(path, result);
            ASSERT_EQ(result, ObjectFile::kOpenLoaded);
            ASSERT_EQ(file->GetObjects().size(), 2u);
            EXPECT_EQ(file->GetObjects()[0].pathID, 1);
            EXPECT_EQ(file->GetObjects()[1].pathID, 5);
            StoredSample read(kMemDefault, kCreateObjectFromNonMainThread);
            file->ReadObject(5, 1, true, nullptr, nullptr, read);
            EXPECT_EQ(read.m_Number, 0x01020305);
            EXPECT_EQ(read.lastReadKind, bigEndian ? SampleReadKind::kLinearSwapped : SampleReadKind::kLinear);
            file->Release();
        }
    }
}

// A stored type whose root has childCount leaves, or a chain nested depth levels below the root.
TypeTree WideTree(int childCount)
{
    TypeTree tree;
    tree.SetTypeString(tree.Root(), "Wide");
    tree.SetNameString(tree.Root(), "Base");
    for (int i = 0; i < childCount; ++i)
    {
        const TypeTreeIterator child = tree.AddChild(tree.Root());
        tree.SetTypeString(child, "int");
        tree.SetNameString(child, "m_Value");
        tree.NodeAt(child.GetIndex()).byteSize = 4;
    }
    return tree;
}

TypeTree DeepTree(int depth)
{
    TypeTree tree;
    tree.SetTypeString(tree.Root(), "Deep");
    tree.SetNameString(tree.Root(), "Base");
    TypeTreeIterator parent = tree.Root();
    for (int i = 0; i < depth; ++i)
    {
        parent = tree.AddChild(parent);
        tree.SetTypeString(parent, "Nested");
        tree.SetNameString(parent, "m_Inner");
    }
    return tree;
}

TEST_F(ObjectFileRefusal, RecursiveTreesAreLimitedInChildrenAndDepth)
{
    struct Row
    {
        const char* name;
        TypeTree tree;
        bool loads;
    } rows[] = {
        {"5000 children", WideTree(5000), true},
        {"5001 children", WideTree(5001), false},
        {"49 levels", DeepTree(49), true},
        {"50 levels", DeepTree(50), false},
    };
    for (const Row& row : rows)
    {
        for (uint32_t version : {2u, 3u, 9u, 11u})
        {
            SerializedFileWriterSettings settings;
            settings.version = version;
            SerializedFileWriter writer(settings);
            writer.AddType(77, row.tree);
            LogCapture log;
            EXPECT_EQ(OpenBytes(writer.Build()), row.loads ? ObjectFile::kOpenLoaded : ObjectFile::kOpenFailed)
                << row.name << " version " << version;
            EXPECT_EQ(log.Count(kHeaderInvalid), row.loads ? 0 : 1) << row.name << " version " << version;
        }
    }
}

TEST_F(ObjectFileRefusal, FlatTreesReadBackNodeForNode)
{
    for (uint32_t version : {10u, 12u, 15u})
    {
        for (bool bigEndian : {false, true})
        {
            SerializedFileWriterSettings settings;
            settings.version = version;
            settings.bigEndian = bigEndian;
            SerializedFileWriter writer(settings);
            const TypeTree stored = DeepTree(60); // the flat form has no depth limit of 50
            writer.AddType(77, stored);
            const std::string path = m_Folder.Join("flat" + std::to_string(m_Counter++) + ".assets");
            ASSERT_TRUE(writer.WriteToFile(path));
            int32_t result = 99;
            ObjectFile* file = OpenObjectFile(path, result);
            ASSERT_EQ(result, ObjectFile::kOpenLoaded);
            const StoredType* type = file->FindStoredType(77);
            ASSERT_NE(type, nullptr);
            ASSERT_NE(type->tree, nullptr);
            EXPECT_TRUE(TypeTree::IsLayoutEqual(type->tree->Root(), stored.Root()));
            EXPECT_EQ(type->tree->GetNodeCount(), stored.GetNodeCount());
            file->Release();
        }
    }
}

TEST_F(ObjectFileRefusal, AnObjectPastTheDataLimitFailsTheFile)
{
    for (uint32_t version : {5u, 8u, 9u, 15u})
    {
        for (bool bigEndian : {false, true})
        {
            SerializedFileLayout layout;
            const std::vector<uint8_t> bytes = SampleBytes(version, bigEndian, &layout);
            const uint64_t dataLimit = version >= 9 ? bytes.size() : layout.metadataStart - 1;
            const uint64_t lastStart = layout.objectDataOffsets.back();
            const uint64_t sizeField = layout.objectRowOffsets.back() + 4;

            std::vector<uint8_t> exact = bytes;
            PatchWord(exact, sizeField, static_cast<uint32_t>(dataLimit - lastStart), bigEndian);
            EXPECT_EQ(OpenBytes(exact), ObjectFile::kOpenLoaded) << version;

            std::vector<uint8_t> past = bytes;
            PatchWord(past, sizeField, static_cast<uint32_t>(dataLimit - lastStart + 1), bigEndian);
            EXPECT_EQ(OpenBytes(past), ObjectFile::kOpenFailed) << version;

            std::vector<uint8_t> wrapping = bytes;
            PatchWord(wrapping, sizeField, 0xFFFFFFF0u, bigEndian);
            EXPECT_EQ(OpenBytes(wrapping), ObjectFile::kOpenFailed) << version;
        }
    }
}

TEST_F(ObjectFileRefusal, StoredCountsAreCheckedBeforeTheyAllocate)
{
    // Version 13: Int32 path IDs without padding, so the count lies right before the first row.
    SerializedFileLayout layout;
    std::vector<uint8_t> bytes = SampleBytes(13, false, &layout);
    std::vector<uint8_t> objects = bytes;
    PatchWord(objects, layout.objectRowOffsets[0] - 8, 0x7FFFFFFFu, false);
    EXPECT_EQ(OpenBytes(objects), ObjectFile::kOpenFailed);
    std::vector<uint8_t> negative = bytes;
    PatchWord(negative, layout.objectRowOffsets[0] - 8, 0xFFFFFFFFu, false);
    EXPECT_EQ(OpenBytes(negative), ObjectFile::kOpenFailed);

    // The first flat tree of a version-15 file follows the version string, platform, flag,
    // type count, class ID and type hash.
    bytes = SampleBytes(15, false, &layout);
    const uint64_t nodeCount = layout.metadataStart + 8 + 4 + 1 + 4 + 4 + 16;
    for (uint64_t field : {nodeCount, nodeCount + 4})
    {
        std::vector<uint8_t> tree = bytes;
        PatchWord(tree, field, 0x40000000u, false);
        EXPECT_EQ(OpenBytes(tree), ObjectFile::kOpenFailed);
    }
    std::vector<uint8_t> noNodes = bytes;
    PatchWord(noNodes, nodeCount, 0, false);
    EXPECT_EQ(OpenBytes(noNodes), ObjectFile::kOpenFailed);
}

TEST_F(ObjectFileRefusal, AMetadataBlockCutShortFails)
{
    for (uint32_t version : {9u, 15u})
    {
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = SampleBytes(version, false, &layout);
        for (uint64_t cut = 1; cut < layout.metadataSize; cut += 7)
        {
            std::vector<uint8_t> shortened = bytes;
            PatchBigEndianHeaderWord(shortened, 0, static_cast<uint32_t>(layout.metadataSize - cut));
            EXPECT_EQ(OpenBytes(shortened), ObjectFile::kOpenFailed) << version << " cut " << cut;
        }
    }
}
} // namespace
