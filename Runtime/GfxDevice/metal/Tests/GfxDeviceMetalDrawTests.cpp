/*
 * Draws through the Metal device inside an open frame and inspects the commands recorded in the
 * open render pass. The fixture prepares default states, a program pair and two buffers, and each
 * test changes the state it is about, calls Draw and looks at the last commands, the pipeline
 * descriptor or the frame statistics. Together the tests fix what makes a new pipeline or
 * depth-stencil state, how streams are bound, how ranges are counted and how viewports and
 * built-in matrices are converted. Many checks count back from the end of the command list, so
 * they depend on the order in which a draw records its commands.
 */
#include <cstring>
#include "Runtime/GfxDevice/metal/Tests/MetalDeviceTestContext.h"

namespace
{
// A layout with positions (float3) in stream 0 and the colour (4 bytes) at offset 12.
VertexChannelLayout PositionColorLayout(int positionFormat = kChannelFormatFloat, int positionDimension = 3)
{
    VertexChannelLayout layout{};
    // The values are stream, offset, format and dimension, in that order.
    layout.channels[kShaderChannelVertex] = {0, 0, uint8_t(positionFormat), uint8_t(positionDimension)};
    // Offset 12 follows three floats of 4 bytes, and the 4 colour bytes end the vertex at 16, the
    // default stride of Draw. The colour stays at 12 for other position formats too.
    layout.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
    return layout;
}

// Attribute 0 (input 12) reads the position, attribute 1 (input 13) the colour.
ChannelBindingMap PositionColorBinding(bool withNormal = false)
{
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 12);
    channels.Bind(kShaderChannelColor, 13);
    if (withNormal)
        channels.Bind(kShaderChannelNormal, 14);
    return channels;
}
}

// Keeps one frame open from SetUp to TearDown, so that a test can read the commands of the pass
// before they are committed. The programs and buffers are shared by the draws of one test and made
// anew for the next.
class MetalDrawTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        m_Programs = MakePrograms(64, 32);
        BeginFrame();
        // Default depth, raster and blend states are in place before the first draw, so a test
        // replaces just the one it examines.
        m_Device->SetDepthState(m_Device->CreateDepthState(GfxDepthState()));
        m_Device->SetRasterState(m_Device->CreateRasterState(GfxRasterState()));
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()));
        ShaderStagePrograms stages = m_Programs->Stages();
        m_Device->SetShadersThreadable(stages, nullptr);
        m_Vertices = m_Device->CreateVertexBuffer();
        // Room for 200 vertices of 16 bytes, 3200 bytes in all. A base vertex of 100 therefore
        // starts at byte 1600, still inside the buffer.
        m_Device->UpdateVertexBuffer(m_Vertices, 0, 0, 16 * 200, nullptr, 0);
        m_Indices = m_Device->CreateIndexBuffer();
        // Sixty indices of 2 bytes, matching the 16-bit index type that the draws are expected to
        // use.
        m_Device->UpdateIndexBuffer(m_Indices, 0, 0, 2 * 60, nullptr, 0);
    }
    void TearDown() override
    {
        // The order matters: the frame that used the buffers ends first, then the buffers and
        // programs go, and the base fixture comes last because m_Device is needed for the
        // deletions.
        EndFrame();
        m_Device->DeleteVertexBuffer(m_Vertices);
        m_Device->DeleteIndexBuffer(m_Indices);
        DestroyPrograms(*m_Programs);
        MetalDeviceTest::TearDown();
    }

    // One DrawBuffers call with a single stream. The stride comes from the argument and not from
    // the layout, which lets a test vary it alone; without indexed the index buffer is passed as
    // null.
    void Draw(const VertexChannelLayout& layout, const ChannelBindingMap& channels, std::vector<DrawBuffersRange> ranges, uint32_t stride = 16,
              bool indexed = true)
    {
        VertexStreamSource stream;
        stream.buffer = m_Vertices;
        stream.stride = stride;
        m_Device->DrawBuffers(indexed ? m_Indices : nullptr, &stream, 1, ranges.data(), int(ranges.size()), m_Device->GetVertexDeclaration(layout.channels),
                              &channels);
    }
    // The default vertexCount of 4 is what the vertex statistics add up, also for indexed ranges
    // whose index count differs.
    static DrawBuffersRange Range(int topology, int indexCount, int baseVertex = 0, int vertexCount = 4)
    {
        DrawBuffersRange range;
        range.topology = topology;
        range.indexCount = indexCount;
        range.baseVertex = baseVertex;
        range.vertexCount = vertexCount;
        return range;
    }
    // Searches the open pass from its end for the latest pipeline. That command may belong to an
    // earlier draw, since an unchanged state is not set again. Without one it records a failure
    // and returns an empty descriptor, because a function with a result cannot use a fatal
    // assertion.
    const mtl::RenderPipelineDescriptor& LastPipeline() const
    {
        for (auto it = OpenPassCommands().rbegin(); it != OpenPassCommands().rend(); ++it)
            if (const auto* set = std::get_if<mtl::command::SetRenderPipelineState>(&*it))
                return set->state->GetDescriptor();
        static mtl::RenderPipelineDescriptor none;
        ADD_FAILURE() << "no pipeline was set";
        return none;
    }

    std::unique_ptr<ProgramPair> m_Programs;
    VertexBuffer* m_Vertices = nullptr;
    IndexBuffer* m_Indices = nullptr;
};

TEST_F(MetalDrawTest, PipelineStatesArePerKeyAndTheDepthWriteByteIsPartOfTheKey)
{
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    EXPECT_EQ(m_Device->GetPipelineStateCount(), 1u);
    EXPECT_EQ(CountOpen<mtl::command::SetRenderPipelineState>(), 1) << "the same state is not set again";
    GfxDepthState noWrite;
    // Only the depth-write setting differs from the default state, so the second pipeline can come
    // from nothing else.
    noWrite.depthWrite = 0;
    m_Device->SetDepthState(m_Device->CreateDepthState(noWrite));
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    EXPECT_EQ(m_Device->GetPipelineStateCount(), 2u);
    EXPECT_EQ(CountOpen<mtl::command::SetDepthStencilState>(), 2) << "the depth-stencil state follows the new depth state";
    // A stride of 272 has the low byte of 16: a key of whole strides keeps the layouts apart.
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)}, 272);
    EXPECT_EQ(m_Device->GetPipelineStateCount(), 3u);
    // Stream 0 is bound at buffer index 1, hence layouts[1]. The stride 272 is 256 + 16 and must
    // arrive unshortened.
    EXPECT_EQ(LastPipeline().vertexDescriptor->layouts[1].stride, 272u);
}

TEST_F(MetalDrawTest, TheVertexDescriptorFollowsTheDeclarationAndMissingInputsReadTheDefaultStream)
{
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    const mtl::VertexDescriptor& vertices = *LastPipeline().vertexDescriptor;
    EXPECT_EQ(vertices.attributes[0].format, mtl::VertexFormatFloat3);
    EXPECT_EQ(vertices.attributes[0].bufferIndex, 1u);
    EXPECT_EQ(vertices.attributes[1].format, mtl::VertexFormatUChar4Normalized);
    EXPECT_EQ(vertices.attributes[1].offset, 12u);
    EXPECT_EQ(vertices.layouts[1].stride, 16u);
    // Bit 5 stands for buffer index 5, the default stream. It has to stay clear while the mesh
    // supplies both inputs.
    EXPECT_EQ(vertices.usedLayouts & (1u << 5), 0u);
    for (const mtl::RenderCommand& command : OpenPassCommands())
    {
        if (const auto* bind = std::get_if<mtl::command::SetVertexBuffer>(&command))
        {
            EXPECT_NE(bind->index, 5u) << "every input is supplied";
        }
    }

    // The normal is not in the mesh: it reads (1, 1, 1, 1) from buffer 5, a constant step.
    Draw(PositionColorLayout(), PositionColorBinding(true), {Range(kPrimitiveTriangles, 6)});
    const mtl::VertexDescriptor& withDefault = *LastPipeline().vertexDescriptor;
    EXPECT_EQ(withDefault.attributes[2].format, mtl::VertexFormatFloat4);
    EXPECT_EQ(withDefault.attributes[2].bufferIndex, 5u);
    // Sixteen bytes are the four floats of (1, 1, 1, 1). With the constant step function every
    // vertex reads this same element, so one is enough for a mesh of any size.
    EXPECT_EQ(withDefault.layouts[5].stride, 16u);
    EXPECT_EQ(withDefault.layouts[5].stepFunction, mtl::VertexStepFunctionConstant);
    // The draw is the last command and the binding of the default stream comes directly before it,
    // so the binding is at size() - 2.
    const auto* bind = std::get_if<mtl::command::SetVertexBuffer>(&OpenPassCommands()[OpenPassCommands().size() - 2]);
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->index, 5u);
    EXPECT_EQ(bind->buffer, m_Device->GetDefaultVertexBuffer());
    float ones[4];
    std::memcpy(ones, m_Device->GetDefaultVertexBuffer()->GetContents(), sizeof(ones));
    EXPECT_EQ(ones[3], 1.0f);
}

TEST_F(MetalDrawTest, ARefusedPipelineIsReportedOnceAndItsDrawsAreSkipped)
{
    // The capture has to exist before the first draw, as that is when the error is logged.
    LogCapture log;
    // A half-float position of one component has no Metal vertex format.
    const VertexChannelLayout layout = PositionColorLayout(kChannelFormatFloat16, 1);
    Draw(layout, PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    // The same draw again finds the cached refusal: the message stays single and no second attempt
    // is made to build the pipeline.
    Draw(layout, PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    EXPECT_EQ(GetMetalVertexFormat(kChannelFormatFloat16, 1), mtl::VertexFormatInvalid);
    const std::string expected = "Metal: Error creating pipeline state: Render pipeline descriptor is invalid\nVertex attribute 0 has an invalid format.\n";
    EXPECT_EQ(log.Console(), expected);
    EXPECT_EQ(m_Device->GetPipelineStateCount(), 1u) << "the refusal is cached";
    EXPECT_EQ(CountOpen<mtl::command::DrawIndexedPrimitives>(), 0);
    // A skipped draw leaves the statistics alone as well as the command list.
    EXPECT_EQ(m_Device->GetFrameStats().Draws().drawCalls, 0);
}

TEST_F(MetalDrawTest, BlendingIsOffOnlyForTheOpaqueStateWithAllChannels)
{
    struct Case
    {
        uint32_t mask;
        uint8_t source, destination;
        bool blending;
    };
    // Mask 15 has all four channels, and source 1 with destination 0 writes the source unchanged.
    // Mask 7 lacks one channel and turns blending on although the factors are still opaque; the
    // third row does so through its factors.
    const Case cases[] = {{15, 1, 0, false}, {7, 1, 0, true}, {15, 5, 10, true}};
    for (const Case& row : cases)
    {
        GfxBlendState blend;
        blend.renderTargetWriteMask = row.mask;
        blend.srcBlend = row.source;
        blend.dstBlend = row.destination;
        m_Device->SetBlendState(m_Device->CreateBlendState(blend));
        Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
        const mtl::RenderPipelineColorAttachmentDescriptor& attachment = LastPipeline().colorAttachments[0];
        EXPECT_EQ(attachment.blendingEnabled, row.blending) << row.mask << " " << int(row.source);
        // With blending off the mask must be the full 15; otherwise the state's own mask is passed
        // on, 7 in the second row.
        EXPECT_EQ(attachment.writeMask, row.blending ? row.mask : 15u);
        if (row.blending)
        {
            EXPECT_EQ(attachment.sourceRGBBlendFactor, GetMetalBlendFactor(row.source));
            EXPECT_EQ(attachment.destinationRGBBlendFactor, GetMetalBlendFactor(row.destination));
        }
    }
    EXPECT_EQ(GetMetalBlendFactor(10), mtl::BlendFactorOneMinusSourceAlpha);
    EXPECT_EQ(GetMetalBlendOperation(20), mtl::BlendOperationAdd);
}

TEST_F(MetalDrawTest, RangesRebindStreamsOnlyWhenTheBaseVertexChangesAndCountPrimitivesByTopology)
{
    // The first two ranges share base vertex 0 and the third starts at 100, so three ranges should
    // need two bindings of the stream.
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveQuads, 8, 0), Range(kPrimitiveTriangleStrip, 5, 0), Range(kPrimitivePoints, 7, 100)});
    std::vector<uint64_t> offsets;
    for (const mtl::RenderCommand& command : OpenPassCommands())
        if (const auto* bind = std::get_if<mtl::command::SetVertexBuffer>(&command); bind != nullptr && bind->index == 1)
            offsets.push_back(bind->offset);
    // The base vertex is applied as a byte offset of the stream: 100 × 16 = 1600.
    EXPECT_EQ(offsets, (std::vector<uint64_t>{0, 1600}));
    const GfxDeviceStats::DrawCounters& draws = m_Device->GetFrameStats().Draws();
    EXPECT_EQ(draws.drawCalls, 3);
    EXPECT_EQ(draws.batches, 1);
    // Eight quad indices are 2 quads or 4 triangles, a strip of 5 gives 5 - 2 = 3, and 7 points
    // count as 7: 14 in all.
    EXPECT_EQ(draws.primitives, 4 + 3 + 7);
    // Three ranges with the default vertexCount of 4.
    EXPECT_EQ(draws.vertices, 12);
    // The list ends with the quad draw, the strip draw, the new stream binding and the point draw,
    // so the quads are fourth from the end.
    const auto* quad = std::get_if<mtl::command::DrawIndexedPrimitives>(&OpenPassCommands()[OpenPassCommands().size() - 4]);
    ASSERT_NE(quad, nullptr);
    // Metal has no quad primitive; the quads are drawn as triangles.
    EXPECT_EQ(quad->primitiveType, mtl::PrimitiveTypeTriangle);
    EXPECT_EQ(quad->indexType, mtl::IndexTypeUInt16);

    // A range with a negative count is refused rather than drawn with a huge one.
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, -3, 0)});
    EXPECT_EQ(m_Device->GetFrameStats().Draws().drawCalls, 3);
    // Passing no index buffer selects the plain draw, which takes its size from vertexCount
    // instead of indexCount. Six vertices are 3 lines, added to the 14 primitives from before.
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveLines, 0, 0, 6)}, 16, false);
    const auto* lines = std::get_if<mtl::command::DrawPrimitives>(&OpenPassCommands().back());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->vertexCount, 6u);
    EXPECT_EQ(m_Device->GetFrameStats().Draws().primitives, 14 + 3);
}

TEST_F(MetalDrawTest, RasterStateSetsWindingByInversionAndStencilFacesByOSVersion)
{
    GfxStencilState stencil;
    // Front and back get different functions so that an exchange of the two faces shows up in the
    // descriptor.
    stencil.stencilFuncFront = kFuncEqual;
    stencil.stencilFuncBack = kFuncNever;
    m_Device->SetStencilState(m_Device->CreateStencilState(stencil), 3);
    m_Device->SetInvertProjectionMatrix(true);
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    // Starts at the opposite of the expected value, so the check passes only if a winding command
    // was recorded. The loop keeps the last winding and the last depth-stencil state of the pass.
    mtl::Winding winding = mtl::WindingClockwise;
    const mtl::DepthStencilState* state = nullptr;
    for (const mtl::RenderCommand& command : OpenPassCommands())
    {
        if (const auto* set = std::get_if<mtl::command::SetFrontFacingWinding>(&command))
            winding = set->winding;
        if (const auto* set = std::get_if<mtl::command::SetDepthStencilState>(&command))
            state = set->state.get();
    }
    EXPECT_EQ(winding, mtl::WindingCounterClockwise) << "culling on, rendering with an inverted projection";
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetLabel(), "DepthState_#0");
    EXPECT_EQ(state->GetDescriptor().frontFaceStencil->stencilCompareFunction, mtl::CompareFunctionEqual) << "iOS 8.1 names faces as we do";

    m_Glue->SetOSVersion81OrLater(false);
    // A depth state with another function makes the next draw need a new depth-stencil state,
    // built under the changed OS setting; the one made before keeps its faces.
    GfxDepthState other;
    other.depthFunc = kFuncGreater;
    m_Device->SetDepthState(m_Device->CreateDepthState(other));
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    const mtl::command::SetDepthStencilState* older = nullptr;
    for (const mtl::RenderCommand& command : OpenPassCommands())
        if (const auto* set = std::get_if<mtl::command::SetDepthStencilState>(&command))
            older = set;
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->state->GetLabel(), "DepthState_#1");
    EXPECT_EQ(older->state->GetDescriptor().depthCompareFunction, mtl::CompareFunctionGreater);
    // The front descriptor now carries the back function, kFuncNever.
    EXPECT_EQ(older->state->GetDescriptor().frontFaceStencil->stencilCompareFunction, mtl::CompareFunctionNever) << "iOS 8.0 exchanges them";
}

TEST_F(MetalDrawTest, ViewportAndScissorFlipOnTheBackBufferOnly)
{
    m_Device->SetViewport(RectInt(0, 0, 100, 50));
    // The back buffer measures y from the other edge: 100 - (0 + 50) = 50. GetViewport still
    // answers with the rectangle that was passed in.
    EXPECT_EQ(GetMetalContext().viewport, RectInt(0, 50, 100, 50)) << "a back buffer 100 high";
    EXPECT_EQ(m_Device->GetViewport(), RectInt(0, 0, 100, 50));
    const auto* applied = std::get_if<mtl::command::SetViewport>(&OpenPassCommands().back());
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->viewport.originY, 50.0);

    RenderSurfaceBase* color = m_Device->CreateRenderColorSurface(0, 256, 256, 1, 1, kTexDim2D, 0, kSurfaceCreateMipmap);
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    // Mip level 1 of a 256 × 256 surface is 128 × 128, which is what tells the scissor's
    // full-surface size from the size of the level.
    setup.mipLevel = 1;
    m_Device->SetRenderTargets(setup);
    m_Device->SetViewport(RectInt(0, 0, 100, 50));
    EXPECT_EQ(GetMetalContext().viewport, RectInt(0, 0, 100, 50)) << "a render texture stays as it is";
    m_Device->DisableScissor();
    EXPECT_EQ(GetMetalContext().scissor, RectInt(0, 0, 256, 256)) << "the full surface, whatever the mip level";
    EXPECT_FALSE(m_Device->IsScissorEnabled());
    m_Device->DestroyRenderSurface(color);
}

TEST_F(MetalDrawTest, BuiltInMatricesGoToThePositionsTheProgramDeclares)
{
    GpuProgramParameters& parameters = m_Programs->vertexParameters;
    parameters.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
    // A 4 × 4 float matrix takes 64 bytes, so the second one begins at 64 and the two fill 128.
    parameters.AddMatrixParam(64, 0, "_Object2World", 4, 4, 0, nullptr);
    ShaderStagePrograms stages = m_Programs->Stages();
    // The programs are set again because the matrix parameters were added after SetUp had bound
    // them.
    m_Device->SetShadersThreadable(stages, nullptr);
    Matrix4x4f world;
    world.SetIdentity();
    // Row 0, column 3 is the translation along x, a value easily found again in both matrices.
    world.Get(0, 3) = 5.0f;
    Matrix4x4f projection;
    projection.SetIdentity();
    m_Device->SetViewMatrix(Matrix4x4f());
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetWorldMatrix(world);
    // The pointer is taken before the draw, since afterwards the current block is the copy meant
    // for the next draw.
    const uint8_t* block = m_Device->GetConstantBuffers().GetStageData(kShaderVertex);
    Draw(PositionColorLayout(), PositionColorBinding(), {Range(kPrimitiveTriangles, 6)});
    Matrix4x4f written;
    std::memcpy(written.m_Data, block + 64, 64);
    EXPECT_EQ(written.Get(0, 3), 5.0f);
    std::memcpy(written.m_Data, block, 64);
    EXPECT_EQ(written.Get(0, 3), 5.0f) << "identity view and projection";
    // Clip depth goes from -1..1 to 0..1 by z' = (z + w) / 2, which turns the identity's 1 at (2,
    // 2) into 0.5.
    EXPECT_FLOAT_EQ(written.Get(2, 2), 0.5f) << "depth remapped to 0..1";
    // The first binding's block took 128 bytes, this one's too; the drawn block is fixed and its
    // copy is the next draw's.
    EXPECT_EQ(m_Device->GetConstantBuffers().GetOffset(), 256);
    EXPECT_EQ(std::memcmp(block, block + 128, 128), 0);
}
