/*
 * Saves small records to a byte array and loads them back, checking both the stream's size and the
 * values. The streams include ones that end on or run over the 256-byte blocks, so records split
 * by a block edge are covered along with those that fit. One load is cut short to pin what a
 * truncated stream leaves in the value. A save replaces whatever the array held, and a load
 * returns the number of bytes it consumed.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
struct NoFields
{
    static const char* GetTypeString() { return "NoFields"; }
    template<class Kind>
    void Transfer(Kind&) {}
};

// A text and a list of numbers; their sizes choose where the stream ends relative to the writer's
// 256-byte blocks.
struct TextAndNumbers
{
    LabelledString m_Text;
    dynamic_array<int32_t> m_Numbers{kMemDefault};

    static const char* GetTypeString() { return "TextAndNumbers"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Text);
        TRANSFER(m_Numbers);
    }
};
// A byte, then vectors and quaternions read as whole records: with 29 bytes a row, rows start at
// every offset of a 4-byte step into the reader's 256-byte blocks, so many records straddle one.
struct MathRows
{
    // Stored without gaps as 1 + 12 + 16 = 29 bytes. In memory padding follows tag, so a row
    // cannot be copied to or from the stream as one block.
    struct Row
    {
        uint8_t tag;
        Vector3f position;
        Quaternionf rotation;
        static const char* GetTypeString() { return "Row"; }
        template<class Kind>
        void Transfer(Kind& transfer)
        {
            TRANSFER(tag);
            TRANSFER(position);
            TRANSFER(rotation);
        }
    };
    Row rows[40];
    static const char* GetTypeString() { return "MathRows"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        for (Row& row : rows)
            transfer.Transfer(row, "row");
    }
};

MathRows SampleMathRows()
{
    MathRows value;
    // Each row gets its own tag, position and rotation, so a row read from the wrong place does
    // not compare equal.
    for (int i = 0; i < 40; ++i)
        value.rows[i] = {static_cast<uint8_t>(i), Vector3f(i * 1.5f, -i, 0.25f), Quaternionf(i, 2, 3, -0.5f * i)};
    return value;
}
} // namespace

TEST(ValueSerialization, MathRecordsReadWholeAcrossBlockEdgesAndZeroPastTheEnd)
{
    MathRows value = SampleMathRows();
    dynamic_array<uint8_t> bytes(kMemDefault);
    ASSERT_TRUE(SaveValueToBytes(value, bytes));
    ASSERT_EQ(bytes.size(), 40u * 29u);

    MathRows read;
    // The 0xAB fill makes a field that the load never writes differ from both the expected values
    // and zero.
    std::memset(static_cast<void*>(&read), 0xAB, sizeof(read));
    EXPECT_EQ(LoadValueFromBytes(read, bytes), bytes.size());
    for (int i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.rows[i].tag, value.rows[i].tag);
        EXPECT_EQ(read.rows[i].position, value.rows[i].position);
        EXPECT_EQ(read.rows[i].rotation, value.rows[i].rotation);
    }

    // Cut inside the tenth row's quaternion: what lies before the cut reads, the rest is zero and
    // the stream is reported once.
    LogCapture log;
    // Nine rows of 29 bytes, then the tag, the position and 6 of the quaternion's 16 bytes: 280 in
    // all.
    const uint64_t cut = 9 * 29 + 1 + 12 + 6;
    MathRows truncated;
    std::memset(static_cast<void*>(&truncated), 0xAB, sizeof(truncated));
    LoadValueFromMemory<LinearRead>(truncated, bytes.data(), cut);
    // The broken quaternion and the 30 rows after it all lack data, yet only one message is
    // logged.
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
    EXPECT_EQ(truncated.rows[8].rotation, value.rows[8].rotation);
    EXPECT_EQ(truncated.rows[9].position, value.rows[9].position);
    // The first float lay wholly before the cut, but a record that does not fit is zeroed as a
    // whole.
    EXPECT_EQ(truncated.rows[9].rotation, Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(truncated.rows[39].position, Vector3f(0, 0, 0));
}

TEST(ValueSerialization, SavingAnswersTrueAndTheArrayHoldsTheWholeStream)
{
    struct Row
    {
        const char* what;
        size_t textLength;
        size_t numberCount;
        size_t streamSize;
    };
    // Each size is written out as text length, characters, padding to a multiple of 4, number
    // count and numbers. The boundary row gives 4 + 4 + 248 = 256, exactly one block; 300
    // characters need no padding.
    const Row rows[] = {
        {"empty text and list", 0, 0, 4 + 4},
        {"text padded to 4", 5, 0, 4 + 5 + 3 + 4},
        {"one number", 0, 1, 4 + 4 + 4},
        {"ends on a block boundary", 0, 62, 4 + 4 + 62 * 4},
        {"crosses a block", 0, 100, 4 + 4 + 100 * 4},
        {"text longer than a block", 300, 3, 4 + 300 + 4 + 3 * 4},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TextAndNumbers value;
        value.m_Text.assign(row.textLength, 'q');
        for (size_t i = 0; i < row.numberCount; ++i)
            value.m_Numbers.push_back(static_cast<int32_t>(i * 3 + 1));

        dynamic_array<uint8_t> bytes(kMemDefault);
        bytes.push_back(0xEE); // replaced, not appended to
        EXPECT_TRUE(SaveValueToBytes(value, bytes));
        EXPECT_EQ(bytes.size(), row.streamSize);

        TextAndNumbers read;
        // Consuming exactly the stream's size shows that the load leaves no bytes over.
        EXPECT_EQ(LoadValueFromBytes(read, bytes), row.streamSize);
        EXPECT_EQ(read.m_Text, value.m_Text);
        ASSERT_EQ(read.m_Numbers.size(), value.m_Numbers.size());
        for (size_t i = 0; i < read.m_Numbers.size(); ++i)
            EXPECT_EQ(read.m_Numbers[i], value.m_Numbers[i]);
    }
}

TEST(ValueSerialization, AValueWithoutFieldsSavesToAnEmptyArray)
{
    NoFields value;
    // The old content has to go even though the save has no bytes to write in its place.
    dynamic_array<uint8_t> bytes(3, 0x11, kMemDefault);
    EXPECT_TRUE(SaveValueToBytes(value, bytes));
    EXPECT_TRUE(bytes.empty());
}
