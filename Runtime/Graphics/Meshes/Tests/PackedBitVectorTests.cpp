/*
 * Packs integers and floats into bit streams, unpacks them again and compares the stored bytes,
 * the header fields and the decoded values. Integer packing derives its bit width from the largest
 * value, while float packing stores a start, a range and quantised steps at a requested width.
 * Round trips begin with a pack call; the last test instead fills the fields by hand with
 * pseudo-random bytes and holds the unpackers against a reader that takes one bit at a time.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Graphics/Meshes/PackedBitVector.h"

namespace
{
std::vector<uint8_t> DataOf(const dynamic_array<uint8_t>& data)
{
    return std::vector<uint8_t>(data.begin(), data.end());
}
} // namespace

TEST(PackedBitVector, IntegersPackLowestBitFirst)
{
    struct Case
    {
        std::vector<uint32_t> values;
        uint8_t bitSize;
        std::vector<uint8_t> data;
    };
    // The largest value sets the width, so 7 gives 3 bits. For 5, 1, 7 the stream is 5 + (1 << 3)
    // + (7 << 6) = 0x1CD: the low byte 0xCD comes first and the ninth bit spills into 0x01. Byte
    // counts round up even when the last bits are zero: 256 and 1 take 18 bits, hence three bytes.
    const Case cases[] = {
        {{5, 1, 7}, 3, {0xCD, 0x01}},
        {{0, 5, 3}, 3, {0xE8, 0x00}},
        {{0, 0, 0}, 0, {}},
        {{}, 0, {}},
        {{255}, 8, {0xFF}},
        {{256, 1}, 9, {0x00, 0x03, 0x00}},
        {{0xFFFFFFFFu, 1}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        PackedIntVector vector;
        vector.PackInts(c.values.data(), static_cast<uint32_t>(c.values.size()));
        EXPECT_EQ(vector.m_NumItems, c.values.size());
        EXPECT_EQ(vector.m_BitSize, c.bitSize);
        EXPECT_EQ(DataOf(vector.m_Data), c.data);
        EXPECT_TRUE(vector.HasCompleteData());
        // The filler 99 differs from the expected values, so an item that unpacking skipped would
        // show, also at width zero where there is no data to read.
        std::vector<uint32_t> back(c.values.size(), 99);
        vector.UnpackInts(back.data());
        EXPECT_EQ(back, c.values);
    }
    EXPECT_EQ(BitLengthOfValue(2), 2);
    EXPECT_EQ(BitLengthOfValue(3), 2);
}

TEST(PackedBitVector, SixteenBitValuesAndManyZeros)
{
    // 40000 lies between 32768 and 65535, so it needs the full 16 bits and would come back wrong
    // through a signed or narrower path.
    const std::vector<uint16_t> values = {1, 40000, 7};
    PackedIntVector vector;
    vector.PackInts(values.data(), 3);
    EXPECT_EQ(vector.m_BitSize, 16);
    std::vector<uint16_t> back(3);
    vector.UnpackInts(back.data());
    EXPECT_EQ(back, values);

    const std::vector<uint32_t> zeros(1000, 0);
    PackedIntVector empty;
    empty.PackInts(zeros.data(), 1000);
    EXPECT_TRUE(empty.m_Data.empty());
    std::vector<uint32_t> out(1000, 5);
    empty.UnpackInts(out.data());
    EXPECT_EQ(out, zeros);
}

TEST(PackedBitVector, FloatsQuantiseBetweenStartAndRange)
{
    const float values[3] = {1.0f, 2.0f, 3.0f};
    PackedFloatVector vector;
    // One component, stride 4, three elements, two bits. The highest step is 3, so 2.0 lies at 0.5
    // * 3 = 1.5 and rounds up to 2. The steps 0, 2, 3 pack to (2 << 2) + (3 << 4) = 0x38, and step
    // 2 decodes to 1 + 2 * 2 / 3 = 2.3333.
    vector.PackFloats(values, 1, 4, 3, 2, false);
    EXPECT_EQ(vector.m_Range, 2.0f);
    EXPECT_EQ(vector.m_Start, 1.0f);
    EXPECT_EQ(vector.m_BitSize, 2);
    EXPECT_EQ(DataOf(vector.m_Data), std::vector<uint8_t>{0x38});
    float back[3] = {};
    // An element count of -1 unpacks up to the last item.
    vector.UnpackFloats(back, 1, 4, 0, -1);
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_FLOAT_EQ(back[1], 2.3333333f);
    EXPECT_EQ(back[2], 3.0f);

    const float spread[3] = {1.0f, 3.0f, 2.0f};
    PackedFloatVector eight;
    // The middle value lands on 127.5 and is stored as 128, so it decodes slightly above 2.0.
    eight.PackFloats(spread, 1, 4, 3, 8, false);
    EXPECT_EQ(DataOf(eight.m_Data), (std::vector<uint8_t>{0, 255, 128}));
    float decoded[3] = {};
    eight.UnpackFloats(decoded, 1, 4, 0, 3);
    EXPECT_EQ(decoded[2], static_cast<float>(1.0 + 128.0 * 2.0 / 255.0));
    // From item 1 on, one element.
    float one = 0.0f;
    eight.UnpackFloats(&one, 1, 4, 1, 1);
    EXPECT_EQ(one, 3.0f);
}

TEST(PackedBitVector, EqualValuesAndEmptyInputsTakeNoBits)
{
    const float same[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    PackedFloatVector vector;
    // Two elements of two components make four items. With a range of zero the start alone
    // restores them, so the requested 16 bits drop to none.
    vector.PackFloats(same, 2, 8, 2, 16, false);
    EXPECT_EQ(vector.m_BitSize, 0);
    EXPECT_TRUE(vector.m_Data.empty());
    float back[4] = {};
    vector.UnpackFloats(back, 2, 8, 0, -1);
    for (float value : back)
        EXPECT_EQ(value, 0.5f);

    PackedFloatVector empty;
    // With no elements the minimum and maximum keep their starting infinities, which gives the
    // negative infinite range. The requested width stays at 16 here, unlike for equal values.
    empty.PackFloats(same, 3, 12, 0, 16, false);
    EXPECT_EQ(empty.m_NumItems, 0u);
    EXPECT_TRUE(empty.m_Data.empty());
    EXPECT_EQ(empty.m_Start, std::numeric_limits<float>::infinity());
    EXPECT_EQ(empty.m_Range, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(empty.m_BitSize, 16);
}

TEST(PackedBitVector, RangeAdjustedBitSizesStayWithinZeroAndThirtyTwo)
{
    struct Case
    {
        float range;
        int bits;
        int expected;
    };
    // The range shifts the requested width: 3.0 raises 10 bits to 12 and 0.25 lowers them to 8. A
    // range of 1/1024 would take ten bits from eight, so the result stops at zero.
    const Case cases[] = {{3.0f, 10, 12}, {0.25f, 10, 8}, {70000.0f, 16, 32}, {1.0f / 1024.0f, 8, 0}};
    for (const Case& c : cases)
    {
        const float values[2] = {0.0f, c.range};
        PackedFloatVector vector;
        vector.PackFloats(values, 1, 4, 2, c.bits, true);
        EXPECT_EQ(vector.m_BitSize, c.expected) << c.range;
        float back[2] = {};
        vector.UnpackFloats(back, 1, 4, 0, -1);
        EXPECT_EQ(back[0], 0.0f);
        // At width zero nothing but the start is stored, so the second value cannot be recovered.
        if (c.expected > 0)
        {
            EXPECT_FLOAT_EQ(back[1], c.range) << c.range;
        }
    }
}

TEST(PackedBitVector, ShortBitDataIsReportedIncomplete)
{
    const uint32_t values[4] = {1, 2, 3, 4};
    PackedIntVector vector;
    vector.PackInts(values, 4);
    // Four values of 3 bits need 12 bits, or two bytes; one is left.
    vector.m_Data.pop_back();
    EXPECT_FALSE(vector.HasCompleteData());
    PackedFloatVector floats;
    floats.m_NumItems = 1;
    // One 33-bit item would fit the eight bytes below, so it is the width above 32 that makes the
    // data count as incomplete.
    floats.m_BitSize = 33;
    floats.m_Data.resize_initialized(8, 0);
    EXPECT_FALSE(floats.HasCompleteData());
}

TEST(PackedBitVector, NaNPacksAsTheStart)
{
    const float values[3] = {std::numeric_limits<float>::quiet_NaN(), 1.0f, 3.0f};
    PackedFloatVector vector;
    // The exact 3.0 at the end shows that the NaN does not disturb the range found from the other
    // two values.
    vector.PackFloats(values, 1, 4, 3, 8, true);
    float back[3] = {};
    vector.UnpackFloats(back, 1, 4, 0, -1);
    EXPECT_EQ(back[0], vector.m_Start);
    EXPECT_EQ(back[2], 3.0f);
    const float infinite[2] = {0.0f, std::numeric_limits<float>::infinity()};
    PackedFloatVector wide;
    wide.PackFloats(infinite, 1, 4, 2, 8, true);
    EXPECT_EQ(wide.m_BitSize, 32) << "an infinite range asks for every bit";
}

namespace
{
// Bit k of the stream is bit k mod 8 of byte k / 8: the value at item read one bit at a time.
uint32_t ReferencePackedValue(const std::vector<uint8_t>& data, int bits, uint64_t item)
{
    uint32_t value = 0;
    for (int b = 0; b < bits; ++b)
    {
        // An item may straddle bytes: item 2 at 3 bits covers stream bits 6, 7 and 8, the last one
        // in byte 1.
        const uint64_t bit = item * static_cast<uint64_t>(bits) + static_cast<uint64_t>(b);
        if ((data[bit / 8] >> (bit % 8)) & 1u)
            value |= 1u << b;
    }
    return value;
}
} // namespace

TEST(PackedBitVector, EveryBitSizeUnpacksEveryItemFromAnyStartAsTheBitStreamReadsBitByBit)
{
    // Item counts that end inside a group of eight, on one and far past the first group.
    for (int bits = 1; bits <= 32; ++bits)
    {
        for (uint32_t items : {1u, 7u, 8u, 9u, 61u, 2050u})
        {
            PackedIntVector vector;
            vector.m_NumItems = items;
            vector.m_BitSize = static_cast<uint8_t>(bits);
            vector.m_Data.resize_initialized((static_cast<uint64_t>(items) * bits + 7) / 8, 0);
            // Each pair of width and count gets its own repeatable byte sequence. The top byte is
            // taken below because the low bits of such a generator repeat after short periods.
            uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(bits) + items;
            for (uint8_t& byte : vector.m_Data)
            {
                seed = seed * 1664525u + 1013904223u;
                byte = static_cast<uint8_t>(seed >> 24);
            }
            const std::vector<uint8_t> data = DataOf(vector.m_Data);
            std::vector<uint32_t> ints(items);
            vector.UnpackInts(ints.data());
            std::vector<uint16_t> shorts(items);
            // The 16-bit form keeps the low half of items wider than 16 bits.
            vector.UnpackInts(shorts.data());
            for (uint32_t i = 0; i < items; ++i)
            {
                ASSERT_EQ(ints[i], ReferencePackedValue(data, bits, i)) << bits << " bits, item " << i << " of " << items;
                ASSERT_EQ(shorts[i], static_cast<uint16_t>(ints[i])) << bits << " bits, item " << i;
            }

            // The float form over the same bits, from each start within a group, two components
            // an element, packed and at a wider stride.
            PackedFloatVector floats;
            floats.m_NumItems = items;
            floats.m_BitSize = static_cast<uint8_t>(bits);
            floats.m_Start = -3.5f;
            floats.m_Range = 10.25f;
            floats.m_Data = vector.m_Data;
            const double step = 10.25 / static_cast<double>(bits == 32 ? 0xFFFFFFFFull : (uint64_t(1) << bits) - 1);
            // First items 0 to 8 cover each position in a group of eight and the start of the
            // next. A single item cannot fill a two-component element, so that count skips the
            // float check.
            for (uint32_t first = 0; first < 9 && first + 2 <= items; ++first)
            {
                const uint32_t elements = (items - first) / 2;
                for (uint32_t stride : {8u, 12u})
                {
                    std::vector<float> out(elements * stride / 4 + 1, 99.0f);
                    floats.UnpackFloats(out.data(), 2, stride, first, static_cast<int32_t>(elements));
                    for (uint32_t e = 0; e < elements; ++e)
                    {
                        for (uint32_t c = 0; c < 2; ++c)
                        {
                            const uint64_t item = first + e * 2 + c;
                            // The sum is formed in double and narrowed once, and the comparison is
                            // exact.
                            const float expected = static_cast<float>(step * ReferencePackedValue(data, bits, item) + -3.5);
                            ASSERT_EQ(out[e * stride / 4 + c], expected) << bits << " bits, first " << first << ", stride " << stride << ", item " << item;
                        }
                        if (stride == 12u)
                        {
                            ASSERT_EQ(out[e * 3 + 2], 99.0f) << "the gap of the stride stays untouched";
                        }
                    }
                }
            }
        }
    }
}
