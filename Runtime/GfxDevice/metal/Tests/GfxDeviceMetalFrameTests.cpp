/*
 * Runs the Metal device through creation and whole frames against the test shell, and checks what
 * reaches the drawable. A frame begins by taking a drawable, opens its pass at the first clear,
 * and ends with present, commit and a completion handler that stores the frame's number. The
 * surface tests recreate the display surface with another size or sample count and follow the
 * image into the drawable, by a blit or by a resolve. Objects needed after a frame's end are
 * fetched while it is open, because the context gives up its command buffer then.
 */
#include <cstring>
#include <thread>
#include "Platform/Shell/PhysicalMemory.h"
#include "Runtime/GfxDevice/metal/Tests/MetalDeviceTestContext.h"

namespace
{
// Reads one pixel of mip level 0 as a 32-bit number. The first byte in memory is the lowest, so
// BGRA bytes 00 00 FF FF read as 0xFFFF0000. If the read is refused a failure is recorded and the
// result stays 0.
uint32_t PixelOf(const mtl::Texture& texture, uint64_t x, uint64_t y)
{
    uint32_t pixel = 0;
    EXPECT_TRUE(texture.GetBytes(&pixel, 4, mtl::Region::Make2D(x, y, 1, 1), 0));
    return pixel;
}
}

TEST_F(MetalDeviceTest, CreationWithoutASystemDeviceAnswersNullAfterOnlyTheScreenSize)
{
    // The fixture has already started a device, so it is stopped before another start is tried
    // with no system device to find.
    StopDevice();
    StartDevice(false);
    EXPECT_EQ(m_Device, nullptr);
    EXPECT_FALSE(IsGfxDeviceCreated());
    // The line about the device caps is absent, which shows that creation stopped before filling
    // them.
    EXPECT_EQ(m_CreationLog, "Init: screen size 200x100\n");
}

TEST_F(MetalDeviceTest, CreationFillsTheMetalCapabilitiesAndTheDeviceSettings)
{
    ASSERT_NE(m_Device, nullptr);
    EXPECT_EQ(m_CreationLog, "Init: screen size 200x100\nInitializing Metal device caps\n");
    EXPECT_EQ(m_Device->GetRenderer(), kGfxRendererMetal);
    EXPECT_TRUE(m_Device->IsThreadable());
    EXPECT_EQ(gGraphicsCaps.rendererString, m_Glue->GetMetalDevice()->GetName());
    EXPECT_EQ(gGraphicsCaps.vendorString, "Apple");
    EXPECT_EQ(gGraphicsCaps.driverVersionString, "Metal");
    EXPECT_EQ(gGraphicsCaps.shaderLevel, 30);
    EXPECT_EQ(gGraphicsCaps.maxTextureSize, 4096);
    EXPECT_EQ(gGraphicsCaps.maxRenderTextureSize, 4096);
    EXPECT_EQ(gGraphicsCaps.maxAnisoLevel, 16);
    EXPECT_EQ(gGraphicsCaps.maxMRTs, 4);
    EXPECT_EQ(gGraphicsCaps.npotSupport, 2);
    EXPECT_FALSE(gGraphicsCaps.hasComputeShaders);
    EXPECT_FALSE(gGraphicsCaps.usesOpenGLConventions);
    EXPECT_FALSE(gGraphicsCaps.clearRespectsViewport);
    int memory = 1;
    // Rounds the memory up to a power of two, of which a quarter counts as video memory: 1000 MB
    // becomes 1024 and then 256, while exactly 1024 stays as it is.
    while (memory < plat::GetPhysicalMemoryMB())
        memory *= 2;
    EXPECT_FLOAT_EQ(gGraphicsCaps.videoMemoryMB, float(memory) / 4.0f);
    for (int format : {14, 17, 20, 30, 33, 41, 47})
        EXPECT_TRUE(gGraphicsCaps.supportsTextureFormat[format]) << format;
    EXPECT_FALSE(gGraphicsCaps.supportsTextureFormat[9]);
    for (int format : {0, 1, 6, 8, 11, 19})
        EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[format]) << format;
    EXPECT_EQ(m_Device->GetNativeDevice(), m_Glue->GetMetalDevice().get());
    for (const mtl::Class* descriptorClass : GetMetalContext().descriptorClasses)
        EXPECT_NE(descriptorClass, nullptr);
    EXPECT_EQ(m_Device->GetConstantBuffers().GetCurrentIndex(), 0);
}

TEST_F(MetalDeviceTest, TwoBeginFramesInOneFrameTakeOneDrawable)
{
    BeginFrame();
    // Called on the device directly, within the frame the fixture has just begun. Taking a second
    // drawable here would raise the handed-out count to 2.
    m_Device->BeginFrame();
    EXPECT_EQ(m_Glue->GetLayer().GetHandedOutCount(), 1);
    EXPECT_TRUE(m_Device->IsInsideFrame());
    // The back-buffer records now carry the frame's drawable texture.
    const MetalContext& context = GetMetalContext();
    ASSERT_NE(m_Glue->GetSurface().drawable, nullptr);
    EXPECT_EQ(context.backBufferColor.texture, m_Glue->GetSurface().drawable->GetTexture());
    EXPECT_EQ(context.backBufferColor.backBuffer, 1);
    EndFrame();
    BeginFrame();
    EXPECT_EQ(m_Glue->GetLayer().GetHandedOutCount(), 2);
    EndFrame();
}

TEST_F(MetalDeviceTest, AFrameClearsThroughLoadActionsPresentsTheDrawableAndRecordsItsCompletion)
{
    // Starts at -1, which no draw count gives, so the 0 expected below also proves that the
    // present callback ran.
    int presentedDraws = -1;
    uint64_t presentedTiming = 0;
    // The timing callback writes into the same record that the present callback reads, so 42 must
    // have been filled in before presenting.
    m_Glue->frameTimings = [](plat::OrlenFrameStats& record) { record.renderTicks = 42; };
    m_Glue->onPresent = [&](const plat::OrlenFrameStats& record) {
        presentedDraws = int(record.drawCalls);
        presentedTiming = record.renderTicks;
    };
    BeginFrame();
    const uint32_t frame = GetMetalContext().frameCounter.load();
    // The mask 7 asks for colour, depth and stencil together. As nothing has been drawn yet, the
    // clear becomes the load actions of the pass it opens.
    m_Device->Clear(7, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    ASSERT_NE(GetMetalContext().encoder, nullptr);
    const mtl::RenderPassDescriptor& pass = GetMetalContext().encoder->GetPass().descriptor;
    EXPECT_EQ(pass.colorAttachments[0].loadAction, mtl::LoadActionClear);
    EXPECT_EQ(pass.depthAttachment.loadAction, mtl::LoadActionClear);
    EXPECT_EQ(pass.stencilAttachment.loadAction, mtl::LoadActionClear);
    // A reference of our own, so that the texture can still be read and compared once the frame
    // has ended.
    const mtl::TextureRef drawable = m_Glue->GetSurface().drawable->GetTexture();
    EndFrame();
    EXPECT_EQ(m_Glue->GetLayer().GetPresentedCount(), 1);
    EXPECT_EQ(m_Glue->GetLayer().GetLastPresentedTexture(), drawable);
    // (199, 99) is the last pixel of the 200 × 100 screen, so the clear reached the far corner.
    EXPECT_EQ(PixelOf(*drawable, 199, 99), 0xFFFF0000u) << "BGRA bytes of opaque red";
    EXPECT_EQ(GetMetalContext().completedFrame.load(), int32_t(frame));
    EXPECT_EQ(GetMetalContext().commandBuffer, nullptr) << "the shell took and committed it";
    EXPECT_EQ(presentedDraws, 0) << "a clear by load action draws nothing";
    EXPECT_EQ(presentedTiming, 42u);
}

TEST_F(MetalDeviceTest, AReducedRenderingSizeRendersIntoATargetThatTheFinalBlitCopiesToTheDrawable)
{
    plat::RenderingSurfaceParams request;
    // Half the screen's 200 × 100 in both directions, which calls for a separate colour target.
    request.renderWidth = 100;
    request.renderHeight = 50;
    m_Glue->RecreateSurface(request);
    plat::OrlenDisplaySurfaceMTL& surface = m_Glue->GetSurface();
    ASSERT_NE(surface.targetColorTexture, nullptr);
    EXPECT_EQ(surface.targetColorTexture->GetLabel(), "targetColorRT");
    BeginFrame();
    m_Device->Clear(1, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    // Held here because the context's command buffer is null after the frame, and both passes are
    // read from it.
    const mtl::CommandBufferRef buffer = GetMetalContext().commandBuffer;
    EndFrame();
    const std::vector<const mtl::EncodedRenderPass*> passes = buffer->GetRenderPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0]->descriptor.colorAttachments[0].texture, surface.targetColorTexture);
    EXPECT_EQ(passes[1]->label, "Final Blit");
    // The earlier contents of the drawable need not be loaded, as the blit writes over them.
    EXPECT_EQ(passes[1]->descriptor.colorAttachments[0].loadAction, mtl::LoadActionDontCare);
    EXPECT_EQ(passes[1]->descriptor.colorAttachments[0].storeAction, mtl::StoreActionStore);
    ASSERT_FALSE(passes[1]->commands.empty());
    const auto* pipeline = std::get_if<mtl::command::SetRenderPipelineState>(&passes[1]->commands[0]);
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(pipeline->state->GetLabel(), "Final Blit");
    const auto* draw = std::get_if<mtl::command::DrawIndexedPrimitives>(&passes[1]->commands.back());
    ASSERT_NE(draw, nullptr);
    // Six indices make the two triangles of one rectangle.
    EXPECT_EQ(draw->indexCount, 6u);
    EXPECT_EQ(buffer->CountDrawables(), 1u);
}

TEST_F(MetalDeviceTest, AMultisampledSurfaceAtTheSystemSizeResolvesStraightIntoTheDrawable)
{
    plat::RenderingSurfaceParams request;
    // Only the sample count is requested; the size stays the system's, so no intermediate target
    // is needed between the multisampled texture and the drawable.
    request.sampleCount = 4;
    m_Glue->RecreateSurface(request);
    plat::OrlenDisplaySurfaceMTL& surface = m_Glue->GetSurface();
    EXPECT_EQ(surface.targetColorTexture, nullptr);
    ASSERT_NE(surface.targetAAColorTexture, nullptr);
    EXPECT_EQ(surface.targetAAColorTexture->GetLabel(), "targetAAColorRT");
    BeginFrame();
    m_Device->Clear(1, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    // Copied by value, since EndFrame closes the encoder that owns the descriptor.
    const mtl::RenderPassDescriptor pass = GetMetalContext().encoder->GetPass().descriptor;
    const mtl::TextureRef drawable = surface.drawable->GetTexture();
    const mtl::CommandBufferRef buffer = GetMetalContext().commandBuffer;
    EndFrame();
    EXPECT_EQ(pass.colorAttachments[0].texture, surface.targetAAColorTexture);
    // The resolve happens when the pass ends and takes the place of the blit. The samples
    // themselves are not stored.
    EXPECT_EQ(pass.colorAttachments[0].storeAction, mtl::StoreActionMultisampleResolve);
    EXPECT_EQ(pass.colorAttachments[0].resolveTexture, drawable);
    EXPECT_EQ(buffer->GetRenderPasses().size(), 1u) << "no blit";
    EXPECT_EQ(PixelOf(*drawable, 10, 10), 0xFF00FF00u);
}

TEST_F(MetalDeviceTest, AFrameWithoutADrawablePresentsNothing)
{
    m_Glue->GetLayer().SetDrawablesAvailable(false);
    BeginFrame();
    EXPECT_EQ(m_Glue->GetSurface().drawable, nullptr);
    // Clearing has to work without a drawable as well; the frame runs to its end and just skips
    // the present.
    m_Device->Clear(1, ColorRGBAf(), 1.0f, 0);
    EndFrame();
    EXPECT_EQ(m_Glue->GetLayer().GetPresentedCount(), 0);

    int disabled = 0;
    m_Glue->onDisableRenderBuffers = [&disabled](RenderSurfaceBase*, RenderSurfaceBase*) { ++disabled; };
    m_Glue->GetLayer().SetDrawablesAvailable(true);
    // The second case hands out a drawable that has no texture. It also ends without a present,
    // but this time the shell is told to detach the render buffers.
    m_Glue->GetLayer().SetDrawableTexturesAvailable(false);
    BeginFrame();
    EXPECT_EQ(disabled, 1) << "the cameras drawing into the engine buffers are detached";
    EndFrame();
    EXPECT_EQ(m_Glue->GetLayer().GetPresentedCount(), 0);
}

TEST_F(MetalDeviceTest, CompletionIsRecordedOnTheQueueThreadWhileTheMainThreadGoesOn)
{
    // Several frames in flight: the main thread never waits, the handlers store the frame numbers.
    for (int frame = 0; frame < 5; ++frame)
    {
        BeginFrame();
        m_Device->Clear(1, ColorRGBAf(), 1.0f, 0);
        // Present, end and commit are called one by one, with no wait between frames, so several
        // command buffers can be pending together.
        m_Device->PresentFrame();
        m_Device->EndFrame();
        m_Glue->CommitFrame();
    }
    // Command buffers of one queue complete in the order of their commits, so waiting for the last
    // covers the four before it.
    m_Glue->GetLastCommittedBuffer()->WaitUntilCompleted();
    EXPECT_EQ(GetMetalContext().completedFrame.load(), int32_t(GetMetalContext().frameCounter.load()));
    EXPECT_EQ(m_Glue->GetLayer().GetPresentedCount(), 5);
}

TEST_F(MetalDeviceTest, DebugNamesLabelTheMetalObjects)
{
    const TextureID texture = m_Device->CreateTextureID();
    const uint8_t pixels[16] = {};
    // Two by two pixels of 4 bytes are the 16 bytes of the array.
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels, sizeof(pixels), 2, 2, 4, 1, 0, 0, 0);
    m_Device->SetTextureName(texture, "albedo");
    EXPECT_EQ(static_cast<mtl::Texture*>(m_Device->GetNativeTexturePointer(texture))->GetLabel(), "albedo");
    // No texture was registered under this ID; naming it must simply have no effect.
    m_Device->SetTextureName(texture + 100, "nothing there");
    VertexBuffer* vertices = m_Device->CreateVertexBuffer();
    // The update comes before the naming because the label is put on a native buffer, which has to
    // exist by then.
    m_Device->UpdateVertexBuffer(vertices, 0, 0, 64, nullptr, 0);
    m_Device->SetVertexBufferName(vertices, "mesh");
    EXPECT_EQ(static_cast<VertexBufferMetal*>(vertices)->GetCurrentBuffer()->GetLabel(), "mesh");
    m_Device->DeleteVertexBuffer(vertices);
    // Two samples give the surface a resolve texture as its secondTexture, so the name must reach
    // both.
    RenderSurfaceBase* surface = m_Device->CreateRenderColorSurface(0, 8, 8, 2, 1, kTexDim2D, 0, 0);
    m_Device->SetRenderSurfaceName(surface, "rt");
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(surface)->texture->GetLabel(), "rt");
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(surface)->secondTexture->GetLabel(), "rt");
    m_Device->DestroyRenderSurface(surface);
    // DestroyRenderSurface takes the pointer by reference and sets it to null, so the caller is
    // not left with a stale one.
    EXPECT_EQ(surface, nullptr);
}
