/*
 * Checks how render target setups turn into Metal render passes: load and store actions, slices,
 * resolves and the work done when a pass ends. SetRenderTargets records a setup,
 * MetalEnsureRenderPass or Clear opens the encoder for it, and the tests then inspect the
 * descriptor of the open pass. The fixture keeps a frame open around each test, so the tests don't
 * begin or end frames themselves.
 */
#include "Runtime/GfxDevice/metal/Tests/MetalDeviceTestContext.h"

namespace
{
// The drawer callback takes no context argument, so its count lives at file scope. It outlasts a
// single test, which is why SetUp resets it.
int s_QuadClears = 0;
void CountQuadClear(uint32_t, const ColorRGBAf&, float, int) { ++s_QuadClears; }
}

// Supplies a mipmapped colour cube and a depth cube whose format includes stencil, so cube faces,
// mipmap generation and stencil attachments can be tested on one pair of targets.
class MetalRenderPassTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        SetMetalClearQuadDrawer(&CountQuadClear);
        s_QuadClears = 0;
        BeginFrame();
        m_Color = m_Device->CreateRenderColorSurface(0, 32, 32, 1, 1, kTexDimCube, 0, kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips);
        m_Depth = m_Device->CreateRenderDepthSurface(0, 32, 32, 1, kTexDimCube, 2, 0);
    }
    void TearDown() override
    {
        // The frame ends first because EndFrame waits for the GPU, which may still be using the
        // surfaces. The base class comes last, since it shuts down the device that destroys them.
        EndFrame();
        m_Device->DestroyRenderSurface(m_Color);
        m_Device->DestroyRenderSurface(m_Depth);
        SetMetalClearQuadDrawer(nullptr);
        MetalDeviceTest::TearDown();
    }
    RenderTargetSetup TargetSetup(int face = 0, uint8_t colorLoad = kLoadActionLoad) const
    {
        RenderTargetSetup setup;
        setup.color[0] = m_Color;
        setup.depth = m_Depth;
        setup.colorCount = 1;
        setup.cubeFace = face;
        setup.colorLoadActions[0] = colorLoad;
        return setup;
    }
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};

TEST_F(MetalRenderPassTest, TheSameTargetsTwiceKeepThePassAndIgnoreTheNewLoadActions)
{
    // Counted relative to this value, so target changes made while the frame was set up don't
    // matter.
    const int changes = m_Device->GetFrameStats().Draws().renderTargetChanges;
    m_Device->SetRenderTargets(TargetSetup(0, kLoadActionLoad));
    m_Device->SetRenderTargets(TargetSetup(0, kLoadActionDontCare));
    EXPECT_EQ(m_Device->GetFrameStats().Draws().renderTargetChanges, changes + 1);
    MetalEnsureRenderPass();
    EXPECT_EQ(GetMetalContext().encoder->GetPass().descriptor.colorAttachments[0].loadAction, mtl::LoadActionLoad);
}

TEST_F(MetalRenderPassTest, ClearsBecomeLoadActionsAtThePassStartAndAQuadAfterDrawingBegan)
{
    m_Device->SetRenderTargets(TargetSetup());
    // Mask 3 is colour (1) plus depth (2), so the stencil value 9 goes unused. Clear opens the
    // pass itself here, which is why the encoder can be read without MetalEnsureRenderPass.
    m_Device->Clear(3, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), 0.25f, 9);
    const mtl::RenderPassDescriptor& pass = GetMetalContext().encoder->GetPass().descriptor;
    EXPECT_EQ(pass.colorAttachments[0].loadAction, mtl::LoadActionClear);
    EXPECT_EQ(pass.depthAttachment.loadAction, mtl::LoadActionClear);
    EXPECT_EQ(pass.depthAttachment.clearDepth, 0.25);
    EXPECT_EQ(pass.stencilAttachment.loadAction, mtl::LoadActionLoad) << "bit 2 not set";
    EXPECT_EQ(s_QuadClears, 0);
    // Load actions take effect only when a pass starts, so a clear inside an open one has to go
    // through the quad drawer.
    m_Device->Clear(1, ColorRGBAf(), 1.0f, 0);
    EXPECT_EQ(s_QuadClears, 1) << "a pass is open: the clear is drawn";
}

TEST_F(MetalRenderPassTest, CubeFacesClampToTheSixSlicesAndEndingGeneratesMipmaps)
{
    struct Case
    {
        int face;
        uint64_t slice;
    };
    // Face -1 clamps to slice 0 and 9 to slice 5. Each row differs from the active setup, so it
    // ends the previous pass and opens another; with the explicit end below, that makes three
    // ended passes in one command buffer.
    for (const Case& row : {Case{-1, 0}, Case{3, 3}, Case{9, 5}})
    {
        m_Device->SetRenderTargets(TargetSetup(row.face));
        MetalEnsureRenderPass();
        EXPECT_EQ(GetMetalContext().encoder->GetPass().descriptor.colorAttachments[0].slice, row.slice) << row.face;
        EXPECT_EQ(GetMetalContext().encoder->GetPass().descriptor.stencilAttachment.slice, row.slice);
    }
    const mtl::CommandBufferRef buffer = GetMetalContext().commandBuffer;
    MetalEndRenderPass();
    EXPECT_EQ(GetMetalContext().passState, kMetalPassEnded);
    EXPECT_EQ(GetMetalContext().activeSetup.color[0], nullptr) << "the next SetRenderTargets always installs";
    int generations = 0;
    for (const mtl::CommandBuffer::Work& work : buffer->GetEncodedWork())
        for (const mtl::BlitCommand& command : work.blits)
            generations += std::holds_alternative<mtl::blit::GenerateMipmaps>(command) ? 1 : 0;
    EXPECT_EQ(generations, 3) << "one per pass on a target with mipmaps to generate";
}

TEST_F(MetalRenderPassTest, AMultisampledTargetResolvesWhateverItsStoreActionAndMultisampledDepthIsNotStored)
{
    RenderSurfaceBase* color = m_Device->CreateRenderColorSurface(0, 16, 16, 2, 1, kTexDim2D, 0, 0);
    RenderSurfaceBase* depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 2, kTexDim2D, 1, 0);
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    // DontCare applies to the multisampled contents; without the resolve, the second texture would
    // never receive the image.
    setup.colorStoreActions[0] = kStoreActionDontCare;
    m_Device->SetRenderTargets(setup);
    MetalEnsureRenderPass();
    const mtl::RenderPassDescriptor& pass = GetMetalContext().encoder->GetPass().descriptor;
    EXPECT_EQ(pass.colorAttachments[0].storeAction, mtl::StoreActionMultisampleResolve);
    EXPECT_EQ(pass.colorAttachments[0].resolveTexture, static_cast<RenderSurfaceMetal*>(color)->secondTexture);
    EXPECT_EQ(pass.depthAttachment.storeAction, mtl::StoreActionDontCare);
    EXPECT_EQ(pass.stencilAttachment.texture, nullptr) << "depth format 1 has no stencil";
    // Switching back to the fixture's targets takes these surfaces out of the active setup before
    // they are destroyed.
    m_Device->SetRenderTargets(TargetSetup());
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(MetalRenderPassTest, TargetsWithoutAttachmentsOpenNoPass)
{
    RenderSurfaceBase* none = m_Device->CreateRenderColorSurface(0, 16, 16, 1, 1, kTexDim2D, 0, kSurfaceCreateNeverUsed);
    RenderTargetSetup setup;
    setup.color[0] = none;
    setup.colorCount = 1;
    m_Device->SetRenderTargets(setup);
    // With no texture to attach, the state stays at targets set, so a later setup can still open a
    // pass.
    MetalEnsureRenderPass();
    EXPECT_EQ(GetMetalContext().encoder, nullptr);
    EXPECT_EQ(GetMetalContext().passState, kMetalPassTargetsSet);
    m_Device->SetRenderTargets(TargetSetup());
    m_Device->DestroyRenderSurface(none);
}
