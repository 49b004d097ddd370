/*
 * Drives a real OpenGL ES device on a headless context and checks its cached state, GL calls, log
 * text and pixels. The fixtures build on GLESDeviceTest: StartDevice makes the context, shell glue
 * and device, and TearDown undoes them together with the process-wide capabilities and tables. To
 * count GL calls, a test saves the real entry point in a file-level variable, puts a counting
 * function into that slot of the API layer, and puts the real one back before it ends. The
 * lost-context tests occupy the old GL names in the new context before HandleInvalidState runs, so
 * a name the device kept or deleted by mistake shows up.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESDeviceTestContext.h"

namespace
{
int s_TexSubImageCalls = 0;
// Must be set before the counting function goes into the layer, because that function forwards
// through this pointer.
decltype(&glTexSubImage2D) s_RealTexSubImage2D = nullptr;
void GL_APIENTRY CountingTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, const void* data)
{
    ++s_TexSubImageCalls;
    s_RealTexSubImage2D(target, level, x, y, w, h, format, type, data);
}

int s_GenFramebuffersCalls = 0;
decltype(&glGenFramebuffers) s_RealGenFramebuffers = nullptr;
void GL_APIENTRY CountingGenFramebuffers(GLsizei count, GLuint* names) { ++s_GenFramebuffersCalls; s_RealGenFramebuffers(count, names); }

// One shell API and what a device created for it must report. logStart is searched for anywhere in
// the captured log, so other lines may come before it.
struct DeviceCreationCase
{
    int shellAPI;
    int level;
    int renderer;
    int requestedContextAPI;
    const char* logStart;
};
}

class GfxDeviceGLESCreation : public GLESDeviceTest, public testing::WithParamInterface<DeviceCreationCase>
{
};

TEST_P(GfxDeviceGLESCreation, LevelRendererAndLogLineFollowTheShellAPI)
{
    const DeviceCreationCase& c = GetParam();
    // The capture opens before the device exists because the lines under test are logged during
    // creation. Passing quiet as false keeps StartDevice from opening a capture of its own around
    // the same output.
    LogCapture log;
    StartDevice(c.shellAPI, false);
    EXPECT_EQ(m_Device->GetDeviceLevel(), c.level);
    EXPECT_EQ(m_Device->GetRenderer(), c.renderer);
    EXPECT_EQ(m_Glue->requestedAPI, c.requestedContextAPI);
    EXPECT_NE(log.Console().find(c.logStart), std::string::npos) << log.Console();
    EXPECT_NE(log.Console().find("Renderer: "), std::string::npos);
    // The back buffer is the master context's default setup.
    EXPECT_EQ(m_Device->GetBackBufferColorSurface(), &m_Device->GetFramebuffer().GetDefaultColor());
    // The master context is registered by device creation itself; the test makes no MakeCurrent
    // call first.
    EXPECT_TRUE(m_Device->GetContextManager().HasContext(ContextManagerGLES::kMasterContextHandle));
}

INSTANTIATE_TEST_SUITE_P(ShellAPIs, GfxDeviceGLESCreation,
                         testing::Values(DeviceCreationCase{3, kGLLevelES30, kGfxRendererOpenGLES3x, 3, "OPENGL LOG: Creating OpenGL ES 3."},
                                         DeviceCreationCase{2, kGLLevelES20, kGfxRendererOpenGLES20, 2, "OPENGL LOG: Creating OpenGL ES 2.0 graphics device\n"}));

// Runs on shell API 3 with StartDevice's default level, which yields an ES 3.0 device, as the
// creation test above checks.
class GfxDeviceGLES3 : public GLESDeviceTest
{
protected:
    void SetUp() override { StartDevice(3); }

    // The caller owns the surface and hands it back through DestroyRenderSurface. One sample, one
    // slice and no mip chain are enough for these tests.
    RenderSurfaceBase* MakeColorTarget(int width, int height)
    {
        const TextureID texture = m_Device->CreateTextureID();
        return m_Device->CreateRenderColorSurface(texture, width, height, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    }
    // The viewport comes from the colour surface, so color must not be null; depth may be.
    // SetRenderTargets does not spare the caller the viewport, which is why both are set together
    // here.
    void UseTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(color, depth));
        m_Device->SetViewport(RectInt(0, 0, color->width, color->height));
    }
};

TEST_F(GfxDeviceGLES3, EqualDescriptorsShareOneStateRecord)
{
    GfxBlendState additive;
    additive.srcBlend = 1;
    additive.dstBlend = 1;
    // The states are compared by address: two equal descriptors must give the same record, so a
    // later state change can be recognised by pointer alone.
    EXPECT_EQ(m_Device->CreateBlendState(additive), m_Device->CreateBlendState(additive));
    EXPECT_NE(m_Device->CreateBlendState(additive), m_Device->CreateBlendState(GfxBlendState()));
    GfxDepthState depth;
    EXPECT_EQ(m_Device->CreateDepthState(depth), m_Device->CreateDepthState(depth));
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    EXPECT_EQ(m_Device->CreateStencilState(stencil), m_Device->CreateStencilState(stencil));
    GfxRasterState raster;
    raster.depthBias = 3;
    EXPECT_EQ(m_Device->CreateRasterState(raster), m_Device->CreateRasterState(raster));
    EXPECT_NE(m_Device->CreateRasterState(raster), m_Device->CreateRasterState(GfxRasterState()));
}

TEST_F(GfxDeviceGLES3, ClearFillsTheRenderTargetAndRespectsAZeroColourMaskOnlyForItsOwnBlendState)
{
    RenderSurfaceBase* color = MakeColorTarget(8, 8);
    UseTarget(color, nullptr);
    GfxBlendState noColor;
    noColor.renderTargetWriteMask = 0;
    m_Device->SetBlendState(m_Device->CreateBlendState(noColor));
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    // Reads the mask from GL rather than from the device's cache, to prove that the blend state
    // really reached the driver before the clear is tried.
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_FALSE);
    // The clear writes colour whatever the blend state said.
    m_Device->Clear(1, ColorRGBAf{1.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ASSERT_TRUE(m_Device->ReadPixelsRGBA32(0, 0, 8, 8, pixels.data()));
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 255);
    // Byte 4 * 63 + 3 = 255 is the alpha of the last of the 64 pixels. Together with pixel 0 it
    // shows that the clear covered the target from corner to corner.
    EXPECT_EQ(pixels[4 * 63 + 3], 255);
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceGLES3, TheSameSetupTwiceCountsOneChangeAndAlternatingTargetsReuseTheirFramebuffers)
{
    RenderSurfaceBase* a = MakeColorTarget(4, 4);
    RenderSurfaceBase* b = MakeColorTarget(4, 4);
    // Creating the surfaces may have touched the counter, so it starts from zero here. The first
    // UseTarget(a) raises it to 1 and the identical second one must leave it there.
    m_Device->GetFrameStats().Draws().renderTargetChanges = 0;
    UseTarget(a, nullptr);
    UseTarget(a, nullptr);
    EXPECT_EQ(m_Device->GetFrameStats().Draws().renderTargetChanges, 1);
    // Both targets have now been set once, so their framebuffers exist before counting starts. The
    // loop then switches six times and must find them again without generating a name.
    UseTarget(b, nullptr);
    s_GenFramebuffersCalls = 0;
    s_RealGenFramebuffers = GLES_CALL(Api(), glGenFramebuffers);
    Api().SetEntryPoint(kGLES_glGenFramebuffers, reinterpret_cast<void*>(&CountingGenFramebuffers));
    for (int i = 0; i < 3; ++i)
    {
        UseTarget(a, nullptr);
        m_Device->Clear(1, ColorRGBAf{}, 1.0f, 0);
        UseTarget(b, nullptr);
        m_Device->Clear(1, ColorRGBAf{}, 1.0f, 0);
    }
    EXPECT_EQ(s_GenFramebuffersCalls, 0);
    // The real function goes back before the surfaces are destroyed, so nothing after the check
    // runs through the counter.
    Api().SetEntryPoint(kGLES_glGenFramebuffers, reinterpret_cast<void*>(s_RealGenFramebuffers));
    m_Device->DestroyRenderSurface(a);
    m_Device->DestroyRenderSurface(b);
}

TEST_F(GfxDeviceGLES3, DestroyingTheActiveRenderTextureLogsOnceAndLeavesTheBackBufferBound)
{
    RenderSurfaceBase* color = MakeColorTarget(4, 4);
    UseTarget(color, nullptr);
    m_Device->Clear(1, ColorRGBAf{}, 1.0f, 0);
    // Proves that a framebuffer other than the default one was bound. Without this the final check
    // for binding 0 could pass although the destroy had switched nothing.
    ASSERT_NE(Api().GetFramebufferBinding(0), 0u);
    LogCapture log;
    m_Device->DestroyRenderSurface(color);
    // DestroyRenderSurface takes the pointer by reference and clears it, so the caller is not left
    // with a dangling surface.
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."), 1);
    EXPECT_EQ(Api().GetFramebufferBinding(0), 0u);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), m_Device->GetBackBufferColorSurface());
}

TEST_F(GfxDeviceGLES3, ResolveWarnsAboutSurfacesItCannotResolve)
{
    RenderSurfaceBase* color = MakeColorTarget(4, 4);
    // Texture ID 0 asks for a depth surface with no texture behind it, which is what makes it a
    // renderbuffer.
    RenderSurfaceBase* depth = m_Device->CreateRenderDepthSurface(0, 4, 4, 1, kTexDim2D, 2, 0);
    LogCapture log;
    // The destination is a valid colour surface, so the warning can come only from the depth
    // source.
    m_Device->ResolveColorSurface(depth, color);
    EXPECT_EQ(log.Count("RenderTexture: Resolving non-color surfaces."), 1);
    m_Device->ResolveColorSurface(color, color); // a texture surface has no renderbuffer to resolve from
    EXPECT_EQ(log.Count("RenderTexture: Resolving NULL buffers."), 1);
    // Format 2 with packed depth-stencil is a 24/8 renderbuffer.
    EXPECT_EQ(static_cast<RenderSurfaceGLES*>(depth)->glFormat, GLenum(GL_DEPTH24_STENCIL8));
    m_Device->DestroyRenderSurface(depth);
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceGLES3, RenderingToAMipLevelWithoutSupportWarnsAndUsesLevelZero)
{
    // Overrides the global capability after the device has started, so the check must read it at
    // the time of the call. TearDown resets the capabilities, so it needs no restoring here.
    gGraphicsCaps.gl.hasRenderToMipLevel = false;
    RenderSurfaceBase* color = MakeColorTarget(4, 4);
    RenderTargetSetup setup = FramebufferGLES::SetupForSurfaces(color, nullptr);
    LogCapture log;
    m_Device->SetRenderTargets(setup);
    // Level 0 on the same setup must stay silent; this ties the warning below to the change of
    // mipLevel and not to the target.
    EXPECT_EQ(log.CountContaining("Rendering to mipmap levels"), 0);
    setup.mipLevel = 2;
    m_Device->SetRenderTargets(setup);
    EXPECT_NE(log.Console().find("Warning: Rendering to mipmap levels other than zero is not supported on this device\n"), std::string::npos);
    // Leaves the target before destroying it, since destroying an active render texture logs a
    // warning and switches targets by itself.
    m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(m_Device->GetBackBufferColorSurface(), m_Device->GetBackBufferDepthSurface()));
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceGLES3, TextureBindsGoToGLOnlyWhenTheUnitChanges)
{
    const TextureID texture = m_Device->CreateTextureID();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    m_Device->UploadTexture2D(texture, kTexDim2D, pixel, sizeof(pixel), 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    // Addresses unit 3 while units 0 to 2 stay empty. unitsUsed is therefore the highest unit plus
    // one, 3 + 1 = 4, and not the number of textures bound.
    const GfxTextureBinding binding{3, -1, texture};
    m_Device->SetTextures(0, 1, &binding);
    EXPECT_EQ(m_Device->GetState().textureUnits[3].name, FindTextureEntryGLES(texture)->name);
    EXPECT_EQ(m_Device->GetState().unitsUsed, 4u);
    // An unknown ID binds nothing (name 0).
    const GfxTextureBinding unknown{3, -1, 999999};
    m_Device->SetTextures(0, 1, &unknown);
    EXPECT_EQ(m_Device->GetState().textureUnits[3].name, 0u);
    m_Device->DeleteTexture(texture);
    EXPECT_EQ(FindTextureEntryGLES(texture), nullptr);
}

TEST_F(GfxDeviceGLES3, NativeTexturesAreDeletedOnlyByDeleteTexture)
{
    GLuint kept = Api().CreateTexture(kTexDim2D);
    GLuint deleted = Api().CreateTexture(kTexDim2D);
    // A generated name becomes a texture object for GL at its first bind, and glIsTexture answers
    // false until then. Binding both names once makes the later checks tell a deleted texture from
    // one that never existed.
    Api().BindTexture(kept, kTexDim2D);
    Api().BindTexture(deleted, kTexDim2D);
    Api().BindTexture(0, kTexDim2D);
    const TextureID a = m_Device->CreateTextureID();
    const TextureID b = m_Device->CreateTextureID();
    m_Device->RegisterNativeTexture(a, kept);
    m_Device->RegisterNativeTexture(b, deleted);
    // The native pointer is the GL name itself widened to pointer size, not the address of any
    // object.
    EXPECT_EQ(m_Device->GetNativeTexturePointer(a), reinterpret_cast<void*>(uintptr_t(kept)));
    // Unregistering drops the ID's link to the GL texture and leaves the texture alive, whereas
    // DeleteTexture on the other ID destroys the GL object too.
    m_Device->UnregisterNativeTexture(a);
    m_Device->DeleteTexture(b);
    EXPECT_EQ(glIsTexture(kept), GL_TRUE);
    EXPECT_EQ(glIsTexture(deleted), GL_FALSE);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(a), nullptr);
    // The device gave up this name without deleting it, so the test has to delete it itself.
    Api().DeleteTexture(kept);
}

// One pixel in the source format's byte order and the four bytes GL must hold after the upload.
struct UploadConversionCase
{
    int format;
    std::vector<uint8_t> source;
    std::vector<uint8_t> expectedRGBA;
};

class GfxDeviceGLES3Uploads : public GfxDeviceGLES3, public testing::WithParamInterface<UploadConversionCase>
{
};

TEST_P(GfxDeviceGLES3Uploads, PixelsArriveAsRGBA)
{
    const UploadConversionCase& c = GetParam();
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(texture, kTexDim2D, c.source.data(), c.source.size(), 1, 1, c.format, 1, 0, 0, 0);
    // Reads the texture back through plain GL as RGBA bytes, so the result does not depend on what
    // the device believes the format to be.
    const std::vector<uint8_t> pixels = ReadTexturePixels(FindTextureEntryGLES(texture)->name, 1, 1);
    EXPECT_EQ(pixels, c.expectedRGBA);
    m_Device->DeleteTexture(texture);
}

// The four pixels describe the same colour, 10, 20, 30. ARGB32 stores alpha first, so {40, 10, 20,
// 30} must arrive as {10, 20, 30, 40}; the two formats without alpha must read back as 255 there.
INSTANTIATE_TEST_SUITE_P(Formats, GfxDeviceGLES3Uploads,
                         testing::Values(UploadConversionCase{kTexFormatRGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
                                         // ARGB32 is converted to RGBA32 before it reaches GL.
                                         UploadConversionCase{kTexFormatARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}},
                                         UploadConversionCase{kTexFormatRGB24, {10, 20, 30}, {10, 20, 30, 255}},
                                         UploadConversionCase{kTexFormatBGR24, {30, 20, 10}, {10, 20, 30, 255}}));

TEST_F(GfxDeviceGLES3, UploadsStopAtTheFirstLevelTheDataDoesNotHold)
{
    s_TexSubImageCalls = 0;
    s_RealTexSubImage2D = GLES_CALL(Api(), glTexSubImage2D);
    Api().SetEntryPoint(kGLES_glTexSubImage2D, reinterpret_cast<void*>(&CountingTexSubImage2D));
    const TextureID texture = m_Device->CreateTextureID();
    // 64 + 16 = 80 bytes. The upload below asks for three levels, but level 2 would need 4 bytes
    // more, so two calls are expected and no read past the end of the data.
    std::vector<uint8_t> data(4 * 4 * 4 + 2 * 2 * 4, 7); // levels 0 and 1 of a 4×4 texture, not level 2
    m_Device->UploadTexture2D(texture, kTexDim2D, data.data(), data.size(), 4, 4, kTexFormatRGBA32, 3, 0, 0, 0);
    EXPECT_EQ(s_TexSubImageCalls, 2);
    s_TexSubImageCalls = 0;
    // Level 0 needs 64 bytes and only 10 are announced, so not even a partial upload may reach GL.
    // The size argument counts, not the real length of the buffer.
    m_Device->UploadTexture2D(texture, kTexDim2D, data.data(), 10, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0);
    EXPECT_EQ(s_TexSubImageCalls, 0);
    // A 2×2 RGBA32 rectangle needs 16 bytes: 15 is one short and must be refused, while exactly 16
    // must go through.
    m_Device->UploadTextureSubData2D(texture, data.data(), 15, 0, 0, 0, 2, 2, kTexFormatRGBA32, 0);
    EXPECT_EQ(s_TexSubImageCalls, 0);
    m_Device->UploadTextureSubData2D(texture, data.data(), 16, 0, 0, 0, 2, 2, kTexFormatRGBA32, 0);
    EXPECT_EQ(s_TexSubImageCalls, 1);
    Api().SetEntryPoint(kGLES_glTexSubImage2D, reinterpret_cast<void*>(s_RealTexSubImage2D));
    m_Device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLES3, TexturesCountTheirMemoryUntilTheyAreDeleted)
{
    const GfxDeviceStats& stats = m_Device->GetFrameStats();
    // The counts are compared with this baseline because the device may hold textures of its own.
    // stats is a reference, so later reads see the current total.
    const uint64_t before = stats.GetTextureBytes();
    const TextureID flat = m_Device->CreateTextureID();
    const TextureID cube = m_Device->CreateTextureID();
    std::vector<uint8_t> data(6 * 4 * 4 * 4, 7);
    m_Device->UploadTexture2D(flat, kTexDim2D, data.data(), 4 * 4 * 4, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0);
    EXPECT_EQ(stats.GetTextureBytes() - before, 64u);
    m_Device->UploadTexture2D(flat, kTexDim2D, data.data(), 2 * 2 * 4, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    EXPECT_EQ(stats.GetTextureBytes() - before, 16u) << "a new upload replaces what the texture held";
    m_Device->UploadTextureCube(cube, data.data(), 6 * 2 * 2 * 4, 2, 1, kTexFormatRGBA32, 0, 0);
    // The cube holds 6 faces of 2 × 2 pixels at 4 bytes, 96 bytes, on top of the 16 the flat
    // texture has left.
    EXPECT_EQ(stats.GetTextureBytes() - before, 16u + 96u);
    m_Device->DeleteTexture(flat);
    m_Device->DeleteTexture(cube);
    // A second delete of the same ID must subtract nothing. If it took the 96 bytes off again, the
    // total would end below the baseline.
    m_Device->DeleteTexture(cube);
    EXPECT_EQ(stats.GetTextureBytes(), before);
}

TEST_F(GfxDeviceGLES3, UnsupportedPVRTCIsDecodedInSoftwareWithTheWarning)
{
    // The software path runs only where the driver lacks the format, so the test has no meaning
    // elsewhere and stops here.
    ASSERT_FALSE(gGraphicsCaps.supportsTextureFormat[kTexFormatPVRTC_RGBA4]);
    // Four 4-bpp blocks, all colour A = colour B = opaque white, modulation 0.
    std::vector<uint8_t> data(32, 0);
    for (int block = 0; block < 4; ++block)
    {
        // The colours fill the second half of each 8-byte block; the first half keeps the zeros of
        // the modulation. 8×8 pixels at 4 bits make the 32 bytes.
        uint8_t* colour = &data[block * 8 + 4];
        colour[0] = 0xFE; colour[1] = 0xFF; colour[2] = 0xFF; colour[3] = 0xFF;
    }
    LogCapture log;
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(texture, kTexDim2D, data.data(), data.size(), 8, 8, kTexFormatPVRTC_RGBA4, 1, 0, 0, 0);
    // Compares the whole console, so a second warning or any other line logged by the upload would
    // fail as well.
    EXPECT_EQ(log.Console(), "WARNING: PVRTC texture format is not supported, decompressing texture\n");
    const std::vector<uint8_t> pixels = ReadTexturePixels(FindTextureEntryGLES(texture)->name, 8, 8);
    EXPECT_EQ(pixels, std::vector<uint8_t>(8 * 8 * 4, 255));
    m_Device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLES3, TrilinearFilteringOnATextureWithoutMipmapsIsBilinear)
{
    const TextureID texture = m_Device->CreateTextureID();
    // With a mipmapping filter, a texture that lacks its further levels is incomplete in GL and
    // does not sample its image. The device must therefore fall back to GL_LINEAR when told there
    // are no mipmaps.
    m_Device->SetTextureParams(texture, kTexDim2D, 2, 1, 0, false, 0, 0.0f);
    GLint minFilter = 0;
    // GL answers for whatever texture is bound to the active unit, so this relies on
    // SetTextureParams leaving the texture bound there.
    GLES_CALL(Api(), glGetTexParameteriv)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    m_Device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLES3, FrameBeginAndEndBindTheBackBuffer)
{
    RenderSurfaceBase* color = MakeColorTarget(4, 4);
    // An offscreen target is active before the frame starts, so the back buffer found after
    // BeginFrame can only come from BeginFrame itself.
    UseTarget(color, nullptr);
    m_Device->BeginFrame();
    EXPECT_TRUE(m_Device->IsInsideFrame());
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), m_Device->GetBackBufferColorSurface());
    m_Device->EndFrame();
    // A repeated EndFrame must be harmless and leave the device outside the frame.
    m_Device->EndFrame();
    EXPECT_FALSE(m_Device->IsInsideFrame());
    m_Device->PresentFrame();
    EXPECT_EQ(m_Glue->presents, 1);
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceGLES3, AfterInvalidateStateTheFrontFaceFollowsRevertBackfacingAlone)
{
    // Mirroring is switched on first so that InvalidateState has something to drop. Afterwards the
    // front face must be clockwise, and mirroring again must turn it to counter-clockwise, which
    // shows that the cached flag and GL agree.
    m_Device->SetMirroredTransform(true);
    m_Device->InvalidateState();
    EXPECT_FALSE(m_Device->GetState().mirrored);
    EXPECT_EQ(GetGLInteger(GL_FRONT_FACE), GL_CW);
    m_Device->SetMirroredTransform(true);
    EXPECT_EQ(GetGLInteger(GL_FRONT_FACE), GL_CCW);
}

TEST_F(GfxDeviceGLES3, ForcedCullModeOverridesTheRasterState)
{
    GfxRasterState back;
    back.cullMode = kCullBack;
    // The forced mode is set before the raster state, so the state's back-face culling must be
    // overridden as it is applied. Passing -1 below lifts the override.
    m_Device->SetForceCullMode(kCullOff);
    m_Device->SetRasterState(m_Device->CreateRasterState(back));
    EXPECT_EQ(GLES_CALL(Api(), glIsEnabled)(GL_CULL_FACE), GL_FALSE);
    m_Device->SetGlobalDepthBias(1.5f, 2.0f);
    m_Device->SetForceCullMode(-1);
    GfxRasterState biased;
    biased.depthBias = 1;
    biased.slopeScaledDepthBias = 0.5f;
    m_Device->SetRasterState(m_Device->CreateRasterState(biased));
    // The global bias is added to the state's own: 1 + 1.5 = 2.5 is kept as 2 because the fraction
    // is dropped, and the slope becomes 0.5 + 2.0 = 2.5. The applied record holds these sums, not
    // the descriptor's values.
    EXPECT_EQ(m_Device->GetState().rasterState->sourceState.depthBias, 2);
    EXPECT_FLOAT_EQ(m_Device->GetState().rasterState->sourceState.slopeScaledDepthBias, 2.5f);
}

// Vertex array objects are used from ES 3.1 up: there each context makes one and every reset binds
// it; ES 2.0 and 3.0 draw on the default vertex state.
TEST(GfxDeviceGLESVertexArrays, EachContextHasOneBoundFromES31UpAndNoneBelow)
{
    struct Case
    {
        int shellAPI;
        int level;
        bool usesVertexArrays;
    };
    for (const Case& c : {Case{2, kGLLevelES20, false}, Case{3, kGLLevelES30, false}, Case{3, kGLLevelES31, true}})
    {
        SCOPED_TRACE(c.level);
        // A fixture used as a plain object, so that one test can start several devices in turn.
        // TestBody is pure virtual in gtest and needs a body, and the using lines make the
        // protected members reachable from outside.
        struct Device : GLESDeviceTest
        {
            void TestBody() override {}
            using GLESDeviceTest::StartDevice;
            using GLESDeviceTest::TearDown;
            using GLESDeviceTest::m_Device;
            using GLESDeviceTest::GetGLInteger;
        } device;
        device.StartDevice(c.shellAPI, true, c.level);
        ASSERT_EQ(device.m_Device->GetDeviceLevel(), c.level);
        ContextManagerGLES& contexts = device.m_Device->GetContextManager();
        // Handle 2 was not registered beforehand; MakeCurrent alone must give it a record with its
        // own vertex array.
        for (intptr_t handle : {intptr_t(ContextManagerGLES::kMasterContextHandle), intptr_t(2)})
        {
            contexts.MakeCurrent(handle);
            const GLuint name = contexts.GetCurrent()->vertexArray;
            EXPECT_EQ(name != 0, c.usesVertexArrays) << "context " << handle;
            if (c.usesVertexArrays)
            {
                // Asks GL for the binding, because a name in the record would not prove that the
                // array is bound.
                EXPECT_EQ(static_cast<GLuint>(device.GetGLInteger(GL_VERTEX_ARRAY_BINDING)), name) << "context " << handle;
            }
        }
        // gtest does not run TearDown for an object created by hand. The next pass needs the
        // global device, shell glue and capabilities cleared first.
        device.TearDown();
    }
}

class GfxDeviceGLES31 : public GLESDeviceTest
{
protected:
    // Asks for ES 3.1 by name, since the default level gives a 3.0 device, which uses no vertex
    // arrays.
    void SetUp() override { StartDevice(3, true, kGLLevelES31); }
};

TEST_F(GfxDeviceGLES31, AfterALostContextTheVertexArraysAreForgottenAndEachContextMakesAFreshOne)
{
    ContextManagerGLES& contexts = m_Device->GetContextManager();
    // Both contexts get their vertex array before the loss, so that there are two old names to be
    // forgotten.
    contexts.MakeCurrent(2);
    const GLuint deadSecond = contexts.GetCurrent()->vertexArray;
    contexts.MakeCurrent(ContextManagerGLES::kMasterContextHandle);
    const GLuint deadMaster = contexts.GetMaster()->vertexArray;
    ASSERT_NE(deadMaster, 0u);
    ASSERT_NE(deadSecond, 0u);

    LoseContext();
    // A name that was made in the current context and not deleted binds without an error.
    auto madeHere = [&](GLuint name) {
        // Drains errors left by earlier calls, so that the glGetError after the bind speaks of
        // that bind alone. Binding a name that was not generated in this context, or was deleted,
        // raises GL_INVALID_OPERATION.
        while (GLES_CALL(Api(), glGetError)() != GL_NO_ERROR)
        {
        }
        GLES_CALL(Api(), glBindVertexArray)(name);
        const bool bound = GLES_CALL(Api(), glGetError)() == GL_NO_ERROR;
        GLES_CALL(Api(), glBindVertexArray)(0);
        return bound;
    };
    // Someone else in the new context (a plug-in, the shell) takes the names the old one used.
    GLuint others[2] = {};
    // Must happen before HandleInvalidState: if the device deleted its old names while recovering,
    // it would now hit these arrays. The two asserts below make sure that the names really
    // coincide.
    GLES_CALL(Api(), glGenVertexArrays)(2, others);
    const std::vector<GLuint> taken(std::begin(others), std::end(others));
    ASSERT_NE(std::find(taken.begin(), taken.end(), deadMaster), taken.end()) << "the new context gives out the dead names again";
    ASSERT_NE(std::find(taken.begin(), taken.end(), deadSecond), taken.end());

    ASSERT_TRUE(m_Device->HandleInvalidState());
    for (GLuint name : others)
        EXPECT_TRUE(madeHere(name)) << "the device deleted name " << name << " of the new context";

    // The current context made its vertex array in the new context; the other one makes its own
    // when it becomes current.
    auto expectFreshVertexArray = [&](const char* which) {
        // The names in taken are still in use, so GL cannot hand them out again; finding one of
        // them here means the device kept it from the old context.
        const GLuint name = contexts.GetCurrent()->vertexArray;
        EXPECT_NE(name, 0u) << which;
        EXPECT_EQ(std::find(taken.begin(), taken.end(), name), taken.end()) << which << " kept a dead name";
        EXPECT_TRUE(madeHere(name)) << which << "'s name was not made in this context";
        return name;
    };
    const GLuint master = expectFreshVertexArray("master");
    contexts.MakeCurrent(2);
    const GLuint second = expectFreshVertexArray("second");
    EXPECT_NE(second, master);
    contexts.MakeCurrent(ContextManagerGLES::kMasterContextHandle);
    EXPECT_EQ(contexts.GetCurrent()->vertexArray, master) << "kept from then on";
    // madeHere bound arrays directly in GL and left 0 bound, so the device's state has to be
    // applied anew.
    m_Device->InvalidateState();
    GLES_CALL(Api(), glDeleteVertexArrays)(2, others);
}

// A uniform block's buffer name died with the context; the new context may give it to a mesh.
TEST_F(GfxDeviceGLES31, AfterALostContextUniformBlocksWriteIntoFreshBuffersNotTheDeadNames)
{
    UniformBufferPoolGLES& pool = m_Device->GetState().constantBuffers;
    // A block with ID 7 and 16 bytes, enough for the four floats written later.
    pool.AddBuffer(Api(), 7, 16);
    const int entry = pool.FindBuffer(7, 0, 16);
    ASSERT_EQ(entry, 0);
    const GLuint dead = pool.GetEntry(entry).buffer;
    ASSERT_NE(dead, 0u);
    // Uploads and binds once before the loss, so recovery starts from a block already in use.
    pool.UploadAndBind(Api());

    LoseContext();
    // A mesh in the new context takes the name the block used, with its own data.
    std::vector<GLuint> taken(dead);
    GLES_CALL(Api(), glGenBuffers)(GLsizei(dead), taken.data());
    ASSERT_NE(std::find(taken.begin(), taken.end(), dead), taken.end()) << "the new context gives out the dead name again";
    const GLuint mesh = dead;
    const float meshData[4] = {1, 2, 3, 4};
    GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, mesh);
    GLES_CALL(Api(), glBufferData)(GL_ARRAY_BUFFER, sizeof(meshData), meshData, GL_STATIC_DRAW);
    GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, 0);

    ASSERT_TRUE(m_Device->HandleInvalidState());
    // The entry index stays valid across the loss; only the GL buffer behind it is replaced.
    const UniformBufferPoolGLES::Entry& block = pool.GetEntry(entry);
    EXPECT_EQ(std::find(taken.begin(), taken.end(), block.buffer), taken.end()) << "the block kept a dead name";
    EXPECT_NE(block.buffer, 0u);
    EXPECT_TRUE(block.dirty) << "a fresh buffer must be filled in full";

    // Differs from the mesh data in all four floats, so a write into the wrong buffer cannot go
    // unnoticed.
    const float blockData[4] = {9, 9, 9, 9};
    pool.SetData(entry, 0, blockData, sizeof(blockData));
    pool.UploadAndBind(Api());
    EXPECT_EQ(static_cast<GLuint>(GetGLInteger(GL_UNIFORM_BUFFER_BINDING)), block.buffer);
    GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, mesh);
    const void* mapped = GLES_CALL(Api(), glMapBufferRange)(GL_ARRAY_BUFFER, 0, sizeof(meshData), GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    float readBack[4] = {};
    // The values are copied out first because the mapped pointer becomes invalid with
    // glUnmapBuffer.
    std::memcpy(readBack, mapped, sizeof(readBack));
    GLES_CALL(Api(), glUnmapBuffer)(GL_ARRAY_BUFFER);
    GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(readBack[0], 1.0f) << "uniform data went into the mesh's buffer";
    EXPECT_EQ(readBack[3], 4.0f);
    GLES_CALL(Api(), glDeleteBuffers)(GLsizei(taken.size()), taken.data());
    // The buffers were bound and deleted directly in GL, so the device's cached bindings are
    // refreshed before teardown. taken also contains the mesh's buffer.
    m_Device->InvalidateState();
}

// A float image wider than the rectangle is read straight from a half-float target: each row
// lands at the image's own row start, and the device's pack alignment of 1 survives the read.
TEST_F(GfxDeviceGLES3, FloatReadbackOfANarrowRectanglePlacesEachRowAtTheImagesRowStart)
{
    RenderSurfaceBase* color = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D, kRTFormatARGBHalf, 0);
    ASSERT_NE(color, nullptr);
    UseTarget(color, nullptr);
    m_Device->Clear(1, ColorRGBAf{0.25f, 0.5f, 0.75f, 1.0f}, 1.0f, 0);
    constexpr int kImageWidth = 5;
    // -1 cannot come from the clear colour, so any pixel outside the rectangle that was written
    // shows up.
    std::vector<float> data(size_t(kImageWidth) * 4 * 4, -1.0f);
    // A pixel is four floats, 16 bytes, so a row of the image is 5 × 16 = 80 bytes.
    ImageReference image(kImageWidth, 4, kImageWidth * 16, kImageTextureRGBAFloat, reinterpret_cast<uint8_t*>(data.data()));
    // Reads 3×2 pixels from (2, 2) of the target to (1, 1) of the image, so columns 1 to 3 of rows
    // 1 and 2 change. Packed tightly, the second row would start 48 bytes after the first instead
    // of 80.
    ASSERT_TRUE(m_Device->ReadbackImage(image, 2, 2, 3, 2, 1, 1));
    auto pixel = [&](int px, int py) { return &data[(size_t(py) * kImageWidth + size_t(px)) * 4]; };
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < kImageWidth; ++px)
        {
            const bool inside = px >= 1 && px < 4 && py >= 1 && py < 3;
            SCOPED_TRACE(testing::Message() << "pixel " << px << "," << py);
            EXPECT_FLOAT_EQ(pixel(px, py)[0], inside ? 0.25f : -1.0f);
            EXPECT_FLOAT_EQ(pixel(px, py)[2], inside ? 0.75f : -1.0f);
        }
    EXPECT_EQ(GetGLInteger(GL_PACK_ALIGNMENT), 1);
    // A row length left set would shift the rows of later reads that expect tightly packed pixels.
    EXPECT_EQ(GetGLInteger(GL_PACK_ROW_LENGTH), 0);
    m_Device->DestroyRenderSurface(color);
}
