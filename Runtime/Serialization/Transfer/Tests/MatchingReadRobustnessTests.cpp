/*
 * Damages a known record, in its bytes or in its type tree, and checks what MatchingRead makes of
 * it. MakeStoredRecord produces a 40-byte stream with its tree, a test overwrites a count, a
 * length, a node or the stream size, and a fresh Record is read from the result. Bad data is
 * expected to end in empty or zero values with at most one corrupted-stream message, while fields
 * ahead of the damage still read correctly. The tests use fixed byte offsets, so the transfer
 * order of Record and the offset constants have to change together.
 */
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
class MatchingReadRobustness : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
};

// Mixes fixed and variable-sized fields so that damage to the string or the array has intact
// fields on both sides.
struct Record
{
    int32_t m_Count = 0;
    LabelledString m_Name;
    float m_Scale = 0;
    dynamic_array<int32_t> m_Values{kMemTempAlloc};
    int32_t m_Tail = 0;

    static const char* GetTypeString() { return "Record"; }
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Tail, "m_Tail");
    }
};

// Stream: m_Count 0, name length 4, "hello" 8, padding to 16, m_Scale 16, value count 20, three
// values 24, m_Tail 36; 40 bytes.
constexpr uint64_t kNameLengthOffset = 4;
// Four bytes of m_Count, four of name length, five characters, three of padding and four of
// m_Scale add up to 20.
constexpr uint64_t kValueCountOffset = 20;

StoredData MakeStoredRecord()
{
    Record record;
    record.m_Count = 5;
    record.m_Name = "hello";
    record.m_Scale = 1.5f;
    for (int32_t value : {1, 2, 3})
        record.m_Values.push_back(value);
    record.m_Tail = 66;
    StoredData stored = StoreValue(record);
    // The count at 20, three values of four bytes and m_Tail end at 40. A changed layout is
    // reported here first, before the fixed offsets patch the wrong bytes.
    EXPECT_EQ(stored.bytes.size(), 40u);
    return stored;
}

// Writes in host byte order. The four bytes from offset on must lie inside bytes.
void PutInt32(dynamic_array<uint8_t>& bytes, uint64_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

TEST_F(MatchingReadRobustness, ElementCountBeyondTheRemainingBytesIsRefusedBeforeAllocating)
{
    // A huge count, a negative one and one just too large: 16 bytes follow the count, so four
    // elements would still fit and five need 20.
    const int32_t counts[] = {0x7FFFFFFF, -1, 5};
    for (int32_t count : counts)
    {
        StoredData stored = MakeStoredRecord();
        PutInt32(stored.bytes, kValueCountOffset, count);
        Record read;
        LogCapture log;
        ReadStored(read, stored);
        EXPECT_EQ(read.m_Values.size(), 0u) << count;
        EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1) << count;
        // What lies before the bad count was read.
        EXPECT_EQ(read.m_Count, 5);
        EXPECT_EQ(read.m_Scale, 1.5f);
    }
}

TEST_F(MatchingReadRobustness, StringLengthBeyondTheRemainingBytesGivesAnEmptyString)
{
    StoredData stored = MakeStoredRecord();
    PutInt32(stored.bytes, kNameLengthOffset, 1 << 30);
    Record read;
    // Filled beforehand so that the check can tell a name that was emptied from one that was left
    // alone.
    read.m_Name = "previous";
    LogCapture log;
    ReadStored(read, stored);
    EXPECT_TRUE(read.m_Name.empty());
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
    EXPECT_EQ(read.m_Count, 5);
}

TEST_F(MatchingReadRobustness, ShortStreamReadsZerosAndReportsOnce)
{
    StoredData stored = MakeStoredRecord();
    Record read;
    // The 99 must become 0: a field that is in the tree but past the end of the bytes is
    // overwritten, unlike a field that is not stored.
    read.m_Tail = 99;
    LogCapture log;
    // Cutting at 18 splits m_Scale, which occupies 16 to 20. The name and its padding end at 16
    // and are still complete. Several later reads fall past the end, yet only one message is
    // expected.
    ReadValueWithMatchingRead(read, stored.tree, stored.bytes.data(), 18);
    EXPECT_EQ(read.m_Count, 5);
    EXPECT_EQ(read.m_Name, "hello");
    EXPECT_EQ(read.m_Tail, 0);
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
}

// Byte sizes in the stored tree that disagree with the stream: positions land far outside, and
// nothing outside the allowed range is ever read.
TEST_F(MatchingReadRobustness, StoredSizesThatDisagreeWithTheStreamStayInsideTheAllowedRange)
{
    struct Row
    {
        const char* fieldName;
        int32_t byteSize;
    };
    // The sizes push later fields far ahead, move them backwards or give the variable-sized name
    // and array a short fixed size.
    const Row rows[] = {
        {"m_Count", 1000000}, {"m_Count", 0x7FFFFFFF}, {"m_Count", -5},
        {"m_Scale", 21},       {"m_Name", 2},           {"m_Values", 3},
    };
    for (const Row& row : rows)
    {
        StoredData stored = MakeStoredRecord();
        for (uint64_t i = 0; i < stored.tree.GetNodeCount(); ++i)
        {
            if (std::strcmp(TypeTreeIterator(&stored.tree, i).Name(), row.fieldName) == 0)
            {
                stored.tree.NodeAt(i).byteSize = row.byteSize;
                stored.tree.NodeAt(i).metaFlags &= ~uint32_t(kMetaAnyChildAligns);
            }
        }
        // The object's bytes sit inside a larger buffer filled with a marker; the reader may
        // only see [16, 56).
        dynamic_array<uint8_t> buffer(16 + stored.bytes.size() + 64, 0xAB, kMemTempAlloc);
        std::memcpy(buffer.data() + 16, stored.bytes.data(), stored.bytes.size());
        MemoryCacheReader reader(buffer.data(), buffer.size());
        Record read;
        LogCapture log;
        MatchingRead transfer;
        // The transfer is driven by hand because the object starts at 16 and not at 0, so both the
        // transfer and its cursor are given that start.
        transfer.Start(stored.tree.Root(), 16, 0, kMemDefault);
        transfer.GetCursor().InitRead(reader, 16, stored.bytes.size());
        // Opens the root, which EndField closes again before EndRead. Without an opened root the
        // rest of the loop would have nothing to read or close.
        ASSERT_EQ(transfer.BeginField("Base", "Record", nullptr, kMatchingIgnoreTypeName), kMatchingFieldRead);
        read.Transfer(transfer);
        transfer.EndField();
        transfer.GetCursor().EndRead();

        // Four marker bytes seen as one integer, the value a field would get if it were filled
        // entirely from outside the object.
        const int32_t marker = static_cast<int32_t>(0xABABABABu);
        EXPECT_NE(read.m_Tail, marker) << row.fieldName << " " << row.byteSize;
        EXPECT_NE(read.m_Count, marker) << row.fieldName;
        for (int32_t value : read.m_Values)
            EXPECT_NE(value, marker) << row.fieldName;
        EXPECT_EQ(read.m_Name.find('\xAB'), LabelledString::npos) << row.fieldName;
        EXPECT_LE(log.Count(kCorruptedMemoryStream), 1);
        // Fields must be closed in balance even when the sizes are wrong.
        EXPECT_EQ(transfer.GetOpenFieldCount(), 0u);
    }
}

TEST_F(MatchingReadRobustness, MalformedArrayNodesAreWalkedSafely)
{
    // m_Count turned into a childless variable-sized array (its walk reads a count and finds no
    // element) and the element of m_Values renamed, so the array has no "data".
    StoredData stored = MakeStoredRecord();
    for (uint64_t i = 0; i < stored.tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&stored.tree, i);
        if (std::strcmp(node.Name(), "m_Count") == 0)
        {
            stored.tree.NodeAt(i).isArray = 1;
            stored.tree.NodeAt(i).byteSize = -1;
        }
        // The type test limits the renaming to integer elements, so any other node called "data"
        // keeps its name and m_Name still reads.
        if (std::strcmp(node.Name(), "data") == 0 && std::strcmp(node.Type(), "int") == 0)
            stored.tree.SetNameString(node, "notdata");
    }
    Record read;
    LogCapture log;
    ReadStored(read, stored);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(read.m_Count, 5);
    EXPECT_EQ(read.m_Name, "hello");
    // The size comes from the stored count, but without a "data" node the elements are not filled
    // and stay 0. m_Tail after them is still found.
    ASSERT_EQ(read.m_Values.size(), 3u);
    EXPECT_EQ(read.m_Values[0], 0);
    EXPECT_EQ(read.m_Tail, 66);
}
} // namespace
