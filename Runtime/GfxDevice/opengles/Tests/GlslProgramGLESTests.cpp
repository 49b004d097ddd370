/*
 * Feeds small GLSL texts to the shader program code and checks what comes out: the split into
 * stages, the precision patch, the uniform aliases, and the parameter table, channel map and GL
 * program name of a linked program. The split and patch tests call free functions on plain
 * strings. Tests that link do so on a drawing context: MakeProgram builds a program from one text
 * holding both stages, and LastOutput gives the tables filled for the newest one. Property names
 * are looked up through a table the fixture installs, so it has to be in place before a program is
 * built.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"

namespace
{
class GlslProgramGLES : public GLESDrawTest
{
protected:
    void SetUp() override
    {
        // Installed before drawing starts, so that property names asked for from then on get their
        // ids from m_Names.
        SetIShaderPropertyNames(&m_Names);
        StartDrawing(3);
    }
    void TearDown() override
    {
        // The base goes first, so its cleanup still finds the name table. The global pointer is
        // then cleared because m_Names dies with the fixture and would leave it dangling.
        GLESDrawTest::TearDown();
        SetIShaderPropertyNames(nullptr);
    }
    SequentialTestPropertyNames m_Names;
};

// Builds one text with a block per stage. Nothing stands between the !!GLES3 mark and the first
// #ifdef, so the stages share no text and each block carries its own #version line, which GLSL ES
// wants ahead of other code. Fragment bodies write to o, declared here, and get mediump for
// floats, as GLSL ES has no default float precision in fragment shaders.
std::string VertexAndFragment(const std::string& vertexBody, const std::string& fragmentBody)
{
    return "!!GLES3#ifdef VERTEX\n#version 300 es\n" + vertexBody + "\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout lowp vec4 o;\n" +
           fragmentBody + "\n#endif\n";
}
}

TEST(GlslSourceSplit, StagesGetTheSharedTextAndAreTrimmed)
{
    struct Case
    {
        std::string source;
        std::string vertex, fragment, geometry;
    };
    // Text outside the blocks is put in front of a stage's own block, then the ends of the result
    // are trimmed. In the second case "shared;\n" and "\n vs \n" join to "shared;\n\n vs \n": the
    // last blanks go, but the space before vs is inside the text and stays. With no blocks, vertex
    // and fragment both get the whole text, while geometry stays empty unless it has a block.
    const Case cases[] = {
        {"void main() {}\n", "void main() {}", "void main() {}", ""},
        {"shared;\n#ifdef VERTEX\n vs \n#endif\n#ifdef FRAGMENT\nfs\n#endif\n", "shared;\n\n vs", "shared;\n\nfs", ""},
        {"c\n#ifdef VERTEX\nv\n#endif\n#ifdef GEOMETRY\ng#endif\n", "c\n\nv", "c", "g"}, // a block of two characters: no shared text
        {"c\n#ifdef GEOMETRY\ngeo\n#endif\n", "c", "c", "c\n\ngeo"},
    };
    for (const Case& c : cases)
    {
        const GlslStageTexts stages = SplitGlslStages(c.source);
        EXPECT_EQ(stages.vertex, c.vertex) << c.source;
        EXPECT_EQ(stages.fragment, c.fragment) << c.source;
        EXPECT_EQ(stages.geometry, c.geometry) << c.source;
    }
}

TEST(GlslSourcePatch, EsTwoFragmentsGetADefaultPrecisionAfterTheirDirectives)
{
    struct Case
    {
        std::string text;
        int level;
        bool needsPatch;
        std::string expected;
    };
    // Kept apart because the added line has to land right behind them: #version must come first,
    // and #extension must stand before other code.
    const std::string directives = "#version 100\n#extension GL_EXT_x : enable\n";
    // With needsPatch the added default is highp, without it mediump. It goes ahead of the
    // shader's own precision line, which comes later and so still rules the code below it. The
    // third case has no precision line and the fourth is at the ES 3 level: both come back
    // unchanged.
    const Case cases[] = {
        {directives + "precision mediump float;\nvoid main(){}", kGLLevelES20, true, directives + "precision highp float;\nprecision mediump float;\nvoid main(){}"},
        {directives + "precision highp float;\nvoid main(){}", kGLLevelES20, false, directives + "precision mediump float;\nprecision highp float;\nvoid main(){}"},
        {directives + "void main(){}", kGLLevelES20, true, directives + "void main(){}"},
        {"precision mediump float;\nvoid main(){}", kGLLevelES30, true, "precision mediump float;\nvoid main(){}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatchFragmentShaderSource(c.text, c.level, c.needsPatch), c.expected);
}

TEST_F(GlslProgramGLES, UniformsBecomeParametersByKind)
{
    // main reads the plain uniforms because a linker may drop unused ones. Indexing the last
    // elements, orlen_LightColor[3] and _Bones[1], matters too: a driver may report an array only
    // as far as the highest index used, and the checks below want those elements.
    const std::string vertex =
        "in highp vec4 _glesVertex;\nuniform highp vec4 _Tint;\nuniform highp float _Scale;\nuniform highp vec4 _glesLightModel_ambient;\n"
        "uniform highp vec4 orlen_LightColor[4];\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Bones[2];\n"
        "layout(std140) uniform Globals { highp vec4 _InBlock; highp mat4 _BlockMatrix; };\n"
        "void main() { gl_Position = glstate_matrix_mvp * _Bones[1] * _glesVertex * _Scale + _Tint + orlen_LightColor[3] + _InBlock + _BlockMatrix[0] + _glesLightModel_ambient; }";
    const std::string fragment = "uniform sampler2D _MainTex;\nuniform highp sampler2DShadow hlslcc_zcmp_Shadow;\n"
                                 "void main() { o = texture(_MainTex, vec2(0.5)) * texture(hlslcc_zcmp_Shadow, vec3(0.5)); }";
    GlslGpuProgramGLES* program = MakeProgram(VertexAndFragment(vertex, fragment));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    const GpuProgramParameters& parameters = *LastOutput().parameters;
    // A missing parameter and one with the wrong number of columns both give false.
    auto hasValue = [&](const char* name, int columns) {
        const GpuProgramParameters::ValueParameter* value = parameters.FindValueParam(GetShaderPropertyNameID(name), nullptr);
        return value != nullptr && value->columnCount == columns;
    };
    EXPECT_TRUE(hasValue("_Tint", 4));
    EXPECT_TRUE(hasValue("_Scale", 1));
    // A vector array has an entry with 0 columns under its plain name, next to a 4-column entry
    // per element with the index added to the name.
    EXPECT_TRUE(hasValue("orlen_LightColor", 0));
    for (const char* element : {"orlen_LightColor0", "orlen_LightColor1", "orlen_LightColor2", "orlen_LightColor3"})
        EXPECT_TRUE(hasValue(element, 4)) << element;
    EXPECT_NE(parameters.FindValueParam(GetShaderPropertyNameID("_Bones1"), nullptr), nullptr);
    // Matrix arrays differ from vector arrays here: an element has an entry, but the plain name
    // has none.
    EXPECT_EQ(parameters.FindValueParam(GetShaderPropertyNameID("_Bones"), nullptr), nullptr);
    EXPECT_TRUE(parameters.GetBuiltinPerDrawMatrix(kShaderMatMVP).IsUsed());
    ASSERT_EQ(parameters.GetConstantBuffers().size(), 1u);
    // std140 puts the vec4 in the first 16 bytes and the mat4 behind it as four columns of 16
    // bytes: 16 + 64 = 80.
    EXPECT_EQ(parameters.GetConstantBuffers()[0].size, 80);
    // Starts at -1 so that the 0 expected below can only come from the lookup.
    int bufferIndex = -1;
    const GpuProgramParameters::ValueParameter* inBlock = parameters.FindValueParam(GetShaderPropertyNameID("_InBlock"), &bufferIndex);
    ASSERT_NE(inBlock, nullptr);
    EXPECT_EQ(bufferIndex, 0);
    EXPECT_EQ(inBlock->gpuIndex, 0);
    EXPECT_EQ(m_Device->GetState().constantBuffers.GetCount(), 1u);
    ASSERT_EQ(parameters.GetTextureParams().size(), 2u);
    EXPECT_NE(parameters.FindTextureParam(GetShaderPropertyNameID("_MainTex"), kTexDim2D), nullptr);
    // The hlslcc_zcmp_ prefix is cut off, and the shadow sampler counts as an ordinary 2D texture.
    EXPECT_NE(parameters.FindTextureParam(GetShaderPropertyNameID("_Shadow"), kTexDim2D), nullptr);
}

TEST_F(GlslProgramGLES, UniformsNamedForFixedFunctionStateAreAliased)
{
    std::string storage;
    EXPECT_STREQ(LookupBuiltinUniformAlias("_glesLightModel.ambient", storage), "glstate_lightmodel_ambient");
    // The index moves from the middle of the source name to the end of the alias: [2] becomes the
    // final 2.
    EXPECT_STREQ(LookupBuiltinUniformAlias("_glesLightSource[2].spotDirection", storage), "orlen_SpotDirection2");
    EXPECT_STREQ(LookupBuiltinUniformAlias("gl_ModelViewMatrix", storage), "glstate_matrix_modelview0");
    EXPECT_STREQ(LookupBuiltinUniformAlias("hlslcc_zcmp_ShadowMap", storage), "_ShadowMap");
    // A name without an alias gives null, so a caller has to test the result before using it as
    // text.
    EXPECT_EQ(LookupBuiltinUniformAlias("_Color", storage), nullptr);
}

TEST_F(GlslProgramGLES, AttributesBindTheirLocationsAndChannels)
{
    const std::string fragment = "void main() { o = vec4(1.0); }";
    GlslGpuProgramGLES* program = MakeProgram(VertexAndFragment(
        "in highp vec4 in_POSITION0;\nin highp vec4 in_TEXCOORD0;\nin highp vec4 in_TEXCOORD1;\nin highp vec4 in_TANGENT0;\n"
        "void main() { gl_Position = in_POSITION0 + in_TEXCOORD0 + in_TEXCOORD1 + in_TANGENT0; }", fragment));
    ASSERT_NE(program, nullptr);
    // Stays bound to the first program's map. The check after the next MakeProgram therefore asks
    // LastOutput again.
    const ChannelBindingMap& channels = *LastOutput().channels;
    EXPECT_EQ(channels.GetChannel(0), kShaderChannelVertex);
    // Texture coordinates count up from input 4, so the two used here fill 4 and 5.
    EXPECT_EQ(channels.GetChannel(4), kShaderChannelTexCoord0);
    EXPECT_EQ(channels.GetChannel(5), kShaderChannelTexCoord1);
    // The tangent takes the first free input from 6 on, at location input - 1.
    EXPECT_EQ(channels.GetChannel(6), kShaderChannelTangent);
    EXPECT_EQ(GLES_CALL(Api(), glGetAttribLocation)(program->GetGLProgram(), "in_TANGENT0"), 5);

    // One mention only: no tangent binding.
    MakeProgram(VertexAndFragment("in highp vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; } // in_TANGENT0", fragment));
    EXPECT_EQ(LastOutput().channels->GetChannelMask() & (1u << kShaderChannelTangent), 0u);

    // Lowered only after the earlier programs are built, so the limit of 8 applies to the next one
    // alone.
    gGraphicsCaps.gl.maxVertexAttribs = 8;
    LogCapture log;
    program = MakeProgram(VertexAndFragment("in highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord5;\n"
                                            "void main() { gl_Position = _glesVertex + _glesMultiTexCoord5; }", fragment));
    // The message is a notice and not a refusal: it appears once, and the program still counts as
    // supported.
    EXPECT_EQ(log.Count("Shader uses too many vertex attributes for this platform"), 1);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
}

TEST_F(GlslProgramGLES, FailuresLeaveAnUnsupportedProgramWithTheirNotes)
{
    LogCapture log;
    GlslGpuProgramGLES* broken = MakeProgram(VertexAndFragment("void main() { gl_Position = undefined; }", "void main() { o = vec4(1.0); }"));
    // A compile error still yields an object, so testing for null is not enough: IsSupported tells
    // whether the program can be used.
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_NE(log.Console().find("Note: Creation of internal variant of shader '<unknown>' failed.\n"), std::string::npos);

    // Two samplers meet a limit of 1. The text itself is valid GLSL, so it is the count check that
    // refuses it and not the compiler.
    gGraphicsCaps.maxTexUnits = 1;
    GlslGpuProgramGLES* many = MakeProgram(VertexAndFragment("in highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }",
                                                             "uniform sampler2D _A;\nuniform sampler2D _B;\nvoid main() { o = texture(_A, vec2(0.0)) + texture(_B, vec2(0.0)); }"));
    ASSERT_NE(many, nullptr);
    EXPECT_FALSE(many->IsSupported());
    EXPECT_NE(log.Console().find("Warning: Shader '<unknown>' exceeds the number of texture image units, marking as unsupported.\n"), std::string::npos);

    CreateGpuProgramOutput output;
    // An empty text links nothing and is still no failure. A GL name of 0 alone therefore does not
    // mean a broken program.
    GlslGpuProgramGLES empty("", output);
    EXPECT_TRUE(empty.IsSupported());
    EXPECT_EQ(empty.GetGLProgram(), 0u);
}

// A pass's vertex and fragment programs hold the same text: they share one linked GL program and
// its uniform cache, while each keeps its own parameter table and channel map.
TEST_F(GlslProgramGLES, ProgramsOfOneTextShareOneLinkUntilTheLastIsDestroyed)
{
    // Takes the program off the fixture's list before the device destroys it, so that no dangling
    // pointer stays there. The program must be on the list, since erasing end() is undefined; call
    // this once per program.
    auto destroy = [&](GlslGpuProgramGLES* program) {
        m_Programs.erase(std::find(m_Programs.begin(), m_Programs.end(), program));
        m_Device->DestroyGpuProgram(program);
    };
    auto isProgram = [&](GLuint name) { return GLES_CALL(Api(), glIsProgram)(name) == GL_TRUE; };
    const std::string text = ColorProgramText(true, true);
    GlslGpuProgramGLES* first = MakeProgram(text);
    // This reference is used after the next MakeProgram, so an output has to keep its address when
    // more programs are made.
    const CreateGpuProgramOutput& firstOutput = LastOutput();
    GlslGpuProgramGLES* second = MakeProgram(text);
    const CreateGpuProgramOutput& secondOutput = LastOutput();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->IsSupported() && second->IsSupported());
    const GLuint shared = first->GetGLProgram();
    ASSERT_NE(shared, 0u);
    EXPECT_EQ(second->GetGLProgram(), shared);
    EXPECT_EQ(&second->GetUniformCache(), &first->GetUniformCache());
    ASSERT_NE(secondOutput.parameters, firstOutput.parameters);
    // The second program's own table and channel map must be filled even though it reuses an
    // existing link.
    EXPECT_NE(secondOutput.parameters->FindValueParam(GetShaderPropertyNameID("_Tint"), nullptr), nullptr);
    EXPECT_EQ(secondOutput.channels->GetChannel(0), kShaderChannelVertex);
    EXPECT_EQ(secondOutput.channels->GetChannel(1), kShaderChannelColor);

    // Another text links its own; being made last, its program is the current one.
    GlslGpuProgramGLES* other = MakeProgram(ColorProgramText(true, false));
    ASSERT_NE(other, nullptr);
    const GLuint otherName = other->GetGLProgram();
    EXPECT_NE(otherName, shared);

    destroy(first);
    EXPECT_TRUE(isProgram(shared)) << "the second program still uses it";
    EXPECT_TRUE(second->HasStage(GlslGpuProgramGLES::kFragmentStage));
    // OpenGL ES only marks a current program for deletion, and glIsProgram would go on answering
    // true. The check below works because the program of the other text is current by now.
    destroy(second);
    EXPECT_FALSE(isProgram(shared)) << "the last program of the text deletes it";

    // The text is found no more: the next program of it links anew.
    GlslGpuProgramGLES* again = MakeProgram(text);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsSupported());
    EXPECT_TRUE(isProgram(again->GetGLProgram()));

    // After a lost context the programs built again do not find the forgotten link.
    const GLuint forgotten = again->GetGLProgram();
    GlslGpuProgramGLES::ForgetAllGLNames();
    EXPECT_EQ(again->GetGLProgram(), 0u);
    GlslGpuProgramGLES* rebuilt = MakeProgram(text);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->GetGLProgram(), 0u);
    // The forgotten GL program still exists in the driver, so its name cannot be given out again
    // and the new one must differ.
    EXPECT_NE(rebuilt->GetGLProgram(), forgotten);
    // The context was not really lost here: what the forgotten programs held is deleted by hand.
    GLES_CALL(Api(), glDeleteProgram)(forgotten);
    GLES_CALL(Api(), glDeleteProgram)(otherName);

    // A text that fails is not shared: each program of it tries and reports on its own.
    LogCapture log;
    const std::string broken = VertexAndFragment("void main() { gl_Position = undefined; }", "void main() { o = vec4(1.0); }");
    MakeProgram(broken);
    MakeProgram(broken);
    const std::string note = "Note: Creation of internal variant of shader '<unknown>' failed.\n";
    const std::string& console = log.Console();
    const size_t at = console.find(note);
    ASSERT_NE(at, std::string::npos);
    // The second search starts behind the first hit, so one note cannot count twice. The ASSERT
    // above keeps npos out of the sum.
    EXPECT_NE(console.find(note, at + note.size()), std::string::npos);
}
