/*
 * Draws textured rectangles with QuadBlitterGLES and reads the pixels back, so most checks rest on
 * what reached the target. The fixture starts drawing before each of its tests, and MakeTexture
 * supplies a texture whose halves differ in colour and alpha. A blitter goes through Init, which
 * picks variant 0 or 1, before BlitRect, and through Release afterwards. The remaining tests pin
 * the shader texts, the grab into a render texture and the context a release may touch.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/opengles/QuadBlitterGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"

namespace
{
class QuadBlitGLES : public GLESDrawTest
{
protected:
    void SetUp() override { StartDrawing(3); }
    // The blitter and the texture go before the base class takes its own part down. An m_Texture
    // of 0 means the test made none.
    void TearDown() override
    {
        m_Blitter.Release();
        if (m_Texture != 0)
            m_Device->DeleteTexture(m_Texture);
        GLESDrawTest::TearDown();
    }
    // A 4x2 texture: left half (u < 0.5) red with alpha 64, right half blue with alpha 128.
    void MakeTexture()
    {
        m_Texture = m_Device->CreateTextureID();
        uint8_t pixels[4 * 2 * 4];
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Rows are tightly packed at four bytes a texel: x = 2, y = 1 starts at byte (1 *
                // 4 + 2) * 4 = 24 of 32.
                uint8_t* p = pixels + (y * 4 + x) * 4;
                const bool left = x < 2;
                p[0] = left ? 255 : 0;
                p[1] = 0;
                p[2] = left ? 0 : 255;
                p[3] = left ? 64 : 128;
            }
        m_Device->UploadTexture2D(m_Texture, kTexDim2D, pixels, sizeof(pixels), 4, 2, kTexFormatRGBA32, 1, 0, 0, 0);
        m_Device->SetTextureParams(m_Texture, kTexDim2D, 0, 1, 1, false, 0, 0.0f);
    }
    QuadBlitterGLES m_Blitter;
    TextureID m_Texture = 0;
};
}

TEST(QuadBlitterTexts, TheProgramTextsAreTheBuiltInOnes)
{
    // The scale applies before the offset: with both at 0.5 in u, a zw.x running from 0 to 1
    // samples 0.5 to 1, the right half.
    EXPECT_EQ(std::string(QuadBlitterGLES::kVertexSource),
              "precision mediump float;attribute vec4 vertex;\nuniform vec4 uvOffsetAndScale;\nvarying vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
              "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n");
    EXPECT_EQ(QuadBlitterGLES::FormatFragmentSource(0),
              "precision mediump float;varying vec2 texCoord;\nuniform sampler2D tex;\nvoid main()\n{\n    vec4 c = texture2D(tex, texCoord);\n    gl_FragColor = vec4(c.rgb, 1.0);\n}\n");
    EXPECT_NE(QuadBlitterGLES::FormatFragmentSource(1).find("gl_FragColor = c;"), std::string::npos);
}

TEST_F(QuadBlitGLES, BlitsFillTheViewportOnlyWithTheVariantsAlpha)
{
    MakeTexture();
    QuadBlitterGLES never;
    never.Release(); // nothing to delete
    for (int variant : {0, 1})
    {
        // On the first pass nothing has been built yet; on the second this drops the program of
        // variant 0 before Init builds variant 1.
        m_Blitter.Release();
        ASSERT_TRUE(m_Blitter.Init(*m_Device, variant));
        m_Device->Clear(1, ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f}, 1.0f, 0);
        m_Blitter.BlitRect(*m_Device, 4, 2, m_Texture, 0, 0, 4, 2, RectInt(4, 4, 8, 8));
        const std::vector<uint8_t> pixels = ReadTarget();
        // The rectangle covers pixels 4 to 11 on both axes. The centre of pixel 5 gives u = 1.5 /
        // 8 = 0.1875 and that of pixel 10 gives 6.5 / 8 = 0.8125, both far enough inside their
        // half that blending neighbouring texels would not change the colour.
        EXPECT_EQ(PixelAt(pixels, m_Size, 5, 6), (std::vector<uint8_t>{255, 0, 0, uint8_t(variant == 0 ? 255 : 64)})) << variant;
        EXPECT_EQ(PixelAt(pixels, m_Size, 10, 6), (std::vector<uint8_t>{0, 0, 255, uint8_t(variant == 0 ? 255 : 128)})) << variant;
        // Pixels 2 and 13 lie outside 4 to 11 and must keep the green of the clear.
        EXPECT_EQ(PixelAt(pixels, m_Size, 2, 2), (std::vector<uint8_t>{0, 255, 0, 255})) << variant;
        EXPECT_EQ(PixelAt(pixels, m_Size, 13, 13), (std::vector<uint8_t>{0, 255, 0, 255})) << variant;
    }
}

TEST_F(QuadBlitGLES, ARectangleSamplesItsPartOfTheTextureAndTheStateComesBack)
{
    MakeTexture();
    ASSERT_TRUE(m_Blitter.Init(*m_Device, 1));
    // A scissor this small would clip the blit to one corner, so the blue at (14, 14) further down
    // shows that it did not apply during the draw.
    m_Device->SetScissorRect(RectInt(0, 0, 3, 3));
    const RectInt viewport = m_Device->GetViewport();
    // Texels 2-3 of 4: only the blue half, over the whole target.
    m_Blitter.BlitRect(*m_Device, 4, 2, m_Texture, 2, 0, 2, 2, RectInt(0, 0, 16, 16));
    EXPECT_TRUE(m_Device->IsScissorEnabled());
    EXPECT_EQ(m_Device->GetScissorRect().width, 3);
    EXPECT_EQ(m_Device->GetViewport().width, viewport.width);
    m_Device->DisableScissor();
    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(PixelAt(pixels, m_Size, 1, 1), (std::vector<uint8_t>{0, 0, 255, 128}));
    EXPECT_EQ(PixelAt(pixels, m_Size, 14, 14), (std::vector<uint8_t>{0, 0, 255, 128}));
}

TEST_F(QuadBlitGLES, GrabsCopyTheCurrentTargetIntoARenderTexture)
{
    m_Device->Clear(1, ColorRGBAf{1.0f, 1.0f, 0.0f, 1.0f}, 1.0f, 0);
    RenderSurfaceBase* destination = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 4, 4, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    ASSERT_NE(destination, nullptr);
    m_Device->GrabIntoRenderTexture(destination, nullptr, 2, 2, 4, 4);
    const TextureEntryGLES* entry = FindTextureEntryGLES(destination->textureID);
    ASSERT_NE(entry, nullptr);
    const std::vector<uint8_t> pixels = ReadTexturePixels(entry->name, 4, 4);
    EXPECT_EQ(PixelAt(pixels, 4, 0, 0), (std::vector<uint8_t>{255, 255, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 4, 3, 3), (std::vector<uint8_t>{255, 255, 0, 255}));
    // The target in use is still the one grabbed from.
    m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
    // Had the grab left the destination bound, the second clear would have gone there and this
    // pixel would still be yellow.
    EXPECT_EQ(PixelAt(ReadTarget(), m_Size, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    m_Device->DestroyRenderSurface(destination);
}

// A blitter released while another context is current must not delete that context's objects,
// which may carry the same names.
TEST_F(QuadBlitGLES, ReleaseDeletesOnlyThroughTheContextThatBuiltIt)
{
    ASSERT_TRUE(m_Blitter.Init(*m_Device, 0));
    const GLuint deadProgram = m_Blitter.GetProgram();
    LoseContext();
    std::vector<GLuint> programs;
    // Takes names from the new context until the dead program's name comes up again: if it was 3,
    // names 1, 2 and 3 in the usual case. The cap of 64 ends the loop if it does not.
    while (programs.size() < 64 && (programs.empty() || programs.back() < deadProgram))
        programs.push_back(glCreateProgram());
    ASSERT_EQ(programs.back(), deadProgram) << "the new context gives out the blitter's program name again";
    m_Blitter.Release();
    EXPECT_EQ(m_Blitter.GetProgram(), 0u);
    EXPECT_TRUE(glIsProgram(deadProgram)) << "the blitter deleted the other context's program";
    for (GLuint program : programs)
        glDeleteProgram(program);

    // In the context that built it, the release deletes.
    ASSERT_TRUE(m_Blitter.Init(*m_Device, 0));
    const GLuint own = m_Blitter.GetProgram();
    ASSERT_TRUE(glIsProgram(own));
    m_Blitter.Release();
    // GL merely flags a program for deletion while it is current, and glIsProgram then still
    // answers true, so Release must not leave it in use.
    EXPECT_FALSE(glIsProgram(own));
}
