// The reader against files assembled byte by byte in the test from the file format, not written by
// the content builder: a misreading that the writer shares still fails here.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectLoadingTestSupport.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Offsets into the common type-name table.
constexpr uint32_t kCommonName = 0x80000000u;
// The high bit says that the rest is an offset into the common table. Without it, the offset
// points into the tree's own string buffer, as 13 does for "m_Number" in the sample tree.
constexpr uint32_t kCommonBase = kCommonName | 55;
constexpr uint32_t kCommonFloat = kCommonName | 161;
constexpr uint32_t kCommonInt = kCommonName | 222;

// Bytes in a file's byte order; header words are big-endian in every file.
class HandAssembledBytes
{
public:
    explicit HandAssembledBytes(bool bigEndian) : m_BigEndian(bigEndian) {}

    // The writers append at the end and return the builder, so calls chain in file order.
    // Multi-byte values come down to this call one byte at a time.
    HandAssembledBytes& U8(uint8_t value)
    {
        m_Bytes.push_back(value);
        return *this;
    }
    HandAssembledBytes& U16(uint16_t value) { return Ordered(value, 2); }
    HandAssembledBytes& U32(uint32_t value) { return Ordered(value, 4); }
    // The cast to unsigned comes before the widening to 64 bits, so -1 is passed on as 0xFFFFFFFF
    // and its four bytes are written unchanged.
    HandAssembledBytes& I32(int32_t value) { return Ordered(static_cast<uint32_t>(value), 4); }
    HandAssembledBytes& I64(int64_t value) { return Ordered(static_cast<uint64_t>(value), 8); }
    // Copies the bit pattern instead of converting the number: 2.5f is written as the word
    // 0x40200000, in the file's byte order.
    HandAssembledBytes& F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    // Ignores the builder's byte order. The value 15 becomes 00 00 00 0F in little-endian files
    // too.
    HandAssembledBytes& Header(uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            U8(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    HandAssembledBytes& CString(const char* text)
    {
        // The extra 1 includes the terminating zero, so an empty string still takes one byte.
        m_Bytes.insert(m_Bytes.end(), text, text + std::strlen(text) + 1);
        return *this;
    }
    // Zero bytes up to the next multiple of 4 counted from `base`.
    HandAssembledBytes& AlignFrom(size_t base)
    {
        // Adds nothing when the size is already aligned. At 25 bytes from the base it adds three
        // zeros, up to 28.
        while ((m_Bytes.size() - base) % 4 != 0)
            U8(0);
        return *this;
    }
    HandAssembledBytes& ZerosUpTo(size_t size)
    {
        // The size must not be below the current one, since resize would then cut off bytes
        // already written.
        m_Bytes.resize(size, 0);
        return *this;
    }
    // A flat type-tree node: version, depth, isArray, type, name, byteSize, index, metaFlags.
    HandAssembledBytes& FlatNode(int16_t version, uint8_t depth, uint8_t isArray, uint32_t typeOffset, uint32_t nameOffset,
                                 int32_t byteSize, int32_t index, uint32_t metaFlags)
    {
        // A node takes 2 + 1 + 1 + 5 x 4 = 24 bytes, with no padding between its fields.
        U16(static_cast<uint16_t>(version)).U8(depth).U8(isArray).U32(typeOffset).U32(nameOffset);
        return I32(byteSize).I32(index).U32(metaFlags);
    }
    HandAssembledBytes& Words(const uint32_t (&words)[4])
    {
        for (uint32_t word : words)
            U32(word);
        return *this;
    }
    HandAssembledBytes& Append(const HandAssembledBytes& other)
    {
        // The bytes are copied as they are, so both builders must have been made with the same
        // byte order.
        m_Bytes.insert(m_Bytes.end(), other.m_Bytes.begin(), other.m_Bytes.end());
        return *this;
    }

    size_t Size() const { return m_Bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    HandAssembledBytes& Ordered(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            // Picks which byte of the value goes out next. For the 16-bit value 0x0102,
            // little-endian writes byte 0 first and gives 02 01; big-endian starts at byte 1 and
            // gives 01 02.
            const int byte = m_BigEndian ? size - 1 - i : i;
            U8(static_cast<uint8_t>(value >> (8 * byte)));
        }
        return *this;
    }

    bool m_BigEndian;
    std::vector<uint8_t> m_Bytes;
};

// All sixteen bytes differ, so a swapped word, a wrong byte order or a shifted read shows up in
// the comparison.
const uint32_t kScriptID[4] = {0x01020304u, 0x05060708u, 0x090A0B0Cu, 0x0D0E0F10u};
const uint32_t kScriptTypeHash[4] = {0xA1A2A3A4u, 0xB1B2B3B4u, 0xC1C2C3C4u, 0xD1D2D3D4u};
const uint32_t kSampleTypeHash[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
const uint32_t kUnknownTypeHash[4] = {0x55555555u, 0x66666666u, 0x77777777u, 0x88888888u};
const uint32_t kExternalGUID[4] = {0xDEAD0001u, 0xBEEF0002u, 0xCAFE0003u, 0xF00D0004u};
// The type ID and the class ID of the script object differ on purpose: -3 finds its stored type,
// while 114 is its class.
constexpr int32_t kScriptTypeID = -3;
// Needs more than 32 bits. Cut to its low half it would be 7, and the version 15 test checks that
// no object 7 exists.
constexpr int64_t kWidePathID = 0x100000007LL;
constexpr int64_t kScriptLocalID = 0x100000002LL;
constexpr int64_t kUnknownClassPathID = 0x100000010LL;
// No class of this build has the ID.
constexpr uint16_t kUnknownClassID = 3001;

// The two fields of StoredSample that the hand-made stored layout keeps, with their string buffer
// "StoredSample\0m_Number\0m_Ratio\0" (offsets 0, 13 and 22).
constexpr uint32_t kSampleStringsSize = 30;

// Version 15: metadata after the header, flat trees, aligned 64-bit path IDs, the stripped byte.
// Objects: path 2 (StoredSample, 123456 / 2.5) at data byte 0, path 9 (StoredSample, 7 / -1.5) at
// byte 8, the script behaviour at path 0x100000007 at byte 16 (12 bytes) and an object of an
// unknown class at byte 28 (4 bytes). The data area starts 16 bytes after the next multiple of 16
// behind the metadata.
struct Version15File
{
    std::vector<uint8_t> bytes;
    // Counts the bytes after the 20-byte header, without the zeros before the data.
    uint32_t metadataSize = 0;
    // Counted from the start of the file, whereas the object records of version 15 count from this
    // offset.
    uint32_t dataOffset = 0;
};

Version15File AssembleVersion15File(bool bigEndian)
{
    // The metadata has its own builder so that its size is known before the header is written.
    // Alignment is counted from its start, which agrees with the file position because the
    // header's 20 bytes are a multiple of 4.
    HandAssembledBytes metadata(bigEndian);
    // After the engine version come the target platform 9, a byte saying that type trees are
    // stored, and the number of types, 3. The count must match the types written below.
    metadata.CString("5.2.2p3").I32(9).U8(1).I32(3);
    // A script type: its tree carries values no engine layout has, so every field shows.
    metadata.I32(kScriptTypeID).Words(kScriptID).Words(kScriptTypeHash);
    // One node and 11 bytes of strings, the length of "HandScript" with its zero. The type offset
    // 0 points at that string, while "Base" comes from the common table.
    metadata.U32(1).U32(11).FlatNode(7, 0, 1, 0, kCommonBase, -1, 5, 0x8000).CString("HandScript");
    // An engine class: no script ID, only the type hash.
    metadata.I32(StoredSample::kClassID).Words(kSampleTypeHash);
    // The node count and the size of the strings come first, so both must match what follows:
    // three nodes, then 13 + 9 + 8 = 30 bytes of text.
    metadata.U32(3).U32(kSampleStringsSize);
    metadata.FlatNode(1, 0, 0, 0, kCommonBase, -1, 0, 0);
    metadata.FlatNode(1, 1, 0, kCommonInt, 13, 4, 1, 0);
    metadata.FlatNode(1, 1, 0, kCommonFloat, 22, 4, 2, 0x4000);
    metadata.CString("StoredSample").CString("m_Number").CString("m_Ratio");
    // The unknown class's type: a lone int, named from the common table only.
    metadata.I32(kUnknownClassID).Words(kUnknownTypeHash);
    // The string size is 0 because both names of this node are offsets into the common table.
    metadata.U32(1).U32(0).FlatNode(1, 0, 0, kCommonInt, kCommonBase, 4, 0, 0);
    metadata.I32(4);
    // A record is 8 + 4 + 4 + 4 + 2 + 2 + 1 = 25 bytes, so the next one needs padding before its
    // 64-bit path ID. The script type index 0xFFFF is read back as -1, meaning no script.
    metadata.AlignFrom(0).I64(2).U32(0).U32(8).I32(StoredSample::kClassID).U16(StoredSample::kClassID).U16(0xFFFF).U8(0);
    metadata.AlignFrom(0).I64(9).U32(8).U32(8).I32(StoredSample::kClassID).U16(StoredSample::kClassID).U16(0xFFFF).U8(0);
    // The one object with a script type index, entry 0 of the table written below, and the one
    // with the stripped byte set.
    metadata.AlignFrom(0).I64(kWidePathID).U32(16).U32(12).I32(kScriptTypeID).U16(114).U16(0).U8(1);
    metadata.AlignFrom(0).I64(kUnknownClassPathID).U32(28).U32(4).I32(kUnknownClassID).U16(kUnknownClassID).U16(0xFFFF).U8(0);
    // The count follows the last object record without padding; only the 64-bit local ID is
    // aligned. File index 1 refers to the first external below.
    metadata.I32(1).I32(1).AlignFrom(0).I64(kScriptLocalID);
    metadata.I32(2);
    // An external is a string, a GUID, a type and a second string. The reader must report the
    // second string as the path name.
    metadata.CString("Assets/Shared.asset").Words(kExternalGUID).I32(3).CString("sharedassets0.assets");
    metadata.CString("").Words({0, 0, 0, 0}).I32(0).CString("Library/Other");
    metadata.CString("user information");

    Version15File file;
    file.metadataSize = static_cast<uint32_t>(metadata.Size());
    // Rounds the end of the metadata up to 16 and adds 16 more. With 500 bytes of metadata, 520
    // rounds up to 528 and the data starts at 544. A reader that works out the start itself
    // instead of using the header word would land 16 bytes early.
    file.dataOffset = (20 + file.metadataSize + 15) / 16 * 16 + 16;
    HandAssembledBytes data(bigEndian);
    data.I32(123456).F32(2.5f).I32(7).F32(-1.5f).U32(0xAAAAAAAAu).U32(0xBBBBBBBBu).U32(0xCCCCCCCCu).U32(0xDDDDDDDDu);
    const uint32_t fileSize = file.dataOffset + static_cast<uint32_t>(data.Size());

    HandAssembledBytes whole(bigEndian);
    // The order is metadata size, file size, version and data offset, then the byte-order byte and
    // three zeros, 20 bytes in all.
    whole.Header(file.metadataSize).Header(fileSize).Header(15).Header(file.dataOffset).U8(bigEndian ? 1 : 0).U8(0).U8(0).U8(0);
    whole.Append(metadata).ZerosUpTo(file.dataOffset).Append(data);
    file.bytes = whole.Bytes();
    return file;
}

// Version 8: data from the file start, the metadata (after its byte-order byte) at the end, a
// recursive tree, 32-bit path IDs, no script types. The header's data-offset word and byte 16 are
// not part of this version and hold values the reader must ignore.
std::vector<uint8_t> AssembleVersion8File(bool bigEndian)
{
    // Two samples of 8 bytes each. They follow the 20-byte header directly, so they start at bytes
    // 20 and 28 of the file.
    HandAssembledBytes data(bigEndian);
    data.I32(-20).F32(0.25f).I32(40).F32(8.0f);

    HandAssembledBytes metadata(bigEndian);
    // This byte counts as part of the metadata size and is the one that decides the byte order in
    // this version.
    metadata.U8(bigEndian ? 1 : 0);
    metadata.CString("5.2.2p3").I32(9).I32(1).I32(StoredSample::kClassID);
    // Node: type, name, byteSize, index, isArray, version, metaFlags, childCount.
    metadata.CString("StoredSample").CString("Base").I32(-1).I32(0).I32(0).I32(1).I32(0).I32(2);
    // Depth is not stored here. The root announces two children, and these two nodes with no
    // children of their own follow it, so the reader has to derive depth 1 for both.
    metadata.CString("int").CString("m_Number").I32(4).I32(1).I32(0).I32(1).I32(0).I32(0);
    metadata.CString("float").CString("m_Ratio").I32(4).I32(2).I32(0).I32(1).I32(0x4000).I32(0);
    metadata.U32(0xFFFFFFFFu); // read and not used by versions 7 to 13
    metadata.I32(2);
    // The start 20 is already a position in the file, with nothing to add. The records are 20
    // bytes long, without alignment or a stripped byte.
    metadata.I32(-3).U32(20).U32(8).I32(StoredSample::kClassID).U16(StoredSample::kClassID).U16(0xFFFF);
    metadata.I32(4).U32(28).U32(8).I32(StoredSample::kClassID).U16(StoredSample::kClassID).U16(0xFFFF);
    metadata.I32(1).CString("Assets/Level.scene").Words(kExternalGUID).I32(2).CString("level0");
    metadata.CString("trailing");

    const uint32_t metadataSize = static_cast<uint32_t>(metadata.Size());
    // The reader finds the metadata by counting back from the end: file size minus metadata size
    // is 20 + 16 = 36, the first byte after the data.
    const uint32_t fileSize = 20 + static_cast<uint32_t>(data.Size()) + metadataSize;
    HandAssembledBytes whole(bigEndian);
    whole.Header(metadataSize).Header(fileSize).Header(8).Header(0xDEADBEEFu).U8(7).U8(0).U8(0).U8(0);
    whole.Append(data).Append(metadata);
    return whole.Bytes();
}

std::vector<uint32_t> HashWords(const Hash128& hash)
{
    // Copies the sixteen bytes into four machine words, so one set of expected numbers serves
    // files of both byte orders.
    std::vector<uint32_t> words(4);
    std::memcpy(words.data(), hash.bytes, 16);
    return words;
}

std::vector<uint32_t> Words(const uint32_t (&words)[4])
{
    return std::vector<uint32_t>(words, words + 4);
}

std::vector<uint32_t> Words(const ExternalFileRef& external)
{
    return std::vector<uint32_t>(external.guid, external.guid + 4);
}

// The numeric fields stand in the order of FlatNode's parameters. The two strings are what the
// offsets must resolve to.
struct ExpectedNode
{
    int16_t version;
    uint8_t depth;
    uint8_t isArray;
    uint32_t typeOffset;
    uint32_t nameOffset;
    int32_t byteSize;
    int32_t index;
    uint32_t metaFlags;
    const char* type;
    const char* name;
};

void ExpectTree(const TypeTree* tree, const std::vector<ExpectedNode>& nodes, const std::string& strings)
{
    // A failed ASSERT leaves only this helper, not the test that called it. Here it keeps the loop
    // from using a null tree or indexing past its nodes.
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetNodeCount(), nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "node " << i);
        const TypeTreeNode& node = tree->NodeAt(i);
        const ExpectedNode& expected = nodes[i];
        EXPECT_EQ(node.version, expected.version);
        EXPECT_EQ(node.depth, expected.depth);
        EXPECT_EQ(node.isArray, expected.isArray);
        EXPECT_EQ(node.typeOffset, expected.typeOffset);
        EXPECT_EQ(node.nameOffset, expected.nameOffset);
        EXPECT_EQ(node.byteSize, expected.byteSize);
        EXPECT_EQ(node.index, expected.index);
        EXPECT_EQ(node.metaFlags, expected.metaFlags);
        EXPECT_STREQ(tree->ResolveString(node.typeOffset), expected.type);
        EXPECT_STREQ(tree->ResolveString(node.nameOffset), expected.name);
    }
    // Built from the whole range because the buffer holds zeros between the names; reading it as a
    // C string would stop after the first.
    EXPECT_EQ(std::string(tree->GetStrings().begin(), tree->GetStrings().end()), strings);
}

// Shared by both versions. Version 15 stores these offsets itself, while version 8 stores plain
// names that the reader must turn into the same offsets.
const std::vector<ExpectedNode> kSampleNodes = {
    {1, 0, 0, 0, kCommonBase, -1, 0, 0, "StoredSample", "Base"},
    {1, 1, 0, kCommonInt, 13, 4, 1, 0, "int", "m_Number"},
    {1, 1, 0, kCommonFloat, 22, 4, 2, 0x4000, "float", "m_Ratio"},
};
// The length is passed because the constructor would otherwise stop at the first zero and keep
// only "StoredSample".
const std::string kSampleStrings("StoredSample\0m_Number\0m_Ratio\0", kSampleStringsSize);

struct ExpectedEntry
{
    int64_t pathID;
    // A position in the file, also for version 15, where the stored value is relative to the data
    // offset.
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeID;
    int16_t classID;
    int16_t scriptTypeIndex;
    uint8_t stripped;
};

void ExpectObjectTable(const ObjectFile& file, const std::vector<ExpectedEntry>& entries)
{
    ASSERT_EQ(file.GetObjects().size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "object " << i);
        const ObjectEntry& entry = file.GetObjects()[i];
        EXPECT_EQ(entry.pathID, entries[i].pathID);
        EXPECT_EQ(entry.byteStart, entries[i].byteStart);
        EXPECT_EQ(entry.byteSize, entries[i].byteSize);
        EXPECT_EQ(entry.typeID, entries[i].typeID);
        EXPECT_EQ(entry.classID, entries[i].classID);
        EXPECT_EQ(entry.scriptTypeIndex, entries[i].scriptTypeIndex);
        EXPECT_EQ(entry.stripped, entries[i].stripped);
    }
}

// Reads a sample through the stored two-field layout, which differs from the running one.
void ExpectSampleRead(ObjectFile& file, int64_t pathID, int32_t number, float ratio)
{
    SCOPED_TRACE(testing::Message() << "path " << pathID);
    StoredSample* sample = ORLEN_NEW(StoredSample, kMemDefault)(kMemDefault, kCreateObjectFromNonMainThread);
    // The stored layout has no such field, so this value must survive the read.
    sample->m_Wide = 99;
    const TypeTree* storedTree = nullptr;
    bool layoutDiffered = false;
    file.ReadObject(pathID, 1, true, &storedTree, &layoutDiffered, *sample);
    EXPECT_TRUE(layoutDiffered);
    EXPECT_EQ(sample->lastReadKind, SampleReadKind::kMatching);
    // Compares pointers: the tree handed out is the one the file owns, not a copy.
    EXPECT_EQ(storedTree, file.FindStoredType(StoredSample::kClassID)->tree);
    EXPECT_EQ(sample->m_Number, number);
    // An exact comparison works because the ratios used, such as 2.5 and -1.5, have exact binary
    // forms.
    EXPECT_EQ(sample->m_Ratio, ratio);
    EXPECT_EQ(sample->m_Wide, 99) << "not stored: keeps its value";
    ORLEN_DELETE(sample, kMemDefault);
}

// The parameter chooses the byte order: true builds a big-endian file.
class ObjectFileHandAssembled : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Class 114 comes with the class list of the test environment.
        RegisterLinkedSampleClass();
        RegisterStoredSampleClass();
        RegisterBasicTypeConversions();
    }

    ObjectFile* Open(const std::vector<uint8_t>& bytes, int32_t& result)
    {
        // The name is fixed, so a test should call this once; a second call would write over the
        // file opened first.
        const std::string path = m_Folder.Join("hand.assets");
        WriteWholeFile(path, bytes);
        return OpenObjectFile(path, result);
    }

    TemporaryFolder m_Folder;
};

TEST_P(ObjectFileHandAssembled, Version15ReportsEveryFieldAsAssembled)
{
    const bool bigEndian = GetParam();
    const Version15File assembled = AssembleVersion15File(bigEndian);
    // Starts before the file is opened, so the check for an empty log at the end covers both
    // opening and reading.
    LogCapture log;
    int32_t result = 99;
    ObjectFile* file = Open(assembled.bytes, result);
    ASSERT_EQ(result, ObjectFile::kOpenLoaded);

    EXPECT_EQ(file->GetVersion(), 15u);
    EXPECT_EQ(file->IsBigEndian(), bigEndian);
    EXPECT_TRUE(file->HasTypeTrees());
    EXPECT_EQ(file->GetTargetPlatform(), 9);
    EXPECT_EQ(file->GetEngineVersion(), "5.2.2p3");
    EXPECT_EQ(file->GetLoadOptions(), 0x100u);
    EXPECT_FALSE(file->IsLoadedExplicitly());

    const StoredType* script = file->FindStoredType(kScriptTypeID);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(HashWords(script->scriptID), Words(kScriptID));
    EXPECT_EQ(HashWords(script->typeHash), Words(kScriptTypeHash));
    // Opening alone does not compare layouts. The sample type changes to kLayoutDiffers only
    // through the reads further down, so the order of these checks matters.
    EXPECT_EQ(script->layoutState, kLayoutNotCompared);
    ExpectTree(script->tree, {{7, 0, 1, 0, kCommonBase, -1, 5, 0x8000, "HandScript", "Base"}}, std::string("HandScript\0", 11));
    const StoredType* sample = file->FindStoredType(StoredSample::kClassID);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(HashWords(sample->scriptID), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(HashWords(sample->typeHash), Words(kSampleTypeHash));
    ExpectTree(sample->tree, kSampleNodes, kSampleStrings);
    // The script type is filed under its type ID -3, so looking it up by class ID finds nothing.
    EXPECT_EQ(file->FindStoredType(114), nullptr);

    const uint32_t data = assembled.dataOffset;
    ExpectObjectTable(*file, {{2, data + 0, 8, StoredSample::kClassID, StoredSample::kClassID, -1, 0},
                              {9, data + 8, 8, StoredSample::kClassID, StoredSample::kClassID, -1, 0},
                              {kWidePathID, data + 16, 12, kScriptTypeID, 114, 0, 1},
                              {kUnknownClassPathID, data + 28, 4, kUnknownClassID, kUnknownClassID, -1, 0}});
    EXPECT_TRUE(file->HasObject(kWidePathID));
    EXPECT_FALSE(file->HasObject(7));
    EXPECT_EQ(file->GetClassID(9), StoredSample::kClassID);
    EXPECT_EQ(file->GetClassID(kWidePathID), 114);
    EXPECT_EQ(file->GetHighestPathID(), kUnknownClassPathID);
    EXPECT_EQ(file->FindTypeTreeOfObject(kWidePathID), script->tree);
    EXPECT_EQ(file->FindTypeTreeOfObject(2), sample->tree);
    ASSERT_NE(file->FindStoredType(kUnknownClassID), nullptr);
    EXPECT_EQ(file->FindTypeTreeOfObject(kUnknownClassPathID), file->FindStoredType(kUnknownClassID)->tree);
    ExpectTree(file->FindStoredType(kUnknownClassID)->tree, {{1, 0, 0, kCommonInt, kCommonBase, 4, 0, 0, "int", "Base"}},
               std::string());
    // Only objects whose class can be created are listed.
    dynamic_array<int64_t> listed(kMemTempAlloc);
    // The unknown class 3001 is left out here, although its object is in the table and has a type
    // tree.
    file->ListObjectIDs(listed);
    EXPECT_EQ(std::vector<int64_t>(listed.begin(), listed.end()), (std::vector<int64_t>{2, 9, kWidePathID}));

    ASSERT_EQ(file->GetScriptTypes().size(), 1u);
    EXPECT_EQ(file->GetScriptTypes()[0], (FileLocalID{1, kScriptLocalID}));
    int32_t classID = 0;
    FileLocalID scriptEntry;
    MemoryLabel label = kMemDefault;
    ASSERT_TRUE(file->GetProduceData(kWidePathID, classID, scriptEntry, label));
    EXPECT_EQ(classID, 114);
    EXPECT_EQ(scriptEntry, (FileLocalID{1, kScriptLocalID}));
    EXPECT_EQ(label, kMemBaseObject);
    ASSERT_TRUE(file->GetProduceData(2, classID, scriptEntry, label));
    EXPECT_EQ(classID, StoredSample::kClassID);
    // The variable still held the script of the previous call, so this shows that an object
    // without a script resets it to {-1, 0}.
    EXPECT_EQ(scriptEntry, (FileLocalID{-1, 0}));
    EXPECT_FALSE(file->GetProduceData(3, classID, scriptEntry, label));

    ASSERT_EQ(file->GetExternalCount(), 2u);
    EXPECT_EQ(file->GetExternal(0).pathName, "sharedassets0.assets");
    EXPECT_EQ(file->GetExternal(0).type, 3);
    EXPECT_EQ(Words(file->GetExternal(0)), Words(kExternalGUID));
    EXPECT_EQ(file->GetExternal(1).pathName, "Library/Other");
    EXPECT_EQ(file->GetExternal(1).type, 0);
    EXPECT_EQ(Words(file->GetExternal(1)), (std::vector<uint32_t>{0, 0, 0, 0}));

    // The stored layout keeps two of the running fields: compared once, then read by name.
    ExpectSampleRead(*file, 2, 123456, 2.5f);
    EXPECT_EQ(file->FindStoredType(StoredSample::kClassID)->layoutState, kLayoutDiffers);
    ExpectSampleRead(*file, 9, 7, -1.5f);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
    file->Release();
}

TEST_P(ObjectFileHandAssembled, Version8FindsTheMetadataAtTheEndAndCountsObjectsFromTheFileStart)
{
    const bool bigEndian = GetParam();
    LogCapture log;
    int32_t result = 99;
    ObjectFile* file = Open(AssembleVersion8File(bigEndian), result);
    ASSERT_EQ(result, ObjectFile::kOpenLoaded);

    EXPECT_EQ(file->GetVersion(), 8u);
    EXPECT_EQ(file->IsBigEndian(), bigEndian);
    EXPECT_TRUE(file->HasTypeTrees());
    EXPECT_EQ(file->GetTargetPlatform(), 9);
    EXPECT_EQ(file->GetEngineVersion(), "5.2.2p3");
    // Interned as the builder interns: common names by table offset, the others once each.
    ExpectTree(file->FindStoredType(StoredSample::kClassID)->tree, kSampleNodes, kSampleStrings);
    // The starts equal the stored 20 and 28. Had the reader added the header's data-offset word,
    // which holds a junk value here, they would be far off.
    ExpectObjectTable(*file, {{-3, 20, 8, StoredSample::kClassID, StoredSample::kClassID, -1, 0},
                              {4, 28, 8, StoredSample::kClassID, StoredSample::kClassID, -1, 0}});
    EXPECT_EQ(file->GetHighestPathID(), 4);
    EXPECT_TRUE(file->GetScriptTypes().empty());
    ASSERT_EQ(file->GetExternalCount(), 1u);
    EXPECT_EQ(file->GetExternal(0).pathName, "level0");
    EXPECT_EQ(file->GetExternal(0).type, 2);
    EXPECT_EQ(Words(file->GetExternal(0)), Words(kExternalGUID));

    // The path ID -3 must be read as a signed 32-bit value and then widened, or the object would
    // not be found.
    ExpectSampleRead(*file, -3, -20, 0.25f);
    ExpectSampleRead(*file, 4, 40, 8.0f);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
    file->Release();
}

// Bool() supplies false and true, so each test runs once per byte order. The lambda turns the
// parameter into the end of the test's name.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ObjectFileHandAssembled, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "BigEndian" : "LittleEndian"; });
} // namespace
