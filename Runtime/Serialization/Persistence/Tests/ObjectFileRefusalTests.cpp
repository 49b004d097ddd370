/*
 * Builds small serialized files in memory, damages or varies chosen parts, and checks the result
 * code ObjectFile gives on opening them and, in many tests, what it logs. Most images come from
 * SampleBytes, whose SerializedFileLayout tells a test where rows, object data and metadata lie so
 * that it can patch them by offset. OpenBytes writes an image to a fresh scratch file, opens it,
 * releases it and returns the code; tests that look inside a loaded file call OpenObjectFile and
 * release it themselves. Several tests put a case that still loads next to one that is refused,
 * which pins a limit from both sides.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Expected once for each recursive type tree that goes over the child or depth limit, and not at
// all for a tree within them.
const char* const kHeaderInvalid = "Fatal error while reading file. Header is invalid!";

class ObjectFileRefusal : public testing::Test
{
protected:
    // Opens bytes written to a scratch file and releases the file again.
    int32_t OpenBytes(const std::vector<uint8_t>& bytes, uint32_t options = 0)
    {
        // The path is taken before the counter moves, so a test that calls NextPath just ahead of
        // OpenBytes gets the very path used here and can build the expected log message from it.
        const std::string path = NextPath();
        ++m_Counter;
        WriteWholeFile(path, bytes);
        // A starting value only: OpenObjectFile overwrites it with the code that Open returns.
        int32_t result = 99;
        ObjectFile* file = OpenObjectFile(path, result, options);
        // OpenObjectFile hands back an object whether or not the open succeeded, so a refused file
        // has to be released as well.
        file->Release();
        return result;
    }

    // The path the next OpenBytes writes to.
    std::string NextPath() const { return m_Folder.Join("file" + std::to_string(m_Counter) + ".assets"); }
    // The error a refused file logs.
    std::string Refusal(const std::string& path, const std::string& reason) const
    {
        return "Invalid serialized file '" + path + "': " + reason + ".";
    }

    // Offsets move with the version, so a test that patches the image must take its layout from
    // the same call as the bytes. A null layout means that the caller needs no offsets.
    std::vector<uint8_t> SampleBytes(uint32_t version, bool bigEndian = false, SerializedFileLayout* layout = nullptr)
    {
        SerializedFileWriterSettings settings;
        settings.version = version;
        settings.bigEndian = bigEndian;
        return MakeSampleWriter(settings).Build(layout);
    }

    TemporaryFolder m_Folder;
    // Shared by OpenBytes and the tests that name their own files, so that repeated opens within
    // one test each get a new file.
    int m_Counter = 0;
};

// Header words are big-endian even when the rest of the file is little-endian, hence the fixed
// true. Word 0 is the metadata size, 1 the file size, 2 the version and 3 the data offset, so word
// 3 patches bytes 12 to 15.
void PatchBigEndianHeaderWord(std::vector<uint8_t>& bytes, int word, uint32_t value)
{
    PatchWord(bytes, word * 4, value, true);
}

// Each row changes one word of a good version-15 header. A version above 15 gets its own result
// code, while an unreadable old version or an impossible size or offset is a plain failure.
TEST_F(ObjectFileRefusal, HeaderWordsDecideBetweenFailureAndTooNew)
{
    SerializedFileLayout layout;
    const std::vector<uint8_t> sample = SampleBytes(15, false, &layout);
    const std::string size = std::to_string(sample.size());
    // The metadata follows the 20-byte header, so this is the first offset at which object data
    // may start. The row using 19 + metadataSize points at the last metadata byte, one short of
    // that limit.
    const std::string metadataEnd = std::to_string(20 + layout.metadataSize);
    struct Row
    {
        const char* name;
        int word;
        uint32_t value;
        int32_t expected;
        std::string reason;
    } rows[] = {
        {"version 1", 2, 1, ObjectFile::kOpenFailed, "its version 1 is not readable"},
        {"version 16", 2, 16, ObjectFile::kOpenVersionTooNew, "its version 16 is newer than 15"},
        {"version 0xFFFFFFFF", 2, 0xFFFFFFFFu, ObjectFile::kOpenVersionTooNew, "its version 4294967295 is newer than 15"},
        {"metadata size 0xFFFFFFFF", 0, 0xFFFFFFFFu, ObjectFile::kOpenFailed, "its metadata size is 0xFFFFFFFF"},
        {"metadata beyond the file", 0, 0x7FFFFFFFu, ObjectFile::kOpenFailed,
         "its metadata of 2147483647 bytes passes its size of " + size + " bytes"},
        {"file size beyond the stream", 1, 0x7FFFFFFFu, ObjectFile::kOpenFailed,
         "its size of 2147483647 bytes passes the end of the " + size + " bytes available"},
        {"file size inside the header", 1, 12, ObjectFile::kOpenFailed, "its size of 12 bytes is smaller than its header"},
        {"data offset beyond the file size", 3, 0x7FFFFFFFu, ObjectFile::kOpenFailed,
         "its data offset 2147483647 lies outside bytes " + metadataEnd + " to " + size},
        // Objects would read the header or the metadata as their bytes.
        {"data offset inside the header", 3, 0, ObjectFile::kOpenFailed,
         "its data offset 0 lies outside bytes " + metadataEnd + " to " + size},
        {"data offset inside the metadata", 3, static_cast<uint32_t>(19 + layout.metadataSize), ObjectFile::kOpenFailed,
         "its data offset " + std::to_string(19 + layout.metadataSize) + " lies outside bytes " + metadataEnd + " to " + size},
    };
    for (const Row& row : rows)
    {
        std::vector<uint8_t> bytes = sample;
        PatchBigEndianHeaderWord(bytes, row.word, row.value);
        const std::string path = NextPath();
        LogCapture log;
        EXPECT_EQ(OpenBytes(bytes), row.expected) << row.name;
        // Comparing the whole list demands exactly one message, so a second complaint about the
        // same file would also fail the test.
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{Refusal(path, row.reason)})) << row.name;
    }
}

// Covers rows that are well formed on their own but clash with another row or with the type list.
// Each case patches one field of one row and expects a message naming the objects involved.
TEST_F(ObjectFileRefusal, ObjectTableRowsMustBeDistinctAndKeepToTheirOwnBytes)
{
    // The sample lists path IDs 1 and 5; rows are patched in place.
    struct Row
    {
        const char* name;
        uint32_t version;
        int row;
        int field; // 0 path ID, 1 byteStart, 2 typeID
        // Signed and 64 bits wide so that it can hold a path ID as well as a negative type ID.
        int64_t value;
        std::string reason;
    } rows[] = {
        {"a path ID listed twice", 15, 0, 0, 5, "object 5 is listed twice"},
        {"rows that share bytes", 15, 1, 1, 0, "the bytes of objects 1 and 5 overlap"},
        {"rows in each other's bytes", 15, 1, 1, 4, "the bytes of objects 1 and 5 overlap"},
        {"a type the file does not list", 15, 1, 2, 4242, "object 5 has type 4242, which the file does not list"},
        {"a type the file does not list, version 9", 9, 0, 2, -7, "object 1 has type -7, which the file does not list"},
    };
    for (const Row& row : rows)
    {
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = SampleBytes(row.version, false, &layout);
        // A row's offset points at its byteStart, not at its path ID. The path ID lies in front of
        // it, the byte size 4 bytes after it and the type ID 8 bytes after it.
        const uint64_t start = layout.objectRowOffsets[row.row];
        if (row.field == 0)
        {
            // Path IDs take 8 bytes from version 14 on. In an older file, 8 bytes before byteStart
            // lies outside the path ID, and the patch would damage a different field.
            ASSERT_GE(row.version, 14u);
            // The file is little-endian, so the low half of the path ID comes first and the high
            // half 4 bytes later. For the value 5 the halves are 5 and 0.
            PatchWord(bytes, start - 8, static_cast<uint32_t>(row.value), false);
            PatchWord(bytes, start - 4, static_cast<uint32_t>(static_cast<uint64_t>(row.value) >> 32), false);
        }
        else
        {
            // Field 1 lands on byteStart and field 2 on the type ID, skipping the size between
            // them. The type -7 is stored as 0xFFFFFFF9 and must come back as -7 in the message.
            PatchWord(bytes, start + (row.field == 1 ? 0 : 8), static_cast<uint32_t>(row.value), false);
        }
        const std::string path = NextPath();
        LogCapture log;
        EXPECT_EQ(OpenBytes(bytes), ObjectFile::kOpenFailed) << row.name;
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{Refusal(path, row.reason)})) << row.name;
    }
}

TEST_F(ObjectFileRefusal, OldFilesKeepObjectsOutOfTheHeader)
{
    // Before version 9 object offsets count from the file start, where the header lies.
    for (uint32_t version : {5u, 8u})
    {
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = SampleBytes(version, false, &layout);
        // Offset 12 falls inside the 20-byte header, so the object would take header fields for
        // its own data.
        PatchWord(bytes, layout.objectRowOffsets[0], 12, false);
        const std::string path = NextPath();
        LogCapture log;
        EXPECT_EQ(OpenBytes(bytes), ObjectFile::kOpenFailed) << version;
        uint32_t size = 0;
        // The size is read back from the row because the message quotes it. A plain copy is
        // enough, as the sample is little-endian like the values PatchWord stores without
        // swapping.
        std::memcpy(&size, bytes.data() + layout.objectRowOffsets[0] + 4, 4);
        // Object data in these versions ends one byte before the metadata, because the byte-order
        // byte sits there; that gives the limit metadataStart - 1.
        const std::string reason = "the " + std::to_string(size) + " bytes of object 1 at 12 lie outside its data, bytes 20 to " +
                                   std::to_string(layout.metadataStart - 1);
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{Refusal(path, reason)})) << version;
    }
}

TEST_F(ObjectFileRefusal, ATableOutOfPathIDOrderIsSortedOnceAndFindsEveryObject)
{
    // Path IDs 9 and 5 in that order: lookups, listing and the highest ID all see both.
    SerializedFileLayout layout;
    std::vector<uint8_t> bytes = SampleBytes(15, false, &layout);
    // Turns path ID 1 into 9 by patching the low half only; the high half is already 0. The table
    // then reads 9, 5.
    PatchWord(bytes, layout.objectRowOffsets[0] - 8, 9, false);
    const std::string path = m_Folder.Join("unsorted.assets");
    WriteWholeFile(path, bytes);
    LogCapture log;
    int32_t result = 99;
    ObjectFile* file = OpenObjectFile(path, result);
    ASSERT_EQ(result, ObjectFile::kOpenLoaded);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
    ASSERT_EQ(file->GetObjects().size(), 2u);
    EXPECT_EQ(file->GetObjects()[0].pathID, 5);
    EXPECT_EQ(file->GetObjects()[1].pathID, 9);
    // Sorting must move whole rows. The object now called 9 was written first, so it has to keep
    // the first data offset although it is listed second. The loaded byteStart is compared as an
    // offset from the file start.
    EXPECT_EQ(file->GetObjects()[1].byteStart, layout.objectDataOffsets[0]) << "each row keeps its bytes";
    EXPECT_TRUE(file->HasObject(5));
    EXPECT_TRUE(file->HasObject(9));
    EXPECT_FALSE(file->HasObject(1));
    EXPECT_EQ(file->GetHighestPathID(), 9);
    dynamic_array<int64_t> listed(kMemTempAlloc);
    file->ListObjectIDs(listed);
    EXPECT_EQ(std::vector<int64_t>(listed.begin(), listed.end()), (std::vector<int64_t>{5, 9}));
    for (int64_t pathID : {5, 9})
    {
        StoredSample read(kMemDefault, kCreateObjectFromNonMainThread);
        file->ReadObject(pathID, 1, false, nullptr, nullptr, read);
        // Object 9 is the former object 1 with seed 0, and object 5 has seed 1, so swapped rows
        // would show up as swapped numbers.
        EXPECT_EQ(read.m_Number, pathID == 9 ? 0x01020304 : 0x01020305) << pathID;
    }
    file->Release();
}

TEST_F(ObjectFileRefusal, ShortOrMissingFilesFail)
{
    std::vector<uint8_t> bytes = SampleBytes(15);
    // One byte less than the 20-byte header, so the header itself cannot be read in full.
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
    // The file on disk is intact and only the reads fail, which separates this case from damaged
    // contents. The service is passed by reference and outlives the file released below.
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
    // Version 8 and version 15 stand for the two places where the byte can lie. The flag takes 0
    // or 1, so 2 is the smallest value to refuse.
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

// Without type trees the stored layout cannot be compared with the running one, so the version
// string decides. A number after a line break takes precedence: "4.0.0\n2" loads despite its old
// version, while "5.2.2p3\n3" fails despite the matching one. The last two rows show that the
// built-in resource option and a file without objects both lift the check.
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
        // The writer without objects still produces a complete file, so the last row differs from
        // the failing "5.2.2p4" row only in having nothing to read.
        SerializedFileWriter writer = row.withObjects ? MakeSampleWriter(settings) : SerializedFileWriter(settings);
        const std::string path = m_Folder.Join("version" + std::to_string(m_Counter++) + ".assets");
        ASSERT_TRUE(writer.WriteToFile(path));
        LogCapture log;
        int32_t result = 99;
        ObjectFile* file = OpenObjectFile(path, result, row.options);
        EXPECT_EQ(result, row.expected) << row.engineVersion;
        // The message quotes the version string as stored, including the line break and number
        // when there are any.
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
            // Nine characters and the terminator make 10 bytes. Adding 4 + 1 + 4 + 4 + 16 gives
            // 39, and the 4-byte object count ends at 43, which is not a multiple of 4. A reader
            // that ignored the padding would take the path IDs from the wrong bytes.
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
            // Shows that the file's byte order reaches the object read: big-endian data must go
            // through the swapping reader, little-endian data through the direct one.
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
        // Each new node becomes the parent of the next, so a depth of 49 gives a chain of 50 nodes
        // counting the root.
        parent = tree.AddChild(parent);
        tree.SetTypeString(parent, "Nested");
        tree.SetNameString(parent, "m_Inner");
    }
    return tree;
}

// Pins both limits at their edges: 5000 children and 49 levels below the root load, one more of
// either is refused.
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
        // These versions store trees in the recursive form. Version 10 is left out because it
        // already uses the flat form, although 11 is recursive again.
        for (uint32_t version : {2u, 3u, 9u, 11u})
        {
            SerializedFileWriterSettings settings;
            settings.version = version;
            SerializedFileWriter writer(settings);
            // The type is listed without any object of it, so the outcome depends on the tree
            // alone.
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
            // The layout comparison and the node count together catch changed nodes as well as
            // lost or added ones, in either byte order.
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
            // From version 9 the data may run to the end of the file. Earlier the metadata comes
            // after the data, with the byte-order byte in front of it, so the data stops at
            // metadataStart - 1.
            const uint64_t dataLimit = version >= 9 ? bytes.size() : layout.metadataStart - 1;
            // The last object is used because growing it cannot run into a following one, which
            // would be refused as an overlap instead.
            const uint64_t lastStart = layout.objectDataOffsets.back();
            const uint64_t sizeField = layout.objectRowOffsets.back() + 4;

            std::vector<uint8_t> exact = bytes;
            // Stretches the object to end exactly on the limit, which is still allowed; the next
            // case adds a single byte and must fail.
            PatchWord(exact, sizeField, static_cast<uint32_t>(dataLimit - lastStart), bigEndian);
            EXPECT_EQ(OpenBytes(exact), ObjectFile::kOpenLoaded) << version;

            std::vector<uint8_t> past = bytes;
            PatchWord(past, sizeField, static_cast<uint32_t>(dataLimit - lastStart + 1), bigEndian);
            EXPECT_EQ(OpenBytes(past), ObjectFile::kOpenFailed) << version;

            std::vector<uint8_t> wrapping = bytes;
            // A size this large would wrap a 32-bit sum: a start of 0x100 plus 0xFFFFFFF0 gives
            // 0xF0, which looks like a valid end. The bounds check must not be fooled by that.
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
    // The 4-byte path ID lies right before byteStart and the count right before that, hence 8
    // bytes back. The value is the largest positive Int32; the next case stores -1.
    PatchWord(objects, layout.objectRowOffsets[0] - 8, 0x7FFFFFFFu, false);
    EXPECT_EQ(OpenBytes(objects), ObjectFile::kOpenFailed);
    std::vector<uint8_t> negative = bytes;
    PatchWord(negative, layout.objectRowOffsets[0] - 8, 0xFFFFFFFFu, false);
    EXPECT_EQ(OpenBytes(negative), ObjectFile::kOpenFailed);

    // The first flat tree of a version-15 file follows the version string, platform, flag,
    // type count, class ID and type hash.
    bytes = SampleBytes(15, false, &layout);
    // The terms are the version string with its terminator (8), platform (4), flag (1), type count
    // (4), class ID (4) and type hash (16), so the node count lies 37 bytes into the metadata.
    const uint64_t nodeCount = layout.metadataStart + 8 + 4 + 1 + 4 + 4 + 16;
    // The 32-bit value right after the node count is tested the same way, since an oversized value
    // there must be refused too.
    for (uint64_t field : {nodeCount, nodeCount + 4})
    {
        std::vector<uint8_t> tree = bytes;
        PatchWord(tree, field, 0x40000000u, false);
        EXPECT_EQ(OpenBytes(tree), ObjectFile::kOpenFailed);
    }
    std::vector<uint8_t> noNodes = bytes;
    // Zero is refused as well, so a tree that is present must have at least one node.
    PatchWord(noNodes, nodeCount, 0, false);
    EXPECT_EQ(OpenBytes(noNodes), ObjectFile::kOpenFailed);
}

TEST_F(ObjectFileRefusal, AMetadataBlockCutShortFails)
{
    for (uint32_t version : {9u, 15u})
    {
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = SampleBytes(version, false, &layout);
        // Cuts of 1, 8, 15 and so on end the block at different places inside its fields. Staying
        // below metadataSize leaves at least one byte and keeps the subtraction from reaching
        // zero.
        for (uint64_t cut = 1; cut < layout.metadataSize; cut += 7)
        {
            std::vector<uint8_t> shortened = bytes;
            // Only the size in the header shrinks; the bytes stay in the file. The parser must
            // therefore stop at the declared end of the block instead of reading on into bytes
            // that happen to be there.
            PatchBigEndianHeaderWord(shortened, 0, static_cast<uint32_t>(layout.metadataSize - cut));
            EXPECT_EQ(OpenBytes(shortened), ObjectFile::kOpenFailed) << version << " cut " << cut;
        }
    }
}
} // namespace
