#include <gtest/gtest.h>
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/SystemAddress.h"

using namespace RakNet;

TEST(NetKitBitStream, FieldsPackFromTheTopBitOfEachByte)
{
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteField(0b0101, 4);
    stream.WriteField(0x3FF, 10);
    stream.WriteBit(false);
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 16u);
    // 1 0101 1111111111 0
    EXPECT_EQ(stream.GetData()[0], 0b10101111);
    EXPECT_EQ(stream.GetData()[1], 0b11111110);

    bool bit = false;
    uint32_t nibble = 0, ten = 0;
    ASSERT_TRUE(stream.ReadBit(bit));
    ASSERT_TRUE(stream.ReadField(nibble, 4));
    ASSERT_TRUE(stream.ReadField(ten, 10));
    EXPECT_TRUE(bit);
    EXPECT_EQ(nibble, 0b0101u);
    EXPECT_EQ(ten, 0x3FFu);
}

TEST(NetKitBitStream, ValuesKeepTheirMemoryBytesAlignedOrNot)
{
    for (int leadingBits : {0, 1, 3, 7})
    {
        SCOPED_TRACE(leadingBits);
        BitStream stream;
        for (int i = 0; i < leadingBits; ++i)
            stream.WriteBit(i % 2 == 0);
        stream.Write(int32_t(-123456));
        stream.Write(1.5f);
        stream.Write(uint64_t(0x0102030405060708ull));
        stream.Write(true);
        if (leadingBits == 0)
        {
            // Little-endian as in memory, no swapping.
            EXPECT_EQ(stream.GetData()[0], 0xC0);
            EXPECT_EQ(stream.GetData()[8], 0x08);
        }
        stream.IgnoreBits(uint32_t(leadingBits));
        int32_t i = 0;
        float f = 0;
        uint64_t u = 0;
        bool b = false;
        ASSERT_TRUE(stream.Read(i) && stream.Read(f) && stream.Read(u) && stream.Read(b));
        EXPECT_EQ(i, -123456);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(u, 0x0102030405060708ull);
        EXPECT_TRUE(b);
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    }
}

TEST(NetKitBitStream, ReadsPastTheEndFailAndLeaveTheValue)
{
    BitStream stream;
    stream.WriteField(5, 3);
    int32_t value = 77;
    EXPECT_FALSE(stream.Read(value));
    EXPECT_EQ(value, 77);
    uint32_t field = 0;
    EXPECT_FALSE(stream.ReadField(field, 4));
    EXPECT_TRUE(stream.ReadField(field, 3));
    EXPECT_EQ(field, 5u);
    bool bit = false;
    EXPECT_FALSE(stream.ReadBit(bit));
}

TEST(NetKitBitStream, AppendingAStreamCopiesItsUnreadBits)
{
    BitStream source;
    source.WriteBit(true);
    source.Write(uint16_t(0xBEEF));
    source.IgnoreBits(1);
    BitStream target;
    target.WriteField(3, 2);
    target.Write(source);
    ASSERT_EQ(target.GetNumberOfBitsUsed(), 18u);
    uint32_t two = 0;
    uint16_t word = 0;
    ASSERT_TRUE(target.ReadField(two, 2) && target.Read(word));
    EXPECT_EQ(two, 3u);
    EXPECT_EQ(word, 0xBEEF);
}

TEST(NetKitBitStream, StringsTravelWithTheirLengthAndRespectTheLimit)
{
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteCompressedString("hello world");
    stream.WriteCompressedString("");
    stream.IgnoreBits(1);
    std::string text = "unchanged";
    EXPECT_FALSE(stream.ReadCompressedString(text, 5));
    EXPECT_EQ(text, "unchanged");
    ASSERT_TRUE(stream.ReadCompressedString(text, 4096));
    EXPECT_EQ(text, "hello world");
    ASSERT_TRUE(stream.ReadCompressedString(text, 4096));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(stream.ReadCompressedString(text, 4096));
}

TEST(NetKitSystemAddress, TextStreamAndUnassignedForms)
{
    const SystemAddress address = SystemAddress::FromString("192.168.1.20", 25000);
    EXPECT_EQ(address.ToString(), "192.168.1.20:25000");
    EXPECT_EQ(address.ToString(false), "192.168.1.20");
    EXPECT_EQ(SystemAddress::FromString("10.0.0.1:99"), SystemAddress::FromString("10.0.0.1", 99));
    EXPECT_TRUE(SystemAddress::FromString("not an address").IsUnassigned());
    EXPECT_TRUE(SystemAddress().IsUnassigned());

    BitStream stream;
    address.Write(stream);
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 48u);
    // The address complemented, as it lies in memory, then the port.
    EXPECT_EQ(stream.GetData()[0], uint8_t(~192));
    EXPECT_EQ(stream.GetData()[3], uint8_t(~20));
    SystemAddress read;
    ASSERT_TRUE(read.Read(stream));
    EXPECT_EQ(read, address);
    EXPECT_FALSE(read.Read(stream));
}
