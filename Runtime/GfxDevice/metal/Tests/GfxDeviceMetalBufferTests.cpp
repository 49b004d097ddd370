/*
 * Checks the vertex-buffer side of the Metal device by calling its public methods and then looking
 * at the native objects behind the handles. A vertex buffer has three slots for native copies: in
 * usage mode 0 the tests find one in use, in modes 1 and 2 three. Writes to a dynamic buffer step
 * through the copies by frame number, so the tests drive frames, or set the frame counters
 * directly, to pick the copy. Vertex declarations and the dynamic vertex buffer are covered at the
 * end.
 */
#include "Runtime/GfxDevice/metal/Tests/MetalDeviceTestContext.h"

namespace
{
// A snapshot of the three slots as raw pointers, for comparing identity before and after a call.
// It holds no reference, so the pointers must not be followed once the buffer has been updated
// again.
std::array<const mtl::Buffer*, 3> Copies(VertexBuffer* buffer)
{
    auto* metal = static_cast<VertexBufferMetal*>(buffer);
    return {metal->buffers[0].get(), metal->buffers[1].get(), metal->buffers[2].get()};
}
}

TEST_F(MetalDeviceTest, UpdatesKeepOrRenewTheCopiesByUsage)
{
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    const uint8_t data[64] = {7};
    m_Device->UpdateVertexBuffer(buffer, 0, 0, 64, data, 0);
    const mtl::Buffer* staticFirst = Copies(buffer)[0];
    m_Device->UpdateVertexBuffer(buffer, 0, 0, 64, data, 0);
    EXPECT_NE(Copies(buffer)[0], staticFirst) << "a static buffer gets a new buffer on every update";
    EXPECT_EQ(Copies(buffer)[1], nullptr);

    // Going from mode 0 to mode 1 fills all three slots. The snapshot is taken after this update,
    // so the next one is compared with copies of the same size and mode.
    m_Device->UpdateVertexBuffer(buffer, 1, 0, 64, data, 0);
    const auto dynamicCopies = Copies(buffer);
    m_Device->UpdateVertexBuffer(buffer, 1, 0, 64, data, 0);
    EXPECT_EQ(Copies(buffer), dynamicCopies) << "same size and mode: the same three";
    m_Device->UpdateVertexBuffer(buffer, 2, 0, 64, data, 0);
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_NE(Copies(buffer)[copy], dynamicCopies[copy]) << "a change of mode forces new ones";

    // Back in mode 0 the two extra copies are dropped and the index returns to 0. Null data still
    // leaves a buffer in slot 0, its contents simply not supplied.
    m_Device->UpdateVertexBuffer(buffer, 0, 0, 64, nullptr, 0);
    EXPECT_NE(Copies(buffer)[0], nullptr);
    EXPECT_EQ(Copies(buffer)[1], nullptr);
    EXPECT_EQ(Copies(buffer)[2], nullptr);
    EXPECT_EQ(static_cast<VertexBufferMetal*>(buffer)->currentIndex, 0);
    const GfxDeviceStats::DrawCounters& draws = m_Device->GetFrameStats().Draws();
    // Two updates in mode 0, two in mode 1 and one in mode 2 carried data, which makes 5; the
    // sixth passed null.
    EXPECT_EQ(draws.vertexBufferUploads, 5) << "the update without data counts none";
    m_Device->DeleteVertexBuffer(buffer);
    EXPECT_EQ(m_Device->CountLinkedVertexBuffers(), 0u);
}

TEST_F(MetalDeviceTest, ADynamicBufferMovesToItsNextCopyOncePerFrame)
{
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    m_Device->UpdateVertexBuffer(buffer, 1, 0, 64, nullptr, 0);
    BeginFrame();
    uint8_t* first = static_cast<uint8_t*>(m_Device->BeginVertexBufferWrite(buffer, 0, 64));
    EXPECT_EQ(m_Device->BeginVertexBufferWrite(buffer, 16, 16), first + 16) << "twice in one frame: the same copy";
    // The two writes ask for 64 and 16 bytes, but 64 + 64 = 128 are counted.
    EXPECT_EQ(m_Device->GetFrameStats().Draws().vertexBufferUploadBytes, 128) << "each write counts the whole buffer";
    // 60 + 16 = 76 lies beyond the 64 bytes of the buffer, so the write gets null instead of a
    // pointer.
    EXPECT_EQ(m_Device->BeginVertexBufferWrite(buffer, 60, 16), nullptr) << "past the end";
    EndFrame();
    BeginFrame();
    EXPECT_NE(m_Device->BeginVertexBufferWrite(buffer, 0, 64), first) << "the next frame writes the next copy";
    EndFrame();
    m_Device->DeleteVertexBuffer(buffer);
}

TEST_F(MetalDeviceTest, ADynamicBufferNeverWritesACopyAFrameInFlightMayRead)
{
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    m_Device->UpdateVertexBuffer(buffer, 1, 0, 16, nullptr, 0);
    auto* metal = static_cast<VertexBufferMetal*>(buffer);
    MetalContext& context = GetMetalContext();
    // Frames 1 to 3 each write a copy and are drawn; none of them has completed.
    std::array<const mtl::Buffer*, 4> written{};
    for (uint32_t frame = 1; frame <= 4; ++frame)
    {
        // The counters are set by hand instead of running real frames, which keeps completedFrame
        // at 0 however many frames have written.
        context.frameCounter = frame;
        context.completedFrame = 0;
        static_cast<uint8_t*>(m_Device->BeginVertexBufferWrite(buffer, 0, 16))[0] = uint8_t(frame);
        written[frame - 1] = metal->GetCurrentBuffer().get();
    }
    // The index moves before each frame's write: frames 1 to 4 use slots 1, 2, 0 and 1. Slot 1 was
    // last used by frame 1, which is later than completed frame 0, so its buffer is exchanged for
    // a new one.
    EXPECT_EQ(metal->currentIndex, 1) << "frame 4 is back at the copy of frame 1";
    EXPECT_NE(written[3], written[0]) << "the copy frame 1 used is replaced, not written";
    EXPECT_EQ(static_cast<const uint8_t*>(metal->buffers[1]->GetContents())[0], 4);
    // When the frames have completed the copies are written in place again.
    context.frameCounter = 5;
    context.completedFrame = 4;
    m_Device->BeginVertexBufferWrite(buffer, 0, 16);
    // Frame 5 moves on to slot 2, last written by frame 2. As frame 4 is complete, that same
    // buffer is used again.
    EXPECT_EQ(metal->GetCurrentBuffer().get(), written[1]);
    m_Device->DeleteVertexBuffer(buffer);
}

TEST_F(MetalDeviceTest, DeclarationsAreMadeOncePerLayoutAndKeepTheChannels)
{
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    channels[kShaderChannelTexCoord0] = {1, 4, kChannelFormatFloat16, 2};
    VertexDeclaration* first = m_Device->GetVertexDeclaration(channels);
    EXPECT_EQ(m_Device->GetVertexDeclaration(channels), first);
    const ChannelInfo& uv = static_cast<VertexDeclarationMetal*>(first)->GetChannel(kShaderChannelTexCoord0);
    EXPECT_EQ(uv.stream, 1);
    EXPECT_EQ(uv.offset, 4);
    // Changing nothing but the dimension must give another declaration, so the dimension takes
    // part in the lookup.
    channels[kShaderChannelTexCoord0].dimension = 4;
    EXPECT_NE(m_Device->GetVertexDeclaration(channels), first);
    EXPECT_EQ(m_Device->GetVertexDeclaration(nullptr), nullptr);
}

TEST_F(MetalDeviceTest, TheDynamicVertexBufferDrawsThroughTheMetalBuffers)
{
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    auto* generic = dynamic_cast<GenericDynamicVBO*>(&dynamic);
    ASSERT_NE(generic, nullptr);
    BeginFrame();
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(dynamic.GetChunk(16, 3, 0, kPrimitiveTriangles, chunk));
    dynamic.ReleaseChunk(chunk, 3, 0);
    EXPECT_GE(generic->GetVertexBufferCount(), 1u);
    // Three vertices of 16 bytes need only 48 bytes; the buffer behind them is nevertheless a
    // whole chunk of 4 × 1024 × 1024 bytes.
    EXPECT_GE(generic->GetVertexBuffer(0)->size, 4194304u) << "4 MiB vertex chunks";
    EndFrame();
}
