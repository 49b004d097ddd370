/*
 * Drives the immediate-mode calls (begin, attributes, vertices, end) on a null device and inspects
 * the draws it recorded. Vertices gather in a chunk that is drawn when full or at the end, each
 * carrying the attributes current when it was added. Tests often store the vertex number in x, so
 * that the recorded bytes show which vertex landed where. One global cap selects how the vertices
 * reach the device, which is why the fixture resets the caps around each test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ImmediateMode.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
// Copies one vertex out of the recorded bytes. This relies on the draw using the full vertex
// struct as its stride, the 88 bytes checked below, and the index must lie within the draw.
ImmediateModeVertex ReadImmediateVertex(const NullDrawRecord& draw, int index)
{
    ImmediateModeVertex vertex;
    std::memcpy(&vertex, draw.vertexBytes.data() + size_t(index) * sizeof(vertex), sizeof(vertex));
    return vertex;
}

class ImmediateModeTest : public testing::Test
{
protected:
    void SetUp() override { gGraphicsCaps.ResetToDefaults(); }
    void TearDown() override { gGraphicsCaps.ResetToDefaults(); }
};
}

TEST_F(ImmediateModeTest, ChunksOfSevenHundredSixtyEightVerticesFlushByType)
{
    struct Case
    {
        int type;
        int vertices;
        std::vector<int> drawnVertexCounts;
        std::vector<int> primitives;
    };
    // A chunk holds 768 vertices. Of 769 triangle vertices the last one is left alone after the
    // flush and draws nothing. The strip of 1000 repeats two vertices in its second chunk, so 232
    // + 2 = 234 are drawn there, and 766 + 232 = 998 triangles match an unbroken strip. Two
    // vertices make no triangle, so no draw is issued.
    const Case cases[] = {
        {kPrimitiveTriangles, 769, {768}, {256}},
        {kPrimitiveTriangleStrip, 1000, {768, 234}, {766, 232}},
        {kPrimitiveLines, 10, {10}, {5}},
        {kPrimitiveTriangles, 2, {}, {}},
    };
    for (const Case& c : cases)
    {
        NullGfxDevice device;
        device.ImmediateBegin(c.type, nullptr);
        for (int i = 0; i < c.vertices; ++i)
            device.ImmediateVertex(float(i), 0.0f, 0.0f);
        device.ImmediateEnd();
        ASSERT_EQ(device.GetDraws().size(), c.drawnVertexCounts.size()) << c.type << " " << c.vertices;
        for (size_t i = 0; i < c.drawnVertexCounts.size(); ++i)
        {
            const DrawBuffersRange& range = device.GetDraws()[i].ranges.at(0);
            EXPECT_EQ(range.vertexCount, c.drawnVertexCounts[i]);
            EXPECT_EQ(range.topology, c.type);
            EXPECT_EQ(GetPrimitiveCount(range.vertexCount, range.topology), c.primitives[i]);
            EXPECT_EQ(device.GetDraws()[i].streams.at(0).stride, 88u);
        }
    }
}

TEST_F(ImmediateModeTest, AStripContinuesFromItsLastTwoVerticesAfterAFlush)
{
    NullGfxDevice device;
    device.ImmediateBegin(kPrimitiveTriangleStrip, nullptr);
    for (int i = 0; i < 1000; ++i)
        device.ImmediateVertex(float(i), 0.0f, 0.0f);
    device.ImmediateEnd();
    ASSERT_EQ(device.GetDraws().size(), 2u);
    const NullDrawRecord& second = device.GetDraws()[1];
    // Vertices 766 and 767 ended the first chunk and open the second. Without them the two
    // triangles spanning the flush would be lost.
    EXPECT_EQ(ReadImmediateVertex(second, 0).position[0], 766.0f);
    EXPECT_EQ(ReadImmediateVertex(second, 1).position[0], 767.0f);
    EXPECT_EQ(ReadImmediateVertex(second, 2).position[0], 768.0f);
}

TEST_F(ImmediateModeTest, QuadsDrawAsTrianglesThroughTheQuadIndexBuffer)
{
    NullGfxDevice device;
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (int i = 0; i < 8; ++i)
        device.ImmediateVertex(float(i), 0.0f, 0.0f);
    device.ImmediateEnd();
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const NullDrawRecord& draw = device.GetDraws()[0];
    ASSERT_NE(draw.indexBuffer, nullptr);
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangles);
    // Eight vertices are two quads, each split into two triangles: 2 * 6 = 12 indices.
    EXPECT_EQ(draw.ranges[0].indexCount, 12);
    // The index buffer covers a whole chunk whatever the draw uses: 768 / 4 = 192 quads * 6
    // indices * 2 bytes = 2304.
    ASSERT_EQ(draw.indexBytes.size(), 2304u);
    uint16_t indices[12];
    std::memcpy(indices, draw.indexBytes.data(), sizeof(indices));
    // Each quad repeats the same pattern raised by 4, so 1, 2, 0 becomes 5, 6, 4.
    const uint16_t expected[12] = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(indices[i], expected[i]) << i;
}

TEST_F(ImmediateModeTest, AttributesGoWithEachVertexAndResetAtBegin)
{
    NullGfxDevice device;
    // Set before Begin on purpose: Begin restores the defaults, so no vertex gets this colour.
    device.ImmediateColor(0.0f, 0.0f, 0.0f, 0.0f);
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    device.ImmediateVertex(0, 0, 0); // colour back to white at Begin
    // Sets every unit at once; the call for unit 1 then replaces that unit alone. Unit 4 lies past
    // the last one a vertex stores, and writing to it must not disturb the others, so unit 3 still
    // holds 2 in y.
    device.ImmediateTexCoordAll(1, 2, 3);
    device.ImmediateTexCoord(4, 9, 9, 9);
    device.ImmediateTexCoord(1, 5, 6, 7);
    device.ImmediateNormal(0, 1, 0);
    device.ImmediateColor(0.5f, 0.25f, 0.125f, 1.0f);
    device.ImmediateVertex(1, 0, 0);
    device.ImmediateVertex(2, 0, 0);
    device.ImmediateEnd();
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const ImmediateModeVertex first = ReadImmediateVertex(device.GetDraws()[0], 0);
    const ImmediateModeVertex second = ReadImmediateVertex(device.GetDraws()[0], 1);
    EXPECT_EQ(first.color[0], 1.0f);
    EXPECT_EQ(first.texCoords[0][0], 0.0f);
    EXPECT_EQ(second.color[1], 0.25f);
    EXPECT_EQ(second.normal[1], 1.0f);
    EXPECT_EQ(second.texCoords[0][2], 3.0f);
    EXPECT_EQ(second.texCoords[1][0], 5.0f);
    EXPECT_EQ(second.texCoords[3][1], 2.0f);
    // The default channels: position, normal, colour, texture coordinates 0-3 on inputs 0, 2, 1, 4-7.
    const ChannelBindingMap& channels = device.GetDraws()[0].channels;
    EXPECT_EQ(channels.GetChannel(0), kShaderChannelVertex);
    EXPECT_EQ(channels.GetChannel(1), kShaderChannelColor);
    EXPECT_EQ(channels.GetChannel(2), kShaderChannelNormal);
    EXPECT_EQ(channels.GetChannel(7), kShaderChannelTexCoord3);
    // Seven bits for seven bound channels: position, normal, colour and four texture coordinates.
    EXPECT_EQ(channels.GetChannelMask(), 0x7Fu);
}

TEST_F(ImmediateModeTest, TheDeclarationHoldsOnlyTheChannelsOfTheMap)
{
    NullGfxDevice device;
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelColor, 1);
    device.ImmediateBegin(kPrimitiveTriangles, &channels);
    // Neither the line topology nor the default channels of this second Begin may replace those of
    // the first; the checks below look for triangles and for a normal left out.
    device.ImmediateBegin(kPrimitiveLines, nullptr); // ignored while open
    for (int i = 0; i < 3; ++i)
        device.ImmediateVertex(0, 0, 0);
    device.ImmediateEnd();
    ASSERT_EQ(device.GetDraws().size(), 1u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].topology, kPrimitiveTriangles);
    const auto* declaration = static_cast<const NullVertexDeclaration*>(device.GetDraws()[0].declaration);
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->GetLayout().channels[kShaderChannelVertex].dimension, 3);
    // Colour keeps its place in the full vertex even though the normal before it is not declared.
    // Leaving a channel out does not pack the data more tightly.
    EXPECT_EQ(declaration->GetLayout().channels[kShaderChannelColor].offset, 24);
    EXPECT_EQ(declaration->GetLayout().channels[kShaderChannelNormal].dimension, 0);
}

TEST_F(ImmediateModeTest, WithTheDynamicBufferVerticesGoThroughChunks)
{
    // Set before the first Begin so that the whole sequence takes the dynamic path; TearDown puts
    // the cap back.
    gGraphicsCaps.immediateUsesDynamicVBO = true;
    NullGfxDevice device;
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (int i = 0; i < 8; ++i)
        device.ImmediateVertex(float(i), 0.0f, 0.0f);
    device.ImmediateEnd();
    ASSERT_EQ(device.GetDraws().size(), 1u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].topology, kPrimitiveTriangles);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].indexCount, 12);
    // On this path the immediate mode's own vertex buffer is never created, though quads still
    // turn into 12 indices.
    EXPECT_EQ(device.GetImmediateModeData()->GetVertexBuffer(), nullptr);
}

TEST_F(ImmediateModeTest, ShapesDrawCubesAndDodecahedraAndRejectOthers)
{
    NullGfxDevice device;
    device.DrawImmediateShape(0, 0, 0, 0, 1);
    // Centre (1, 2, 3) and size 2. Twelve pentagons of three triangles each give 12 * 3 * 3 = 108
    // vertices, while the cube's 12 triangles use 36 indices.
    device.DrawImmediateShape(1, 1, 2, 3, 2);
    ASSERT_EQ(device.GetDraws().size(), 2u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].indexCount, 36);
    EXPECT_EQ(device.GetDraws()[1].ranges[0].vertexCount, 108);
    // Every dodecahedron vertex lies on its circumsphere.
    for (int i = 0; i < 108; ++i)
    {
        const ImmediateModeVertex vertex = ReadImmediateVertex(device.GetDraws()[1], i);
        const float dx = vertex.position[0] - 1, dy = vertex.position[1] - 2, dz = vertex.position[2] - 3;
        // The radius grows with the size: 1.258408 * 2 = 2.516816 from the centre.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 1.258408f * 2.0f, 1e-4f);
    }
    LogCapture log;
    device.DrawImmediateShape(2, 0, 0, 0, 1);
    ASSERT_EQ(log.Count("Unknown ImmediateShape"), 1);
    EXPECT_EQ(log.Entries()[0].mode, uint32_t(kLogModeFatal));
    // The rejected shape is logged as fatal and adds no draw, so the count stays at the two valid
    // shapes.
    EXPECT_EQ(device.GetDraws().size(), 2u);
}
