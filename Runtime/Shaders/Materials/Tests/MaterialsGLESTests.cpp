#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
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

INSTANTIATE_TEST_SUITE_P(BothVersions, MaterialsOnMesa, testing::Values(2, 3), [](const testing::TestParamInfo<int>& info) {
    return info.param == 3 ? std::string("GLES3") : std::string("GLES2");
});
