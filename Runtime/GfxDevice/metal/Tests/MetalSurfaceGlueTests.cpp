/*
 * Checks the Metal display surface through the MetalDeviceTest fixture: which textures and engine
 * surfaces it holds after being recreated, how long it keeps a drawable, and what happens on the
 * way to a present. The tests reach the surface by reference through m_Glue, so a field changed
 * here is changed for the glue as well. Frames are driven with BeginFrame and EndFrame, except
 * where the present step is called directly.
 */
#include <cstdio>
#include "Runtime/GfxDevice/metal/Tests/MetalDeviceTestContext.h"

TEST_F(MetalDeviceTest, TheLayerAndEveryTargetTakeTheSRGBFormatAndDepthAlwaysExists)
{
    plat::RenderingSurfaceParams request;
    request.renderWidth = 100;
    request.renderHeight = 50;
    request.sampleCount = 2;
    request.srgb = 1;
    request.depthStencilDisabled = 1;
    m_Glue->RecreateSurface(request);
    plat::OrlenDisplaySurfaceMTL& surface = m_Glue->GetSurface();
    mtl::MetalLayer& layer = m_Glue->GetLayer();
    EXPECT_EQ(layer.pixelFormat, mtl::PixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(surface.colorFormat, mtl::PixelFormatBGRA8Unorm_sRGB);
    EXPECT_FALSE(layer.framebufferOnly);
    EXPECT_TRUE(layer.drawsAsynchronously);
    EXPECT_FALSE(layer.presentsWithTransaction);
    EXPECT_EQ(layer.backgroundColor[3], 1.0);
    // ASSERT rather than EXPECT, because the lines below dereference these pointers and a null
    // must end the test here.
    ASSERT_NE(surface.targetColorTexture, nullptr);
    ASSERT_NE(surface.targetAAColorTexture, nullptr);
    EXPECT_EQ(surface.targetColorTexture->GetPixelFormat(), mtl::PixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(surface.targetAAColorTexture->GetPixelFormat(), mtl::PixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(surface.targetAAColorTexture->GetSampleCount(), 2u);
    ASSERT_NE(surface.depthTexture, nullptr) << "depth and stencil exist whatever depthStencilDisabled says";
    ASSERT_NE(surface.stencilTexture, nullptr);
    EXPECT_EQ(surface.depthTexture->GetPixelFormat(), mtl::PixelFormatDepth32Float);
    EXPECT_EQ(surface.depthTexture->GetTextureType(), mtl::TextureType2DMultisample);
    EXPECT_EQ(surface.stencilTexture->GetPixelFormat(), mtl::PixelFormatStencil8);
    // The engine surfaces: the multisample target resolving into the target, the system buffers
    // as dummies until the frame's drawable arrives.
    auto* engineColor = static_cast<RenderSurfaceMetal*>(surface.engineColorBuffer);
    // Rendering goes to the two-sample texture; the second texture is the single image it resolves
    // into.
    EXPECT_EQ(engineColor->texture, surface.targetAAColorTexture);
    EXPECT_EQ(engineColor->secondTexture, surface.targetColorTexture);
    ASSERT_NE(surface.systemColorBuffer, nullptr);
    EXPECT_NE(surface.systemColorBuffer->flags & kSurfaceCreateNeverUsed, 0u);
    BeginFrame();
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(surface.systemColorBuffer)->texture, surface.drawable->GetTexture());
    EndFrame();
    EXPECT_EQ(surface.drawable, nullptr) << "held between frame start and frame end only";
    EXPECT_EQ(surface.systemColorTexture, nullptr);
}

TEST_F(MetalDeviceTest, APresentWithATargetButNoSystemBuffersIsAnAssertionFailure)
{
    plat::RenderingSurfaceParams request;
    request.renderWidth = 50;
    request.renderHeight = 50;
    m_Glue->RecreateSurface(request);
    plat::OrlenDisplaySurfaceMTL& surface = m_Glue->GetSurface();
    // Only the depth buffer is taken away: the asserted condition joins both buffers with &&, so
    // one null is enough to fail it.
    RenderSurfaceBase* systemDepth = surface.systemDepthBuffer;
    surface.systemDepthBuffer = nullptr;
    // Empties the stream first, so that text buffered earlier cannot land in the capture, which is
    // compared as a whole below.
    std::fflush(stderr);
    testing::internal::CaptureStderr();
    plat::PreparePresentMTL(surface);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Assertion failed: surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0\n");
    // Put back so that the glue has its own buffer again once the test body ends.
    surface.systemDepthBuffer = systemDepth;
}

TEST_F(MetalDeviceTest, AScreenshotIsTakenFromTheEngineSurfacesBeforeTheBlit)
{
    plat::OrlenDisplaySurfaceMTL& surface = m_Glue->GetSurface();
    surface.screenshotAllowed = 1;
    int captured = 0;
    RenderSurfaceBase* activeAtCapture = nullptr;
    m_Glue->isScreenshotPending = [] { return true; };
    // Records the active colour surface at the moment of the call; reading it after EndFrame would
    // not show when the capture ran.
    m_Glue->captureScreenshot = [&] {
        ++captured;
        activeAtCapture = m_Device->GetActiveRenderColorSurface(0);
    };
    BeginFrame();
    m_Device->Clear(1, ColorRGBAf(), 1.0f, 0);
    EndFrame();
    // The pending hook answers true every time it is asked, so a count of 1 also shows that one
    // frame captures only once.
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(activeAtCapture, surface.engineColorBuffer);
}
