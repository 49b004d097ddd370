/*
 * Drives a RecordingGfxDevice and checks what it offers in place of a GPU: a log of calls with
 * their arguments as text, state objects looked up by descriptor, and colour surfaces that clears
 * can fill and tests can read back. The three tests build their own devices, so logs, state and
 * pixels do not carry over between them.
 */
#include <gtest/gtest.h>
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

TEST(RecordingGfxDevice, RecordsEveryCallWithItsArguments)
{
    RecordingGfxDevice device;
    device.SetViewport(RectInt(0, 0, 64, 32));
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0.5f, 0, 1), 1.0f, 0);
    device.SetTextureName(11, "albedo");
    device.SetWireframe(true);
    ASSERT_EQ(device.Calls().size(), 4u);
    EXPECT_EQ(device.Calls()[0].name, "SetViewport");
    EXPECT_EQ(device.Calls()[0].arguments, "(0, 0, 64, 32)");
    // The flags print as one combined number and the colour as a tuple in which whole floats have
    // no decimal point.
    EXPECT_EQ(device.Calls()[1].arguments, "3, (1, 0.5, 0, 1), 1, 0");
    EXPECT_EQ(device.Calls()[2].arguments, "11, \"albedo\"");
    EXPECT_EQ(device.Calls()[3].arguments, "true");
    // The setters keep their values as well as logging them, so the getters answer from the
    // device's state, not from the log.
    EXPECT_TRUE(device.GetWireframe());
    EXPECT_EQ(device.GetViewport().height, 32);
    device.ClearCalls();
    device.SetRecording(false);
    device.DisableScissor();
    EXPECT_TRUE(device.Calls().empty());
}

TEST(RecordingGfxDevice, EqualStateDescriptorsGiveOneStateObject)
{
    RecordingGfxDevice device;
    GfxBlendState blend;
    GfxBlendState other;
    other.srcBlend = 5;
    // Compares pointers: two equal descriptors must give the same object, and a difference in
    // srcBlend alone must give another.
    EXPECT_EQ(device.CreateBlendState(blend), device.CreateBlendState(blend));
    EXPECT_NE(device.CreateBlendState(blend), device.CreateBlendState(other));
    GfxStencilState stencil;
    DeviceStencilState* state = device.CreateStencilState(stencil);
    device.SetStencilState(state, 3);
    EXPECT_EQ(device.GetCurrentStencilState(), state);
    EXPECT_EQ(device.GetStencilRef(), 3);
}

TEST(RecordingGfxDevice, HoldsPixelsOnTheCPUWhereAsked)
{
    RecordingGfxDevice device(kGfxRendererNull, 8, 4);
    device.Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0); // nothing to fill yet
    device.SetHoldsPixels(true);
    device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    // The scissor covers x 2 to 3 and y 1 to 2. The green clear therefore reaches (2, 1) and (3,
    // 2), while (4, 2), one pixel to the right, keeps the earlier blue.
    device.SetScissorRect(RectInt(2, 1, 2, 2));
    device.Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    device.Clear(kGfxClearDepth, ColorRGBAf(1, 1, 1, 1), 1.0f, 0); // depth only: colours stay
    RenderSurfaceBase* backBuffer = device.GetBackBufferColorSurface();
    EXPECT_EQ(device.GetPixel(backBuffer, 0, 0), ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(device.GetPixel(backBuffer, 2, 1), ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(device.GetPixel(backBuffer, 3, 2), ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(device.GetPixel(backBuffer, 4, 2), ColorRGBA32(0, 0, 255, 255));
    uint8_t row[8 * 4];
    ASSERT_TRUE(device.ReadPixelsRGBA32(0, 1, 8, 1, row));
    // The row read is y = 1 from x = 0, four bytes per pixel: byte 2·4 + 1 is the green of pixel
    // 2, inside the scissor, and byte 2 is the blue of pixel 0, outside it.
    EXPECT_EQ(row[2 * 4 + 1], 255);
    EXPECT_EQ(row[0 * 4 + 2], 255);
    // Nine pixels do not fit the 8-pixel-wide back buffer. The read has to be refused before it
    // writes, as row has room for eight.
    EXPECT_FALSE(device.ReadPixelsRGBA32(0, 0, 9, 1, row));

    // A render texture's colour surface holds pixels too once set as the target.
    RenderSurfaceBase* color = device.CreateRenderColorSurface(device.CreateTextureID(), 2, 2, 1, 1, kTexDim2D, 0, 0);
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    device.SetRenderTargets(setup);
    // The scissor set earlier starts at x = 2, outside this 2×2 target, so it has to go before the
    // clear can reach pixel (1, 1).
    device.DisableScissor();
    device.SetViewport(RectInt(0, 0, 2, 2));
    device.Clear(kGfxClearColor, ColorRGBAf(1, 1, 1, 0), 1.0f, 0);
    EXPECT_EQ(device.GetPixel(color, 1, 1), ColorRGBA32(255, 255, 255, 0));
    EXPECT_EQ(device.GetFrameStats().Draws().renderTargetChanges, 1);
    // The surface pointer is passed by reference and comes back null.
    device.DestroyRenderSurface(color);
    EXPECT_EQ(color, nullptr);
}
