#include <gtest/gtest.h>
#include <string>
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"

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
} // namespace

TEST(ValueSerialization, SavingAnswersTrueAndTheArrayHoldsTheWholeStream)
{
    struct Row
    {
        const char* what;
        size_t textLength;
        size_t numberCount;
        size_t streamSize;
    };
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
    dynamic_array<uint8_t> bytes(3, 0x11, kMemDefault);
    EXPECT_TRUE(SaveValueToBytes(value, bytes));
    EXPECT_TRUE(bytes.empty());
}
