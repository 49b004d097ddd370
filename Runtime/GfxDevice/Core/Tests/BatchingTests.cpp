/*
 * Checks how shader channels are named and bound, and how small meshes are merged into one draw.
 * The batching tests that need a device follow one path: BeginDynamicBatching fixes the layout and
 * the room for vertices and indices, the following calls append transformed geometry, and
 * EndDynamicBatching closes the batch. They run on a NullGfxDevice, which records draws with their
 * vertex and index bytes, so the results can be read back and compared with values worked out by
 * hand. Each of these tests makes its own device, so the recorded draws and statistics come from
 * that test alone.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

// The first texture coordinate set has no number, and a number n from there on means channel 3 +
// n: texcoord2 is 3 + 2 = 5. TEXCOORD0 is therefore no alias of TEXCOORD, and TEXCOORD4 must fail,
// because 3 + 4 = 7 is already the tangent.
TEST(VertexChannels, ShaderChannelNamesAreFoundInAnyCase)
{
    const std::pair<const char*, int> cases[] = {
        {"VERTEX", 0}, {"normal", 1}, {"Color", 2}, {"TEXCOORD", 3}, {"texcoord2", 5}, {"TexCoord3", 6}, {"tangent", 7}, {"TEXCOORD0", -1}, {"TEXCOORD4", -1}, {"", -1},
    };
    for (const auto& [name, channel] : cases)
        EXPECT_EQ(FindShaderChannelName(name), channel) << name;
}

TEST(VertexChannels, BindingMapsMarkInputsAndChannels)
{
    ChannelBindingMap map;
    EXPECT_EQ(map.GetChannel(5), ChannelBindingMap::kNoChannel);
    map.Bind(kShaderChannelTexCoord0, 4);
    // A negative input marks the channel as used without tying it to an input: bit 7 appears in
    // the channel mask, while the input mask holds bit 4 alone.
    map.Bind(kShaderChannelTangent, -1);
    EXPECT_EQ(map.GetInputMask(), 1u << 4);
    EXPECT_EQ(map.GetChannelMask(), (1u << 3) | (1u << 7));
    EXPECT_EQ(map.GetChannel(4), kShaderChannelTexCoord0);
    map.Reset();
    EXPECT_EQ(map.GetInputMask() | map.GetChannelMask(), 0u);
    EXPECT_EQ(map.GetChannel(4), ChannelBindingMap::kNoChannel);
}

// The accepted cases sit exactly on a limit of 900 channel values, that is vertices times channels
// in the mask: 300 * 3 and 225 * 4. One more vertex (301 * 3 = 903) or one more channel (300 * 4 =
// 1200) is too much. The last case is tiny and fails only because it has no indices.
TEST(DynamicBatching, SmallMeshesQualify)
{
    struct Case
    {
        uint32_t vertices;
        uint32_t mask;
        bool hasIndices;
        bool expected;
    };
    const Case cases[] = {{300, 0x7, true, true}, {301, 0x7, true, false}, {300, 0xF, true, false}, {225, 0xF, true, true}, {10, 0x1, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CanDynamicBatchMesh(c.hasIndices, c.mask, c.vertices), c.expected) << c.vertices << " " << c.mask;
}

TEST(DynamicBatching, StripIndicesAreJoinedWithDegenerateTriangles)
{
    uint16_t destination[32] = {};
    const uint16_t first[5] = {0, 1, 2, 3, 4};
    const uint16_t second[4] = {0, 1, 2, 3};
    // Five indices come out as six: the last one is repeated to make the count even. A strip's
    // triangles alternate in winding, so an odd length would turn the next mesh's triangles round.
    const uint32_t written = CopyBatchIndices(destination, first, 5, 0, 0, true);
    EXPECT_EQ(written, 6u);
    // The second strip's vertices follow the first five, hence the offset of 5. Two joining
    // indices go in front, the 4 that ended the first strip and the 5 that starts this one, so
    // four source indices become six.
    const uint32_t joined = CopyBatchIndices(destination + written, second, 4, 0, 5, true);
    EXPECT_EQ(joined, 6u);
    // Each triangle over the join, from (3, 4, 4) to (5, 5, 6), repeats an index and covers no
    // area. The first real one of the second strip, (5, 6, 7), starts at position 8, which is
    // even, and so keeps its winding.
    const uint16_t expected[12] = {0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(destination[i], expected[i]) << i;
}

TEST(DynamicBatching, MeshesAreTransformedIntoOneDrawWithTheirStatistics)
{
    NullGfxDevice device;
    const float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    BatchVertexSource source;
    source.layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    source.streams[0] = reinterpret_cast<const uint8_t*>(positions);
    source.strides[0] = 12;
    VertexChannelLayout batchLayout;
    // The mask 1u asks for positions alone, three floats, so the batch's vertices are 12 bytes.
    const uint32_t stride = BuildBatchVertexLayout(source.layout, 1u, batchLayout);
    ASSERT_EQ(stride, 12u);
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    // The room is for 8 vertices and 12 indices, which the two quads below fill exactly.
    device.BeginDynamicBatching(&channels, 1u, stride, device.GetVertexDeclaration(batchLayout.channels), 8, 12, kPrimitiveTriangles);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    device.DynamicBatchMesh(Matrix4x4f(), &source, 0, 4, indices, 6, 0);
    device.DynamicBatchMesh(moved, &source, 0, 4, indices, 6, 0);
    device.EndDynamicBatching(0);
    // A failed ASSERT ends the test here, before the first draw is taken from a list that may be
    // empty.
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const NullDrawRecord& draw = device.GetDraws()[0];
    EXPECT_EQ(draw.ranges[0].indexCount, 12);
    uint16_t drawn[12];
    std::memcpy(drawn, draw.indexBytes.data() + draw.ranges[0].firstIndex, sizeof(drawn));
    // The second quad's indices are moved past the four vertices of the first: its first index 0
    // becomes 4 and its last index 3 becomes 7.
    EXPECT_EQ(drawn[6], 4);
    EXPECT_EQ(drawn[11], 7);
    float secondVertex[3];
    // Vertex 5 is the second quad's vertex 1, so x is 1 + 10 = 11. The bytes are copied out
    // because the recorded data is a plain byte array.
    std::memcpy(secondVertex, draw.vertexBytes.data() + 5 * 12, sizeof(secondVertex));
    EXPECT_EQ(secondVertex[0], 11.0f);
    const GfxDeviceStats::DrawCounters& counters = device.GetFrameStats().Draws();
    EXPECT_EQ(counters.dynamicBatches, 1);
    EXPECT_EQ(counters.dynamicBatchedObjects, 2);
    // Twelve indices make four triangles, two for each quad.
    EXPECT_EQ(counters.dynamicBatchedPrimitives, 4);
    EXPECT_EQ(counters.dynamicBatchedVertices, 8);
}

// A vertex of every kind of channel: transformed points, normalised normals, tangents whose sign
// is kept, a colour and a texture coordinate copied.
struct FullBatchVertex
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
    float tangent[4];
};

// Two meshes with the same content but different stream arrangements go into one batch. The second
// must come out like the first, which it can only do if it is read through its own offsets and
// strides.
TEST(DynamicBatching, EveryChannelIsTransformedOrCopiedAndEachMeshIsReadWithItsOwnLayout)
{
    NullGfxDevice device;
    const FullBatchVertex interleaved[2] = {{{1, 0, 0}, {0, 1, 0}, {10, 20, 30, 40}, {0.25f, 0.5f}, {1, 0, 0, -1}},
                                            {{0, 1, 0}, {1, 0, 0}, {50, 60, 70, 80}, {0.75f, 1.0f}, {0, 0, 1, 1}}};
    BatchVertexSource first;
    first.layout.channels[kShaderChannelVertex] = ChannelInfo{0, offsetof(FullBatchVertex, position), kChannelFormatFloat, 3};
    first.layout.channels[kShaderChannelNormal] = ChannelInfo{0, offsetof(FullBatchVertex, normal), kChannelFormatFloat, 3};
    first.layout.channels[kShaderChannelColor] = ChannelInfo{0, offsetof(FullBatchVertex, color), kChannelFormatColor, 4};
    first.layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, offsetof(FullBatchVertex, uv), kChannelFormatFloat, 2};
    first.layout.channels[kShaderChannelTangent] = ChannelInfo{0, offsetof(FullBatchVertex, tangent), kChannelFormatFloat, 4};
    first.streams[0] = reinterpret_cast<const uint8_t*>(interleaved);
    first.strides[0] = sizeof(FullBatchVertex);
    // The same vertices in two streams: positions alone, the rest after them.
    const float positions[2][3] = {{1, 0, 0}, {0, 1, 0}};
    struct Rest
    {
        float normal[3];
        uint8_t color[4];
        float uv[2];
        float tangent[4];
    } rest[2];
    // Copied field by field, because Rest has no position and its offsets differ from those of
    // FullBatchVertex.
    for (int i = 0; i < 2; ++i)
    {
        std::memcpy(rest[i].normal, interleaved[i].normal, sizeof(rest[i].normal));
        std::memcpy(rest[i].color, interleaved[i].color, sizeof(rest[i].color));
        std::memcpy(rest[i].uv, interleaved[i].uv, sizeof(rest[i].uv));
        std::memcpy(rest[i].tangent, interleaved[i].tangent, sizeof(rest[i].tangent));
    }
    BatchVertexSource second;
    second.layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    second.layout.channels[kShaderChannelNormal] = ChannelInfo{1, offsetof(Rest, normal), kChannelFormatFloat, 3};
    second.layout.channels[kShaderChannelColor] = ChannelInfo{1, offsetof(Rest, color), kChannelFormatColor, 4};
    second.layout.channels[kShaderChannelTexCoord0] = ChannelInfo{1, offsetof(Rest, uv), kChannelFormatFloat, 2};
    second.layout.channels[kShaderChannelTangent] = ChannelInfo{1, offsetof(Rest, tangent), kChannelFormatFloat, 4};
    second.streams[0] = reinterpret_cast<const uint8_t*>(positions);
    second.strides[0] = sizeof(positions[0]);
    second.streams[1] = reinterpret_cast<const uint8_t*>(rest);
    second.strides[1] = sizeof(Rest);

    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                          (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTangent);
    VertexChannelLayout batchLayout;
    // The batch's layout is built from the first mesh alone; the second mesh's data is still
    // written in this layout.
    const uint32_t stride = BuildBatchVertexLayout(first.layout, mask, batchLayout);
    // 12 for the position, 12 for the normal, 4 for the colour, 8 for the uv and 16 for the
    // tangent.
    ASSERT_EQ(stride, 52u);
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    // Scaled by 2 and turned a quarter about z: (x, y, z) -> (-2y, 2x, 2z), then moved by (5, 0, 0).
    Matrix4x4f matrix;
    // The elements run down the columns: [1] feeds x into y, [4] feeds y into x, and [12] is the
    // movement along x.
    matrix.SetIdentity();
    matrix[0] = 0;
    matrix[1] = 2;
    matrix[4] = -2;
    matrix[5] = 0;
    matrix[10] = 2;
    matrix[12] = 5;
    const uint16_t indices[3] = {0, 1, 1};
    device.BeginDynamicBatching(&channels, mask, stride, device.GetVertexDeclaration(batchLayout.channels), 8, 12, kPrimitiveTriangles);
    device.DynamicBatchMesh(matrix, &first, 0, 2, indices, 3, kBatchNormalizeNormals);
    // Takes one vertex starting at vertex 1, with the single index 1. A mesh whose range doesn't
    // start at 0 thus contributes only that range, and its vertex lands third in the batch.
    device.DynamicBatchMesh(matrix, &second, 1, 1, indices + 1, 1, kBatchNormalizeNormals);
    device.EndDynamicBatching(0);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const std::vector<uint8_t>& bytes = device.GetDraws()[0].vertexBytes;

    struct Expected
    {
        float position[3], normal[3];
        uint8_t color[4];
        float uv[2], tangent[4];
    };
    // The first mesh's two vertices, then the second mesh's vertex 1 (the first mesh's second).
    const Expected expected[3] = {{{5, 2, 0}, {-1, 0, 0}, {10, 20, 30, 40}, {0.25f, 0.5f}, {0, 2, 0, -1}},
                                  {{3, 0, 0}, {0, 1, 0}, {50, 60, 70, 80}, {0.75f, 1.0f}, {0, 0, 2, 1}},
                                  {{3, 0, 0}, {0, 1, 0}, {50, 60, 70, 80}, {0.75f, 1.0f}, {0, 0, 2, 1}}};
    ASSERT_GE(bytes.size(), 3 * size_t(stride));
    for (int vertex = 0; vertex < 3; ++vertex)
    {
        SCOPED_TRACE(vertex);
        const uint8_t* out = bytes.data() + vertex * stride;
        float position[3], normal[3], uv[2], tangent[4];
        uint8_t color[4];
        // Offsets come from the layout that was built, so the check holds for whatever order the
        // channels were placed in.
        std::memcpy(position, out + batchLayout.channels[kShaderChannelVertex].offset, sizeof(position));
        std::memcpy(normal, out + batchLayout.channels[kShaderChannelNormal].offset, sizeof(normal));
        std::memcpy(color, out + batchLayout.channels[kShaderChannelColor].offset, sizeof(color));
        std::memcpy(uv, out + batchLayout.channels[kShaderChannelTexCoord0].offset, sizeof(uv));
        std::memcpy(tangent, out + batchLayout.channels[kShaderChannelTangent].offset, sizeof(tangent));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(position[i], expected[vertex].position[i]);
            EXPECT_NEAR(normal[i], expected[vertex].normal[i], 1e-6f) << "normals come out of unit length";
        }
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(color[i], expected[vertex].color[i]);
            EXPECT_FLOAT_EQ(tangent[i], expected[vertex].tangent[i]) << "tangents are turned and scaled, their sign kept";
        }
        EXPECT_FLOAT_EQ(uv[0], expected[vertex].uv[0]);
        EXPECT_FLOAT_EQ(uv[1], expected[vertex].uv[1]);
    }
}

// Room is rounded up to a power of two: 100 vertices get 128 and 200 get 256, at 8 bytes each.
TEST(DefaultVertexStreams, GrowToPowersOfTwo)
{
    NullGfxDevice device;
    const VertexStreamSource first = device.GetDefaultVertexStream(0, 100);
    ASSERT_NE(first.buffer, nullptr);
    EXPECT_EQ(first.stride, 8u);
    EXPECT_EQ(first.buffer->size, 128u * 8u);
    // Read after the first request, whose own upload is thus already counted. The repeated request
    // must return the same buffer and leave the count where it is.
    const uint32_t uploads = uint32_t(device.GetFrameStats().Draws().vertexBufferUploads);
    EXPECT_EQ(device.GetDefaultVertexStream(0, 100).buffer, first.buffer);
    EXPECT_EQ(uint32_t(device.GetFrameStats().Draws().vertexBufferUploads), uploads);
    EXPECT_EQ(device.GetDefaultVertexStream(0, 200).buffer->size, 256u * 8u);
    const VertexStreamSource directions = device.GetDefaultVertexStream(1, 1);
    uint32_t words[2];
    // The null device's buffers keep their contents in ordinary memory, so the fill can be read
    // directly after the cast.
    std::memcpy(words, static_cast<NullVertexBuffer*>(directions.buffer)->data.data(), sizeof(words));
    EXPECT_EQ(words[0], 0xFF0000u);
    EXPECT_EQ(words[1], 0xFFu);
}

TEST(DynamicBatching, RawSpriteGeometryIsBakedWithItsColourIntoTheBatchLayout)
{
    // Position and uv records; a pass that reads normals: position, normal, colour, uv (36 bytes).
    NullGfxDevice device;
    // Five floats per corner: x, y, z, then u and v. Normal and colour are absent here and have to
    // be supplied while the batch is written.
    const float quad[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                                 (1u << kShaderChannelTexCoord0);
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    device.BeginDynamicBatching(&channels, channelMask, 36, nullptr, 8, 12, kPrimitiveTriangles);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    device.DynamicBatchRawGeometry(Matrix4x4f(), quad, 4, indices, 6, 0x11223344u);
    device.DynamicBatchRawGeometry(moved, quad, 4, indices, 6, 0xAABBCCDDu);
    device.EndDynamicBatching(2);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const NullDrawRecord& draw = device.GetDraws()[0];
    // Checked before the reads below, which go to fixed byte positions within these eight
    // vertices.
    ASSERT_GE(draw.vertexBytes.size(), 8u * 36u);
    EXPECT_EQ(draw.ranges[0].indexCount, 12);
    uint16_t drawn[12];
    std::memcpy(drawn, draw.indexBytes.data() + draw.ranges[0].firstIndex, sizeof(drawn));
    EXPECT_EQ(drawn[5], 3);
    EXPECT_EQ(drawn[11], 7);
    // Vertex 5: the second quad's second corner.
    const uint8_t* vertex = draw.vertexBytes.data() + 5 * 36;
    float position[3], normal[3], uv[2];
    uint32_t color;
    std::memcpy(position, vertex, 12);
    std::memcpy(normal, vertex + 12, 12);
    std::memcpy(&color, vertex + 24, 4);
    std::memcpy(uv, vertex + 28, 8);
    EXPECT_EQ(position[0], 11.0f);
    // The quad has no normals, so this one was filled in by the batching: it points along negative
    // z.
    EXPECT_EQ(normal[2], -1.0f);
    EXPECT_EQ(color, 0xAABBCCDDu);
    EXPECT_EQ(uv[0], 1.0f);
    // Vertex 0 belongs to the first quad and must still have that quad's colour, which shows that
    // the colour is taken per call and not per batch.
    std::memcpy(&color, draw.vertexBytes.data() + 24, 4);
    EXPECT_EQ(color, 0x11223344u);
}

// Geometry is taken whole or not at all, and one that is refused doesn't count in the statistics.
TEST(DynamicBatching, RawGeometryThatDoesNotFitTheBatchIsLeftOut)
{
    NullGfxDevice device;
    const float quad[4][5] = {};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ChannelBindingMap channels;
    // A stride that is not the sprite layout's, then a batch too small for a second quad.
    device.BeginDynamicBatching(&channels, 0x0D, 20, nullptr, 8, 12, kPrimitiveTriangles);
    // The mask 0x0D selects position, colour and the first uv, which need 12 + 4 + 8 = 24 bytes,
    // so a stride of 20 cannot hold them.
    device.DynamicBatchRawGeometry(Matrix4x4f(), quad, 4, indices, 6, 0);
    device.EndDynamicBatching(2);
    device.BeginDynamicBatching(&channels, 0x0D, 24, nullptr, 4, 6, kPrimitiveTriangles);
    device.DynamicBatchRawGeometry(Matrix4x4f(), quad, 4, indices, 6, 0);
    // The quad before it used up all 4 vertices and 6 indices.
    device.DynamicBatchRawGeometry(Matrix4x4f(), quad, 4, indices, 6, 0);
    device.EndDynamicBatching(2);
    const GfxDeviceStats::DrawCounters& counters = device.GetFrameStats().Draws();
    // The counters cover both batches: nothing from the first and one quad from the second.
    EXPECT_EQ(counters.dynamicBatchedObjects, 1);
    EXPECT_EQ(counters.dynamicBatchedVertices, 4);
}

TEST(DynamicBatching, RawGeometryWhoseIndicesLeaveItsVerticesIsLeftOut)
{
    NullGfxDevice device;
    const float quad[4][5] = {};
    const uint16_t good[6] = {0, 1, 2, 0, 2, 3};
    // With four vertices the valid indices are 0 to 3, so the last one is just out of range.
    const uint16_t bad[6] = {0, 1, 2, 0, 2, 4};
    ChannelBindingMap channels;
    // Room for 16 vertices and 24 indices is more than three quads need (12 and 18), so the middle
    // one can only be refused for its index.
    device.BeginDynamicBatching(&channels, 0x0D, 24, nullptr, 16, 24, kPrimitiveTriangles);
    device.DynamicBatchRawGeometry(Matrix4x4f(), quad, 4, good, 6, 0);
    device.DynamicBatchRawGeometry(Matrix4x4f(), quad, 4, bad, 6, 0);
    // A good quad after the refused one shows that the batch goes on, and that the refusal used up
    // no vertices: this quad's indices must be 4 to 7.
    device.DynamicBatchRawGeometry(Matrix4x4f(), quad, 4, good, 6, 0);
    device.EndDynamicBatching(2);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const NullDrawRecord& draw = device.GetDraws()[0];
    ASSERT_EQ(draw.ranges[0].indexCount, 12);
    uint16_t drawn[12];
    std::memcpy(drawn, draw.indexBytes.data() + draw.ranges[0].firstIndex, sizeof(drawn));
    for (uint16_t index : drawn)
        EXPECT_LT(index, 8) << "an index reaches past the batch's vertices";
    EXPECT_EQ(device.GetFrameStats().Draws().dynamicBatchedObjects, 2);
}
