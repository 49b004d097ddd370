/*
 * Exercises the dynamic vertex buffer through a NullGfxDevice, which keeps a record of the draws
 * it receives. A chunk is reserved with GetChunk, filled through the handle's pointers, closed by
 * ReleaseChunk with the counts really written, and then drawn with DrawChunk. EndFrame recycles
 * the chunk states, so a handle's state must not be read after it. The mode set on the device
 * decides how chunks are placed in buffers and how those buffers are sized.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
// Copies out the indices of the draw's first range. In these records firstIndex is a byte offset
// into indexBytes, so it is added unscaled, while the 16-bit index count is doubled to get bytes.
std::vector<uint16_t> IndicesOfDraw(const NullDrawRecord& draw)
{
    std::vector<uint16_t> indices(size_t(draw.ranges[0].indexCount));
    std::memcpy(indices.data(), draw.indexBytes.data() + draw.ranges[0].firstIndex, indices.size() * 2);
    return indices;
}
}

TEST(GenericDynamicVBO, AnEmptyChunkTouchesNoBufferAndDrawsNothing)
{
    NullGfxDevice device;
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    // A request for zero vertices counts as a success, so callers need no special case; release
    // and draw must then accept the handle as well.
    EXPECT_TRUE(vbo.GetChunk(16, 0, 0, kPrimitiveTriangles, chunk));
    vbo.ReleaseChunk(chunk, 0, 0);
    vbo.DrawChunk(chunk, nullptr, nullptr);
    EXPECT_TRUE(device.GetDraws().empty());
    EXPECT_EQ(device.CountLinkedVertexBuffers(), 0u);
}

TEST(GenericDynamicVBO, QuadChunksBecomeTriangles)
{
    struct Case
    {
        uint32_t vertices;
        std::vector<uint16_t> quadIndices;
        std::vector<uint16_t> expected;
    };
    // A quad a, b, c, d becomes the triangles a, b, c and a, c, d. Without indices they are
    // generated, so eight vertices give two quads starting at 0 and 4. With indices the given
    // values are rearranged: 10 to 13 must survive, not be renumbered from 0.
    const Case cases[] = {
        {8, {}, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {14, {10, 11, 12, 13}, {10, 11, 12, 10, 12, 13}},
    };
    for (const Case& c : cases)
    {
        NullGfxDevice device;
        DynamicVBO& vbo = device.GetDynamicVBO();
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(12, c.vertices, uint32_t(c.quadIndices.size()), kPrimitiveQuads, chunk));
        // An unindexed chunk has nothing to copy, and data() of an empty vector may be null, which
        // memcpy does not allow.
        if (!c.quadIndices.empty())
            std::memcpy(chunk.indices, c.quadIndices.data(), c.quadIndices.size() * 2);
        vbo.ReleaseChunk(chunk, c.vertices, uint32_t(c.quadIndices.size()));
        vbo.DrawChunk(chunk, nullptr, nullptr);
        ASSERT_EQ(device.GetDraws().size(), 1u);
        EXPECT_EQ(device.GetDraws()[0].ranges[0].topology, kPrimitiveTriangles);
        EXPECT_EQ(IndicesOfDraw(device.GetDraws()[0]), c.expected);
    }
}

TEST(GenericDynamicVBO, ChunksOfModeTwoFollowEachOtherAlignedToTheirStride)
{
    NullGfxDevice device;
    device.SetDynamicVBOMode(2);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle first;
    DynamicVBOChunkHandle second;
    // Room for ten vertices (a buffer of 256 bytes), three written.
    ASSERT_TRUE(vbo.GetChunk(24, 10, 0, kPrimitiveTriangles, first));
    // The release count moves the write position, not the reservation: 3 * 24 = 72 bytes are used
    // up, while the 240 reserved would push the second chunk much further along.
    vbo.ReleaseChunk(first, 3, 0);
    ASSERT_TRUE(vbo.GetChunk(20, 3, 0, kPrimitiveTriangles, second));
    vbo.ReleaseChunk(second, 3, 0);
    // 72 bytes of the first chunk: the second starts at 80, the first multiple of 20.
    EXPECT_EQ(first.state->vertexByteOffset, 0u);
    EXPECT_EQ(second.state->vertexByteOffset, 80u);
    // The offsets say something about packing only if both chunks landed in the same buffer.
    EXPECT_EQ(first.state->vertexBuffer, second.state->vertexBuffer);
    // Drawn from vertex 2 of the second chunk: its first vertex is 80 / 20 + 2, a vertex index,
    // never the byte offset added to a vertex index.
    vbo.DrawChunk(second, nullptr, nullptr, 0, 2, 1);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].firstVertex, 6);
    EXPECT_EQ(device.GetDraws()[0].streams[0].stride, 20u);
}

TEST(GenericDynamicVBO, IndexedChunksOfModeTwoDrawWithABaseVertexInVertices)
{
    NullGfxDevice device;
    device.SetDynamicVBOMode(2);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle first;
    DynamicVBOChunkHandle second;
    // Reserves far more than it writes, so the second chunk still fits behind it: vertices end at
    // 64 + 64 = 128 of 256 bytes, indices at 16 + 12 = 28 of 32.
    ASSERT_TRUE(vbo.GetChunk(16, 16, 16, kPrimitiveTriangles, first));
    vbo.ReleaseChunk(first, 4, 6);
    ASSERT_TRUE(vbo.GetChunk(16, 4, 6, kPrimitiveTriangles, second));
    vbo.ReleaseChunk(second, 4, 6);
    // The trailing 1 is a vertex offset for the draw; it is added to the chunk's own first vertex,
    // not to its index position.
    vbo.DrawChunk(second, nullptr, nullptr, 0, 1);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].baseVertex, 5); // 64 / 16 + 1
    // The index position is rounded up to the vertex stride too: 12 bytes written, the next chunk at 16.
    EXPECT_EQ(device.GetDraws()[0].ranges[0].firstIndex, 16);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].indexCount, 6);
}

TEST(GenericDynamicVBO, BuffersAreSizedByTheMode)
{
    struct Case
    {
        int mode;
        uint64_t sizeAfterGrowth;
        uint64_t sizeAfterSmallerChunk;
    };
    // Mode 2 rounds a buffer up to a power of two and never shrinks it here: 1500 bytes give 2048,
    // which stays for the next 1000. Mode 1 fits the buffer to the request, 1500 and then 1000.
    for (const Case& c : {Case{2, 2048, 2048}, Case{1, 1500, 1000}})
    {
        NullGfxDevice device;
        device.SetDynamicVBOMode(c.mode);
        GenericDynamicVBO& vbo = static_cast<GenericDynamicVBO&>(device.GetDynamicVBO());
        DynamicVBOChunkHandle chunk;
        // A stride of one byte makes vertex counts and buffer sizes the same number.
        ASSERT_TRUE(vbo.GetChunk(1, 1000, 0, kPrimitivePoints, chunk));
        vbo.ReleaseChunk(chunk, 1000, 0);
        vbo.EndFrame();
        chunk = DynamicVBOChunkHandle();
        // Mode 1 rewinds to buffer 0 and moves to buffer 1; make both frames use buffer 0's size.
        ASSERT_TRUE(vbo.GetChunk(1, 1500, 0, kPrimitivePoints, chunk));
        vbo.ReleaseChunk(chunk, 1500, 0);
        EXPECT_EQ(chunk.state->vertexBuffer->size, c.mode == 2 ? c.sizeAfterGrowth : 1500u) << c.mode;
        // Taken before EndFrame, because the chunk state it is read from goes back to the pool
        // there, while the buffer itself lives on.
        VertexBuffer* grown = chunk.state->vertexBuffer;
        vbo.EndFrame();
        chunk = DynamicVBOChunkHandle();
        ASSERT_TRUE(vbo.GetChunk(1, 1000, 0, kPrimitivePoints, chunk));
        vbo.ReleaseChunk(chunk, 1000, 0);
        if (c.mode == 1)
        {
            // Getting the same buffer back proves that the drop to 1000 bytes is a resize in place
            // and not a different, smaller buffer.
            EXPECT_EQ(chunk.state->vertexBuffer, grown);
        }
        EXPECT_EQ(grown->size, c.sizeAfterSmallerChunk) << c.mode;
    }
}

TEST(GenericDynamicVBO, EndFrameReturnsTheFramesChunkStatesToThePool)
{
    NullGfxDevice device;
    GenericDynamicVBO& vbo = static_cast<GenericDynamicVBO&>(device.GetDynamicVBO());
    // The count is static and shared by all instances, so the test measures the difference and not
    // an absolute number.
    const size_t before = GenericDynamicVBO::CountLiveChunkStates();
    DynamicVBOChunkHandle chunks[300];
    for (DynamicVBOChunkHandle& chunk : chunks)
    {
        ASSERT_TRUE(vbo.GetChunk(4, 1, 0, kPrimitivePoints, chunk));
        vbo.ReleaseChunk(chunk, 1, 0);
    }
    EXPECT_EQ(GenericDynamicVBO::CountLiveChunkStates(), before + 300);
    const uint32_t frame = GenericDynamicVBO::GetFrameCounter();
    vbo.EndFrame();
    EXPECT_EQ(GenericDynamicVBO::CountLiveChunkStates(), before);
    EXPECT_EQ(GenericDynamicVBO::GetFrameCounter(), frame + 1);
    DynamicVBOChunkHandle fresh;
    ASSERT_TRUE(vbo.GetChunk(4, 1, 0, kPrimitivePoints, fresh));
    // A state taken from the pool must carry the stamp of the new frame and not keep the one from
    // its previous use.
    EXPECT_EQ(fresh.state->frameStamp, frame + 1);
}

TEST(GenericDynamicVBO, AChunkTheDeviceCannotHoldIsRefused)
{
    // The base device has no buffers: the chunk is released at once with null pointers.
    class NoBufferDevice : public NullGfxDevice
    {
    public:
        // A null buffer makes the reservation fail. GetChunk then returns false and leaves no
        // chunk open, so the caller has nothing to release.
        VertexBuffer* CreateVertexBuffer() override { return nullptr; }
    };
    NoBufferDevice device;
    DynamicVBOChunkHandle chunk;
    EXPECT_FALSE(device.GetDynamicVBO().GetChunk(16, 4, 0, kPrimitiveTriangles, chunk));
    EXPECT_EQ(chunk.vertices, nullptr);
    EXPECT_FALSE(device.GetDynamicVBO().IsInChunk());
}
