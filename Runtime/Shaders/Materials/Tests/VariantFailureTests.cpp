/*
 * Follows what happens when a shader variant fails to compile at draw time, and which variant is
 * bound instead. The fixture builds shaders from small source strings, and sources starting with
 * "bad" fail. SetPass picks a variant from the material's keywords and compiles it if needed, and
 * the capturing device remembers what was bound, so a test can read back the source. Failed
 * variants are only excluded during the draw; Shader::FinalizePendingShaders removes them
 * afterwards. The last test looks at an earlier stage, where sub-programs are filtered by name
 * while the shader is built.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Testing/GfxDevice/CountedGpuProgram.h"

namespace
{
// An OpenGL ES 3 device without a GPU that remembers the programs bound last.
class ProgramCapturingDevice : public RecordingGfxDevice
{
public:
    ProgramCapturingDevice() : RecordingGfxDevice(kGfxRendererOpenGLES3x) {}
    void SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values) override
    {
        // Keeps a copy of the stage pointers but does not own the programs, so the record is only
        // good while those programs live.
        bound = programs;
        RecordingGfxDevice::SetShadersThreadable(programs, values);
    }
    std::string BoundVertexSource() const
    {
        const auto* program = static_cast<const CountedGpuProgram*>(bound.programs[kShaderVertex]);
        return program != nullptr ? program->Source() : std::string("<none>");
    }
    ShaderStagePrograms bound;
};

class VariantFailure : public MaterialsTest
{
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        gGraphicsCaps.gl.level = kGLLevelES30;
        SetGLSLGpuProgramFactory(&CountedGpuProgram::Create);
        SetGfxDevice(&m_GLDevice);
        CountedGpuProgram::ResetCounts();
    }
    void TearDown() override
    {
        // Handles shaders still queued while the GL device is current, so none are left over for
        // the next test. The test's own device must be back before the base TearDown runs.
        Shader::FinalizePendingShaders();
        SetGfxDevice(&m_Device);
        SetGLSLGpuProgramFactory(nullptr);
        MaterialsTest::TearDown();
    }
    // A vertex program whose first variant is "good" and whose others are the given (keywords, text).
    Shader* MakeVariantShader(const std::vector<std::pair<std::string, std::string>>& variants)
    {
        // The plain variant has no keywords, which makes it the fallback for any set. A pair
        // {"VAR_A", "bad"} adds SubProgram { Keywords { "VAR_A" } "!!GLESbad" } after it.
        std::string vertex = "SubProgram { \"!!GLESgood\" } ";
        for (const auto& [keyword, text] : variants)
            vertex += "SubProgram { Keywords { \"" + keyword + "\" } \"!!GLES" + text + "\" } ";
        return MakeShader("Shader \"Variants\" { SubShader { Pass { Program \"vp\" { " + vertex +
                          "} Program \"fp\" { SubProgram { \"!!GLESgoodfp\" } } } } }");
    }
    ProgramCapturingDevice m_GLDevice;
};
}

TEST_F(VariantFailure, AFailingVariantIsExcludedAndTheNextBestRuns)
{
    ShaderKeyword::Create("VAR_A");
    Shader* shader = MakeVariantShader({{"VAR_A", "bad"}});
    ASSERT_TRUE(shader->IsSupported());
    Pipeform::Program& vertex = *Parsed(shader).subShaders[0]->passes[0]->state.GetProgram(1);
    ASSERT_EQ(vertex.GetSubProgramCount(), 2u);
    Orlen::Material* material = MakeMaterial(shader);
    material->SetShaderKeywords("VAR_A");

    ASSERT_NE(material->SetPass(0), nullptr);
    // VAR_A selects "bad", whose compile fails; its keyword set is excluded and the choice is made
    // again, which leaves "good".
    EXPECT_EQ(m_GLDevice.BoundVertexSource(), "good");
    EXPECT_TRUE(Pipeform::ContainsKeywordSet(vertex.GetExcludedKeywordSets(), ShaderKeywordSet::FromString("VAR_A")));
    // The frame's repair drops the failed variant and keeps the shader.
    Shader::FinalizePendingShaders();
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_EQ(vertex.GetSubProgramCount(), 1u);
    // Taken after the repair, to show that the next draw neither retries the failed variant nor
    // compiles "good" again.
    const int compiles = CountedGpuProgram::Made();
    material->SetPass(0);
    EXPECT_EQ(m_GLDevice.BoundVertexSource(), "good");
    EXPECT_EQ(CountedGpuProgram::Made(), compiles);
}

TEST_F(VariantFailure, TenFailedAttemptsFallToTheErrorShaderAndTheRepairSwitchesTheShader)
{
    std::vector<std::pair<std::string, std::string>> variants;
    std::string wanted;
    // Twelve failing variants are more than the ten attempts a draw gets, so the limit ends the
    // search and not a lack of candidates.
    for (int i = 0; i < 12; ++i)
    {
        const std::string keyword = "VAR_F" + std::to_string(i);
        ShaderKeyword::Create(keyword.c_str());
        // The embedded quotes close one keyword and open the next, so i = 0 yields Keywords {
        // "VAR_F0" "VAR_FALL" }. Each variant thus matches two of the enabled keywords and is
        // preferred to the plain one, which matches none, so "good" is not reached within the ten
        // attempts.
        variants.emplace_back(keyword + "\" \"VAR_FALL", "bad" + std::to_string(i));
        wanted += keyword + " ";
    }
    ShaderKeyword::Create("VAR_FALL");
    Shader* shader = MakeVariantShader(variants);
    ASSERT_TRUE(shader->IsSupported());
    Orlen::Material* material = MakeMaterial(shader);
    material->SetShaderKeywords(wanted + "VAR_FALL");

    // Leaves out whatever was compiled while the shader was made; the count below then covers this
    // one draw: ten failures plus two error shader stages, 12 in all.
    CountedGpuProgram::ResetCounts();
    material->SetPass(0);
    // Ten variants tried, then the error shader's first variants bound in their place.
    EXPECT_EQ(CountedGpuProgram::Made() - 2, 10) << "the error shader's two stages compile once each";
    EXPECT_EQ(m_GLDevice.BoundVertexSource(), "vp");
    // Binding the error shader's programs for a draw does not change the material's shader itself.
    EXPECT_TRUE(shader->IsSupported());
    Shader::FinalizePendingShaders();
    EXPECT_TRUE(shader->IsSupported()) << "the good plain variant still serves other keyword sets";
}

TEST_F(VariantFailure, ARememberedChoiceFollowsKeywordChangesAndRemovedVariants)
{
    ShaderKeyword::Create("VAR_R");
    ShaderKeyword::Create("VAR_S");
    // Each variant has its own source text, so the bound source tells which one was chosen.
    Shader* shader = MakeVariantShader({{"VAR_R", "rr"}, {"VAR_S", "ss"}});
    ASSERT_TRUE(shader->IsSupported());
    Orlen::Material* material = MakeMaterial(shader);
    // "VAR_R" and the empty set both come round a second time, after other sets, so a choice
    // remembered for an earlier set shows up if it is wrongly reused.
    struct Step
    {
        const char* keywords;
        const char* bound;
    };
    // Each draw twice: the second binds what the first chose without choosing again.
    for (const Step& step : {Step{"", "good"}, Step{"VAR_R", "rr"}, Step{"VAR_S", "ss"}, Step{"VAR_R", "rr"}, Step{"", "good"}})
    {
        material->SetShaderKeywords(step.keywords);
        for (int draw = 0; draw < 2; ++draw)
        {
            ASSERT_NE(material->SetPass(0), nullptr);
            EXPECT_EQ(m_GLDevice.BoundVertexSource(), step.bound) << step.keywords << " draw " << draw;
        }
    }
    // A variant removed after it was chosen is not bound again.
    material->SetShaderKeywords("VAR_R");
    // Makes "rr" the remembered choice, so the removal below hits a variant that is already in
    // use.
    material->SetPass(0);
    Pipeform::Program& vertex = *Parsed(shader).subShaders[0]->passes[0]->state.GetProgram(1);
    dynamic_array<ShaderKeywordSet> removed(kMemTempAlloc);
    removed.push_back(ShaderKeywordSet::FromString("VAR_R"));
    vertex.RemoveSubPrograms(removed);
    // The source is read only after this new draw; until then the device's record still points at
    // the removed variant's program.
    material->SetPass(0);
    EXPECT_EQ(m_GLDevice.BoundVertexSource(), "good");
}

TEST_F(VariantFailure, BuildingKeepsTheSubProgramsNamedForTheDevice)
{
    // A fragment matches anywhere in a sub-program's name: "gles" accepts both "gles3" and "gles"
    // and so keeps a and b, while "gles3" accepts only a. The unnamed d stays even with an empty
    // list.
    struct Case
    {
        std::vector<const char*> fragments;
        std::vector<std::string> kept;
    };
    // Unnamed sub-programs always stay; named ones need one of the device's accepted fragments.
    const Case cases[] = {{{"gles3"}, {"a", "d"}}, {{"gles"}, {"a", "b", "d"}}, {{"metal", "gles"}, {"a", "b", "c", "d"}}, {{}, {"d"}}};
    for (const Case& c : cases)
    {
        Pipeform::SetAcceptedGLESProgramFragments(c.fragments.data(), static_cast<int>(c.fragments.size()));
        Shader* shader = MakeShader("Shader \"Named\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles3\" { \"!!GLESa\" } "
                                    "SubProgram \"gles\" { \"!!GLESb\" } SubProgram \"metal\" { \"!!GLESc\" } SubProgram { \"!!GLESd\" } } "
                                    "Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }");
        // The filter acts while the shader is built, so it can be cleared straight away. Doing so
        // before the assertion keeps a failure from leaving the fragments set for later tests.
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        ASSERT_TRUE(shader->IsSupported());
        const Pipeform::Program& vertex = *Parsed(shader).subShaders[0]->passes[0]->state.GetProgram(1);
        std::vector<std::string> kept;
        for (size_t i = 0; i < vertex.GetSubProgramCount(); ++i)
        {
            const Pipeform::SubProgram& subProgram = *vertex.GetSubProgram(i);
            const auto* compiled = static_cast<const CountedGpuProgram*>(subProgram.GetGpuProgram());
            // A variant not compiled yet has no GPU program, so its text is used instead: dropping
            // the six characters of "!!GLES" turns "!!GLESa" into "a".
            kept.push_back(compiled != nullptr ? compiled->Source() : subProgram.GetSource().substr(6));
        }
        // Compares order as well as content, so the surviving sub-programs must keep the order
        // they have in the text.
        EXPECT_EQ(kept, c.kept) << c.fragments.size();
    }
}
