/*
 * Draws textured rectangles through a real OpenGL ES context and checks the result by counting
 * pixels of exact colours. The fixture compiles the built-in GUI shader and sets up a projection
 * of one unit per pixel, and a test then makes a texture, draws it and reads the target back.
 * Counting works because the texture has just two flat colours and is sampled without blending
 * them.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/Core/GUITextureDrawing.h"
#include "Runtime/Camera/RenderLoops/Tests/BuiltinShaderFiles.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"

namespace
{
const char* const kGUIAcceptedFragments[] = {"gles"};
constexpr int kTargetSize = 32;

// The sample data's "Internal-GUITexture.shader" drawing GUI textures into a 32 × 32 target on
// Mesa's OpenGL ES 3, under a pixel projection with y growing downwards.
class GUITextureOnMesa : public GLESDrawTest
{
protected:
    void SetUp() override
    {
        StartDrawing(3, kTargetSize);
        // The accepted list is global and has to be in place before the shader text is parsed a
        // few lines below.
        Pipeform::SetAcceptedGLESProgramFragments(kGUIAcceptedFragments, 1);
        m_Shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        m_Shader->SetTextAndParse(ReadBuiltinShaderFile("Internal-GUITexture.shader"));
        m_Material = Orlen::Material::CreateMaterial(m_Shader, 0);
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, float(kTargetSize), float(kTargetSize), 0.0f, -1.0f, 100.0f);
        m_Device->SetProjectionMatrix(projection);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
    }
    void TearDown() override
    {
        DestroyObject(m_Texture);
        // The material was made from the shader, so it is destroyed first.
        DestroyObject(m_Material);
        DestroyObject(m_Shader);
        // Clears the global list again, so later tests do not parse with this fixture's choice.
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        GLESDrawTest::TearDown();
    }
    // A texture of one colour inside a border of another, its pixels on the device.
    void MakeTexture(int size, ColorRGBA32 inside, ColorRGBA32 border, int borderWidth)
    {
        m_Texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
        ASSERT_TRUE(m_Texture->InitTexture(size, size, kTextureFormatRGBA32, 0, 1, 1, 0));
        std::vector<ColorRGBA32> texels(size_t(size) * size_t(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // With size 8 and border 2, texels 2 to 5 on each axis are inside, which makes 16
                // inside texels and 48 border texels.
                const bool edge = x < borderWidth || y < borderWidth || x >= size - borderWidth || y >= size - borderWidth;
                texels[size_t(y * size + x)] = edge ? border : inside;
            }
        ASSERT_TRUE(m_Texture->SetAllPixels32(0, texels.data(), int(texels.size())));
        // The counts compare colours exactly, so a texel blended from two neighbours would match
        // neither of them.
        m_Texture->SetFilterMode(0);
        m_Texture->Apply(false, false);
    }
    int CountColor(const std::vector<uint8_t>& pixels, uint8_t r, uint8_t g, uint8_t b) const
    {
        int count = 0;
        // Each pixel takes four bytes, and the alpha byte is left out of the comparison.
        for (size_t p = 0; p < pixels.size(); p += 4)
            count += pixels[p] == r && pixels[p + 1] == g && pixels[p + 2] == b;
        return count;
    }

    Shader* m_Shader = nullptr;
    Orlen::Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
};
} // namespace

TEST_F(GUITextureOnMesa, ARectangleShowsTheTextureTimesTheColourAndBordersKeepTheirPixels)
{
    ASSERT_TRUE(m_Shader->IsSupported());
    MakeTexture(8, ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255), 2);
    DrawTextureFullSourceRect(Rectf(0, 0, 16, 16), m_Texture, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255), m_Material);
    std::vector<uint8_t> pixels = ReadTarget();
    // Stretched twice: the 2-texel border is 4 pixels, the 4 × 4 centre 8 × 8.
    EXPECT_EQ(64, CountColor(pixels, 255, 0, 0));
    EXPECT_EQ(256 - 64, CountColor(pixels, 0, 0, 255));

    // Nine cells with 2-pixel borders over 24 × 24: the borders keep their 2 texels, the centre stretches.
    m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    DrawTextureFullSourceRect(Rectf(4, 4, 24, 24), m_Texture, 2, 2, 2, 2, ColorRGBA32(255, 255, 255, 255), m_Material);
    pixels = ReadTarget();
    // The 24-pixel side less 2 pixels at each end leaves 20. That makes 400 centre pixels, 176
    // border pixels and 448 untouched ones, which add up to the target's 1024.
    EXPECT_EQ(20 * 20, CountColor(pixels, 255, 0, 0));
    EXPECT_EQ(24 * 24 - 20 * 20, CountColor(pixels, 0, 0, 255));
    EXPECT_EQ(32 * 32 - 24 * 24, CountColor(pixels, 0, 0, 0)) << "nothing outside the rectangle";

    // The colour tints the texture.
    m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    // This untinted draw first covers the cleared black with red and blue. Black pixels at the end
    // can then only come from the tinted draw that follows.
    DrawTextureFullSourceRect(Rectf(0, 0, 32, 32), m_Texture, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255), m_Material);
    DrawTextureFullSourceRect(Rectf(0, 0, 32, 32), m_Texture, 0, 0, 0, 0, ColorRGBA32(0, 255, 0, 255), m_Material);
    pixels = ReadTarget();
    EXPECT_EQ(32 * 32, CountColor(pixels, 0, 0, 0)) << "red and blue times green: black";
}
