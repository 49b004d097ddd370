/*
 * Checks how VertexData lays channels out in memory and how vertex data is converted between
 * formats. The layout tests call Resize through LayOut and compare offsets, strides and block
 * sizes with values worked out by hand. The conversion tests wrap caller-owned arrays in
 * single-channel views, copy from one view to another and read the result straight from the array.
 * The remaining tests cover byte swapping, default values, copying a subset of channels and the
 * free functions that build layouts from masks.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Graphics/Meshes/VertexData.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
constexpr uint32_t kPositionNormalColorUV = 0x0F;

void LayOut(VertexData& data, uint32_t count, uint32_t channels, const uint32_t* masks = kStreamMasksSingleStream,
            const ChannelFormat* formats = kDefaultChannelFormats)
{
    data.Resize(count, channels, 0, masks, formats);
}

// A one-channel block of floats over the caller's values.
void ViewFloats(VertexData& view, std::vector<float>& values, uint32_t count, int channel, int dimension)
{
    // The view works on the vector's own memory: copying into it changes the vector. The vector
    // must therefore outlive the view and must not be resized while the view is in use.
    view.InitSingleChannelView(values.data(), count, channel, ChannelFormat{kChannelFormatFloat, static_cast<uint8_t>(dimension)});
}

float FloatAt(const VertexData& data, int channel, uint32_t vertex, int component)
{
    // Component offsets assume 4-byte floats, so the channel must be in float format. The copy
    // through memcpy avoids any alignment or aliasing assumption about the byte block.
    float value;
    std::memcpy(&value, data.MakeStrideIterator(channel, vertex).pointer + 4 * component, 4);
    return value;
}
} // namespace

TEST(VertexDataLayout, OneStreamInterleavesInChannelOrder)
{
    VertexData data;
    LayOut(data, 10, kPositionNormalColorUV);
    // Float3 position and float3 normal take 12 bytes each, the colour 4 and the float2 texture
    // coordinate 8, which gives a stride of 36 and 360 bytes for ten vertices.
    const uint8_t expectedOffsets[4] = {0, 12, 24, 28};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(data.GetChannel(c).stream, 0) << c;
        EXPECT_EQ(data.GetChannel(c).offset, expectedOffsets[c]) << c;
    }
    EXPECT_EQ(data.GetStream(0).stride, 36);
    EXPECT_EQ(data.GetStream(0).channelMask, kPositionNormalColorUV);
    EXPECT_EQ(data.GetDataSize(), 360u);
    EXPECT_EQ(data.GetVertexSize(), 36u);
    EXPECT_EQ(data.GetChannelMask(), kPositionNormalColorUV);
    ASSERT_NE(data.GetDataPtr(), nullptr);
    // The block is zeroed, spare bytes included.
    for (uint32_t i = 0; i < data.GetDataSize() + 16; ++i)
        ASSERT_EQ(data.GetDataPtr()[i], 0) << i;
}

TEST(VertexDataLayout, SplitStreamsStartOnSixteenByteBoundaries)
{
    struct Case
    {
        uint32_t channels;
        uint32_t count;
        uint8_t stride0;
        uint8_t stride1;
        // The end of stream 0 rounded up to a multiple of 16: 3 * 24 = 72 becomes 80, 5 * 24 = 120
        // becomes 128.
        uint32_t stream1Offset;
        // Stream 1 is not rounded at its end: 80 + 3 * 12 = 116.
        uint32_t dataSize;
    };
    // Position + normal + colour + uv0; with tangent the first stream grows to 40.
    const Case cases[] = {{0x0F, 3, 24, 12, 80, 116}, {0x0F, 5, 24, 12, 128, 188}, {0x8F, 3, 40, 12, 128, 164}};
    for (const Case& c : cases)
    {
        VertexData data;
        LayOut(data, c.count, c.channels, kStreamMasksSplit);
        EXPECT_EQ(data.GetStream(0).stride, c.stride0);
        EXPECT_EQ(data.GetStream(1).stride, c.stride1);
        EXPECT_EQ(data.GetStream(0).offset, 0u);
        EXPECT_EQ(data.GetStream(1).offset, c.stream1Offset);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_EQ(data.GetChannel(kShaderChannelColor).stream, 1);
        // Offsets are relative to the start of a vertex in the channel's own stream, so they begin
        // again at 0 in stream 1.
        EXPECT_EQ(data.GetChannel(kShaderChannelColor).offset, 0);
        EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).offset, 4);
    }
}

TEST(VertexDataLayout, EmptyBlockHasNoDataAndNullIterators)
{
    VertexData data;
    LayOut(data, 0, kPositionNormalColorUV);
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_EQ(data.GetChannel(kShaderChannelNormal).dimension, 3) << "the layout is still described";
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const StrideIterator it = data.MakeStrideIterator(c, 0);
        EXPECT_EQ(it.pointer, nullptr);
        // The stride is 1 even for channels that the layout describes, so an iterator over an
        // empty block carries no layout information.
        EXPECT_EQ(it.stride, 1u);
    }
}

TEST(VertexDataLayout, ResizeInPlaceKeepsBytesAndZeroesTheNewOnes)
{
    VertexData data;
    LayOut(data, 2, 1u << kShaderChannelVertex);
    // A pattern other than zero tells kept bytes apart from bytes cleared by the second Resize.
    std::memset(data.GetDataPtr(), 0xAB, data.GetDataSize());
    LayOut(data, 4, 1u << kShaderChannelVertex);
    ASSERT_EQ(data.GetDataSize(), 48u);
    // Two float3 positions fill the first 24 bytes; the format and the stride stay the same, so
    // they do not move.
    for (uint32_t i = 0; i < 24; ++i)
        ASSERT_EQ(data.GetDataPtr()[i], 0xAB) << i;
    // The range runs 16 bytes past the data size, because the spare bytes behind the grown block
    // must be zero as well.
    for (uint32_t i = 24; i < 48 + 16; ++i)
        ASSERT_EQ(data.GetDataPtr()[i], 0) << i;
}

TEST(VertexDataLayout, FormatChangeRepacksThroughConversion)
{
    VertexData data;
    LayOut(data, 2, 1u << kShaderChannelColor);
    data.GetDataPtr()[0] = 255;
    data.GetDataPtr()[1] = 0;
    data.GetDataPtr()[2] = 128;
    data.GetDataPtr()[3] = 51;
    ChannelFormat formats[kShaderChannelCount];
    // Resize takes formats for the whole channel table, so the defaults are copied first and just
    // the colour entry is replaced.
    std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
    formats[kShaderChannelColor] = ChannelFormat{kChannelFormatFloat, 4};
    // Same count and channel, but the stride goes from 4 to 16 bytes, so the old values have to be
    // converted into a new arrangement rather than kept in place.
    data.Resize(2, 1u << kShaderChannelColor, 0, kStreamMasksSingleStream, formats);
    EXPECT_EQ(data.GetStream(0).stride, 16);
    EXPECT_FLOAT_EQ(FloatAt(data, kShaderChannelColor, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(data, kShaderChannelColor, 0, 1), 0.0f);
    // Bytes are divided by 255: 128 / 255 is about 0.50196, and 51 / 255 is 0.2.
    EXPECT_NEAR(FloatAt(data, kShaderChannelColor, 0, 2), 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(FloatAt(data, kShaderChannelColor, 0, 3), 0.2f);
}

TEST(VertexDataConversion, FloatToBytesClampsAndRounds)
{
    struct Case
    {
        int format;
        float value;
        uint8_t expected;
    };
    // Colours scale by 255 and signed bytes by 127, clamped and then rounded to nearest: 0.5 gives
    // 127.5 and so 128, or 63.5 and so 64, while 0.004 * 127 = 0.508 gives 1. The signed lower
    // bound is -127, not -128, so -3 and -1 end up at the same byte.
    const Case cases[] = {
        {kChannelFormatColor, 1.2f, 255}, {kChannelFormatColor, -0.1f, 0}, {kChannelFormatColor, 0.5f, 128},
        {kChannelFormatColor, 1.0f, 255}, {kChannelFormatByte, -1.0f, static_cast<uint8_t>(-127)},
        {kChannelFormatByte, 0.004f, 1}, {kChannelFormatByte, 2.0f, 127}, {kChannelFormatByte, -3.0f, static_cast<uint8_t>(-127)},
        {kChannelFormatByte, 0.5f, 64},
    };
    for (const Case& c : cases)
    {
        std::vector<float> source = {c.value, 0.0f, 0.0f, 0.0f};
        VertexData view;
        ViewFloats(view, source, 1, kShaderChannelColor, 4);
        // The filler 9 is none of the expected results, so a conversion that writes nothing fails
        // the check.
        uint8_t bytes[4] = {9, 9, 9, 9};
        VertexData destination;
        destination.InitSingleChannelView(bytes, 1, kShaderChannelColor, ChannelFormat{static_cast<uint8_t>(c.format), 4});
        CopyVertexDataChannels(1, 1u << kShaderChannelColor, view, destination);
        EXPECT_EQ(bytes[0], c.expected) << c.format << " " << c.value;
    }
}

TEST(VertexDataConversion, ToFloatFromHalvesBytesAndSignedBytes)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> bytes;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Halves are listed low byte first: 0x3C00 is 1, 0x8000 is negative zero, 0x7C00 is infinity
    // and 0x0001 is the smallest subnormal, 2 to the power -24. The results are compared exactly,
    // so the signed-byte case spells out the factor that the conversion has to use.
    const Case cases[] = {
        {kChannelFormatFloat16, {0x00, 0x3C}, 1.0f},        {kChannelFormatFloat16, {0x00, 0x80}, -0.0f},
        {kChannelFormatFloat16, {0x00, 0x7C}, inf},         {kChannelFormatFloat16, {0x01, 0x00}, std::ldexp(1.0f, -24)},
        {kChannelFormatColor, {255}, 1.0f},                 {kChannelFormatColor, {128}, 128.0f / 255.0f},
        {kChannelFormatByte, {static_cast<uint8_t>(-127)}, -127.0f * 0.007874016f},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> source = c.bytes;
        VertexData sourceView;
        sourceView.InitSingleChannelView(source.data(), 1, kShaderChannelNormal, ChannelFormat{static_cast<uint8_t>(c.format), 1});
        std::vector<float> out = {7.0f};
        VertexData destination;
        ViewFloats(destination, out, 1, kShaderChannelNormal, 1);
        CopyVertexDataChannels(1, 1u << kShaderChannelNormal, sourceView, destination);
        EXPECT_EQ(out[0], c.expected) << c.format;
        // Negative zero compares equal to zero, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(out[0]), std::signbit(c.expected)) << c.format;
    }
}

TEST(VertexDataConversion, DimensionsAreCutOrZeroFilled)
{
    std::vector<float> three = {1, 2, 3, 4, 5, 6};
    std::vector<float> two(4, 9.0f);
    VertexData source;
    VertexData destination;
    ViewFloats(source, three, 2, kShaderChannelTexCoord0, 3);
    ViewFloats(destination, two, 2, kShaderChannelTexCoord0, 2);
    CopyVertexDataChannels(2, 1u << kShaderChannelTexCoord0, source, destination);
    // The third component of each vertex is skipped, not shifted into the next one: 3 and 6 are
    // missing.
    EXPECT_EQ(two, (std::vector<float>{1, 2, 4, 5}));

    std::vector<float> four(8, 9.0f);
    VertexData wide;
    // The first copy's output is the input here, so this half depends on the one above. The same
    // view object is simply pointed at other data.
    ViewFloats(source, two, 2, kShaderChannelTexCoord0, 2);
    ViewFloats(wide, four, 2, kShaderChannelTexCoord0, 4);
    CopyVertexDataChannels(2, 1u << kShaderChannelTexCoord0, source, wide);
    // Missing components become 0, including the fourth one; no 1 is put into w.
    EXPECT_EQ(four, (std::vector<float>{1, 2, 0, 0, 4, 5, 0, 0}));
}

TEST(VertexDataConversion, UnsupportedPairLogsOncePerChannelAndLeavesTheDestination)
{
    // Colour bytes to halves and halves to signed bytes: neither pair converts.
    uint8_t source[3 * 8] = {};
    uint8_t destination[3 * 8];
    std::memset(destination, 0x5A, sizeof(destination));
    ChannelInfo sourceChannels[kShaderChannelCount] = {};
    ChannelInfo destinationChannels[kShaderChannelCount] = {};
    // The fields are stream, offset, format and dimension. Both layouts use 4 bytes per channel,
    // so one stream description with a stride of 8 serves the source and the destination.
    sourceChannels[kShaderChannelColor] = ChannelInfo{0, 0, kChannelFormatColor, 4};
    sourceChannels[kShaderChannelTexCoord0] = ChannelInfo{0, 4, kChannelFormatFloat16, 2};
    destinationChannels[kShaderChannelColor] = ChannelInfo{0, 0, kChannelFormatFloat16, 2};
    destinationChannels[kShaderChannelTexCoord0] = ChannelInfo{0, 4, kChannelFormatByte, 4};
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    streams[0].stride = 8;
    LogCapture capture;
    CopyVertexChannels(3, streams[0].channelMask, streams, sourceChannels, source, streams, destinationChannels, destination);
    // Two channels over three vertices give two messages, not six: the pair is rejected once per
    // channel, before any vertex is visited.
    EXPECT_EQ(capture.Count("Unsupported conversion of vertex formats"), 2);
    for (uint8_t byte : destination)
        ASSERT_EQ(byte, 0x5A);
}

TEST(VertexDataBlock, SwapEndianReversesFloatsAndHalvesOnly)
{
    VertexData data;
    ChannelFormat formats[kShaderChannelCount];
    std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
    // Two halves make this channel 4 bytes, so a vertex is 12 + 4 + 4 = 20 bytes.
    formats[kShaderChannelTexCoord0] = ChannelFormat{kChannelFormatFloat16, 2};
    data.Resize(1, (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0), 0,
                kStreamMasksSingleStream, formats);
    uint8_t* bytes = data.GetDataPtr();
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    data.SwapEndianData();
    // The floats reverse in groups of four, the colour bytes 12 to 15 stay put, and the halves
    // swap in pairs: 16 17 18 19 becomes 17 16 19 18.
    const uint8_t expected[20] = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 12, 13, 14, 15, 17, 16, 19, 18};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 20), std::vector<uint8_t>(expected, expected + 20));
}

TEST(VertexDataBlock, CopyWithChannelsAndDefaults)
{
    VertexData data;
    LayOut(data, 3, kPositionNormalColorUV, kStreamMasksSplit);
    // The arguments are a first vertex and a count, so vertices 1 and 2 are filled. Vertex 0 keeps
    // the zeros from Resize, which is how the range is told apart.
    data.FillDefaultChannelData(1, 2, kPositionNormalColorUV);
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelColor, 0).pointer[0], 0) << "vertex 0 is outside the range";
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelColor, 1).pointer[0], 0xFF);
    EXPECT_EQ(data.MakeStrideIterator(kShaderChannelColor, 2).pointer[3], 0xFF);
    EXPECT_EQ(FloatAt(data, kShaderChannelNormal, 2, 0), 0.0f);
    // Written after the fill, because the fill covers the position of vertex 2 too.
    float x = 4.5f;
    std::memcpy(data.MakeStrideIterator(kShaderChannelVertex, 2).pointer, &x, 4);

    VertexData copy;
    copy.CopyWithChannels(data, (1u << kShaderChannelVertex) | (1u << kShaderChannelColor));
    EXPECT_EQ(copy.GetChannelMask(), (1u << kShaderChannelVertex) | (1u << kShaderChannelColor));
    // With the normal and the texture coordinate gone, both streams close up: 24 shrinks to 12 and
    // 12 shrinks to 4.
    EXPECT_EQ(copy.GetStream(0).stride, 12);
    EXPECT_EQ(copy.GetStream(1).stride, 4) << "the source's stream masks are kept";
    EXPECT_EQ(FloatAt(copy, kShaderChannelVertex, 2, 0), 4.5f);
    EXPECT_EQ(copy.MakeStrideIterator(kShaderChannelColor, 1).pointer[0], 0xFF);
}

TEST(VertexDataHelpers, OffsetsAndLayoutsFromMasks)
{
    uint8_t offsets[kShaderChannelCount] = {};
    // Mask 0x8B selects channels 0, 1, 3 and 7: 12 + 12 + 8 + 16 = 48. The tangent follows the
    // first three at 32, and the unselected colour takes no space.
    EXPECT_EQ(ComputeChannelOffsets(0x8B, kDefaultChannelFormats, offsets), 48u);
    EXPECT_EQ(offsets[kShaderChannelTangent], 32);
    // The offset array is optional; a caller that needs just the vertex size passes null.
    EXPECT_EQ(ComputeChannelOffsets(0x8B, kDefaultChannelFormats, nullptr), 48u);

    ChannelInfo channels[kShaderChannelCount] = {};
    EXPECT_EQ(BuildDefaultChannelLayout(0, kDefaultChannelFormats, channels), 0u);
    ChannelFormat halves[kShaderChannelCount];
    for (ChannelFormat& format : halves)
        format = ChannelFormat{kChannelFormatFloat16, 4};
    // The union of both masks, each channel from A when A has it.
    EXPECT_EQ(BuildChannelLayoutFromTwoSources(0x01, halves, 0x03, kDefaultChannelFormats, channels), 8u + 12u);
    EXPECT_EQ(channels[0].format, kChannelFormatFloat16);
    EXPECT_EQ(channels[1].format, kChannelFormatFloat);
    // The second channel starts after the four halves of channel 0, so its offset reflects A's
    // format and not the 12 bytes of the default one.
    EXPECT_EQ(channels[1].offset, 8);
    EXPECT_EQ(GetChannelFormatComponentSize(4), 4);
    // An unknown format code yields size 0 instead of failing.
    EXPECT_EQ(GetChannelFormatComponentSize(5), 0);
}
