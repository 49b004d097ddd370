/*
 * Parses small shader texts and checks the runtime form built from them: which sub-shaders and
 * passes remain, how fallbacks and dependencies resolve, which variant wins, and what device state
 * a pass yields. Usually a text goes through MakeShader; two tests call ParseShaderText directly
 * to read the error list, and then free the results themselves. Tests that resolve names put a
 * mapper into its manager slot first, because the lookup happens during parsing. The last test
 * works without the fixture and covers the remembered lookups of built-in shaders.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderBuilder.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"

namespace
{
std::string LightModePass(const char* mode) { return SimplePass(std::string("Tags { \"LightMode\" = \"") + mode + "\" }"); }

class RuntimeShader : public MaterialsTest
{
};

ShaderKeywordSet Keywords(const char* names) { return ShaderKeywordSet::FromString(names); }
}

TEST_F(RuntimeShader, SubShaderForPathFollowsSourceOrder)
{
    struct Case
    {
        std::string subShaders;
        std::vector<int> expected;
    };
    // The five numbers are sub-shader indices by path, -1 for none. In the first case the Vertex
    // sub-shader takes path 0 and the later ForwardBase one gets nothing. In reverse order
    // sub-shader 0 takes path 2 and sub-shader 1 still takes path 0. A pass without the tag serves
    // both paths.
    const Case cases[] = {
        {"SubShader { " + LightModePass("Vertex") + " } SubShader { " + LightModePass("ForwardBase") + " }", {0, -1, -1, -1, -1}},
        {"SubShader { " + LightModePass("ForwardBase") + " } SubShader { " + LightModePass("Vertex") + " }", {1, -1, 0, -1, -1}},
        {"SubShader { " + SimplePass() + " }", {0, -1, 0, -1, -1}},
    };
    for (const Case& c : cases)
    {
        Shader* shader = MakeShader("Shader \"Paths\" { " + c.subShaders + " }");
        ASSERT_TRUE(shader->IsSupported()) << c.subShaders;
        const Pipeform::ParsedShader& parsed = Parsed(shader);
        EXPECT_EQ(std::vector<int>(parsed.subShaderForPath, parsed.subShaderForPath + 5), c.expected) << c.subShaders;
    }
    Shader* always = MakeShader("Shader \"Always\" { SubShader { " + SimplePass() + " } }");
    // 5 is binary 101, so bits 0 and 2 are set: the same two paths the untagged pass filled in the
    // third case above.
    EXPECT_EQ(Parsed(always).subShaders[0]->passTypeMask, 5);
    EXPECT_FALSE(Parsed(always).subShaders[0]->hasLightingPasses);
}

TEST_F(RuntimeShader, LodAboveTheLimitLeavesEveryPathEmpty)
{
    Shader::SetGlobalMaximumLOD(200);
    Shader* shader = MakeShader("Shader \"Lod\" { SubShader { LOD 300 " + SimplePass() + " } }");
    // The limit is global, so it goes back to the largest 32-bit int at once. The paths were
    // settled while 200 was in force, which is why a LOD of 300 leaves them at -1; sub-shader 0 is
    // still the active one.
    Shader::SetGlobalMaximumLOD(2147483647);
    EXPECT_EQ(Parsed(shader).activeSubShader, 0);
    for (int path : Parsed(shader).subShaderForPath)
        EXPECT_EQ(path, -1);
}

TEST_F(RuntimeShader, QueueTagsAndTheUndefinedQueue)
{
    struct Case
    {
        const char* tag;
        int queue;
        bool error;
    };
    // Names match regardless of case and may carry a signed offset: "transparent+1" is 3000 + 1
    // and "Overlay-10" is 4000 - 10. A name that is not accepted is reported and the queue becomes
    // 2000, the same as Geometry.
    const Case cases[] = {{"Geometry", 2000, false}, {"transparent+1", 3001, false}, {"Overlay-10", 3990, false}, {"Background", 1000, false},
                          {"AlphaTestX", 2000, true}};
    for (const Case& c : cases)
    {
        LogCapture log;
        Shader* shader = MakeShader(std::string("Shader \"Q\" { SubShader { Tags { \"Queue\" = \"") + c.tag + "\" } " + SimplePass() + " } }");
        EXPECT_EQ(Parsed(shader).queue, c.queue) << c.tag;
        EXPECT_EQ(log.Count(std::string("Undefined Queue: '") + c.tag + "'") > 0, c.error) << c.tag;
    }
    int queue = 7;
    // A failed parse leaves the output untouched, so the caller's 7 survives.
    EXPECT_FALSE(Pipeform::ParsedShader::ParseQueueName("Geometryish", queue));
    EXPECT_EQ(queue, 7);
}

TEST_F(RuntimeShader, AnUnsupportedForwardAddPassTakesItsForwardBasePassAlong)
{
    // A pass without a fragment program cannot run.
    const std::string text = "Shader \"Fwd\" { SubShader { " + LightModePass("ForwardBase") +
                             " Pass { Tags { \"LightMode\" = \"ForwardAdd\" } Program \"vp\" { SubProgram { \"!!GLESvp\" } } } " +
                             LightModePass("ShadowCaster") + " } }";
    LogCapture log;
    Shader* shader = MakeShader(text);
    ASSERT_TRUE(shader->IsSupported());
    const Pipeform::SubShader& subShader = *Parsed(shader).subShaders[0];
    // Of three passes one is left: ForwardAdd cannot run, ForwardBase goes with it although it
    // could, and ShadowCaster stays.
    ASSERT_EQ(subShader.passCount, 1);
    EXPECT_EQ(subShader.passes[0]->state.lightMode, Pipeform::kLightModeShadowCaster);
    // The index counts the remaining passes: the shadow caster was at 2 in the text and is at 0
    // now.
    EXPECT_EQ(subShader.shadowCasterPass, 0);
}

TEST_F(RuntimeShader, FallbackChainsFlattenInOrder)
{
    ScriptMapper* mapper = Keep(static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    SetManagerInSlot(kScriptMapperSlot, mapper);
    // The "Id" tag marks which shader a sub-shader came from, so the order after flattening can be
    // read back.
    auto withTag = [](const char* id) { return std::string("SubShader { Tags { \"Id\" = \"") + id + "\" } " + SimplePass() + " }"; };
    Shader* c = MakeShader("Shader \"C\" { " + withTag("c") + " }");
    // A fallback is resolved while the text is parsed, so C is registered before B names it, and B
    // before A does.
    mapper->GetShaders().Assign({{c->GetInstanceID(), "C"}});
    Shader* b = MakeShader("Shader \"B\" { " + withTag("b") + " Fallback \"C\" }");
    mapper->GetShaders().Assign({{c->GetInstanceID(), "C"}, {b->GetInstanceID(), "B"}});
    LogCapture log;
    Shader* a = MakeShader("Shader \"A\" { " + withTag("a") + " Fallback \"B\" }");
    Shader* missing = MakeShader("Shader \"M\" { " + withTag("m") + " Fallback \"Nowhere\" }");
    // TearDown destroys the mapper, so the slot is emptied first to leave no pointer to it.
    SetManagerInSlot(kScriptMapperSlot, nullptr);

    const int32_t idTag = ShaderTagToID("Id");
    std::vector<std::string> order;
    for (const Pipeform::SubShader* subShader : Parsed(a).subShaders)
        order.push_back(ShaderTagIDToString(subShader->GetTag(idTag)));
    // A's own sub-shader comes first, then B's list, which already ends with the one taken from C.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // Only the shader named directly is recorded: A depends on B, while C is reached through B.
    EXPECT_EQ(a->GetDependencies().size(), 1u);
    EXPECT_EQ(a->GetDependencies()[0], b->GetInstanceID());
    EXPECT_EQ(Parsed(missing).subShaders.size(), 1u);
    EXPECT_NE(log.Console().find("Shader 'M': fallback shader 'Nowhere' not found\n"), std::string::npos);
}

TEST_F(RuntimeShader, VariantScoresPreferCommonKeywordsAndPunishExtraOnes)
{
    ShaderKeyword::Create("A");
    ShaderKeyword::Create("B");
    ShaderKeyword::Create("C");
    dynamic_array<ShaderKeywordSet> sets(kMemTempAlloc);
    // By index, 0 is {A}, 1 is {A B} and 2 is the empty set.
    sets.push_back(Keywords("A"));
    sets.push_back(Keywords("A B"));
    sets.push_back(Keywords(""));
    dynamic_array<ShaderKeywordSet> excluded(kMemTempAlloc);
    // "A" matches set 0 exactly. "A B C" shares two keywords with set 1 but one with set 0, so 1
    // wins. "C" shares none with any set, and the empty one brings nothing extra, so 2 wins.
    EXPECT_EQ(Pipeform::Program::FindBestSubProgram(Keywords("A"), sets, excluded), 0);
    EXPECT_EQ(Pipeform::Program::FindBestSubProgram(Keywords("A B C"), sets, excluded), 1);
    EXPECT_EQ(Pipeform::Program::FindBestSubProgram(Keywords("C"), sets, excluded), 2);
    excluded.push_back(Keywords("A"));
    // With {A} excluded, {A B} has A in common and B as an extra, yet the empty set beats it: an
    // extra keyword costs more than a common one gains.
    EXPECT_EQ(Pipeform::Program::FindBestSubProgram(Keywords("A"), sets, excluded), 2);
    // Equal scores: the first wins.
    sets.push_back(Keywords(""));
    // {A B} loses here for the same reason, which leaves the empty sets 2 and 3 tied.
    EXPECT_EQ(Pipeform::Program::FindBestSubProgram(Keywords("B C"), sets, excluded), 2);
}

TEST_F(RuntimeShader, ByteOrderMarkIsSkippedAndBadUsePassDropsTheSubShader)
{
    // The three bytes are the UTF-8 byte order mark. A hex escape swallows every hex digit that
    // follows, so the last one ends here only because S is not one.
    Shader* bom = MakeShader("\xEF\xBB\xBFShader \"Bom\" { SubShader { " + SimplePass() + " } }");
    EXPECT_TRUE(bom->IsSupported());
    EXPECT_STREQ(bom->GetName(), "Bom");

    // The first has no slash at all; the second has one with nothing in front of it, so there is
    // no shader part.
    const char* references[] = {"NoSlash", "/OnlyFirst"};
    for (const char* reference : references)
    {
        ShaderErrors errors;
        dynamic_array<int> dependencies(kMemTempAlloc);
        Pipeform::ParserShader* parseResult = nullptr;
        const std::string text = std::string("Shader \"U\" { SubShader { UsePass \"") + reference + "\" } SubShader { " + SimplePass() + " } }";
        // The caller owns both the returned form and parseResult, and each is freed in its own way
        // at the end of the round.
        Pipeform::ParsedShader* built = Pipeform::ParseShaderText(text.data(), text.size(), dependencies, 0, parseResult, errors, 4, nullptr);
        ASSERT_NE(built, nullptr) << reference;
        // The sub-shader with the bad reference is dropped whole, and the second one keeps the
        // shader usable.
        EXPECT_EQ(built->subShaders.size(), 1u) << reference;
        bool found = false;
        for (const auto& error : errors.GetErrors())
            found = found || (error.message == std::string("UsePass: unable to separate shader/passname part in '") + reference + "'" && error.line == -1);
        EXPECT_TRUE(found) << reference;
        ORLEN_DELETE(built, kMemShader);
        delete parseResult;
    }
}

TEST_F(RuntimeShader, StateValuesAreClampedToTheirRanges)
{
    Shader* shader = MakeShader("Shader \"S\" { Properties { _Src (\"s\", Float) = 12 _ZT (\"z\", Float) = 9.7 } SubShader { " +
                                SimplePass("Blend [_Src] Zero ZTest [_ZT]") + " } }");
    const Pipeform::PassState& state = Parsed(shader).subShaders[0]->passes[0]->state;
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    const Pipeform::PropertySheet* defaults = Parsed(shader).defaultProperties;
    // The bracketed names are looked up in the defaults: 12 comes back as 10 and 9.7 as 8, the
    // upper ends of the two ranges.
    EXPECT_EQ(Pipeform::PassState::ResolveBlend(state, defaults, global).srcBlend, 10);
    EXPECT_EQ(state.ResolveDepth(defaults, global).depthFunc, 8);
    // This sheet takes the place of the defaults and supplies -3, which is raised to the lower
    // end, 0.
    Pipeform::PropertySheet negative(kMemTempAlloc);
    negative.SetFloat(FastPropertyName::Init("_ZT"), -3.0f);
    EXPECT_EQ(state.ResolveDepth(&negative, global).depthFunc, 0);
}

TEST_F(RuntimeShader, StencilFacesFollowTheCullMode)
{
    Shader* shader = MakeShader("Shader \"St\" { SubShader { " + SimplePass("Cull Back Stencil { Comp Equal }") + " } }");
    const Pipeform::PassState& state = Parsed(shader).subShaders[0]->passes[0]->state;
    // The pass names no properties in its state, so it can be resolved without a sheet.
    const GfxStencilState stencil = state.ResolveStencil(nullptr, Pipeform::GetGlobalShaderState());
    EXPECT_EQ(stencil.stencilEnable, 1);
    EXPECT_EQ(stencil.stencilFuncFront, kFuncEqual);
    // Back faces are culled, so the Stencil block reaches the front alone and the back keeps the
    // comparison that always passes.
    EXPECT_EQ(stencil.stencilFuncBack, kFuncAlways);
}

TEST_F(RuntimeShader, ShadowCasterPassesDropTheUnitDepthOffset)
{
    // Offset gives the slope factor first and the depth bias second. The pair 1, 1 turns into 0,
    // 0, while 1, 2 comes through as slope 1 and bias 2.
    Shader* unit = MakeShader("Shader \"Sc\" { SubShader { " + SimplePass("Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 1") + " } }");
    Shader* other = MakeShader("Shader \"Sc2\" { SubShader { " + SimplePass("Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 2") + " } }");
    const auto raster = [](Shader* shader) {
        return Parsed(shader).subShaders[0]->passes[0]->state.ResolveRaster(nullptr, Pipeform::GetGlobalShaderState());
    };
    EXPECT_EQ(raster(unit).depthBias, 0);
    EXPECT_FLOAT_EQ(raster(unit).slopeScaledDepthBias, 0.0f);
    EXPECT_EQ(raster(other).depthBias, 2);
    EXPECT_FLOAT_EQ(raster(other).slopeScaledDepthBias, 1.0f);
}

// The blocks share one mapper. The last block deletes the shared error form for the rest of the
// test, so cases that need that form belong before it.
TEST_F(RuntimeShader, FallbackAndDependencyReports)
{
    ScriptMapper* mapper = Keep(static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    SetManagerInSlot(kScriptMapperSlot, mapper);
    Shader* base = MakeShader("Shader \"Base\" { SubShader { " + SimplePass() + " } }");
    mapper->GetShaders().Assign({{base->GetInstanceID(), "Base"}});
    {
        // A missing dependency is reported and building goes on; a found one joins the list.
        LogCapture log;
        Shader* shader = MakeShader("Shader \"Dep\" { Dependency \"BaseMap\" = \"Base\" Dependency \"Detail\" = \"Nowhere\" SubShader { " +
                                    SimplePass() + " } }");
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(log.Console().find("Shader 'Dep': dependency 'BaseMap'"), std::string::npos);
        EXPECT_NE(log.Console().find("Shader 'Dep': dependency 'Detail' shader 'Nowhere' not found\n"), std::string::npos);
        ASSERT_EQ(shader->GetDependencies().size(), 1u);
        EXPECT_EQ(shader->GetDependencies()[0], base->GetInstanceID());
    }
    {
        // A fallback to itself is a warning at line 0 and no fallback.
        ShaderErrors errors;
        dynamic_array<int> dependencies(kMemTempAlloc);
        Pipeform::ParserShader* parseResult = nullptr;
        const std::string text = "Shader \"Self\" { SubShader { " + SimplePass() + " } Fallback \"Self\" }";
        Pipeform::ParsedShader* built = Pipeform::ParseShaderText(text.data(), text.size(), dependencies, 0, parseResult, errors, 4, nullptr);
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(built->fallbackName.empty());
        EXPECT_EQ(built->subShaders.size(), 1u);
        ASSERT_EQ(errors.GetErrors().size(), 1u);
        const ShaderErrors::ShaderError& warning = *errors.GetErrors().begin();
        EXPECT_EQ(warning.message, "can't fallback to the same shader name 'Self'");
        EXPECT_EQ(warning.line, 0);
        EXPECT_TRUE(warning.warning);
        ORLEN_DELETE(built, kMemShader);
        delete parseResult;
    }
    {
        // Without the shared error form a shader that failed has no runtime form to copy.
        Shader::DeleteErrorShaderData();
        Shader* broken = MakeShader("Shader \"Broken\" { SubShader { Pass { syntax error } } }");
        EXPECT_EQ(broken->GetParsedShader(), nullptr);
        // The broken shader is registered, so its name is found; what fails is taking over its
        // missing form, hence "failed to set" and not "not found".
        mapper->GetShaders().Assign({{base->GetInstanceID(), "Base"}, {broken->GetInstanceID(), "Broken"}});
        LogCapture log;
        Shader* shader = MakeShader("Shader \"Falls\" { SubShader { " + SimplePass() + " } Fallback \"Broken\" }");
        EXPECT_NE(log.Console().find("Shader 'Falls': failed to set fallback shader 'Broken'\n"), std::string::npos);
        EXPECT_EQ(Parsed(shader).subShaders.size(), 1u);
    }
    SetManagerInSlot(kScriptMapperSlot, nullptr);
}

// Applying a pass with property values it has no states for yet makes them from those values,
// not from the first record it has.
TEST_F(RuntimeShader, APassAppliedWithUnseenStateValuesGetsTheirStates)
{
    Shader* shader = MakeShader("Shader \"CullBy\" { Properties { _CullBy (\"c\", Float) = 2 } SubShader { " + SimplePass("Cull [_CullBy]") + " } }");
    Pipeform::ParsedShader& parsed = Parsed(shader);
    Pipeform::Pass& pass = *parsed.subShaders[0]->passes[0];
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    // Neither value is the default 2, so a state made for the default cannot satisfy the checks.
    for (float cull : {1.0f, 0.0f})
    {
        Pipeform::PropertySheet sheet(kMemTempAlloc);
        sheet.SetFloat(FastPropertyName::Init("_CullBy"), cull);
        // The key is worked out from the values of the properties that states read, so each cull
        // value leads to a record of its own.
        const uint32_t key = Pipeform::ComputeStatePropertyKey(parsed.stateProperties, &sheet, global);
        EXPECT_EQ(pass.state.FindStateRecord(key), nullptr) << "no record for these values yet";
        // Applying makes the missing record and sets its states: with 1.0 the device must end up
        // with cull mode 1, with 0.0 with cull mode 0.
        pass.ApplyPass(key, &sheet, global, shader, global.keywords);
        ASSERT_NE(m_Device.GetCurrentRasterState(), nullptr);
        EXPECT_EQ(m_Device.GetCurrentRasterState()->sourceState.cullMode, int(cull)) << cull;
        EXPECT_NE(pass.state.FindStateRecord(key), nullptr);
    }
}

// Every draw without a shader of its own asks for the error shader: a built-in shader found missing
// is not looked up again, each frame, until the shader state is released (the engine's cleanup).
TEST(BuiltinShaders, AMissingOneIsLookedUpOnceUntilTheShaderStateIsReleased)
{
    BuiltinResourceManager& builtins = GetBuiltinResourceManager();
    builtins.RegisterBuiltinResources();
    const struct
    {
        const char* name;
        Shader* (*get)();
    } shaders[] = {{"Internal-ErrorShader.shader", &Shader::GetErrorShader}, {"Internal-Clear.shader", &Shader::GetClearShader}};
    LogCapture log;
    // The first call does the lookup and the two after it answer from the remembered miss.
    for (const auto& shader : shaders)
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(shader.get(), nullptr) << shader.name;
    // The resources appear at their reserved IDs: the lookups that found them missing are not made again.
    std::vector<Shader*> appeared;
    for (const auto& shader : shaders)
    {
        // Created under the reserved ID, the object is the one a new lookup would find.
        appeared.push_back(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, builtins.GetResourceInstanceID(Shader::kClassID, shader.name),
                                                                    kMemShader, kCreateObjectDefault)));
        appeared.back()->SetTextAndParse(std::string("Shader \"") + shader.name + "\" { SubShader { " + SimplePass() + " } }");
        EXPECT_EQ(shader.get(), nullptr) << shader.name;
        // After four calls for this shader the message is still there once.
        EXPECT_EQ(log.Count(std::string("The resource ") + shader.name + " could not be loaded from the resource file!"), 1) << shader.name;
    }
    // This forgets the misses, so the next call looks again and finds the shader.
    Shader::DeleteErrorShaderData();
    for (size_t i = 0; i < appeared.size(); ++i)
        EXPECT_EQ(shaders[i].get(), appeared[i]) << shaders[i].name;
    builtins.UnloadAllResources();
    // The getters have found shaders since the last release, so that is forgotten too before
    // another test asks for them.
    Shader::DeleteErrorShaderData();
}
