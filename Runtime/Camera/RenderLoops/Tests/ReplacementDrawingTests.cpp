/*
 * Checks how visible nodes are drawn with their shadow-caster passes or with a replacement shader,
 * and how a camera uses this to fill its depth texture. The first two tests pin down the packed
 * sort key and the state comparison that decide draw order and batch breaks. The fixture tests
 * then add renderers, turn them into visible nodes and compare the draw log with the expected
 * order. The last one follows the depth texture from the pool to the global shader property and
 * back.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/ReplacementDrawing.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
std::string ShadowCasterPass() { return LightModePass("ShadowCaster"); }

class ReplacementDrawingTest : public CameraRenderLoopTest
{
protected:
    void SetUp() override
    {
        CameraRenderLoopTest::SetUp();
        // The base fixture activates the camera but does not make it the current one.
        GetCameraRegistryPtr()->SetCurrentCamera(m_Camera);
    }
    // The depth is the z coordinate of the box centre. Tests pass different depths so that the
    // order of the log can be predicted.
    LoggingRenderer& AddRenderer(const char* name, Orlen::Material* material, float depth)
    {
        m_Renderers.push_back(std::make_unique<LoggingRenderer>(name, m_DrawLog));
        LoggingRenderer& renderer = *m_Renderers.back();
        renderer.materials = {material};
        renderer.SetBox(Vector3f(0.0f, 0.0f, depth));
        return renderer;
    }
    // Rebuilds the list on each call, so sort keys and shadow settings changed since the last call
    // are picked up. The tests call it as an argument of the draw function, which means the log is
    // already empty when drawing starts. The array is the fixture's own and is refilled by the
    // next call.
    dynamic_array<VisibleNode>& Nodes()
    {
        m_Results.visibleNodes.resize_uninitialized(0);
        for (auto& renderer : m_Renderers)
            AddVisibleNode(m_Results, *renderer);
        m_DrawLog.clear();
        return m_Results.visibleNodes;
    }

    std::vector<std::unique_ptr<LoggingRenderer>> m_Renderers;
};
} // namespace

// The sub-shader starts at bit 27, the batch ID at 19, the distance at 9 and the material at 4, so
// an earlier field outweighs all later ones. Material 0x2A enters as 0x15, half its value. 33
// keeps its low five bits, 1, and 0x1FF keeps 0xFF. Distances compare through their float bits:
// the top ten are 0xFE for 1.0f and 0x102 for 4.0f.
TEST(ReplacementDrawItems, TheSortKeyPacksSubShaderBatchDistanceAndMaterial)
{
    // 2.0f is 0x40000000: its top ten bits are 0x100.
    EXPECT_EQ(MakeReplacementSortKey(3, 5, 2.0f, 0x2A), (3u << 27) | (5u << 19) | (0x100u << 9) | (0x15u << 4));
    // Only the low five bits of the sub-shader and eight of the batch ID count.
    EXPECT_EQ(MakeReplacementSortKey(33, 0x1FF, 0.0f, 0), (1u << 27) | (0xFFu << 19));
    // Nearer objects sort first among equal sub-shaders and batches.
    EXPECT_LT(MakeReplacementSortKey(0, 0, 1.0f, 0), MakeReplacementSortKey(0, 0, 4.0f, 0));
}

TEST(ReplacementDrawItems, DepthStatesAgreeOnTheirFieldsAndFadeSteps)
{
    // These addresses hold no objects, so the comparison must compare the pointers without reading
    // through them.
    Orlen::Material* material = reinterpret_cast<Orlen::Material*>(0x1000);
    Shader* shader = reinterpret_cast<Shader*>(0x2000);
    const DepthDrawState base{0.0f, material, shader, 0, 0, 0};
    struct Case
    {
        const char* label;
        DepthDrawState other;
        bool same;
    };
    // Each case after the first changes a single field of the base state, so a failing label names
    // the field that was ignored.
    const Case cases[] = {
        {"equal", base, true},
        {"another material", {0.0f, reinterpret_cast<Orlen::Material*>(0x1001), shader, 0, 0, 0}, false},
        {"another sub-shader", {0.0f, material, shader, 1, 0, 0}, false},
        {"another property block", {0.0f, material, shader, 0, 0, 7}, false},
        {"a positive fade", {0.5f, material, shader, 0, 0, 0}, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(SameDepthDrawState(base, test.other), test.same) << test.label;
    // Positive fades in one sixteenth share a state; negative ones must agree within 1e-6.
    EXPECT_TRUE(SameDepthDrawState({0.51f, material, shader, 0, 0, 0}, {0.53f, material, shader, 0, 0, 0}));
    // Multiplied by 16, fades 0.51 and 0.53 give 8.16 and 8.48, both in step 8, while 0.57 gives
    // 9.12 and lands in step 9.
    EXPECT_FALSE(SameDepthDrawState({0.51f, material, shader, 0, 0, 0}, {0.57f, material, shader, 0, 0, 0}));
    // The two fades differ by 0.0001, a hundred times the tolerance for negative values.
    EXPECT_FALSE(SameDepthDrawState({-0.5f, material, shader, 0, 0, 0}, {-0.5001f, material, shader, 0, 0, 0}));
}

TEST_F(ReplacementDrawingTest, ShadowCasterDepthDrawsOpaqueCastersOnlyAndBatchesTheirRuns)
{
    Orlen::Material* caster = MakeMaterialWithShader("Test/Caster", "SubShader { " + ShadowCasterPass() + " }");
    // Has a shadow-caster pass like the first material, so queue 3000 is what keeps it out.
    Orlen::Material* transparent = MakeMaterialWithShader("Test/TransparentCaster", "SubShader { " + ShadowCasterPass() + " }", 3000);
    // Opaque, but without a shadow-caster pass there is nothing to draw it with.
    Orlen::Material* noCaster = MakeMaterialWithShader("Test/Plain", "SubShader { " + LightModePass("ForwardBase") + " }");
    AddRenderer("near", caster, 2.0f);
    AddRenderer("far", caster, 9.0f);
    AddRenderer("glass", transparent, 3.0f);
    AddRenderer("plain", noCaster, 4.0f);
    // Shares the drawn casters' material, so its absence from the log comes from the shadow
    // setting and not from the shader.
    AddRenderer("shadowOnly", caster, 5.0f).SetCastShadows(3);
    DrawNodesShadowCasterDepth(Nodes(), ReplacementShaderRef(), false, Pipeform::GetGlobalShaderState());
    // Both remaining casters share one state and therefore one batch, the nearer first: depth 2
    // before depth 9.
    EXPECT_EQ(m_DrawLog, std::vector<std::string>{"batch near:0,far:0"});

    // Forced flushes end the batch at each object without a static batch.
    DrawNodesShadowCasterDepth(Nodes(), ReplacementShaderRef(), true, Pipeform::GetGlobalShaderState());
    // A run of one object goes through Render and not RenderMultiple, which is why the lines have
    // no "batch" prefix.
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"near:0", "far:0"}));
}

TEST_F(ReplacementDrawingTest, ReplacementDrawingPicksSubShadersByTheMaterialsTagValue)
{
    // Two sub-shaders that differ in their RenderType value: "Opaque" is at index 0 and "Cutout"
    // at index 1. Drawing by tag has to match this value with the one in each object's own shader.
    Shader* replacement = MakeShader("Shader \"Test/Replacement\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } " + LightModePass("Always") +
                                     " } SubShader { Tags { \"RenderType\" = \"Cutout\" } " + LightModePass("Always") + " } }");
    Orlen::Material* opaque = MakeMaterialWithShader("Test/Opaque", "SubShader { Tags { \"RenderType\" = \"Opaque\" } " + LightModePass("Always") + " }");
    Orlen::Material* cutout = MakeMaterialWithShader("Test/Cutout", "SubShader { Tags { \"RenderType\" = \"Cutout\" } " + LightModePass("Always") + " }");
    Orlen::Material* untagged = MakeMaterialWithShader("Test/Untagged", "SubShader { " + LightModePass("Always") + " }");
    AddRenderer("opaque", opaque, 2.0f);
    AddRenderer("cutout", cutout, 3.0f);
    // Lacks the tag and is shadow-only as well; the draw by tag leaves it out and the draw without
    // a tag takes it.
    AddRenderer("untagged", untagged, 4.0f).SetCastShadows(3);
    // The sorting key orders first: a later sorting layer draws last whatever its distance.
    m_Renderers[0]->SetSortKey(MakeRendererSortKey(1, 0));
    // The opaque object is nearer and matches the first sub-shader, yet it comes last because its
    // sorting layer is 1.
    DrawNodesWithReplacementShader(Nodes(), replacement, "RenderType", Pipeform::GetGlobalShaderState());
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"cutout:0", "opaque:0"}));
    // Without a tag every object draws, shadow-only renderers too, with the first sub-shader.
    m_Renderers[0]->SetSortKey(kDefaultRendererSortKey);
    // With equal sorting keys and the same sub-shader for all three, distance decides: 2, 3, then
    // 4.
    DrawNodesWithReplacementShader(Nodes(), replacement, "", Pipeform::GetGlobalShaderState());
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"opaque:0", "cutout:0", "untagged:0"}));
}

TEST_F(ReplacementDrawingTest, TheCameraDrawsItsDepthTextureAndGivesItBackAfterTheRender)
{
    CreateTempTexturePool();
    gGraphicsCaps.supportsRenderTextureFormat[1] = true;
    gGraphicsCaps.hasDepthTexture = true;
    Orlen::Material* caster = MakeMaterialWithShader("Test/Caster", "SubShader { " + ShadowCasterPass() + " }");
    AddRenderer("box", caster, 5.0f);
    // Called for its side effect: it fills m_Results, which the camera call below reads.
    Nodes();
    m_Camera->SetDepthTextureMode(1);
    m_Camera->SetRenderingPath(1);

    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    EXPECT_EQ(CameraUpdateDepthTextures(*m_Camera, m_Results, global), 1u);
    RenderTexture* depth = m_Camera->GetDepthTexture();
    ASSERT_NE(depth, nullptr);
    EXPECT_STREQ(depth->GetName(), "Camera DepthTexture");
    EXPECT_TRUE(GetTempTexturePool()->IsTaken(depth->GetInstanceID()));
    EXPECT_EQ(m_DrawLog, std::vector<std::string>{"box:0"});
    TextureID bound = 0;
    // A negative result would mean that no global texture is set under this name.
    ASSERT_GE(global.properties->FindTexture(FastPropertyName::Init("_CameraDepthTexture"), bound), 0);
    EXPECT_EQ(bound, depth->GetTextureID());
    // No depth-normals shader in this build: that texture is not made.
    EXPECT_EQ(m_Camera->GetDepthNormalsTexture(), nullptr);

    // The ID is saved first because the clean-up gives the texture back and resets the camera's
    // pointer, while the pool is still asked about it afterwards.
    const int32_t depthID = depth->GetInstanceID();
    m_Camera->CleanupAfterRender();
    EXPECT_EQ(m_Camera->GetDepthTexture(), nullptr);
    EXPECT_FALSE(GetTempTexturePool()->IsTaken(depthID));
    // The pool is created and destroyed inside this test, so its textures are gone before TearDown
    // removes the device.
    GetTempTexturePool()->ReleaseAll();
    DestroyTempTexturePool();
}
