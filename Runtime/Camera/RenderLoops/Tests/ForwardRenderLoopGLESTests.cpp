#include <gtest/gtest.h>
#include "Runtime/Camera/RenderLoops/Tests/ForwardLoopOnMesa.h"
TEST_P(ForwardLoopOnMesa, TheLitTexturedCubeSitsInTheClearColour)
{
    BuildScene();
    const std::vector<uint8_t> pixels = RenderFrame();
    const std::vector<uint8_t> corner = PixelAt(pixels, kFrameSize, 1, 1);
    const std::vector<uint8_t> left = PixelAt(pixels, kFrameSize, 13, 16);
    const std::vector<uint8_t> right = PixelAt(pixels, kFrameSize, 19, 16);
    EXPECT_TRUE(Near(corner, 0, 0, 255)) << int(corner[0]) << " " << int(corner[1]) << " " << int(corner[2]);
    // 0.8 of the texel: the face lit by N·L through the main light of the base pass.
    EXPECT_TRUE(Near(left, 204, 0, 0)) << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
    EXPECT_TRUE(Near(right, 0, 204, 0)) << int(right[0]) << " " << int(right[1]) << " " << int(right[2]);
    EXPECT_EQ(m_Draws.drawCalls, 1);
    EXPECT_EQ(m_Draws.primitives, 12);
}

INSTANTIATE_TEST_SUITE_P(GLES, ForwardLoopOnMesa, testing::Values(2, 3));

namespace
{
// A base pass whose "LIGHTMAP_ON" variant shows the baked lightmap at the mesh's first texture
// coordinates through the renderer's scale and offset, times the lightmap decode's first value;
// without a lightmap it draws black.
std::string LightmappedShaderText()
{
    const std::string common = "#version 300 es\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp vec4 orlen_LightmapST;\n"
                               "in highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\nout highp vec2 uv;\n"
                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy * orlen_LightmapST.xy + orlen_LightmapST.zw; }\n"
                               "#endif\n#ifdef FRAGMENT\nprecision highp float;\nuniform sampler2D orlen_Lightmap;\nuniform highp vec4 orlen_Lightmap_HDR;\n"
                               "in highp vec2 uv;\nout lowp vec4 o;\n";
    const std::string lit = "!!GLES3" + common + "void main() { o = vec4(texture(orlen_Lightmap, uv).rgb * orlen_Lightmap_HDR.x, 1.0); }\n#endif\n";
    const std::string unlit = "!!GLES3" + common + "void main() { o = vec4(0.0, 0.0, 0.0, 1.0); }\n#endif\n";
    std::string programs;
    for (const char* stage : {"vp", "fp"})
        programs += std::string("Program \"") + stage + "\" { SubProgram \"gles3\" { \"" + unlit + "\" } SubProgram \"gles3\" { Keywords { \"LIGHTMAP_ON\" } \"" +
                    lit + "\" } } ";
    return "Shader \"Test/Lightmapped\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } Cull Off " + programs + "} } }";
}
} // namespace

// The cube's face lit by the scene's lightmap alone: lightmap settings in the manager slot with a
// 2 × 1 lightmap (blue on the left, yellow on the right), the renderer's baked index 0 and a scale
// and offset that stretch the left texel over the whole face.
TEST_P(ForwardLoopOnMesa, ALightmappedRendererShowsItsLightmapThroughTheSettings)
{
    if (GetParam() != 3)
        GTEST_SKIP() << "the test shader is GLSL ES 3";
    BuildScene();
    Texture2D* lightmap = Keep(CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture));
    lightmap->InitTexture(2, 1, kTextureFormatRGBA32, 0, 1, 1, 0);
    lightmap->SetPixel(0, 0, 0, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    lightmap->SetPixel(0, 1, 0, ColorRGBAf(1.0f, 1.0f, 0.0f, 1.0f));
    lightmap->SetFilterMode(0);
    lightmap->Apply(false, false);
    auto* settings = Keep(static_cast<LightmapSettings*>(CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault)));
    settings->Reset();
    dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
    LightmapData data;
    data.m_Lightmap = PPtr<Texture2D>(lightmap);
    lightmaps.push_back(data);
    settings->AppendLightmaps(0, lightmaps);
    SetManagerInSlot(kLightmapSettingsSlot, settings);
    SetILightingSceneInputs(&GetRenderSettingsSceneInputs());

    Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
    shader->SetTextAndParse(LightmappedShaderText());
    ASSERT_TRUE(shader->IsSupported());
    MeshRenderer* renderer = m_CubeRenderer;
    renderer->SetMaterial(PPtr<Orlen::Material>(Keep(Orlen::Material::CreateMaterial(shader, 0))), 0);
    renderer->SetLightmapIndex(0);
    renderer->SetLightmapST(Vector4f(0.5f, 1.0f, 0.0f, 0.0f));

    const std::vector<uint8_t> pixels = RenderFrame();
    SetILightingSceneInputs(nullptr);
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    const std::vector<uint8_t> left = PixelAt(pixels, kFrameSize, 13, 16);
    const std::vector<uint8_t> right = PixelAt(pixels, kFrameSize, 19, 16);
    // Decode values of an RGBA lightmap in gamma space scale by 1.
    EXPECT_TRUE(Near(left, 0, 0, 255)) << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
    EXPECT_TRUE(Near(right, 0, 0, 255)) << int(right[0]) << " " << int(right[1]) << " " << int(right[2]);
}

namespace
{
// A "Vertex" pass lit by the first vertex light: its colour times N·L, with the normal taken into
// view space where the loop puts the light's direction.
std::string VertexLitShaderText()
{
    const std::string program =
        "!!GLES3#version 300 es\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 glstate_matrix_modelview0;\n"
        "uniform lowp vec4 orlen_LightColor0;\nuniform highp vec4 orlen_LightPosition0;\nin highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\n"
        "in highp vec4 _glesMultiTexCoord0;\nout highp vec2 uv;\nout lowp vec3 diffuse;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; highp vec3 n = normalize(mat3(glstate_matrix_modelview0) * _glesNormal);\n"
        "diffuse = orlen_LightColor0.rgb * max(0.0, dot(n, orlen_LightPosition0.xyz)); uv = _glesMultiTexCoord0.xy; }\n"
        "#endif\n#ifdef FRAGMENT\nprecision mediump float;\nuniform lowp sampler2D _MainTex;\nin highp vec2 uv;\nin lowp vec3 diffuse;\n"
        "out lowp vec4 o;\nvoid main() { o = vec4(texture(_MainTex, uv).rgb * diffuse, 1.0); }\n#endif\n";
    std::string stages;
    for (const char* stage : {"vp", "fp"})
        stages += std::string("Program \"") + stage + "\" { SubProgram \"gles3\" { \"" + program + "\" } } ";
    return "Shader \"Test/VertexLitTextured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Tags { \"LightMode\" = "
           "\"Vertex\" } Cull Off " + stages + "} } }";
}
} // namespace

// The same lit cube through the vertex-lit path: the light reaches the pass as vertex light 0, so
// the face shows the texel at the same 0.8 as the forward base pass.
TEST_P(ForwardLoopOnMesa, TheVertexLitPathLightsTheCubeThroughTheVertexLights)
{
    if (GetParam() != 3)
        GTEST_SKIP() << "the test shader is GLSL ES 3";
    BuildScene();
    m_Camera->SetRenderingPath(0);
    Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
    shader->SetTextAndParse(VertexLitShaderText());
    ASSERT_TRUE(shader->IsSupported());
    Orlen::Material* material = Keep(Orlen::Material::CreateMaterial(shader, 0));
    material->SetTexture(FastPropertyName::Init("_MainTex"), m_CubeTexture);
    m_CubeRenderer->SetMaterial(PPtr<Orlen::Material>(material), 0);

    const std::vector<uint8_t> pixels = RenderFrame();
    const std::vector<uint8_t> corner = PixelAt(pixels, kFrameSize, 1, 1);
    const std::vector<uint8_t> left = PixelAt(pixels, kFrameSize, 13, 16);
    const std::vector<uint8_t> right = PixelAt(pixels, kFrameSize, 19, 16);
    EXPECT_TRUE(Near(corner, 0, 0, 255)) << int(corner[0]) << " " << int(corner[1]) << " " << int(corner[2]);
    EXPECT_TRUE(Near(left, 204, 0, 0)) << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
    EXPECT_TRUE(Near(right, 0, 204, 0)) << int(right[0]) << " " << int(right[1]) << " " << int(right[2]);
    EXPECT_EQ(m_Draws.drawCalls, 1);
}
