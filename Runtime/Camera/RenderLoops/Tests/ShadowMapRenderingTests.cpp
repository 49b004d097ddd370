/*
 * Checks how shadow casters are sorted, batched and drawn into spot, directional and point light
 * shadow maps. The first test covers the 64-bit caster key and the comparison that decides whether
 * two casters share state. The fixture then fills a shadow-map job by hand, with casters, parts
 * and renderers linked by indices, and the tests either draw one cascade index directly or run the
 * whole map rendering. Results are read from the draw log and the recorded device calls, and the
 * map stays in the job until it is given back to the pool.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
TEST(ShadowCasterKeys, TheKeyPacksSidednessMaterialMeshAndDepthAndTheStateComparesFadeClasses)
{
    // Bit 63 holds the sidedness, bits 32 to 62 the state key, 16 to 31 the mesh pool and 0 to 13
    // the depth, with bits 14 and 15 zero. The inputs are wider than their fields to show the cut:
    // 0x12345 becomes 0x2345. Depth 0.5 gives 0.5 × 16383 = 8191.5, stored as 8191.
    const uint64_t key = MakeShadowCasterKey(true, 0xFFFFFFFFu, 0x12345, 0.5f);
    EXPECT_EQ(key >> 63, 1u);
    EXPECT_EQ((key >> 32) & 0x7FFFFFFFu, 0x7FFFFFFFu) << "the state key's low 31 bits";
    EXPECT_EQ((key >> 16) & 0xFFFFu, 0x2345u) << "the mesh pool's low 16 bits";
    EXPECT_EQ(key & 0xC000u, 0u);
    EXPECT_EQ(key & 0x3FFFu, uint64_t(int(0.5f * 16383.0f)));
    EXPECT_EQ(MakeShadowCasterKey(false, 1, 0, 2.0f) & 0x3FFFu, 16383u) << "depth clamps to 1";
    EXPECT_EQ(MakeShadowCasterKey(false, 1, 0, -1.0f) & 0x3FFFu, 0u);

    struct Case
    {
        float a, b;
        bool same;
    };
    // Multiplied by 16, fades 0.30 and 0.31 give 4.8 and 4.96, both in step 4, while 0.32 gives
    // 5.12. Negative fades need near equality: a gap of 0.0000005 passes and one of 0.01 does not.
    // Zero is a class of its own, since 0.01 also lies in step 0 and still differs.
    const Case fades[] = {{0.30f, 0.31f, true}, {0.30f, 0.32f, false}, {-0.3f, -0.3000005f, true}, {-0.3f, -0.31f, false}, {0.0f, 0.01f, false}};
    for (const Case& c : fades)
        EXPECT_EQ(SameShadowCasterState(key, 7, c.a, key, 7, c.b), c.same) << c.a << " and " << c.b;
    EXPECT_TRUE(SameShadowCasterState(key, 7, 0.0f, key ^ 0xFFFFu, 7, 0.0f)) << "the lower 32 bits (mesh and depth) do not count";
    EXPECT_FALSE(SameShadowCasterState(key, 7, 0.0f, key, 8, 0.0f)) << "another property block";
    EXPECT_FALSE(SameShadowCasterState(key, 7, 0.0f, key & ~(1ull << 63), 7, 0.0f)) << "one-sided after two-sided";
}

// A camera, a shadowed light and a shadow-map job made by hand: caster renderers with one
// shadow-caster material each, their parts and records as the job's worker would leave them.
class ShadowMapRenderingTest : public CameraRenderLoopTest
{
protected:
    void SetUp() override
    {
        CameraRenderLoopTest::SetUp();
        CreateTempTexturePool();
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatShadowMap] = true;
        gGraphicsCaps.hasNativeShadowMap = true;
        gGraphicsCaps.hasDepthTexture = true;
        gGraphicsCaps.hasRenderToCubemap = true;
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRFloat] = true;
        gGraphicsCaps.maxRenderTextureSize = 1024;
        gGraphicsCaps.maxCubeMapSize = 1024;
        // One material for all casters, so batches break on sidedness, fade or cascade and not on
        // the material.
        m_Caster = MakeMaterialWithShader("Test/Caster", "SubShader { " + LightModePass("ShadowCaster") + " }");
        GameObject& lightObject = m_Scene->Create("Light");
        m_Light = static_cast<Light*>(AddComponentWithRequirements(lightObject, kClassLight, nullptr, nullptr));
        m_Visible.light = m_Light;
        // Built after the light has been set in m_Visible. The job works on the fixture's results
        // and visible light, so TearDown destroys it before them.
        m_Job = std::make_unique<ShadowMapJobHeader>(m_Results, m_Visible, MinMaxAABB(Vector3f(-10, -10, -10), Vector3f(10, 10, 10)));
        m_Job->width = m_Job->height = 256;
        m_Job->format = kRTFormatShadowMap;
        m_Job->range = 10.0f;
    }
    void TearDown() override
    {
        // A map still in the job goes back to the pool here. A test that releases its map itself
        // must set this pointer to null, or it would be released twice.
        if (m_Job->shadowMap != nullptr)
            GetTempTexturePool()->ReleaseTemporary(static_cast<RenderTexture*>(m_Job->shadowMap));
        m_Job.reset();
        DestroyTempTexturePool();
        CameraRenderLoopTest::TearDown();
    }
    // A caster at the position with one part of the caster material.
    LoggingRenderer& AddCaster(const char* name, const Vector3f& position, uint32_t mask = 1, float fade = 0.0f)
    {
        m_Renderers.push_back(std::make_unique<LoggingRenderer>(name, m_DrawLog));
        LoggingRenderer& renderer = *m_Renderers.back();
        renderer.materials = {m_Caster};
        renderer.SetBox(position);
        // The caster keeps a raw pointer to this box. Separate allocations keep earlier pointers
        // valid when the vector grows.
        m_Boxes.push_back(std::make_unique<AABB>(renderer.GetTransformInfo().worldAABB));
        ShadowCasterRenderer entry;
        entry.renderer = &renderer;
        entry.materialCount = 1;
        m_Job->renderers.push_back(entry);
        ShadowCasterPart part;
        part.shader = m_Caster->GetShader();
        part.material = m_Caster;
        ShadowCasterData caster;
        caster.bounds = m_Boxes.back().get();
        // Taken after the renderer entry was added, so it is the index of that entry.
        caster.rendererIndex = int32_t(m_Job->renderers.size() - 1);
        // One bit for each cascade index: mask 1 is drawn for index 0 and mask 2 for index 1.
        caster.cascadeMask = mask;
        caster.lodFade = fade;
        // The part range is half-open: the start is the size before the push and the end is the
        // size after it. The first caster gets 0 to 1, the second 1 to 2.
        caster.firstPart = int64_t(m_Job->casterParts.size());
        m_Job->casterParts.push_back(part);
        caster.endPart = int64_t(m_Job->casterParts.size());
        m_Job->casters.push_back(caster);
        return renderer;
    }
    // Returns the arguments of every call with this name in the order of recording, so first and
    // last entries show how a state was set and then restored.
    std::vector<std::string> ArgumentsOf(const char* call) const
    {
        std::vector<std::string> arguments;
        for (const RecordedGfxCall& recorded : m_Device.Calls())
            if (recorded.name == call)
                arguments.push_back(recorded.arguments);
        return arguments;
    }
    // Draws the casters of one cascade index directly, skipping the choice of texture, viewport
    // and matrices that RenderShadowMap makes.
    void Render(int index)
    {
        RenderShadowCasters(index, m_Job->cullData, Pipeform::GetGlobalShaderState(), m_Job->casters, m_Job->casterParts, m_Job->renderers);
    }

    Orlen::Material* m_Caster = nullptr;
    Light* m_Light = nullptr;
    VisibleLight m_Visible;
    std::unique_ptr<ShadowMapJobHeader> m_Job;
    std::vector<std::unique_ptr<LoggingRenderer>> m_Renderers;
    std::vector<std::unique_ptr<AABB>> m_Boxes;
};

TEST_F(ShadowMapRenderingTest, CastersOfTheIndexAreDrawnInKeyOrderAndTwoSidedOnesTurnCullingOff)
{
    AddCaster("first", Vector3f(0, 0, 1));
    // Mask 2 leaves it out of index 0. Its place between the other casters must not split their
    // batch.
    AddCaster("otherCascade", Vector3f(0, 0, 2), 2);
    // The value 2 makes the caster two-sided, which sets the key's top bit and moves it behind all
    // one-sided ones, although "last" is farther away.
    AddCaster("twoSided", Vector3f(0, 0, 3)).SetCastShadows(2);
    AddCaster("last", Vector3f(0, 0, 4));
    m_Device.ClearCalls();
    Render(0);
    // The one-sided casters share one state and batch; the two-sided one sorts last and draws alone.
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"batch first:0,last:0", "twoSided:0"}));
    EXPECT_EQ(ArgumentsOf("SetForceCullMode"), (std::vector<std::string>{"0", "-1"})) << "off for the two-sided caster, back to none at the end";
    // Counts casters and not draw requests: three objects in two log lines.
    EXPECT_EQ(m_Device.GetFrameStats().Draws().shadowCasters, 3);
    const std::vector<std::string> biases = ArgumentsOf("SetGlobalDepthBias");
    // Exactly two calls: the bias is set once before the casters and reset once after them.
    ASSERT_EQ(biases.size(), 2u);
    EXPECT_EQ(biases.front(), "1, 1");
    EXPECT_EQ(biases.back(), "0, 0");

    m_DrawLog.clear();
    Render(1);
    EXPECT_EQ(m_DrawLog, std::vector<std::string>{"otherCascade:0"});
}

TEST_F(ShadowMapRenderingTest, FadesInOneSixteenthStepShareStateAndOthersDoNot)
{
    // All three share position, mask and material, so the fade alone can separate them. In
    // sixteenths they are 4.8, 4.96 and 5.12, which puts "c" in the next step and in a draw of its
    // own.
    AddCaster("a", Vector3f(0, 0, 1), 1, 0.30f);
    AddCaster("b", Vector3f(0, 0, 1), 1, 0.31f);
    AddCaster("c", Vector3f(0, 0, 1), 1, 0.32f);
    Render(0);
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"batch a:0,b:0", "c:0"}));
}

TEST_F(ShadowMapRenderingTest, ASpotMapIsNamedShadowmapAndADirectionalCascadeKeepsATexelFree)
{
    AddCaster("box", Vector3f(0, 0, 5));
    m_Job->lightType = kLightSpot;
    // The near plane 0.4 and far plane 10 agree with the job's range of 10, from which the
    // expected parameters below follow.
    m_Job->spotProjection.SetPerspective(60.0f, 1.0f, 0.4f, 10.0f);
    RenderTexture* map = RenderShadowMap(*m_Job, Pipeform::GetGlobalShaderState());
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->GetName(), "Shadowmap");
    EXPECT_EQ(map, m_Job->shadowMap);
    EXPECT_EQ(map->GetWidth(), 256);
    EXPECT_EQ(m_DrawLog, std::vector<std::string>{"box:0"});
    Vector4f params;
    ASSERT_GE(Pipeform::GetGlobalShaderState().properties->FindVector(FastPropertyName::Init("_ShadowProjectionParams"), params), 0);
    // The range of 10 × 0.04 gives 0.4.
    EXPECT_FLOAT_EQ(params.y, 0.4f) << "range × 0.04";
    EXPECT_FLOAT_EQ(params.z, 10.0f);
    GetTempTexturePool()->ReleaseTemporary(map);
    // The map has just been given back, so the pointer is cleared to keep TearDown from releasing
    // it again.
    m_Job->shadowMap = nullptr;

    // One directional cascade: the tile inset by a texel on every side.
    m_Job->lightType = kLightDirectional;
    m_Job->cascadeCount = 1;
    m_Job->cascadeColumns = m_Job->cascadeRows = 1;
    // A grid of one column and one row, so the single tile covers the whole 256 by 256 map.
    m_Job->tileWidth = m_Job->tileHeight = 256;
    m_Job->cascades[0].valid = 1;
    m_Job->cascades[0].projection.SetOrtho(-5, 5, -5, 5, 0.1f, 20.0f);
    m_Device.ClearCalls();
    m_DrawLog.clear();
    // This map stays in the job, and TearDown gives it back.
    ASSERT_NE(RenderShadowMap(*m_Job, Pipeform::GetGlobalShaderState()), nullptr);
    const std::vector<std::string> viewports = ArgumentsOf("SetViewport");
    ASSERT_FALSE(viewports.empty());
    // The inset takes one texel from each side: the origin moves to (1, 1) and the size becomes
    // 256 - 2 = 254. Other viewports may be recorded as well, so the whole list is searched.
    EXPECT_NE(std::find(viewports.begin(), viewports.end(), "(1, 1, 254, 254)"), viewports.end());
    EXPECT_EQ(m_DrawLog, std::vector<std::string>{"box:0"});
}

TEST_F(ShadowMapRenderingTest, EachCubeFaceDrawsOnlyTheCastersInsideItsSidePlanes)
{
    // One caster in front of the light on +x, one on -z.
    AddCaster("right", Vector3f(5, 0, 0));
    AddCaster("back", Vector3f(0, 0, -5));
    m_Job->lightType = kLightPoint;
    m_Job->cube = 1;
    m_Job->format = kRTFormatRFloat;
    // Fills in the matrices for the cube faces and therefore has to run before the map is
    // rendered.
    ComputePointShadowMatrices(*m_Job);
    ASSERT_NE(RenderShadowMap(*m_Job, Pipeform::GetGlobalShaderState()), nullptr);
    // Six faces; each caster lies within one face's side planes (and at the edge of none other).
    EXPECT_EQ(m_DrawLog.size(), 2u);
    // Searched by name and not by position, so the test does not depend on the order in which the
    // faces are drawn. The count of two above rules out repeats; without the test against the side
    // planes, six faces would give up to twelve draws.
    EXPECT_NE(std::find(m_DrawLog.begin(), m_DrawLog.end(), "right:0"), m_DrawLog.end());
    EXPECT_NE(std::find(m_DrawLog.begin(), m_DrawLog.end(), "back:0"), m_DrawLog.end());
    // Reversed facing is device state, and if it stayed on it would affect whatever is drawn after
    // the shadow map.
    EXPECT_FALSE(m_Device.GetRevertBackfacing()) << "restored after the point light's faces";
}
} // namespace
