/*
 * Parses small shader texts and compares the resulting tree, its state values and the collected
 * messages with expected ones. ParseShader keeps tree and errors together, PassShader wraps
 * commands into a minimal shader, and FirstPass reaches the pass to inspect. A null tree marks a
 * failed parse, while errors such as a bad channel binding are recorded and leave the tree
 * standing. Names and tags are compared by ID, through the same global tables the parser fills.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ParserStateStack.h"
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

using Pipeform::FloatVal;
using Pipeform::ParserPass;
using Pipeform::ParserShader;

namespace
{
struct ParseOutcome
{
    std::unique_ptr<ParserShader> shader;
    ShaderErrors errors;
};

// Takes ownership of the raw tree ParseText returns; a failed parse gives null, and then the
// errors tell why. Renderer 0, the default, drops sub-programs named gles and keeps opengl, which
// the program test below depends on.
std::unique_ptr<ParseOutcome> ParseShader(const std::string& text, int renderer = 0)
{
    auto outcome = std::make_unique<ParseOutcome>();
    outcome->shader.reset(Pipeform::ParseText(text.data(), text.size(), renderer, outcome->errors));
    return outcome;
}

std::string PassShader(const std::string& passBody, const std::string& beforePass = "")
{
    return "Shader \"T\" { SubShader { " + beforePass + " Pass { " + passBody + " } } }";
}

// Despite the name it reaches other passes by index too; at() throws on a missing one. The cast is
// unchecked, so the entry must be an ordinary pass, not a grab or use pass.
const ParserPass& FirstPass(const ParseOutcome& outcome, int subShader = 0, int pass = 0)
{
    return *static_cast<const ParserPass*>(outcome.shader->subShaders.at(static_cast<size_t>(subShader))->passes.at(static_cast<size_t>(pass)));
}

bool HasMessage(const ShaderErrors& errors, const std::string& message, bool warning)
{
    for (const ShaderErrors::ShaderError& error : errors.GetErrors())
        if (error.message == message && error.warning == warning)
            return true;
    return false;
}

FloatVal C(float value) { return FloatVal::Constant(value); }
}

TEST(PipeformParser, GrammarHasItsShape)
{
    const Pipeform::PipeformGrammarShape shape = Pipeform::GetPipeformGrammarShape();
    EXPECT_EQ(shape.tokenSymbols, 114);
    EXPECT_EQ(shape.nonterminals, 47); // 46 and the start symbol
    EXPECT_EQ(shape.rules, 190);
    EXPECT_EQ(shape.states, 406);
    EXPECT_EQ(shape.initialStackDepth, 200);
    EXPECT_EQ(shape.maximumStackDepth, 10000);
}

TEST(PipeformParser, SyntaxErrorsEndTheParse)
{
    struct Case
    {
        const char* text;
        int line;
    };
    // The line is the one where parsing stopped: Banana stands on the third. Texts that end early
    // and the empty text fail in the same way, with a single message.
    const Case cases[] = {{"Pass { }", 1}, {"Shader \"A\" {\n SubShader {\n Pass { ZTest Banana } } }", 3}, {"Shader \"A\" { ", 1}, {"", 1}};
    for (const Case& c : cases)
    {
        const auto outcome = ParseShader(c.text);
        EXPECT_EQ(outcome->shader, nullptr) << c.text;
        ASSERT_EQ(outcome->errors.GetErrors().size(), 1u) << c.text;
        EXPECT_EQ(outcome->errors.GetErrors().begin()->message, "Parse error: syntax error");
        EXPECT_EQ(outcome->errors.GetErrors().begin()->line, c.line) << c.text;
    }
    // The second and third texts fail with blocks still open, so a count of zero means the failed
    // parse also took their pushed states off the stack.
    EXPECT_EQ(Pipeform::GetStateCount(), 0u);
}

// The blocks are never closed, so with enough stack the text would end in a syntax error instead.
// The limit is 10000 entries, and 2600 blocks pass it once each leaves four symbols: 2600 * 4 =
// 10400.
TEST(PipeformParser, DeepNestingExhaustsTheStack)
{
    std::string text = "Shader \"A\" { ";
    for (int i = 0; i < 2600; ++i)
        text += "Category { ";
    const auto outcome = ParseShader(text);
    EXPECT_EQ(outcome->shader, nullptr);
    EXPECT_TRUE(HasMessage(outcome->errors, "Parse error: memory exhausted", false));
    EXPECT_EQ(Pipeform::GetStateCount(), 0u);
}

TEST(PipeformParser, ShaderHeaderPropertiesAndFallbacks)
{
    const auto outcome = ParseShader(
        "Shader \"My/Shader\" {\n"
        " Properties {\n"
        "  _Color (\"Main\", Color) = (1, 0, 0)\n"
        "  [HDR] [sRGB] [Toggle] _Tint (\"Tint\", Vector) = (1, 2, 3, 4)\n"
        "  _Cut (\"Cut\", Float) = 0.5\n"
        "  _Glossy (\"G\", Range (0.01, 1)) = 0.7\n"
        "  _MainTex (\"Base\", 2D) = \"white\" { }\n"
        "  _Cube (\"C\", Cube) = \"\" { 2D TexGen CubeReflect }\n"
        " }\n"
        " SubShader { Pass { } }\n"
        " Fallback \"Other\", 1\n"
        " Dependency \"Base\" = \"Dep\"\n"
        " CustomEditor \"Ed\"\n"
        "}");
    ASSERT_NE(outcome->shader, nullptr);
    const ParserShader& shader = *outcome->shader;
    EXPECT_EQ(shader.name, "My/Shader");
    EXPECT_EQ(shader.fallbackName, "Other");
    EXPECT_FALSE(shader.fallbackOff);
    ASSERT_EQ(shader.dependencies.size(), 1u);
    EXPECT_EQ(shader.dependencies[0].first, "Base");
    EXPECT_EQ(shader.dependencies[0].second, "Dep");
    EXPECT_EQ(shader.customEditor, "Ed");
    ASSERT_EQ(shader.properties.size(), 6u);
    struct Expected
    {
        const char* name;
        int type;
        float value[4];
        int flags;
    };
    // _Color gives three numbers and gets 1 for the missing alpha. HDR and sRGB on _Tint turn into
    // the flags 16 | 32 and leave the attribute list, where only Toggle stays. _Glossy puts its
    // default first and the range limits behind it: 0.7, 0.01, 1. Texture properties keep zeros,
    // as their default is a name.
    const Expected expected[] = {
        {"_Color", 0, {1, 0, 0, 1}, 0},  {"_Tint", 1, {1, 2, 3, 4}, 16 | 32}, {"_Cut", 2, {0.5f, 0, 0, 0}, 0},
        {"_Glossy", 3, {0.7f, 0.01f, 1, 0}, 0}, {"_MainTex", 4, {0, 0, 0, 0}, 0}, {"_Cube", 4, {0, 0, 0, 0}, 0},
    };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(shader.properties[i].name, expected[i].name);
        EXPECT_EQ(shader.properties[i].type, expected[i].type) << i;
        EXPECT_EQ(shader.properties[i].flags, expected[i].flags) << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(shader.properties[i].value[k], expected[i].value[k]) << i;
    }
    EXPECT_EQ(shader.properties[1].attributes, std::vector<std::string>({"Toggle"}));
    EXPECT_EQ(shader.properties[4].defaultTextureName, "white");
    EXPECT_EQ(shader.properties[4].textureDimension, 2);
    EXPECT_EQ(shader.properties[5].textureDimension, 4); // the parentheses win over the options
    EXPECT_TRUE(HasMessage(outcome->errors, "Fixed function TexGen used; it doesn't do anything now", true));
    EXPECT_FALSE(outcome->errors.HasErrors());

    // Off is a flag of its own beside an empty name, and a shader without a sub-shader still
    // parses.
    const auto off = ParseShader("Shader \"A\" { Fallback Off }");
    ASSERT_NE(off->shader, nullptr);
    EXPECT_TRUE(off->shader->fallbackOff);
    EXPECT_EQ(off->shader->fallbackName, "");
}

// Parser and scanner are tied here. The texture property puts the scanner into the texture stage
// state, and without braces after the default nothing leaves it, so the Color of the next property
// is not read as a property type and the parse fails. Vector still goes through. With { } after
// the default, the closing brace ends the state.
TEST(PipeformParser, TexturePropertyWithoutBracesLeavesTheTextureStageState)
{
    const std::string head = "Shader \"A\" { Properties { _T (\"t\", 2D) = \"white\" ";
    EXPECT_EQ(ParseShader(head + "_C (\"c\", Color) = (1,1,1,1) } }")->shader, nullptr);
    EXPECT_NE(ParseShader(head + "_V (\"v\", Vector) = (1,1,1,1) } }")->shader, nullptr);
}

TEST(PipeformParser, RenderStateCommands)
{
    const int cullName = FastPropertyName::Init("_Cull");
    struct Case
    {
        const char* body;
        FloatVal Pipeform::ParserState::* field;
        FloatVal expected;
    };
    // Each row checks one field through a member pointer, so some bodies are repeated. A single
    // Blend pair or BlendOp also sets the alpha side: SrcAlpha OneMinusSrcAlpha gives
    // alphaBlendDestination 10. A comma separates the two, as in One One, Zero One with
    // destination 1 and alpha source 0. The later of two commands wins, so Cull Off Cull [_Cull]
    // ends as the property.
    const Case cases[] = {
        {"Blend SrcAlpha OneMinusSrcAlpha", &Pipeform::ParserState::blendSource, C(5)},
        {"Blend SrcAlpha OneMinusSrcAlpha", &Pipeform::ParserState::alphaBlendDestination, C(10)},
        {"Blend One One, Zero One", &Pipeform::ParserState::blendDestination, C(1)},
        {"Blend One One, Zero One", &Pipeform::ParserState::alphaBlendSource, C(0)},
        {"Blend Off", &Pipeform::ParserState::blendDestination, C(0)},
        {"BlendOp RevSub", &Pipeform::ParserState::blendOperation, C(2)},
        {"BlendOp RevSub", &Pipeform::ParserState::alphaBlendOperation, C(2)},
        {"BlendOp Add, Max", &Pipeform::ParserState::alphaBlendOperation, C(4)},
        {"Cull Off Cull [_Cull]", &Pipeform::ParserState::cullMode, FloatVal::Property(cullName)},
        {"Cull Front", &Pipeform::ParserState::cullMode, C(1)},
        {"ZWrite Off", &Pipeform::ParserState::zWrite, C(0)},
        {"ZTest Greater", &Pipeform::ParserState::zTest, C(5)},
        {"ZTest Off", &Pipeform::ParserState::zTest, C(0)},
        {"ColorMask RGB", &Pipeform::ParserState::colorMask, C(14)},
        {"ColorMask Off", &Pipeform::ParserState::colorMask, C(0)},
        {"Offset 1, 2", &Pipeform::ParserState::offsetUnits, C(2)},
        {"AlphaToMask On", &Pipeform::ParserState::alphaToMask, C(1)},
        {"Stencil { Ref 3 Comp Equal Pass Replace ZFailBack IncrWrap }", &Pipeform::ParserState::stencilRef, C(3)},
        {"Stencil { Ref 3 Comp Equal Pass Replace ZFailBack IncrWrap }", &Pipeform::ParserState::stencilComp, C(3)},
        {"Stencil { Ref 3 Comp Equal Pass Replace ZFailBack IncrWrap }", &Pipeform::ParserState::stencilPass, C(2)},
        {"Stencil { Ref 3 Comp Equal Pass Replace ZFailBack IncrWrap }", &Pipeform::ParserState::stencilZFailBack, C(6)},
        {"Stencil { ReadMask 7 }", &Pipeform::ParserState::stencilCompFront, C(8)},
        {"Fog { Range 1, 9 Density 0.5 }", &Pipeform::ParserState::fogEnd, C(9)},
        {"Material { Shininess 0.25 }", &Pipeform::ParserState::shininess, C(0.25f)},
    };
    for (const Case& c : cases)
    {
        const auto outcome = ParseShader(PassShader(c.body));
        ASSERT_NE(outcome->shader, nullptr) << c.body;
        EXPECT_EQ(FirstPass(*outcome).state.*c.field, c.expected) << c.body;
    }
}

TEST(PipeformParser, OtherStateCommands)
{
    const auto outcome = ParseShader(PassShader(
        "Name \"base\" LOD 200 Tags { \"LightMode\" = \"Vertex\" Queue = Geometry } Lighting On SeparateSpecular On "
        "AlphaTest Greater 0.5 ColorMaterial AmbientAndDiffuse Color (1, 0.5, 0) GpuProgramID 7 "
        "Fog { Mode Linear Color (1, 1, 1, 1) } Material { Diffuse [_Color] }"));
    ASSERT_NE(outcome->shader, nullptr);
    const Pipeform::ParserState& state = FirstPass(*outcome).state;
    // Pass names are stored in upper case, the form that the UsePass reference Other/BASE below
    // uses.
    EXPECT_EQ(state.name, "BASE");
    EXPECT_EQ(state.lod, 200);
    // Tag strings ignore case, so LightMode finds the built-in ID 0 and its value Vertex the
    // built-in 3. The unquoted Queue = Geometry works as well.
    EXPECT_EQ(state.tags.at(kShaderTagLightMode), kShaderTagVertex);
    EXPECT_EQ(state.tags.at(kShaderTagQueue), ShaderTagToID("Geometry"));
    EXPECT_TRUE(state.lighting);
    EXPECT_TRUE(state.separateSpecular);
    EXPECT_EQ(state.alphaTestFunction, 5);
    EXPECT_EQ(state.alphaTestReference, C(0.5f));
    EXPECT_EQ(state.colorMaterialMode, 2);
    EXPECT_EQ(state.constantColor.g, C(0.5f));
    EXPECT_EQ(state.constantColor.a, C(1.0f));
    EXPECT_EQ(state.gpuProgramID, 7);
    EXPECT_EQ(state.fogMode, 1);
    EXPECT_EQ(state.fogColor.a, C(1.0f));
    EXPECT_EQ(state.diffuse.nameID, FastPropertyName::Init("_Color"));
    EXPECT_STREQ(state.diffuse.name, "_Color");
    // Values the text did not touch keep their defaults.
    EXPECT_EQ(state.constantColor.nameID, -1);
    EXPECT_EQ(state.fogStart.name, FastPropertyName::Init("orlen_FogStart"));
}

TEST(PipeformParser, StateScoping)
{
    const auto outcome = ParseShader(
        "Shader \"A\" { Category { ZTest Always SubShader { Pass { ZWrite Off } Pass { } ZWrite Off Cull Front Pass { } Pass { Cull Back } LOD 300 Pass { } } }"
        " SubShader { Pass { } } }");
    ASSERT_NE(outcome->shader, nullptr);
    ASSERT_EQ(outcome->shader->subShaders.size(), 2u);
    struct Expected
    {
        int pass;
        float zWrite;
        float cull;
        float zTest;
    };
    // The Category's ZTest Always, 8, holds for all five passes. Pass 0's own ZWrite Off ends with
    // its braces, so pass 1 has 1 again. ZWrite Off and Cull Front between the passes act on what
    // follows them: pass 2 gets 0 and 1. Cull Back gives 2 inside pass 3 alone, and pass 4 is back
    // at 1.
    const Expected expected[] = {{0, 0, 2, 8}, {1, 1, 2, 8}, {2, 0, 1, 8}, {3, 0, 2, 8}, {4, 0, 1, 8}};
    for (const Expected& e : expected)
    {
        const Pipeform::ParserState& state = FirstPass(*outcome, 0, e.pass).state;
        EXPECT_EQ(state.zWrite, C(e.zWrite)) << e.pass;
        EXPECT_EQ(state.cullMode, C(e.cull)) << e.pass;
        EXPECT_EQ(state.zTest, C(e.zTest)) << e.pass;
    }
    EXPECT_EQ(outcome->shader->subShaders[0]->lod, 300);
    // The category's state does not reach the sub-shader after it.
    EXPECT_EQ(FirstPass(*outcome, 1, 0).state.zTest, C(4));
    EXPECT_EQ(Pipeform::GetStateCount(), 0u);
}

// Integer arguments arrive as floating-point numbers, and 300.9 is cut to 300. Sixty nines lie far
// beyond int32_t and beyond the largest float, about 3.4e38; C++ leaves converting such a value
// undefined, so it has to be clamped before the conversion.
TEST(PipeformParser, NumbersMeantAsIntegersSaturate)
{
    const std::string huge(60, '9');
    struct Case
    {
        std::string number;
        int lod;
    };
    const Case cases[] = {{"300.9", 300}, {huge, INT32_MAX}, {"-" + huge, INT32_MIN}};
    for (const Case& c : cases)
    {
        const auto outcome = ParseShader(PassShader("LOD " + c.number + " GpuProgramID " + c.number));
        ASSERT_NE(outcome->shader, nullptr) << c.number;
        EXPECT_EQ(FirstPass(*outcome).state.lod, c.lod) << c.number;
        EXPECT_EQ(FirstPass(*outcome).state.gpuProgramID, c.lod) << c.number;
    }
}

// The first of two Tags blocks wins: A keeps B, and the later C is ignored. The string that stands
// alone is the texture name. Kinds are checked before the casts, which would not notice a wrong
// type themselves.
TEST(PipeformParser, GrabAndUsePasses)
{
    const auto outcome = ParseShader("Shader \"A\" { SubShader { GrabPass { Name \"grab\" \"_Tex\" Tags { \"A\" = \"B\" } Tags { \"A\" = \"C\" } } UsePass \"Other/BASE\" } }");
    ASSERT_NE(outcome->shader, nullptr);
    const auto& passes = outcome->shader->subShaders[0]->passes;
    ASSERT_EQ(passes.size(), 2u);
    ASSERT_EQ(passes[0]->GetKind(), Pipeform::ParserBasePass::kGrab);
    const auto& grab = static_cast<const Pipeform::ParserGrabPass&>(*passes[0]);
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Tex");
    EXPECT_EQ(grab.tags.at(ShaderTagToID("A")), ShaderTagToID("B"));
    ASSERT_EQ(passes[1]->GetKind(), Pipeform::ParserBasePass::kUse);
    EXPECT_EQ(static_cast<const Pipeform::ParserUsePass&>(*passes[1]).passReference, "Other/BASE");
}

TEST(PipeformParser, TextureStagesAndCombiners)
{
    struct Case
    {
        const char* combine;
        uint32_t color;
        uint32_t alpha;
        const char* warning;
    };
    // A combiner packs the scale into bits 24 to 31, the first source into 16 to 23 and the second
    // into the lowest byte: texture * primary DOUBLE holds 2, then 1 for Texture, and 3 for
    // Primary. The value here is the alpha of a stage without a combine: scale 1 and source 5,
    // Texture Alpha.
    const uint32_t replaceAlpha = (1u << 24) | (5u << 16) | 4u;
    // One combine sets both halves alike; after a comma the alpha half has its own, where texture
    // becomes 5. Removed operators still parse, with a warning: dot3 and +- store the 2 in bits 8
    // to 15 that + uses, and *- gives the value of texture * primary + constant.
    const Case cases[] = {
        {"combine texture * primary DOUBLE", (2u << 24) | (1u << 16) | (1u << 8) | 3u, (2u << 24) | (1u << 16) | (1u << 8) | 3u, nullptr},
        {"combine texture", (1u << 24) | (1u << 16), (1u << 24) | (1u << 16), nullptr},
        {"combine one - texture + previous QUAD", (4u << 24) | (9u << 16) | (2u << 8), (4u << 24) | (9u << 16) | (2u << 8), nullptr},
        {"combine texture lerp (constant) previous", (1u << 24) | (1u << 16) | (130u << 8), (1u << 24) | (1u << 16) | (130u << 8), nullptr},
        {"combine texture * primary + constant", (1u << 24) | (1u << 16) | (162u << 8) | 3u, (1u << 24) | (1u << 16) | (162u << 8) | 3u, nullptr},
        {"combine texture * primary, texture", (1u << 24) | (1u << 16) | (1u << 8) | 3u, (1u << 24) | (5u << 16) | 4u, nullptr},
        {"combine texture dot3 primary", (1u << 24) | (1u << 16) | (2u << 8) | 3u, (1u << 24) | (1u << 16) | (2u << 8) | 3u,
         "Support for SetTexture combiner dot3 has been removed"},
        {"combine texture +- primary", (1u << 24) | (1u << 16) | (2u << 8) | 3u, (1u << 24) | (1u << 16) | (2u << 8) | 3u,
         "Support for SetTexture combiner +- has been removed"},
        {"combine texture * primary - constant", (1u << 24) | (1u << 16) | (162u << 8) | 3u, (1u << 24) | (1u << 16) | (162u << 8) | 3u,
         "Support for SetTexture combiner *- has been removed"},
        {"matrix [_M]", (1u << 24) | (1u << 16), replaceAlpha, "Fixed function texture matrix '_M' used; they don't do anything now"},
    };
    for (const Case& c : cases)
    {
        const auto outcome = ParseShader(PassShader(std::string("SetTexture [_MainTex] { ") + c.combine + " } SetTexture [_Second]"));
        ASSERT_NE(outcome->shader, nullptr) << c.combine;
        const ParserPass& pass = FirstPass(*outcome);
        ASSERT_EQ(pass.textureStages.size(), 2u);
        EXPECT_EQ(pass.textureStages[0].property, FastPropertyName::Init("_MainTex"));
        EXPECT_EQ(pass.textureStages[0].colorCombiner, c.color) << c.combine;
        EXPECT_EQ(pass.textureStages[0].alphaCombiner, c.alpha) << c.combine;
        EXPECT_EQ(pass.textureStages[1].alphaCombiner, replaceAlpha);
        if (c.warning != nullptr)
            EXPECT_TRUE(HasMessage(outcome->errors, c.warning, true)) << c.combine;
        else
            EXPECT_TRUE(outcome->errors.IsEmpty()) << c.combine;
    }
    const auto lightmap = ParseShader(PassShader("SetTexture [_A] { matrix [orlen_LightmapMatrix] ConstantColor (1, 1, 1, 1) }"));
    ASSERT_NE(lightmap->shader, nullptr);
    EXPECT_TRUE(FirstPass(*lightmap).textureStages[0].usesLightmapMatrix);
    EXPECT_TRUE(FirstPass(*lightmap).textureStages[0].hasConstantColor);
}

TEST(PipeformParser, ChannelBindings)
{
    const auto outcome = ParseShader(PassShader("BindChannels { Bind \"vertex\", Vertex Bind \"normal\", Normal Bind \"texcoord1\", TexCoord0 Bind \"color\", Vertex }"));
    ASSERT_NE(outcome->shader, nullptr);
    const Pipeform::ChannelBindings& channels = FirstPass(*outcome).state.channels;
    EXPECT_EQ(channels.sources[0], 0);
    EXPECT_EQ(channels.sources[2], 1);
    EXPECT_EQ(channels.sources[4], 4);
    EXPECT_EQ(channels.targetMask, (1u << 0) | (1u << 2) | (1u << 4));
    EXPECT_EQ(channels.sourceMask, (1u << 0) | (1u << 1) | (1u << 4));
    EXPECT_TRUE(HasMessage(outcome->errors, "Invalid channel binding (2 to 0)", false));
    EXPECT_EQ(outcome->errors.GetErrors().begin()->line, 0);
}

TEST(PipeformParser, ProgramsAndSubPrograms)
{
    // The place of ConstBuffer matters: _Color and _Cut come before it and stay with the
    // sub-program, while _M and _I after it go into cb. The gles entry is dropped for renderer 0
    // and the nameless one kept, so vp holds two.
    const auto outcome = ParseShader(PassShader(
        "Program \"vp\" { SubProgram \"opengl\" { Keywords { \"SHADOWS_DEPTH\" \"FOG_EXP\" } Bind \"vertex\" Vertex "
        "Vector 3 [_Color] Float 1 [_Cut] ConstBuffer \"cb\" 64 Matrix 0 [_M] VectorInt 2 [_I] 3 BindCB \"cb\" 1 "
        "SetTexture 0 [_MainTex] 2D 1 SetTexture [_Other] Cube SetBuffer 4 [_Buf] \"!!text\" } "
        "SubProgram \"gles\" { \"skipped\" } SubProgram { \"plain\" } } "
        "Program \"fp\" { } Program \"fp\" { SubProgram { \"second\" } } Program \"zz\" { }"));
    ASSERT_NE(outcome->shader, nullptr);
    const ParserPass& pass = FirstPass(*outcome);
    EXPECT_EQ(pass.programs[0], nullptr);
    ASSERT_NE(pass.programs[1], nullptr);
    ASSERT_EQ(pass.programs[1]->size(), 2u);
    const Pipeform::ParserSubProgram& sub = *(*pass.programs[1])[0];
    EXPECT_EQ(sub.programText, "!!text");
    EXPECT_TRUE(sub.keywords.IsEnabled(6));
    EXPECT_TRUE(sub.keywords.IsEnabled(21));
    EXPECT_EQ(sub.keywords.Count(), 2);
    EXPECT_EQ(sub.channels.sources[0], 0);
    ASSERT_EQ(sub.valueParams.size(), 2u);
    EXPECT_EQ(sub.valueParams[0].name, "_Color");
    EXPECT_EQ(sub.valueParams[0].rowCount, 4);
    EXPECT_EQ(sub.valueParams[1].rowCount, 1);
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].size, 64);
    ASSERT_EQ(sub.constantBuffers[0].matrixParams.size(), 1u);
    ASSERT_EQ(sub.constantBuffers[0].valueParams.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].valueParams[0].type, 1);
    EXPECT_EQ(sub.constantBuffers[0].valueParams[0].rowCount, 3);
    ASSERT_EQ(sub.textureParams.size(), 2u);
    // SetTexture 0 [_MainTex] 2D 1 names its sampler last; the next one gives no index and gets 1,
    // after the explicit 0.
    EXPECT_EQ(sub.textureParams[0].samplerIndex, 1);
    EXPECT_EQ(sub.textureParams[1].index, 1);
    EXPECT_EQ(sub.textureParams[1].dimension, 4);
    ASSERT_EQ(sub.bufferParams.size(), 1u);
    EXPECT_EQ(sub.constantBufferBindings[0].bindIndex, 1);
    EXPECT_EQ((*pass.programs[1])[1]->programText, "plain");
    // The second fp block is reported as a duplicate, yet its sub-program is the one found here,
    // and the tree is returned despite the errors.
    ASSERT_NE(pass.programs[2], nullptr);
    ASSERT_EQ(pass.programs[2]->size(), 1u);
    EXPECT_EQ((*pass.programs[2])[0]->programText, "second");
    EXPECT_TRUE(HasMessage(outcome->errors, "Shader program of type 'fp' already exists", false));
    EXPECT_TRUE(HasMessage(outcome->errors, "Shader program had errors", false));
    EXPECT_TRUE(outcome->errors.HasErrors());
}

TEST(PipeformParser, RendererFilter)
{
    struct Case
    {
        int renderer;
        const char* name;
        bool skipped;
    };
    // A name may list several targets, and one match is enough: renderer 0 accepts glcore opengl.
    // A null name is not skipped there, as with the nameless sub-program above, and renderer 16
    // takes even a made-up name.
    const Case cases[] = {{0, "gles", true}, {0, "glcore opengl", false}, {0, nullptr, false}, {2, "d3d11_9x", false}, {1, "opengl", true}, {16, "anything", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Pipeform::RendererFilterSkips(c.renderer, c.name), c.skipped) << c.renderer;
    // Renderer 8 works from a registered list. A fragment only has to occur in the name, so gles
    // accepts gles3. The list is global; clearing it makes renderer 8 refuse gles too and keeps it
    // from reaching later tests.
    const char* const fragments[] = {"gles"};
    Pipeform::SetAcceptedGLESProgramFragments(fragments, 1);
    EXPECT_FALSE(Pipeform::RendererFilterSkips(8, "gles3"));
    EXPECT_TRUE(Pipeform::RendererFilterSkips(8, "metal"));
    Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
    EXPECT_TRUE(Pipeform::RendererFilterSkips(8, "gles"));
}

// The unclosed comment ends the parse, but an #error directive is only recorded and the shader
// comes back, so callers must ask HasErrors as well as test for null. The last text starts with
// the UTF-8 byte order mark, which is skipped.
TEST(PipeformParser, ScannerErrorsReachTheParse)
{
    const auto comment = ParseShader("Shader \"A\" { /* never closed ");
    EXPECT_EQ(comment->shader, nullptr);
    EXPECT_TRUE(HasMessage(comment->errors, "Parse error: Block comment not closed (EOF in comment)", false));
    const auto directive = ParseShader("Shader \"A\" {\n#error stop here\n}");
    ASSERT_NE(directive->shader, nullptr);
    EXPECT_TRUE(directive->errors.HasErrors());
    EXPECT_TRUE(HasMessage(directive->errors, "stop here", false));
    const auto bom = ParseShader("\xEF\xBB\xBFShader \"A\" { }");
    EXPECT_NE(bom->shader, nullptr);
}

TEST(PipeformParser, TheDevicesShaderTargetsNameTheAcceptedSubPrograms)
{
    struct Case
    {
        std::vector<const char*> targets;
        std::vector<std::pair<const char*, bool>> skipped;
    };
    // The trailing space of a device target takes no part in the match. Matching runs one way: the
    // target gles takes the names gles and gles3, while the target gles3 refuses gles. An empty
    // list refuses both names tried.
    const Case cases[] = {
        {{"gles3 "}, {{"gles3", false}, {"gles", true}, {"glcore", true}}},
        {{"gles "}, {{"gles", false}, {"gles3", false}, {"metal", true}}},
        {{"glcore ", "gles ", "gles3 "}, {{"glcore", false}, {"gles", false}, {"d3d11", true}}},
        {{}, {{"gles", true}, {"gles3", true}}},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.gl.shaderTargetCount = static_cast<int32_t>(c.targets.size());
        for (size_t i = 0; i < c.targets.size(); ++i)
            gGraphicsCaps.gl.shaderTargets[i] = c.targets[i];
        Pipeform::AcceptDeviceGLESProgramFragments();
        for (const auto& [name, skipped] : c.skipped)
            for (int renderer : {8, 11, 17})
                EXPECT_EQ(Pipeform::RendererFilterSkips(renderer, name), skipped) << name << " on " << renderer << " with " << c.targets.size();
    }
    // The caps and the fragment list are both global, so both are put back to their defaults;
    // otherwise tests that run later would see this device.
    gGraphicsCaps.ResetToDefaults();
    Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
}
