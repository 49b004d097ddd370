/*
 * Checks how the lights reaching one node are shared out between a main light, per-pixel lights,
 * per-vertex lights and spherical harmonics. A test fills m_Results and m_Entries with
 * MakeVisible, adjusts m_Settings, m_Node or single visible lights, and then calls Build, which
 * packs a block into m_Buffer and returns a reference into it. The block's light pointers lead
 * back into m_Results.visibleLights, so Indices can turn them into positions in the test's case
 * list. Some tests also call AddLightToSH, AppendVertexLightList or RendererUsesLightProbes
 * directly.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"

namespace
{
// A renderer that draws nothing and has no materials, so the light selection depends only on its
// layer, lightmap index and probe setting.
class ForwardTestRenderer : public BaseRenderer
{
public:
    ForwardTestRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ChannelBindingMap&) override {}
    int GetLayer() const override { return layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Orlen::Material> GetMaterial(int) const override { return PPtr<Orlen::Material>(); }
    void UpdateTransformInfo() override {}

    int layer = 0;
};

// One light of a test. The importance goes into the light entry as given and is not derived from
// the light, so a test controls the ranking exactly.
struct ForwardCase
{
    int type;
    float importance;
    int renderMode;
};
} // namespace

class ForwardLightsTest : public LightTest
{
protected:
    // Visible lights in the given order, with light entries of the given importances.
    void MakeVisible(const std::vector<ForwardCase>& cases, bool mainDirectional = false)
    {
        m_Results.visibleLights.clear_dealloc();
        m_Entries.clear();
        for (size_t i = 0; i < cases.size(); ++i)
        {
            // Light i stands at z = i + 1 while the node's box is centred on the origin, so the
            // first light is one unit away. The attenuation test counts on that distance.
            Light& light = MakeLight("Forward", cases[i].type, Vector3f(0.0f, 0.0f, static_cast<float>(i + 1)));
            light.SetRenderMode(cases[i].renderMode);
            light.UpdateDerivedValues();
            // This reference holds only until the next push_back, which may move the array. Blocks
            // are built after the loop, when growth can no longer move what they point to.
            VisibleLight& visible = m_Results.visibleLights.push_back(VisibleLight());
            visible.light = &light;
            visible.lightType = cases[i].type;
            visible.renderMode = cases[i].renderMode;
            // With every bit set, the mask accepts the renderer's layer 0, so no light drops out
            // because of its layer.
            visible.cullingMask = 0xFFFFFFFFu;
            visible.fade = 1.0f;
            m_Entries.push_back(ForwardLightEntry{static_cast<int32_t>(i), cases[i].importance});
        }
        // The flag speaks for visibleLights[0], so a test that passes true has to put a
        // directional light first.
        m_Results.hasMainDirectionalLight = mainDirectional ? 1 : 0;
        m_Node.renderer = &m_Renderer;
        // The second vector holds half sizes, which gives a squared extent of 3 × 0.25 = 0.75, the
        // e² of the attenuation test.
        m_Node.transformInfo.worldAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
        m_Node.transformInfo.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    }
    const ForwardLightsBlock& Build()
    {
        // Emptying the buffer makes each block the only content, but it also ends the life of the
        // reference returned by the previous Build. A test must finish with one block before it
        // builds the next.
        m_Buffer.clear_dealloc();
        const size_t offset = BuildForwardLightsBlock(m_Buffer, m_Entries.data(), static_cast<int>(m_Entries.size()),
                                                      m_Results, m_Node, m_Settings);
        return GetForwardLightsBlock(m_Buffer, offset);
    }
    std::vector<int> Indices(const VisibleLight* const* lights, int count) const
    {
        std::vector<int> out;
        // The subtraction is valid only because the block points at elements of visibleLights
        // itself and not at copies.
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<int>(lights[i] - m_Results.visibleLights.data()));
        return out;
    }

    CullResults m_Results;
    std::vector<ForwardLightEntry> m_Entries;
    ForwardTestRenderer m_Renderer;
    VisibleNode m_Node;
    ForwardLightsObjectSettings m_Settings;
    dynamic_array<uint8_t> m_Buffer;
};

TEST_F(ForwardLightsTest, PixelAndVertexLightsFollowTheImportanceWithCrossFades)
{
    MakeVisible({{kLightPoint, 10.0f, 0}, {kLightPoint, 8.0f, 0}, {kLightPoint, 7.0f, 0}, {kLightPoint, 1.0f, 0}});
    m_Settings.pixelLightLimit = 2;
    const ForwardLightsBlock& block = Build();
    EXPECT_EQ(block.mainLight, nullptr);
    // Light 1 is the last one within the limit of 2 and appears in both lists: per pixel at the
    // fade's strength, and per vertex for the remainder.
    EXPECT_EQ(Indices(block.GetPixelLights(), block.pixelLightCount), (std::vector<int>{0, 1}));
    // The last pixel light fades out into the first vertex slot.
    EXPECT_EQ(Indices(block.GetVertexLights(), block.vertexLightCount), (std::vector<int>{1, 2, 3}));
    // The fade is (last − next) / (previous − next + 0.001), with last being the final pixel
    // light: (8 − 7) / (10 − 7 + 0.001).
    EXPECT_FLOAT_EQ(block.lastPixelLightFade, 1.0f / 3.001f);
    // Three vertex lights stay below the cut at four, so nothing follows the last one that it
    // would have to fade against.
    EXPECT_FLOAT_EQ(block.lastVertexLightFade, 1.0f);
    EXPECT_EQ(m_Buffer.size(), block.GetByteSize());
}

TEST_F(ForwardLightsTest, BeyondFourVertexLightsTheRestGoesIntoTheHarmonics)
{
    MakeVisible({{kLightPoint, 9.0f, 0}, {kLightPoint, 8.0f, 0}, {kLightPoint, 7.0f, 0}, {kLightPoint, 6.0f, 0},
                 {kLightPoint, 5.0f, 0}, {kLightPoint, 4.0f, 0}});
    m_Settings.pixelLightLimit = 0;
    const ForwardLightsBlock& block = Build();
    EXPECT_EQ(block.pixelLightCount, 0);
    EXPECT_EQ(Indices(block.GetVertexLights(), block.vertexLightCount), (std::vector<int>{0, 1, 2, 3}));
    float total = 0.0f;
    // Coefficients can be negative, so magnitudes are summed; plain values could cancel out to
    // zero.
    for (float c : block.sh.sh)
        total += std::fabs(c);
    EXPECT_GT(total, 0.0f);
    // The cut after the fourth vertex light fades it: (6 − 5) / (7 − 5 + 0.001).
    EXPECT_FLOAT_EQ(block.lastVertexLightFade, 1.0f / 2.001f);
}

TEST_F(ForwardLightsTest, RenderModesForceOrForbidPerPixelLighting)
{
    MakeVisible({{kLightPoint, 1010.0f, 1}, {kLightPoint, 1009.0f, 1}, {kLightPoint, 9.0f, 0}, {kLightPoint, -990.0f, 2}});
    m_Settings.pixelLightLimit = 1;
    const ForwardLightsBlock& block = Build();
    // Both lights of mode 1 are per pixel although the limit is 1. They also use up the limit, so
    // light 2 with mode 0 falls to the vertex lights.
    EXPECT_EQ(Indices(block.GetPixelLights(), block.pixelLightCount), (std::vector<int>{0, 1}));
    EXPECT_EQ(Indices(block.GetVertexLights(), block.vertexLightCount), (std::vector<int>{2, 3}));
    // A fade of 1 goes with light 1 not being repeated in the vertex list, unlike a last pixel
    // light chosen by importance.
    EXPECT_FLOAT_EQ(block.lastPixelLightFade, 1.0f);

    m_Settings.flags = kForwardObjectNoAdditivePass;
    const ForwardLightsBlock& noAdditive = Build();
    // Without additive passes even the lights of mode 1 lose their pixel slots, and all four fit
    // into the vertex list.
    EXPECT_EQ(noAdditive.pixelLightCount, 0);
    EXPECT_EQ(noAdditive.vertexLightCount, 4);
}

TEST_F(ForwardLightsTest, TheFirstDirectionalLightIsTheMainLightWhenItLightsTheLayer)
{
    MakeVisible({{kLightDirectional, 5.0f, 0}, {kLightPoint, 4.0f, 0}}, true);
    m_Settings.pixelLightLimit = 4;
    const ForwardLightsBlock& block = Build();
    ASSERT_NE(block.mainLight, nullptr);
    EXPECT_EQ(block.mainLight, &m_Results.visibleLights[0]);
    // The main light is not repeated among the pixel lights, although the limit of 4 leaves room
    // for it.
    EXPECT_EQ(Indices(block.GetPixelLights(), block.pixelLightCount), (std::vector<int>{1}));

    // A directional light with a cookie is drawn as an additive light instead.
    m_Results.visibleLights[0].hasCookie = 1;
    const ForwardLightsBlock& cookie = Build();
    EXPECT_EQ(cookie.mainLight, nullptr);
    EXPECT_EQ(Indices(cookie.GetPixelLights(), cookie.pixelLightCount), (std::vector<int>{0, 1}));

}

TEST_F(ForwardLightsTest, ALightmappedObjectGetsOnlyPixelLightsAndTheMainLight)
{
    MakeVisible({{kLightDirectional, 9.0f, 0}, {kLightPoint, 8.0f, 0}, {kLightPoint, 7.0f, 0}, {kLightPoint, 6.0f, 0},
                 {kLightDirectional, 5.0f, 0}},
                true);
    for (VisibleLight& visible : m_Results.visibleLights)
        visible.lightmapMode = 2;  // baked: not a realtime light on top of the lightmap
    m_Settings.flags = kForwardObjectLightmapped;
    m_Settings.pixelLightLimit = 1;
    const ForwardLightsBlock& block = Build();
    EXPECT_EQ(block.mainLight, &m_Results.visibleLights[0]);
    // The main light takes none of the limit of 1, so the first point light still gets the pixel
    // slot.
    EXPECT_EQ(Indices(block.GetPixelLights(), block.pixelLightCount), (std::vector<int>{1}));
    EXPECT_EQ(block.vertexLightCount, 0);
    // The main light still counts as the previous entry in the fade: (8 − 7) / (9 − 7 + 0.001).
    EXPECT_FLOAT_EQ(block.lastPixelLightFade, 1.0f / 2.001f);
    // Lights 2, 3 and 4 are beyond the limit and are dropped altogether; not even the second
    // directional light reaches the harmonics.
    for (float c : block.sh.sh)
        EXPECT_EQ(c, 0.0f);

    // A realtime light on a lightmapped object is drawn per pixel even while it is the main light.
    for (VisibleLight& visible : m_Results.visibleLights)
        visible.lightmapMode = 0;
    const ForwardLightsBlock& realtime = Build();
    EXPECT_EQ(realtime.mainLight, &m_Results.visibleLights[0]);
    // Here light 0 is both main light and pixel light, and it uses up the limit of 1, which pushes
    // out light 1.
    EXPECT_EQ(Indices(realtime.GetPixelLights(), realtime.pixelLightCount), (std::vector<int>{0}));
    EXPECT_EQ(realtime.vertexLightCount, 0);
}

TEST_F(ForwardLightsTest, VertexLitObjectsTakeAtMostEightLightsAndNoMainLight)
{
    std::vector<ForwardCase> cases(10, ForwardCase{kLightPoint, 1.0f, 0});
    cases[0].type = kLightDirectional;
    MakeVisible(cases, true);
    m_Settings.flags = kForwardObjectVertexLit;
    m_Settings.ambientSH.sh[0] = 1.0f;
    const ForwardLightsBlock& block = Build();
    EXPECT_EQ(block.mainLight, nullptr);
    EXPECT_EQ(block.pixelLightCount, 0);
    // The directional light takes an ordinary vertex slot despite the main light flag, and the
    // last two of the ten lights are cut off.
    EXPECT_EQ(Indices(block.GetVertexLights(), block.vertexLightCount), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The ambient value of 1 set above is not copied into a vertex-lit object's block.
    EXPECT_EQ(block.sh.sh[0], 0.0f);
}

TEST_F(ForwardLightsTest, FadingLightsAreLeftOutWhenTheNodeAsksForIt)
{
    MakeVisible({{kLightPoint, 9.0f, 0}, {kLightPoint, 8.0f, 0}, {kLightPoint, 7.0f, 0}});
    m_Results.visibleLights[1].isOffscreen = 1;
    m_Settings.pixelLightLimit = 4;
    // The light's isOffscreen mark takes effect only together with this flag on the node. Once the
    // flag is cleared below, light 1 counts again although its mark is still set.
    m_Node.hasOffscreenLights = 1;
    const ForwardLightsBlock& block = Build();
    EXPECT_EQ(Indices(block.GetPixelLights(), block.pixelLightCount), (std::vector<int>{0, 2}));
    m_Node.hasOffscreenLights = 0;
    EXPECT_EQ(Build().pixelLightCount, 3);
}

TEST_F(ForwardLightsTest, AmbientHarmonicsStartTheBlockAndLightsAddToThem)
{
    MakeVisible({{kLightDirectional, 9.0f, 0}});
    m_Settings.ambientSH.sh[0] = 0.5f;
    m_Settings.ambientSH.sh[9] = 0.25f;
    m_Settings.pixelLightLimit = 0;
    m_Settings.flags = kForwardObjectNoAdditivePass;
    // No main light in the results: the directional light becomes the block's main light by the
    // entry loop, so a second one is folded in.
    m_Results.hasMainDirectionalLight = 0;
    const ForwardLightsBlock& block = Build();
    EXPECT_EQ(block.mainLight, &m_Results.visibleLights[0]);
    // The ambient values come through unchanged because a light chosen as main light adds nothing
    // to the harmonics.
    EXPECT_EQ(block.sh.sh[0], 0.5f);
    EXPECT_EQ(block.sh.sh[9], 0.25f);

    ForwardLightsBlock manual;
    const Light& light = *m_Results.visibleLights[0].light;
    // The last argument scales the light's whole colour, alpha included, so 0.5 must equal adding
    // a directional light of half the colour.
    AddLightToSH(m_Node, light, manual, 0.5f);
    SphericalHarmonicsL2 expected;
    const ColorRGBAf& c = light.GetFinalColor();
    expected.AddDirectionalLight(light.GetDirectionTowardsLight(), ColorRGBAf(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f));
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(manual.sh.sh[i], expected.sh[i]) << i;
}

TEST_F(ForwardLightsTest, PointLightsInTheHarmonicsAreAttenuatedByDistanceAndSize)
{
    MakeVisible({{kLightPoint, 1.0f, 0}});
    const Light& light = *m_Results.visibleLights[0].light;  // at (0, 0, 1), range 10
    ForwardLightsBlock block;
    AddLightToSH(m_Node, light, block, 1.0f);
    // max(d², e²) = max(1, 0.75) = 1.
    const float attenuation = 1.0f / (1.0f + 25.0f * 1.0f / 100.0f);
    SphericalHarmonicsL2 expected;
    expected.AddDirectionalLight(Vector3f(0.0f, 0.0f, 1.0f), ColorRGBAf(attenuation, attenuation, attenuation, attenuation));
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(block.sh.sh[i], expected.sh[i]) << i;

    // An object larger than the light's range gets range² / e² of it.
    m_Node.transformInfo.localAABB = AABB(Vector3f(), Vector3f(20.0f, 0.0f, 0.0f));
    ForwardLightsBlock large;
    AddLightToSH(m_Node, light, large, 1.0f);
    const float largeAttenuation = 1.0f / (1.0f + 25.0f * 400.0f / 100.0f) * 100.0f / 400.0f;
    // Harmonics are linear in the light's colour, so dividing by 0.8 and multiplying by 1 / 101 ×
    // 0.25 gives the expected coefficient.
    EXPECT_FLOAT_EQ(large.sh.sh[0], expected.sh[0] / attenuation * largeAttenuation);
}

TEST_F(ForwardLightsTest, TheVertexLightListHoldsACountAndUpToEightPointers)
{
    MakeVisible(std::vector<ForwardCase>(9, ForwardCase{kLightPoint, 1.0f, 0}));
    dynamic_array<uint8_t> buffer;
    AppendVertexLightList(buffer, m_Entries.data(), 9, m_Results);
    // The pointers follow the 4-byte count without padding, so they may be misaligned; memcpy
    // reads them without relying on alignment.
    ASSERT_EQ(buffer.size(), sizeof(int32_t) + 8 * sizeof(void*));
    int32_t count = 0;
    std::memcpy(&count, buffer.data(), sizeof(count));
    EXPECT_EQ(count, 8);
    const VisibleLight* last = nullptr;
    std::memcpy(&last, buffer.data() + sizeof(int32_t) + 7 * sizeof(void*), sizeof(last));
    EXPECT_EQ(last, &m_Results.visibleLights[7]);
}

TEST_F(ForwardLightsTest, LightProbesReplaceTheAmbientForRenderersThatUseThem)
{
    MakeVisible({{kLightPoint, 1.0f, 0}});
    m_Renderer.SetUseLightProbes(1);
    // With setting 1 the second argument decides and the third alone is not enough. A lightmap
    // index of 0 then rules probes out even with both arguments true.
    EXPECT_FALSE(RendererUsesLightProbes(m_Renderer, false, true));
    EXPECT_TRUE(RendererUsesLightProbes(m_Renderer, true, false));
    m_Renderer.SetLightmapIndex(0);
    EXPECT_FALSE(RendererUsesLightProbes(m_Renderer, true, true));
    m_Renderer.SetLightmapIndex(0xFFFE);
    m_Renderer.SetUseLightProbes(2);
    EXPECT_TRUE(RendererUsesLightProbes(m_Renderer, false, true));

    class ProbeEverywhere final : public LightingSceneDefaults
    {
    public:
        bool GetRendererProbeSH(const BaseRenderer&, const Vector3f&, SphericalHarmonicsL2& out) override
        {
            out.SetZero();
            out.sh[0] = 2.0f;
            return true;
        }
    } probes;
    // The scene inputs are process-wide and now point at a local object, so they must be reset
    // before this test returns.
    SetILightingSceneInputs(&probes);
    m_Settings.ambientSH.sh[0] = 0.5f;
    m_Settings.flags = kForwardObjectHasProbePositions | kForwardObjectNoAdditivePass;
    // With no lights left, the harmonics can come only from the ambient or the probe. The result
    // is 2 and not 2.5, so the probe replaces the ambient instead of adding to it.
    m_Results.visibleLights.clear_dealloc();
    m_Entries.clear();
    const ForwardLightsBlock& block = Build();
    EXPECT_EQ(block.sh.sh[0], 2.0f);
    SetILightingSceneInputs(nullptr);
}
