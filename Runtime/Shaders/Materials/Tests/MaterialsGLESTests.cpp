#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Materials/DeviceResourceRestorer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Pipeform/PipeformParser.h"

namespace
{
// One GLSL text of both stages painting the uniform colour.
std::string TintProgram(bool es3, const char* colour = "_Tint")
{
    const std::string uniform = std::string("uniform lowp vec4 ") + colour + ";\n";
    if (es3)
        return "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = vec4(_glesVertex.xyz, 1.0); }\n#endif\n"
               "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\n" + uniform + "out lowp vec4 o;\nvoid main() { o = " + colour + "; }\n#endif\n";
    return "!!GLES#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nvoid main() { gl_Position = vec4(_glesVertex.xyz, 1.0); }\n#endif\n"
           "#ifdef FRAGMENT\nprecision mediump float;\n" + uniform + "void main() { gl_FragColor = " + colour + "; }\n#endif\n";
}

// Both program kinds in each stage, the newer first: a device takes the first one it can run.
std::string BothKindsPass()
{
    std::string stages;
    for (const char* stage : {"vp", "fp"})
        stages += std::string("Program \"") + stage + "\" { SubProgram \"gles3\" { \"" + TintProgram(true) + "\" } SubProgram \"gles\" { \"" +
                  TintProgram(false) + "\" } } ";
    return "Pass { Cull Off ZTest Always ZWrite Off " + stages + "}";
}

const char* const kAcceptedFragments[] = {"gles"};

class MaterialsOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StartDrawing(GetParam());
        Pipeform::SetAcceptedGLESProgramFragments(kAcceptedFragments, 1);
        m_ErrorShader = MakeShader("Shader \"Hidden/InternalErrorShader\" { Properties { _ErrorTint (\"e\", Color) = (1, 0, 1, 1) } "
                                   "SubShader { Pass { Program \"vp\" { SubProgram { \"" + TintProgram(GetParam() == 3, "_ErrorTint") +
                                   "\" } } Program \"fp\" { SubProgram { \"" + TintProgram(GetParam() == 3, "_ErrorTint") + "\" } } } } }");
        Shader::SetErrorShader(m_ErrorShader);
    }
    void TearDown() override
    {
        Shader::FinalizePendingShaders();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        m_Objects.clear();
        Shader::DeleteErrorShaderData();
        Shader::SetErrorShader(nullptr);
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        GLESDrawTest::TearDown();
    }
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader);
        shader->SetTextAndParse(text);
        return shader;
    }
    std::vector<uint8_t> DrawQuad(const ChannelBindingMap* channels)
    {
        m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
        m_Device->ImmediateBegin(kPrimitiveQuads, channels);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}})
            m_Device->ImmediateVertex(corner.first, corner.second, 0.0f);
        m_Device->ImmediateEnd();
        return PixelAt(ReadTarget(), m_Size, m_Size / 2, m_Size / 2);
    }

    Shader* m_ErrorShader = nullptr;
    std::vector<Object*> m_Objects;
};
}

TEST_P(MaterialsOnMesa, ApplyPassAndAQuadShowTheMaterialsColour)
{
    Shader* shader = MakeShader("Shader \"Tinted\" { Properties { _Tint (\"t\", Color) = (0, 0, 1, 1) } SubShader { " + BothKindsPass() + " } }");
    ASSERT_TRUE(shader->IsSupported());
    // The device keeps the program kinds it can run: both on OpenGL ES 3, the older one on 2.
    const Pipeform::Pass& pass = *shader->GetParsedShader()->subShaders[0]->passes[0];
    ASSERT_NE(pass.state.GetProgram(1), nullptr);
    EXPECT_EQ(pass.state.GetProgram(1)->GetSubProgramCount(), GetParam() == 3 ? 2u : 1u);

    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material);
    const int32_t tint = FastPropertyName::Init("_Tint");
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{0, 0, 255, 255}));
    material->SetColor(tint, ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{0, 255, 0, 255}));
    material->SetColor(tint, ColorRGBAf{1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{255, 255, 0, 255}));
    Shader::FinalizePendingShaders();
    EXPECT_TRUE(shader->IsSupported());
}

TEST_P(MaterialsOnMesa, AfterALostContextTexturesComeBackWithTheirPixelsAndShadersDrawAgain)
{
    Shader* shader = MakeShader("Shader \"Tinted\" { Properties { _Tint (\"t\", Color) = (0, 1, 0, 1) } SubShader { " + BothKindsPass() + " } }");
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material);
    ASSERT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{0, 255, 0, 255}));

    // Two textures whose GL names run against their creation order, so that a restore walking the
    // textures in that order and deleting the old names would delete the first one's new texture.
    const ColorRGBAf colours[] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    Texture2D* textures[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        textures[i] = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
        m_Objects.push_back(textures[i]);
        textures[i]->InitTexture(2, 2, kTextureFormatRGBA32, 0, 1, -1, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                textures[i]->SetPixel(0, x, y, colours[i]);
    }
    textures[1]->Apply(false, false);
    textures[0]->Apply(false, false);
    ASSERT_GT(FindTextureEntryGLES(textures[0]->GetTextureID())->name, FindTextureEntryGLES(textures[1]->GetTextureID())->name);

    m_Device->DestroyRenderSurface(m_Target);
    m_Target = nullptr;
    InstallDeviceResourceRestorer();
    LoseContext();
    ASSERT_TRUE(m_Glue->contextLost);
    ASSERT_TRUE(m_Device->HandleInvalidState());
    SetIGfxDeviceResourceRestorer(nullptr);
    EXPECT_FALSE(m_Glue->contextLost);
    EXPECT_EQ(m_Glue->blitterForgotten, 1);

    for (int i = 0; i < 2; ++i)
    {
        const TextureEntryGLES* entry = FindTextureEntryGLES(textures[i]->GetTextureID());
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->name, 0u);
        std::vector<uint8_t> expected;
        for (int texel = 0; texel < 4; ++texel)
            expected.insert(expected.end(), {uint8_t(colours[i].r * 255.0f), uint8_t(colours[i].g * 255.0f), uint8_t(colours[i].b * 255.0f), 255});
        EXPECT_EQ(ReadTexturePixels(entry->name, 2, 2), expected) << "texture " << i;
    }

    // The shader's programs were built again in the new context: the material draws its colour.
    m_Target = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), m_Size, m_Size, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(m_Target, nullptr));
    m_Device->SetViewport(RectInt(0, 0, m_Size, m_Size));
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{0, 255, 0, 255}));
    material->SetColor(FastPropertyName::Init("_Tint"), ColorRGBAf{1.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{255, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(BothVersions, MaterialsOnMesa, testing::Values(2, 3), [](const testing::TestParamInfo<int>& info) {
    return info.param == 3 ? std::string("GLES3") : std::string("GLES2");
});
