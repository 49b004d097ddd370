/*
 * Checks the lightmap decode values, the choice between lightmaps and light probes for a renderer,
 * and the lighting a renderer gets when there are no probes. These tests run on the plain render
 * settings fixture, with no lightmaps and no probes loaded. The last one needs no fixture and
 * shows how probe coefficients are matched by name when stored data is read.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/LightProbeUsage.h"
#include "Runtime/Lighting/Lightmaps.h"
#include "Runtime/Lighting/SphericalHarmonicsL2Transfer.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"

namespace
{
class ProbeTestRendererWithLightmaps : public ProbeTestRenderer
{
public:
    void Set(int useProbes, uint16_t baked, uint16_t realtime)
    {
        SetUseLightProbes(useProbes);
        SetLightmapIndex(baked);
        SetLightmapIndexDynamic(realtime);
    }
};

// Gives the coefficients a named field under a root node, so the test can go from the root to the
// probe and on to its first coefficient.
struct ProbeHolder
{
    SphericalHarmonicsL2 probe;
    static const char* GetTypeString() { return "ProbeHolder"; }
    template<class Kind>
    void Transfer(Kind& transfer) { transfer.Transfer(probe, "probe"); }
};
} // namespace

TEST_F(RenderSettingsTest, WithoutLightmapsTheDecodeValuesAreThoseOfNoTexture)
{
    EXPECT_EQ(GetLightmapCount(), 0);
    ExpectVectorNear(GetLightmapDecodeValues(), Vector4f(1.0f, 0.01f, 0.0f, 0.0f));
    // The second value is 1/2.2 in the fixture's starting colour space and 1 once linear is chosen
    // below.
    ExpectVectorNear(GetDynamicLightmapDecodeValues(), Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f));
    UseLinearColorSpace();
    ExpectVectorNear(GetDynamicLightmapDecodeValues(), Vector4f(5.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetTextureIDOrBlack(nullptr), GetBlackTextureID());
    EXPECT_EQ(GetTextureIDOrBlack(GetWhiteTexture()), GetWhiteTexture()->GetTextureID());
    EXPECT_NE(GetBlackTextureID(), GetWhiteTexture()->GetTextureID());
}

TEST_F(RenderSettingsTest, LightmappedRenderersNeverUseProbes)
{
    struct Case
    {
        int mode;
        uint16_t baked, realtime;
        bool interpolate, single, expected;
    };
    // Mode 1 follows the interpolate flag and mode 2 the single flag, while mode 0 refuses both. A
    // real index in either slot, such as baked 3 or realtime 0, rules probes out, but 0xFFFE and
    // 0xFFFF don't count as one.
    const Case cases[] = {
        {1, 0xFFFF, 0xFFFF, true, false, true},   {1, 0xFFFE, 0xFFFF, true, false, true},
        {1, 0xFFFF, 0xFFFF, false, true, false},  {2, 0xFFFF, 0xFFFE, false, true, true},
        {2, 0xFFFF, 0xFFFF, true, false, false},  {1, 3, 0xFFFF, true, true, false},
        {1, 0xFFFF, 0, true, true, false},        {0, 0xFFFF, 0xFFFF, true, true, false},
    };
    ProbeTestRendererWithLightmaps renderer;
    for (const Case& c : cases)
    {
        renderer.Set(c.mode, c.baked, c.realtime);
        EXPECT_EQ(RendererUsesLightProbes(renderer, c.interpolate, c.single), c.expected)
            << c.mode << " " << c.baked << " " << c.realtime << " " << c.interpolate << " " << c.single;
    }
}

TEST_F(RenderSettingsTest, WithoutProbesRenderersGetZeroProbeLightOrTheAmbient)
{
    EXPECT_FALSE(HasLightProbeTetrahedra());
    EXPECT_FALSE(HasLightProbePositions());
    SphericalHarmonicsL2 ambient;
    // Coefficient i holds i + 1, so the last of the 27, at index 26, is 27.
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        ambient.sh[i] = static_cast<float>(i + 1);
    ProbeTestRendererWithLightmaps renderer;
    SphericalHarmonicsL2 out = ambient;
    // Starts at a value other than -1 so that the reset of the cached index can be seen.
    int32_t cache = 5;

    renderer.Set(1, 0xFFFF, 0xFFFF);
    GetRendererLightingSH(renderer, Vector3f(1, 2, 3), cache, ambient, true, out);
    EXPECT_EQ(cache, -1);
    for (float value : out.sh)
        EXPECT_EQ(value, 0.0f);

    // Mode 0 keeps the ambient even when probes are asked for; no probes asked keeps it too.
    renderer.Set(0, 0xFFFF, 0xFFFF);
    GetRendererLightingSH(renderer, Vector3f(1, 2, 3), cache, ambient, true, out);
    EXPECT_EQ(out.sh[26], 27.0f);
    renderer.Set(2, 0xFFFF, 0xFFFF);
    // Zeroed first, so the 1 found in the first coefficient must have been copied from the ambient
    // by this call.
    out.SetZero();
    GetRendererLightingSH(renderer, Vector3f(1, 2, 3), cache, ambient, false, out);
    EXPECT_EQ(out.sh[0], 1.0f);
    EXPECT_FALSE(GetRendererProbeSH(ProbeTestRenderer(), Vector3f(0, 0, 0), cache, out));
}

TEST(SphericalHarmonicsStoredForm, AStoredNameWithoutThePaddingSpaceDoesNotMatch)
{
    ProbeHolder source;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        source.probe.sh[i] = 0.5f + static_cast<float>(i);
    StoredData stored = StoreValue(source);
    // 27 floats of 4 bytes each.
    ASSERT_EQ(stored.bytes.size(), 108u);
    // "sh[ 0]" becomes "sh[0]" in the stored tree.
    TypeTreeIterator first = stored.tree.Root().FirstChild().FirstChild();
    ASSERT_STREQ(first.Name(), "sh[ 0]");
    stored.tree.SetNameString(first, "sh[0]");

    ProbeHolder target;
    target.probe.SetZero();
    // The read finds no field by the expected name and leaves this value alone. The stored four
    // bytes are still skipped, so the next coefficient arrives intact as 0.5 + 1 = 1.5.
    target.probe.sh[0] = -7.0f;
    ReadStored(target, stored);
    EXPECT_EQ(target.probe.sh[0], -7.0f);
    EXPECT_EQ(target.probe.sh[1], 1.5f);
    EXPECT_EQ(target.probe.sh[26], 26.5f);
}
