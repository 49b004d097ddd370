/*
 * Checks that a streamed resource, a source name with a 64-bit offset and size, keeps its stored
 * form and survives a round trip. A byte stream built by hand serves as the reference: saving must
 * produce it, and linear and matching reads must turn it back into the same values in both byte
 * orders. Matching reads also need a type tree, which is built from a resource or comes with the
 * stored data. The remaining tests fix the tree's outline and show that a reference visit leaves
 * the resource alone.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Files/FileSystem/AsyncRead/StreamedResource.h"
#include "Runtime/Serialization/Transfer/IdRemap.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"
#include "Runtime/Testing/Transfer/ByteBuilder.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
StreamedResource MakeResource(const char* source, uint64_t offset, uint64_t size)
{
    StreamedResource resource;
    resource.m_Source = source;
    resource.m_Offset = offset;
    resource.m_Size = size;
    return resource;
}

// The expected stream: Int32 length, the bytes, zeros to a multiple of 4, then the two 64-bit
// values, every multi-byte value in the chosen byte order.
std::vector<uint8_t> ExpectedStream(const std::string& source, uint64_t offset, uint64_t size, bool swapped)
{
    // For "abc" this gives 4 length bytes, 3 of text, 1 of padding and 16 for the two values, 24
    // in all. An empty source needs no padding and gives 20.
    return ByteBuilder(swapped).I32(static_cast<int32_t>(source.size())).Text(source.c_str()).Pad().U64(offset).U64(size).Bytes();
}

struct Row
{
    const char* source;
    uint64_t offset;
    uint64_t size;
};
// The source lengths 0, 3, 4 and 22 need 0, 1, 0 and 2 bytes of padding. The offset with eight
// different bytes exposes a wrong byte order, and the full 64-bit size exposes narrowing.
const Row kRows[] = {
    {"", 0, 0},
    {"abc", 1, 2},
    {"data", 0x0102030405060708ull, 0xFFFFFFFFFFFFFFFFull},
    {"sharedassets0.resource", 4096, 123456789012ull},
};

class CountingFunctor : public GenerateIDFunctor
{
public:
    // Returns the ID unchanged, so the call count is the only trace of a visit.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        ++calls;
        return instanceID;
    }
    int calls = 0;
};

// An older stored layout: the fields in another order, narrower types and one field the
// resource no longer has.
struct OlderStoredResource
{
    uint32_t m_Size = 0;
    int32_t m_Retired = 0;
    LabelledString m_Source;
    uint32_t m_Offset = 0;

    // Gives the name of the current type, so the stored tree looks like an earlier form of the
    // same resource.
    static const char* GetTypeString() { return "StreamedResource"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // The order of these calls is the stored order, and the names are what the matching read
        // looks up.
        transfer.Transfer(m_Size, "m_Size");
        transfer.Transfer(m_Retired, "m_Retired");
        transfer.Transfer(m_Source, "m_Source");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

class StreamedResourceTransferTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the tables are registered before any
    // matching read here.
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
};
} // namespace

TEST_F(StreamedResourceTransferTest, TheTreeHasAnAlignedStringAndTwoUInt64)
{
    StreamedResource resource;
    TypeTree tree;
    BuildTypeTreeOfValue(resource, tree, 0);
    // Nodes that contain the string have size -1 because its length varies; the others have fixed
    // byte sizes.
    EXPECT_EQ(DescribeTypeTreeOutline(tree),
              "StreamedResource Base size -1 flags 0x8000\n"
              "  string m_Source size -1 flags 0x8000\n"
              "    Array Array size -1 flags 0x4001\n"
              "      int size size 4 flags 0x1\n"
              "      char data size 1 flags 0x1\n"
              "  UInt64 m_Offset size 8 flags 0x0\n"
              "  UInt64 m_Size size 8 flags 0x0\n");
}

TEST_F(StreamedResourceTransferTest, LinearFormsWriteAndReadTheAlignedStream)
{
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.source);
        StreamedResource resource = MakeResource(row.source, row.offset, row.size);
        dynamic_array<uint8_t> written(kMemDefault);
        ASSERT_TRUE(SaveValueToBytes(resource, written));
        const std::vector<uint8_t> native = ExpectedStream(row.source, row.offset, row.size, false);
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), native);

        // Starts with stale values so that a field the read skips shows up in the comparison.
        StreamedResource read = MakeResource("stale", 9, 9);
        // The returned count must equal the whole stream, which proves that the padding after the
        // string was consumed as well.
        EXPECT_EQ(LoadValueFromMemory<LinearRead>(read, native.data(), native.size()), native.size());
        EXPECT_EQ(read, resource);

        const std::vector<uint8_t> swapped = ExpectedStream(row.source, row.offset, row.size, true);
        StreamedResource readSwapped = MakeResource("stale", 9, 9);
        EXPECT_EQ(LoadValueFromMemory<LinearReadSwapped>(readSwapped, swapped.data(), swapped.size()), swapped.size());
        EXPECT_EQ(readSwapped, resource);
    }
}

TEST_F(StreamedResourceTransferTest, MatchingReadFindsTheFieldsInEitherByteOrder)
{
    StreamedResource layout;
    TypeTree tree;
    // One tree serves each row and both byte orders, as the layout does not depend on the values;
    // only the flag passed to the read changes.
    BuildTypeTreeOfValue(layout, tree, 0);
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.source);
        const StreamedResource expected = MakeResource(row.source, row.offset, row.size);
        for (bool swapped : {false, true})
        {
            const std::vector<uint8_t> stream = ExpectedStream(row.source, row.offset, row.size, swapped);
            StreamedResource read = MakeResource("stale", 9, 9);
            ReadValueWithMatchingRead(read, tree, stream.data(), stream.size(), swapped ? uint32_t(kTransferSwapByteOrder) : 0u);
            EXPECT_EQ(read, expected) << (swapped ? "swapped" : "native");
        }
    }
}

TEST_F(StreamedResourceTransferTest, MatchingReadConvertsAnOlderLayoutByFieldName)
{
    OlderStoredResource older;
    // The top bit is set on purpose: widening with sign would turn this into 0xFFFFFFFFFFFFFFF0.
    older.m_Size = 0xFFFFFFF0u;
    older.m_Retired = -7;
    older.m_Source = "old.resource";
    older.m_Offset = 512;
    const StoredData stored = StoreValue(older);

    // The retired field has no target and must be skipped without shifting the fields after it.
    StreamedResource read = MakeResource("stale", 9, 9);
    ReadStored(read, stored);
    // Unsigned 32-bit values widen without sign.
    EXPECT_EQ(read, MakeResource("old.resource", 512, 0xFFFFFFF0ull));
}

TEST_F(StreamedResourceTransferTest, TheReferenceVisitTouchesNothing)
{
    StreamedResource resource = MakeResource("file", 3, 4);
    CountingFunctor functor;
    IdRemap transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    // The resource holds no object references, so even with this flag the functor is not called,
    // and the transfer's current flags are 0 again afterwards.
    transfer.Transfer(resource, "m_Resource", kMetaFollowReference);
    EXPECT_EQ(functor.calls, 0);
    EXPECT_EQ(resource, MakeResource("file", 3, 4));
    EXPECT_EQ(transfer.GetCurrentMetaFlags(), 0u);
}
