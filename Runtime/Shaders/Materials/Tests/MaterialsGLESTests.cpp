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
#include "Runtime/Shaders/Materials/Tests/MaterialTestObjects.h"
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

class MaterialsOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>, protected MaterialTestObjects
{
protected:
    void SetUp() override
    {
        StartDrawing(GetParam());
        Pipeform::SetAcceptedGLESProgramFragments(kAcceptedFragments, 1);
        InstallErrorShader("Shader \"Hidden/InternalErrorShader\" { Properties { _ErrorTint (\"e\", Color) = (1, 0, 1, 1) } "
                                   "SubShader { Pass { Program \"vp\" { SubProgram { \"" + TintProgram(GetParam() == 3, "_ErrorTint") +
                                   "\" } } Program \"fp\" { SubProgram { \"" + TintProgram(GetParam() == 3, "_ErrorTint") + "\" } } } } }");
    }
    void TearDown() override
    {
        ReleaseObjects();
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        GLESDrawTest::TearDown();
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

    Orlen::Material* material = MakeMaterial(shader);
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

    const ColorRGBAf colours[] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};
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
    InstallDeviceResourceRestorer();
    // Both orders of the old names: whichever order the restore walks the textures in, in one of
    // them a texture whose old name an earlier one was just given would, were old names deleted
    // in the new context, delete that texture.
    int losses = 0;
    for (const int firstNamed : {0, 1})
    {
        for (Texture2D* texture : textures)
            texture->UnloadFromGfxDevice(true);
        textures[firstNamed]->Apply(false, false);
        textures[1 - firstNamed]->Apply(false, false);
        const uint32_t lowestOldName = FindTextureEntryGLES(textures[firstNamed]->GetTextureID())->name;
        ASSERT_EQ(FindTextureEntryGLES(textures[1 - firstNamed]->GetTextureID())->name, lowestOldName + 1);

        m_Device->DestroyRenderSurface(m_Target);
        m_Target = nullptr;
        LoseContext();
        // The shell makes its own objects in the new context first, so the restore's names start
        // where the old ones did.
        std::vector<GLuint> shellNames(lowestOldName - 1);
        if (!shellNames.empty())
            GLES_CALL(Api(), glGenTextures)(GLsizei(shellNames.size()), shellNames.data());
        ASSERT_TRUE(m_Glue->contextLost);
        ASSERT_TRUE(m_Device->HandleInvalidState());
        EXPECT_FALSE(m_Glue->contextLost);
        EXPECT_EQ(m_Glue->blitterForgotten, ++losses);

        const TextureEntryGLES* entries[2] = {FindTextureEntryGLES(textures[0]->GetTextureID()), FindTextureEntryGLES(textures[1]->GetTextureID())};
        ASSERT_TRUE(entries[0] != nullptr && entries[1] != nullptr);
        EXPECT_NE(entries[0]->name, entries[1]->name) << firstNamed;
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_NE(entries[i]->name, 0u);
            std::vector<uint8_t> expected;
            for (int texel = 0; texel < 4; ++texel)
                expected.insert(expected.end(), {uint8_t(colours[i].r * 255.0f), uint8_t(colours[i].g * 255.0f), uint8_t(colours[i].b * 255.0f), 255});
            EXPECT_EQ(ReadTexturePixels(entries[i]->name, 2, 2), expected) << "texture " << i << ", first named " << firstNamed;
        }

        // The shader's programs were built again in the new context: the material draws its colour.
        m_Target = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), m_Size, m_Size, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(m_Target, nullptr));
        m_Device->SetViewport(RectInt(0, 0, m_Size, m_Size));
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        const ColorRGBAf tint = firstNamed == 0 ? ColorRGBAf{1.0f, 0.0f, 1.0f, 1.0f} : ColorRGBAf{0.0f, 1.0f, 1.0f, 1.0f};
        material->SetColor(FastPropertyName::Init("_Tint"), tint);
        EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{uint8_t(tint.r * 255.0f), uint8_t(tint.g * 255.0f), 255, 255}));
    }
    SetIGfxDeviceResourceRestorer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothVersions, MaterialsOnMesa, testing::Values(2, 3), [](const testing::TestParamInfo<int>& info) {
    return info.param == 3 ? std::string("GLES3") : std::string("GLES2");
});
