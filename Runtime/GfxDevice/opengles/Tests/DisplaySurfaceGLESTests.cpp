/*
 * Runs the shell's main display, the display glue and the GLES device together on a headless
 * layer. The fixture builds them in a fixed order and the tests then present frames, change the
 * render size or ask for other surface parameters. Results are judged in two ways: by the state
 * the surface reports, above all its rebuild mask, and by the pixels the layer read back from the
 * presented frame. The API choice, the graphics caps, the enum tables and the texture ID map are
 * shared by the whole process, so the fixture resets them before and after each test. The last
 * test needs no display and makes a bare context of its own.
 */
#include <gtest/gtest.h>
#include <memory>
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/HeadlessGLLayer.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/DisplayGlueGLES.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

// The shell's main display on a headless layer, the device created through the shell's API
// choice, and frames that are cleared and presented; the layer's frames are read back.
class MainDisplayGLES : public testing::Test
{
protected:
    // The order matters: the API is chosen and the shared tables are reset before the device is
    // created, and the device is installed before the surface is built.
    void SetUp() override
    {
        plat::ResetRenderingAPISelection();
        const int apis[] = {plat::apiMetal, plat::apiOpenGLES3, plat::apiOpenGLES2};
        ASSERT_EQ(plat::SelectRenderingAPI(apis, 3, 7), plat::apiOpenGLES3); // Metal needs OS 8 and a device
        gGraphicsCaps.ResetToDefaults();
        EnumTablesGLES::ForgetProcessTables();
        TextureIdMap::Initialize();
        // A size of 32 by 16 at a scale of 2 gives a surface of 64 by 32 pixels, the size the
        // tests compare with.
        m_Layer = std::make_shared<plat::HeadlessGLLayer>(32.0f, 16.0f, 2.0f);
        m_Display = std::make_unique<plat::DisplayConnection>(m_Layer);
        m_Glue = std::make_unique<GLESDisplayGlue>();
        // The glue is given a plain pointer; the display stays owned by the fixture.
        m_Glue->SetMainDisplay(m_Display.get());
        {
            // The capture lives for this block alone, so log output is held back while the device
            // is created and not afterwards.
            LogCapture quiet;
            m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(4));
        }
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        plat::InitRenderingGLES(plat::OrlenSelectedRenderingAPI());
        m_Display->RecreateSurface(plat::RenderingSurfaceParams());
    }
    void TearDown() override
    {
        // The display and the glue go first, while the device is still installed. The global
        // device is then cleared before the object behind it is deleted.
        m_Display.reset();
        m_Glue.reset();
        SetGfxDevice(nullptr);
        // The pointer is still null when SetUp stopped before creating the device, since gtest
        // runs TearDown after a failed SetUp too.
        if (m_Device != nullptr)
            ORLEN_DELETE(m_Device, kMemGfxDevice);
        plat::ResetRenderingAPISelection();
        TextureIdMap::Clear();
        gGraphicsCaps.ResetToDefaults();
        EnumTablesGLES::ForgetProcessTables();
    }
    plat::OrlenDisplaySurfaceGLES& Surface() { return *m_Display->GetSurfaceGLES(); }
    // A wrong size or the first wrong pixel ends the check, so a bad frame gives one message and
    // not 2048. The message gives the pixel's index: with rows of 64 pixels, index 130 is row 2,
    // column 2. Alpha must be 255 in each pixel.
    void ExpectEveryPixel(uint8_t r, uint8_t g, uint8_t b)
    {
        const std::vector<uint8_t>& frame = m_Layer->GetPresentedFrame();
        ASSERT_EQ(frame.size(), size_t(64 * 32 * 4));
        for (size_t i = 0; i < frame.size(); i += 4)
            ASSERT_TRUE(frame[i] == r && frame[i + 1] == g && frame[i + 2] == b && frame[i + 3] == 255)
                << "pixel " << i / 4 << ": " << int(frame[i]) << "," << int(frame[i + 1]) << "," << int(frame[i + 2]);
    }

    std::shared_ptr<plat::HeadlessGLLayer> m_Layer;
    std::unique_ptr<plat::DisplayConnection> m_Display;
    std::unique_ptr<GLESDisplayGlue> m_Glue;
    // Owned by the fixture in spite of the plain pointer: TearDown deletes it with ORLEN_DELETE.
    GfxDeviceGLES* m_Device = nullptr;
};

TEST_F(MainDisplayGLES, TheDeviceRendersStraightIntoTheLayerAtTheSystemSize)
{
    EXPECT_EQ(m_Device->GetDeviceLevel(), kGLLevelES30);
    // The first build sets all four bits, 1 | 2 | 4 | 8. The tests that change the render size or
    // the sample count expect 14 at most, without bit 1.
    EXPECT_EQ(m_Display->GetLastRebuildMask(), 15);
    EXPECT_EQ(Surface().systemWidth, 64u);
    EXPECT_EQ(Surface().renderHeight, 32u);
    // No system colour buffer and no target texture means there is no intermediate target: the
    // engine's colour buffer wraps the layer's own renderbuffer, as the check on the two names
    // shows.
    EXPECT_EQ(Surface().systemColorBuffer, nullptr);
    EXPECT_EQ(Surface().targetTexture, 0u);
    EXPECT_EQ(static_cast<RenderSurfaceGLES*>(Surface().engineColorBuffer)->renderbuffer, Surface().systemColorRenderbuffer);
    EXPECT_EQ(Surface().depthFormat, 0x88F0u);
}

TEST_F(MainDisplayGLES, FirstPixelsEachFrameIsClearedAndPresented)
{
    OrlenClearAndPresentMainDisplay(ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(m_Layer->GetPresentedFrameCount(), 1);
    ExpectEveryPixel(255, 0, 0);
    OrlenClearAndPresentMainDisplay(ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(m_Layer->GetPresentedFrameCount(), 2);
    ExpectEveryPixel(0, 255, 0);

    // A layer nobody looks at still presents, without reading the frame back.
    m_Layer->SetReadBackWanted([] { return false; });
    OrlenClearAndPresentMainDisplay(ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(m_Layer->GetPresentedFrameCount(), 3);
    // Still the green of the second present: the blue frame was counted but never copied into the
    // read-back frame.
    ExpectEveryPixel(0, 255, 0);
    m_Layer->SetReadBackWanted(nullptr);
}

namespace
{
// The callbacks are plain functions without a user argument, so what they see is kept in statics.
// The record is copied so that it can be checked after PresentFrame has returned.
plat::OrlenFrameStats s_PresentedStats;
int s_Presents = 0;
void KeepPresentedStats(const plat::OrlenFrameStats* stats)
{
    s_PresentedStats = *stats;
    ++s_Presents;
}
void StepTimings(plat::OrlenFrameStats& record)
{
    record.behaviourTicks = 700;
    record.renderTicks = 900;
    record.fixedStepCount = 3;
    // The device's part is its own: what the source writes there is overwritten.
    record.drawCalls = -1;
}
} // namespace

TEST_F(MainDisplayGLES, ThePresentHandsTheShellTheFramesCountersWithTheStepTimings)
{
    // Statics outlive a test, so the count starts again here.
    s_Presents = 0;
    m_Glue->SetPresentCallback(&KeepPresentedStats);
    m_Glue->SetFrameTimingsSource(&StepTimings);
    // A reference into the device's own counters: the writes below stand in for real draws of this
    // frame.
    GfxDeviceStats::DrawCounters& draws = m_Device->GetFrameStats().Draws();
    draws.drawCalls = 5;
    draws.batches = 4;
    draws.primitives = 12;
    draws.vertices = 24;
    // The arguments are primitives, vertices and objects; each call also counts as one batch of
    // its kind. Neither call changes the four draw counters set above, which come out as 5, 4, 12
    // and 24.
    m_Device->AddDynamicBatchStats(6, 12, 3);
    m_Device->AddBatchStats(2, 4, 2);
    m_Device->PresentFrame();
    ASSERT_EQ(s_Presents, 1);
    EXPECT_EQ(m_Layer->GetPresentedFrameCount(), 0) << "with a callback the shell presents";
    const plat::OrlenFrameStats& stats = s_PresentedStats;
    EXPECT_EQ(stats.behaviourTicks, 700u);
    EXPECT_EQ(stats.renderTicks, 900u);
    EXPECT_EQ(stats.fixedStepCount, 3);
    // It is 5 and not the -1 written by StepTimings, so the device's counters must go in after the
    // timings source has run.
    EXPECT_EQ(stats.drawCalls, 5);
    EXPECT_EQ(stats.batches, 4);
    EXPECT_EQ(stats.primitives, 12);
    EXPECT_EQ(stats.vertices, 24);
    EXPECT_EQ(stats.dynamicBatches, 1);
    EXPECT_EQ(stats.dynamicBatchedObjects, 3);
    EXPECT_EQ(stats.dynamicBatchedPrimitives, 6);
    EXPECT_EQ(stats.dynamicBatchedVertices, 12);
    EXPECT_EQ(stats.staticBatches, 1);
    EXPECT_EQ(stats.staticBatchedObjects, 2);
}

TEST_F(MainDisplayGLES, ASmallerRenderSizeRendersIntoATargetThatIsDrawnOverTheLayer)
{
    m_Display->RequestRenderingResolution(32, 16);
    OrlenClearAndPresentMainDisplay(ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f}); // the request waits for this present
    // This is 14, so bit 1 stays clear: the layer keeps its own size while the render size
    // changes.
    EXPECT_EQ(m_Display->GetLastRebuildMask(), 2 | 4 | 8);
    EXPECT_EQ(Surface().renderWidth, 32u);
    ASSERT_NE(Surface().targetTexture, 0u);
    ASSERT_NE(Surface().systemColorBuffer, nullptr);
    // A new colour, so a frame left over from the red present cannot pass. The check still covers
    // 64 by 32 pixels, which shows that the 32 by 16 target was stretched over the whole layer.
    OrlenClearAndPresentMainDisplay(ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f});
    ExpectEveryPixel(0, 0, 255);
    // The blit texture's ID names a device record of the target texture, not the bare GL name.
    const TextureEntryGLES* entry = FindTextureEntryGLES(m_Glue->GetBlitTextureID());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, Surface().targetTexture);
    EXPECT_EQ(entry->target, uint32_t(kTexDim2D));
    // Back to the system size: target and depth are rebuilt and the target goes.
    m_Display->RequestRenderingResolution(-1, -1);
    OrlenClearAndPresentMainDisplay(ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(m_Display->GetLastRebuildMask(), 2 | 4 | 8);
    EXPECT_EQ(Surface().targetTexture, 0u);
    // White after two blue frames: only a frame drawn after the switch back can pass the check.
    OrlenClearAndPresentMainDisplay(ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
    ExpectEveryPixel(255, 255, 255);
}

namespace
{
// The binder of a screen manager's blit texture, as the layer above installs it: one texture ID of
// its own, mapped to each source it is given.
struct BlitBinderRecord
{
    TextureID texture = 0;
    intptr_t native = 0;
    int width = 0, height = 0, api = 0, calls = 0;
};
// Reset by the test before use, so that the binder makes its texture ID on the device of that
// test.
BlitBinderRecord s_BlitBinder;

TextureID BindBlitTextureForTest(intptr_t nativeTexture, int width, int height, int renderingAPI)
{
    if (s_BlitBinder.texture == 0)
        s_BlitBinder.texture = GetGfxDevice().CreateTextureID();
    // Registered again on each call, because the target may have a different GL name after a
    // rebuild while the texture ID stays the same.
    GetGfxDevice().RegisterNativeTexture(s_BlitBinder.texture, nativeTexture);
    s_BlitBinder.native = nativeTexture;
    s_BlitBinder.width = width;
    s_BlitBinder.height = height;
    s_BlitBinder.api = renderingAPI;
    ++s_BlitBinder.calls;
    return s_BlitBinder.texture;
}
} // namespace

TEST_F(MainDisplayGLES, AnInstalledBlitTextureBinderGivesTheTextureTheTargetIsDrawnThrough)
{
    s_BlitBinder = BlitBinderRecord();
    SetLowerResBlitTextureBinder(&BindBlitTextureForTest);
    m_Display->RequestRenderingResolution(32, 16);
    OrlenClearAndPresentMainDisplay(ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_NE(Surface().targetTexture, 0u);
    // Drops any calls from the frame that carried out the resize, so the count below covers
    // exactly one present.
    s_BlitBinder.calls = 0;
    OrlenClearAndPresentMainDisplay(ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    SetLowerResBlitTextureBinder(nullptr);
    ExpectEveryPixel(0, 255, 0);
    EXPECT_EQ(s_BlitBinder.calls, 1);
    EXPECT_EQ(s_BlitBinder.native, intptr_t(Surface().targetTexture));
    EXPECT_EQ(s_BlitBinder.width, 32);
    EXPECT_EQ(s_BlitBinder.height, 16);
    EXPECT_EQ(s_BlitBinder.api, plat::apiOpenGLES3);
    // The glue made no texture ID of its own.
    EXPECT_EQ(m_Glue->GetBlitTextureID(), 0u);
    const TextureEntryGLES* entry = FindTextureEntryGLES(s_BlitBinder.texture);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, Surface().targetTexture);
    // The binder registered this ID, so the test takes the mapping away itself while the device
    // still exists.
    m_Device->UnregisterNativeTexture(s_BlitBinder.texture);
}

TEST_F(MainDisplayGLES, ASampleCountAloneRebuildsNothingWithoutMultisampling)
{
    plat::SetGLESSurfaceFlags(plat::apiOpenGLES2, true, false, true);
    plat::RenderingSurfaceParams request;
    request.sampleCount = 4;
    m_Display->RecreateSurface(request);
    // The 4 samples asked for come down to 0, which the surface already has, so no part differs
    // and the mask is empty.
    EXPECT_EQ(m_Display->GetLastRebuildMask(), 0);
    EXPECT_EQ(Surface().sampleCount, 0);
}

TEST_F(MainDisplayGLES, MultisampledBuffersOnLevelTwoWithoutDiscardStillGetStorage)
{
    plat::SetGLESSurfaceFlags(plat::apiOpenGLES2, false, true, true);
    plat::RenderingSurfaceParams request;
    request.sampleCount = 4;
    m_Display->RecreateSurface(request);
    // With these flags the same request does take effect, and the same three bits are set as for a
    // change of render size.
    EXPECT_EQ(m_Display->GetLastRebuildMask(), 2 | 4 | 8);
    ASSERT_NE(Surface().msaaColorRenderbuffer, 0u);
    // The raw GL calls below need the surface's context to be current; the scope holds it until
    // the test ends.
    plat::CurrentContextScope scope(Surface());
    GLint width = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, Surface().msaaColorRenderbuffer);
    // A non-zero name does not prove that there is storage: GL reports a width of 0 for a
    // renderbuffer that was never given any.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(width, 64);
    glBindRenderbuffer(GL_RENDERBUFFER, Surface().depthRenderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(width, 64);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

TEST(CheckGLError, PrintsTheErrorWithItsSourceLocation)
{
    std::unique_ptr<plat::GLContext> context(plat::GLContext::Create(3));
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    glBindTexture(0x1234, 1); // an invalid target: GL_INVALID_ENUM
    testing::internal::CaptureStdout();
    plat::CheckGLError("Surface.cpp", 42);
    plat::CheckGLError("Surface.cpp", 43);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenGLES error 0x0500 in Surface.cpp:42\n");
}
