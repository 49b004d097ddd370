/*
 * Checks which shadow keywords, cascade parameters and fade values follow from the light, the
 * camera, the quality level and the device capabilities. The fixture installs a quality settings
 * object in the manager table and lets tests overwrite the global capabilities, which it puts back
 * afterwards. Keyword tests run a function on a keyword set and compare the enabled bits of the
 * shadow range; the cascade test reads values back from the recording device's builtin parameter
 * block. The last test switches off one requirement at a time to show which of them hard and soft
 * shadows depend on.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"

namespace
{

// Cameras on a recording device, a quality level in slot 11 and the device capabilities restored.
class ShadowKeywordTest : public CameraTest
{
protected:
    // The capabilities are saved after the base set-up and restored before the base tear-down, so
    // the base class finds them as it left them.
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = gGraphicsCaps;
        m_Quality = static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInSlot(kQualitySettingsSlot, m_Quality);
    }
    void TearDown() override
    {
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        DestroyObject(m_Quality);
        gGraphicsCaps = m_SavedCaps;
        CameraTest::TearDown();
    }
    // Returns a reference into the current level, so an assignment through it changes what the
    // tested code reads.
    QualitySetting& Quality() { return m_Quality->GetCurrent(); }

    GraphicsCaps m_SavedCaps;
    QualitySettings* m_Quality = nullptr;
};

std::vector<int> ShadowBitsOf(const ShaderKeywordSet& keywords)
{
    // Walks the bits from lowest to highest, so the result is sorted and can be compared with a
    // sorted list. Both ends of the range are included.
    std::vector<int> bits;
    for (int bit = ShaderKeyword::kShadowsOff; bit <= ShaderKeyword::kShadowsSingleCascade; ++bit)
    {
        if (keywords.IsEnabled(bit))
            bits.push_back(bit);
    }
    return bits;
}
} // namespace

TEST_F(ShadowKeywordTest, TheBitsAreTheRegisteredShadowKeywords)
{
    // Creating a name that is already registered returns its index. The constants have to match
    // those indices, because the code sets bits by constant while shaders name keywords by string.
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_OFF"), ShaderKeyword::kShadowsOff);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_DEPTH"), ShaderKeyword::kShadowsDepth);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_SCREEN"), ShaderKeyword::kShadowsScreen);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_CUBE"), ShaderKeyword::kShadowsCube);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_SOFT"), ShaderKeyword::kShadowsSoft);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_SPLIT_SPHERES"), ShaderKeyword::kShadowsSplitSpheres);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_NATIVE"), ShaderKeyword::kShadowsNative);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_SINGLE_CASCADE"), ShaderKeyword::kShadowsSingleCascade);
}

TEST_F(ShadowKeywordTest, LightShadowKeywordsByLightAndDevice)
{
    struct Case
    {
        int lightType, shadowType;
        bool screenSpace;
        int softAllowed, projection;
        bool nativeShadowMap, cascades;
        // Lists only the bits the function itself sets; the single cascade bit is added in the
        // loop.
        std::vector<int> expected;
    };
    // In the second row a spot light with shadow type 2 and softAllowed 1 on a native device gets
    // depth, soft and native. The third row drops softAllowed and the native map, which leaves
    // depth alone. Split spheres appear for the screen-space rows with projection 1 and vanish
    // with projection 0.
    const Case cases[] = {
        // A point light never gets the native keyword.
        {kLightPoint, 1, false, 1, 1, true, false, {ShaderKeyword::kShadowsCube}},
        {kLightSpot, 2, false, 1, 1, true, false, {ShaderKeyword::kShadowsDepth, ShaderKeyword::kShadowsSoft, ShaderKeyword::kShadowsNative}},
        {kLightSpot, 2, false, 0, 1, false, false, {ShaderKeyword::kShadowsDepth}},
        // Soft only for exactly 1.
        {kLightSpot, 2, false, 2, 1, false, false, {ShaderKeyword::kShadowsDepth}},
        {kLightDirectional, 1, true, 1, 1, true, false, {ShaderKeyword::kShadowsScreen, ShaderKeyword::kShadowsSplitSpheres, ShaderKeyword::kShadowsNative}},
        // Cascades take the native keyword away from the screen-space path.
        {kLightDirectional, 1, true, 1, 1, true, true, {ShaderKeyword::kShadowsScreen, ShaderKeyword::kShadowsSplitSpheres}},
        {kLightDirectional, 1, true, 1, 0, false, false, {ShaderKeyword::kShadowsScreen}},
        {kLightDirectional, 0, false, 1, 1, false, false, {ShaderKeyword::kShadowsDepth}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "light " << c.lightType << " shadows " << c.shadowType << " screen " << c.screenSpace
                                        << " native " << c.nativeShadowMap << " cascades " << c.cascades);
        gGraphicsCaps.hasNativeShadowMap = c.nativeShadowMap;
        gGraphicsCaps.supportsShadowCascades = c.cascades;
        Quality().shadowProjection = c.projection;
        ShaderKeywordSet keywords;
        // The set starts dirty on purpose. Off, cube and soft are leftovers the call must remove
        // unless the row asks for them.
        keywords.Enable(ShaderKeyword::kShadowsOff);
        keywords.Enable(ShaderKeyword::kShadowsCube);
        keywords.Enable(ShaderKeyword::kShadowsSoft);
        keywords.Enable(ShaderKeyword::kShadowsSingleCascade);
        keywords.Enable(2); // not a shadow keyword: left alone
        SetLightShadowKeywords(keywords, c.lightType, c.shadowType, c.screenSpace, c.softAllowed);
        std::vector<int> expected = c.expected;
        // The single cascade bit was enabled before the call and has to survive it: it follows the
        // cascade count, not the light.
        expected.push_back(ShaderKeyword::kShadowsSingleCascade);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ShadowBitsOf(keywords), expected);
        EXPECT_TRUE(keywords.IsEnabled(2));
    }
}

TEST_F(ShadowKeywordTest, ClearingLeavesOnlyShadowsOff)
{
    gGraphicsCaps.hasNativeShadowMap = true;
    ShaderKeywordSet keywords;
    SetLightShadowKeywords(keywords, kLightDirectional, 2, false, 1);
    keywords.Enable(ShaderKeyword::kShadowsSingleCascade);
    // Makes sure there is something to clear, otherwise the check after the reset would prove
    // little.
    ASSERT_GT(ShadowBitsOf(keywords).size(), 2u);
    // Unlike setting the light keywords, the reset removes the single cascade bit too.
    ResetShadowKeywords(keywords);
    EXPECT_EQ(ShadowBitsOf(keywords), std::vector<int>{ShaderKeyword::kShadowsOff});
    SetShadowKeywords(keywords, kLightPoint, 1, false, 0);
    ClearShadowKeywords(keywords);
    EXPECT_EQ(ShadowBitsOf(keywords), std::vector<int>{ShaderKeyword::kShadowsOff});
}

TEST_F(ShadowKeywordTest, CascadeParametersAndTheSingleCascadeKeyword)
{
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i)
    {
        matrices[i].SetIdentity();
        // A different scale in each matrix makes the cascades distinguishable: 1, 2, 3 and 4.
        matrices[i].Get(0, 0) = static_cast<float>(i + 1);
    }
    // Five distances bound four cascades, so neighbours share a value: the near vector takes
    // elements 0 to 3 and the far vector 1 to 4.
    const float splits[5] = {0.1f, 5.0f, 10.0f, 20.0f, 50.0f};
    const Vector4f spheres[4] = {Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 9), Vector4f(0, 0, 0, 16), Vector4f(1, 1, 1, 25)};
    // The count of 4 comes last, so the values read after the loop are those of the four-cascade
    // call.
    for (int count : {1, 2, 4})
    {
        ShaderKeywordSet keywords;
        SetCascadedShadowShaderParams(matrices, count, splits, spheres, keywords, *m_Device);
        EXPECT_EQ(keywords.IsEnabled(ShaderKeyword::kShadowsSingleCascade), count < 2) << count;
    }
    const BuiltinParamBlock& block = m_Device->GetBuiltinParamValues();
    int id = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightSplitsNear", &id));
    EXPECT_EQ(block.GetVector(id), Vector4f(0.1f, 5.0f, 10.0f, 20.0f));
    ASSERT_TRUE(FindBuiltinVector("_LightSplitsFar", &id));
    EXPECT_EQ(block.GetVector(id), Vector4f(5.0f, 10.0f, 20.0f, 50.0f));
    ASSERT_TRUE(FindBuiltinVector("orlen_ShadowSplitSpheres1", &id));
    EXPECT_EQ(block.GetVector(id), Vector4f(5, 6, 7, 9));
    ASSERT_TRUE(FindBuiltinVector("orlen_ShadowSplitSqRadii", &id));
    // The radii vector gathers the w component of each sphere unchanged, so w must already hold
    // the squared radius.
    EXPECT_EQ(block.GetVector(id), Vector4f(4, 9, 16, 25));
    ASSERT_TRUE(FindBuiltinVector("orlen_ShadowCascadeScales", &id));
    const Vector4f scales = block.GetVector(id);
    // Scales are relative to the first cascade: its 1 divided by the matrix scales 1, 2, 3 and 4.
    EXPECT_FLOAT_EQ(scales.x, 1.0f);
    EXPECT_NEAR(scales.y, 0.5f, 1e-5f);
    EXPECT_NEAR(scales.z, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(scales.w, 0.25f, 1e-5f);
    ASSERT_TRUE(FindBuiltinMatrix("orlen_World2Shadow2", &id));
    // The names count from 0, so this is the third matrix, with scale 3.
    EXPECT_FLOAT_EQ(block.GetMatrix(id).Get(0, 0), 3.0f);
}

TEST_F(ShadowKeywordTest, FadeValues)
{
    Camera& camera = MakeCamera("Eye");
    Vector4f fade;
    // Strength 0.25 gives x = 1 - 0.25. A last argument of 0 makes y infinite and leaves z at 0
    // and w at 1, so z * d + w is 1 for every finite distance d.
    CalculateLightShadowFade(camera, fade, 0.25f, 50.0f, 0.0f);
    EXPECT_FLOAT_EQ(fade.x, 0.75f);
    EXPECT_EQ(fade.y, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(fade.z, 0.0f);
    EXPECT_FLOAT_EQ(fade.w, 1.0f);
    camera.SetFarClipPlane(200.0f);
    // Here y is the far plane over the distance, 200 / 50 = 4. Read as z * d + w, the other two
    // form a ramp: 0.1 * 40 - 4 = 0 and 0.1 * 50 - 4 = 1.
    CalculateLightShadowFade(camera, fade, 0.25f, 50.0f, 50.0f);
    EXPECT_FLOAT_EQ(fade.y, 4.0f);
    EXPECT_FLOAT_EQ(fade.z, 0.1f);
    EXPECT_FLOAT_EQ(fade.w, -4.0f);

    camera.SetFieldOfView(60.0f);
    // The values fit 0.4 * (180 - field of view) / 180, here 0.4 * 120 / 180. At 190 degrees that
    // would be negative, and the result is held at 0.
    EXPECT_NEAR(GetShadowSphereOffsetFactor(camera), 0.4f * (2.0f / 3.0f), 1e-6f);
    camera.SetFieldOfView(190.0f);
    EXPECT_FLOAT_EQ(GetShadowSphereOffsetFactor(camera), 0.0f);
    // An orthographic camera gets the full 0.4 even though the field of view is still 190.
    camera.SetOrthographic(true);
    EXPECT_FLOAT_EQ(GetShadowSphereOffsetFactor(camera), 0.4f);
}

TEST_F(ShadowKeywordTest, TheFadeSphereFollowsTheProjection)
{
    Camera& camera = MakeCamera("Eye");
    camera.SetFieldOfView(90.0f);
    camera.SetFarClipPlane(1000.0f);
    Quality().shadowDistance = 40.0f;
    Quality().shadowProjection = 1;
    Vector4f centerAndType;
    float distance = 0.0f;
    float radius = 0.0f;
    EXPECT_FLOAT_EQ(GetShadowFadeCenterAndType(camera, centerAndType, distance, radius), 1.0f);
    EXPECT_FLOAT_EQ(distance, 40.0f);
    // factor 0.2: the centre 8 along the view direction (-z of camera space is +z of the world).
    EXPECT_FLOAT_EQ(radius, 32.0f);
    EXPECT_NEAR(centerAndType.z, 8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(centerAndType.w, 1.0f);

    Quality().shadowProjection = 0;
    // Without the sphere projection there is no offset: the radius is the whole distance and the
    // vector is zero.
    EXPECT_FLOAT_EQ(GetShadowFadeCenterAndType(camera, centerAndType, distance, radius), 0.0f);
    EXPECT_FLOAT_EQ(radius, 40.0f);
    EXPECT_EQ(centerAndType, Vector4f(0, 0, 0, 0));
}

// Hands out the current flags on each call, so a test can change them after installing the object
// and the next query sees it.
class TestBuild final : public RenderingProjectDefaults
{
public:
    ShadowBuildFlags GetShadowBuildFlags() override { return flags; }
    ShadowBuildFlags flags;
};

TEST_F(ShadowKeywordTest, ShadowsNeedTheBuildTheDeviceAndTheQualityLevel)
{
    // Everything shadows need is switched on first, so a later failure can be traced to the one
    // value that was changed.
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.hasRenderToCubemap = true;
    gGraphicsCaps.hasShadows = true;
    Quality().shadows = 2;
    Quality().shadowDistance = 10.0f;
    // Without the player's project settings the build has no shadows.
    SetIRenderingProjectSettings(nullptr);
    EXPECT_FALSE(AreShadowsEnabled(0));
    TestBuild build;
    build.flags = ShadowBuildFlags{true, true};
    SetIRenderingProjectSettings(&build);
    EXPECT_TRUE(AreShadowsEnabled(0));
    EXPECT_TRUE(AreShadowsEnabled(1));
    EXPECT_TRUE(AreSoftShadowsEnabled());
    Quality().shadowDistance = 0.0f;
    // Argument 0 ignores the shadow distance, argument 1 requires it to be above zero, and soft
    // shadows require it as well.
    EXPECT_TRUE(AreShadowsEnabled(0));
    EXPECT_FALSE(AreShadowsEnabled(1));
    EXPECT_FALSE(AreSoftShadowsEnabled());
    Quality().shadowDistance = 10.0f;
    // Level 1 permits hard shadows only; soft ones need 2.
    Quality().shadows = 1;
    EXPECT_FALSE(AreSoftShadowsEnabled());
    build.flags.hasSoftShadows = false;
    Quality().shadows = 2;
    EXPECT_FALSE(AreSoftShadowsEnabled());
    Quality().shadows = 0;
    EXPECT_FALSE(AreShadowsEnabled(0));
    Quality().shadows = 2;
    gGraphicsCaps.hasShadows = false;
    EXPECT_FALSE(AreShadowsEnabled(0));
    gGraphicsCaps.hasShadows = true;
    gGraphicsCaps.shadowSupportLevel = 0;
    EXPECT_FALSE(AreShadowsEnabled(0)) << "a device with no shadow support";
    gGraphicsCaps.shadowSupportLevel = 1;
    gGraphicsCaps.softShadowsUnsupported = true;
    EXPECT_TRUE(AreShadowsEnabled(0));
    EXPECT_FALSE(AreSoftShadowsEnabled()) << "the device cannot filter soft shadows";
    gGraphicsCaps.softShadowsUnsupported = false;
    // Losing cubemap rendering turns shadows off altogether, although plain render textures are
    // still supported.
    gGraphicsCaps.hasRenderToCubemap = false;
    EXPECT_FALSE(AreShadowsEnabled(0));
    // The interface points at a local object, so it is removed before that object goes out of
    // scope.
    SetIRenderingProjectSettings(nullptr);
}
