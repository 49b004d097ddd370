/*
 * Checks what render settings do at run time: defaults, repair of bad values, fog, the ambient
 * probe and vectors, the default reflection, and the textures bound on awake. Most tests set
 * fields directly, call one method such as ApplyFog, UpdateAmbientProbe or SetupAmbient, and then
 * look at the outcome in the device's built-in vectors, the global shader state or the effective
 * probe. Fields alone push nothing, so the call has to follow the last change. Keywords and the
 * device's values are shared by all settings objects within a test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
struct FogKeywords
{
    bool linear;
    bool exp;
    bool exp2;
};

// Reads the global keyword set at the time of the call, so it must be called again after a change.
FogKeywords CurrentFogKeywords()
{
    const ShaderKeywordSet& keywords = Pipeform::GetGlobalShaderState().keywords;
    return {keywords.IsEnabled(ShaderKeyword::Create("FOG_LINEAR")), keywords.IsEnabled(ShaderKeyword::Create("FOG_EXP")),
            keywords.IsEnabled(ShaderKeyword::Create("FOG_EXP2"))};
}

// A flat probe has no direction: its constant term equals the colour and the other eight terms are
// zero. Channels lie one after another, so red starts at 0, green at 9 and blue at 18.
void ExpectFlatProbe(const SphericalHarmonicsL2& probe, float r, float g, float b)
{
    for (int channel = 0; channel < 3; ++channel)
    {
        const float expected = channel == 0 ? r : channel == 1 ? g : b;
        EXPECT_NEAR(probe.sh[channel * 9], expected, 1e-6f) << "channel " << channel;
        for (int k = 1; k < 9; ++k)
            EXPECT_NEAR(probe.sh[channel * 9 + k], 0.0f, 1e-6f) << "channel " << channel << " coefficient " << k;
    }
}
} // namespace

TEST_F(RenderSettingsTest, ResetSetsTheDefaultsAndKeepsTheSceneReferences)
{
    RenderSettings& settings = MakeSettings();
    // MakeSettings has already reset the object, so the fields are moved away from their defaults
    // first; otherwise a second Reset could do nothing and still pass.
    settings.m_SkyboxMaterial = PPtr<Orlen::Material>(77);
    settings.m_GeneratedSkyboxReflection = PPtr<Cubemap>(78);
    settings.m_AmbientProbe.sh[4] = 3.0f;
    settings.m_Fog = true;
    settings.m_FogMode = 1;
    settings.m_ReflectionBounces = 4;
    settings.m_CustomReflection = PPtr<Cubemap>(79);
    settings.Reset();
    EXPECT_FALSE(settings.m_Fog);
    EXPECT_EQ(settings.m_FogMode, 3);
    EXPECT_FLOAT_EQ(settings.m_FogColor.r, 0.5f);
    EXPECT_FLOAT_EQ(settings.m_FogColor.a, 1.0f);
    EXPECT_FLOAT_EQ(settings.m_LinearFogEnd, 300.0f);
    EXPECT_FLOAT_EQ(settings.m_FogDensity, 0.01f);
    EXPECT_FLOAT_EQ(settings.m_AmbientSkyColor.b, 0.259f);
    EXPECT_FLOAT_EQ(settings.m_AmbientEquatorColor.g, 0.125f);
    EXPECT_FLOAT_EQ(settings.m_AmbientGroundColor.r, 0.047f);
    EXPECT_FLOAT_EQ(settings.m_HaloStrength, 0.5f);
    EXPECT_FLOAT_EQ(settings.m_FlareFadeSpeed, 3.0f);
    EXPECT_EQ(settings.m_DefaultReflectionResolution, 128);
    EXPECT_EQ(settings.m_ReflectionBounces, 1);
    // The custom cubemap counts as a setting and is cleared, while the skybox material, the
    // generated reflection and the probe checked below survive.
    EXPECT_EQ(settings.m_CustomReflection.GetInstanceID(), 0);
    // No built-in "Soft.psd" row exists here.
    EXPECT_EQ(settings.m_SpotCookie.GetInstanceID(), 0);
    EXPECT_EQ(settings.m_SkyboxMaterial.GetInstanceID(), 77);
    EXPECT_EQ(settings.m_GeneratedSkyboxReflection.GetInstanceID(), 78);
    EXPECT_FLOAT_EQ(settings.m_AmbientProbe.sh[4], 3.0f);
}

TEST_F(RenderSettingsTest, CheckConsistencyRepairsOutOfRangeValues)
{
    struct Case
    {
        float density, halo;
        int32_t resolution, bounces;
        float start, end;
        int32_t fogMode, ambientMode;
        float wantDensity, wantHalo;
        int32_t wantResolution, wantBounces;
        float wantEnd;
        int32_t wantFogMode, wantAmbientMode;
    };
    // Density and halo are held to 0 to 1 and bounces to 1 to 5, and a resolution of 0 becomes 2.
    // An end before the start moves to start + 0.01, so start 10 with end 5 gives 10.01, but an
    // end equal to the start stays. Ambient mode 2 passes unchanged; unknown modes fall back to
    // fog 3 and ambient 0.
    const Case cases[] = {
        {-1.0f, -0.5f, 0, 0, 10.0f, 5.0f, 1, 4, 0.0f, 0.0f, 2, 1, 10.01f, 1, 4},
        {2.0f, 3.0f, 256, 9, 0.0f, 300.0f, 2, 1, 1.0f, 1.0f, 256, 5, 300.0f, 2, 1},
        {0.5f, 0.5f, 2, 5, 1.0f, 1.0f, 0, 2, 0.5f, 0.5f, 2, 5, 1.0f, 0, 2},
        // Modes that name nothing would pick keywords and probe rules from outside their tables.
        {0.5f, 0.5f, 128, 1, 0.0f, 1.0f, 7, 9, 0.5f, 0.5f, 128, 1, 1.0f, 3, 0},
        {0.5f, 0.5f, 128, 1, 0.0f, 1.0f, -1, -3, 0.5f, 0.5f, 128, 1, 1.0f, 3, 0},
    };
    for (const Case& c : cases)
    {
        RenderSettings& settings = MakeSettings();
        settings.m_FogDensity = c.density;
        settings.m_HaloStrength = c.halo;
        settings.m_DefaultReflectionResolution = c.resolution;
        settings.m_ReflectionBounces = c.bounces;
        settings.m_LinearFogStart = c.start;
        settings.m_LinearFogEnd = c.end;
        settings.m_FogMode = c.fogMode;
        settings.m_AmbientMode = c.ambientMode;
        settings.CheckConsistency();
        EXPECT_FLOAT_EQ(settings.m_FogDensity, c.wantDensity);
        EXPECT_FLOAT_EQ(settings.m_HaloStrength, c.wantHalo);
        EXPECT_EQ(settings.m_DefaultReflectionResolution, c.wantResolution);
        EXPECT_EQ(settings.m_ReflectionBounces, c.wantBounces);
        EXPECT_FLOAT_EQ(settings.m_LinearFogEnd, c.wantEnd);
        EXPECT_EQ(settings.m_FogMode, c.wantFogMode);
        EXPECT_EQ(settings.m_AmbientMode, c.wantAmbientMode);
    }
}

TEST_F(RenderSettingsTest, FogOffPushesFarDistancesAndNoKeyword)
{
    RenderSettings& settings = MakeSettings();
    settings.m_FogColor = ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f);
    settings.m_Fog = true;
    settings.m_FogMode = kFogModeExp2;
    settings.ApplyFog();
    // Makes sure a keyword is on beforehand; without that, finding none afterwards would say
    // nothing about switching fog off.
    ASSERT_TRUE(CurrentFogKeywords().exp2);
    // The setter pushes the new state itself, with no ApplyFog after it.
    settings.SetFogEnabled(false);
    ExpectVectorNear(BuiltinVector("orlen_FogStart"), Vector4f(10000, 10000, 10000, 10000));
    ExpectVectorNear(BuiltinVector("orlen_FogEnd"), Vector4f(20000, 20000, 20000, 20000));
    ExpectVectorNear(BuiltinVector("orlen_FogDensity"), Vector4f(0, 0, 0, 0));
    ExpectVectorNear(BuiltinVector("orlen_FogParams"), Vector4f(0, 0, 0, 0));
    // The colour is still written with fog off, unlike the distances and coefficients, which get
    // fixed values.
    ExpectVectorNear(BuiltinVector("orlen_FogColor"), Vector4f(0.5f, 0.25f, 1.0f, 0.75f));
    const FogKeywords keywords = CurrentFogKeywords();
    EXPECT_FALSE(keywords.linear || keywords.exp || keywords.exp2);
}

TEST_F(RenderSettingsTest, FogOnWritesTheCoefficientsAndOneKeyword)
{
    struct Case
    {
        int32_t mode;
        float density, start, end;
        Vector4f params;
        FogKeywords keywords;
    };
    // The first two parameters are density / sqrt(ln 2) and density / ln 2: 0.05 gives 0.0600561
    // and 0.0721348. For linear fog the others are -1 / (end - start) and end / (end - start): 10
    // to 110 gives -0.01 and 1.1, so distance * z + w is 1 at the start and 0 at the end. Outside
    // the linear mode they stay 0, even with a range of 300.
    const Case cases[] = {
        {kFogModeExp, 0.05f, 0.0f, 300.0f, Vector4f(0.06005612f, 0.07213475f, 0, 0), {false, true, false}},
        {kFogModeExp2, 0.5f, 0.0f, 300.0f, Vector4f(0.6005612f, 0.7213475f, 0, 0), {false, false, true}},
        {kFogModeLinear, 0.0f, 10.0f, 110.0f, Vector4f(0, 0, -0.01f, 1.1f), {true, false, false}},
        // A range within 0.0001 counts as none: no division by almost zero.
        {kFogModeLinear, 0.0f, 50.0f, 50.00005f, Vector4f(0, 0, 0, 0), {true, false, false}},
        // Mode 0 with fog on: coefficients, but no keyword.
        {kFogModeNone, 0.1f, 0.0f, 10.0f, Vector4f(0.12011224f, 0.1442695f, 0, 0), {false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        RenderSettings& settings = MakeSettings();
        settings.m_Fog = true;
        settings.m_FogMode = c.mode;
        settings.m_FogDensity = c.density;
        settings.m_LinearFogStart = c.start;
        settings.m_LinearFogEnd = c.end;
        // The cases run against one global keyword set, so each call must also clear the keyword
        // left by the case before it.
        settings.ApplyFog();
        ExpectVectorNear(BuiltinVector("orlen_FogParams"), c.params, 1e-6f);
        ExpectVectorNear(BuiltinVector("orlen_FogStart"), Vector4f(c.start, c.start, c.start, c.start));
        // Near 300 neighbouring floats are about 0.00003 apart, so the default tolerance of 1e-6
        // would demand an exact match.
        ExpectVectorNear(BuiltinVector("orlen_FogEnd"), Vector4f(c.end, c.end, c.end, c.end), 1e-4f);
        ExpectVectorNear(BuiltinVector("orlen_FogDensity"), Vector4f(c.density, c.density, c.density, c.density));
        const FogKeywords keywords = CurrentFogKeywords();
        EXPECT_EQ(keywords.linear, c.keywords.linear);
        EXPECT_EQ(keywords.exp, c.keywords.exp);
        EXPECT_EQ(keywords.exp2, c.keywords.exp2);
    }
}

TEST_F(RenderSettingsTest, FogColourIsMadeLinearInLinearSpaceAlphaKept)
{
    UseLinearColorSpace();
    RenderSettings& settings = MakeSettings();
    // Alpha has the same 0.5 as the colour channels, so the result shows directly that the
    // conversion to 0.21404 skips it.
    settings.m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    settings.ApplyFog();
    ExpectVectorNear(BuiltinVector("orlen_FogColor"), Vector4f(0.21404114f, 0.21404114f, 0.21404114f, 0.5f), 1e-5f);
}

TEST_F(RenderSettingsTest, FogFactorFollowsTheSquaredExponential)
{
    RenderSettings& settings = MakeSettings();
    settings.m_FogDensity = 0.1f;
    // With fog off the factor is 0 at any density, here checked at a distance where fog would be
    // clearly visible.
    EXPECT_FLOAT_EQ(settings.CalcFogFactor(10.0f), 0.0f);
    settings.m_Fog = true;
    // The factor is 1 - exp(-(density * distance)^2). With 0.1 and 10 the product is 1, giving
    // about 0.632; at distance 0 it is 0.
    EXPECT_NEAR(settings.CalcFogFactor(10.0f), 1.0f - std::exp(-1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(settings.CalcFogFactor(0.0f), 0.0f);
}

// Runs one object through the ambient modes in gamma space, where the intensity of 0.5 is used as
// a plain factor.
TEST_F(RenderSettingsTest, AmbientProbeByMode)
{
    RenderSettings& settings = MakeSettings();
    settings.m_AmbientSkyColor = ColorRGBAf(0.4f, 0.5f, 0.6f, 1.0f);
    settings.m_AmbientEquatorColor = ColorRGBAf(0.2f, 0.1f, 0.3f, 1.0f);
    settings.m_AmbientGroundColor = ColorRGBAf(0.05f, 0.15f, 0.1f, 1.0f);
    settings.m_AmbientIntensity = 0.5f;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        // The ranges do not overlap, so the result tells which probe was taken: sh[0] would be 0.5
        // from the linear probe and is 50 from the gamma one.
        settings.m_AmbientProbe.sh[i] = 1.0f + static_cast<float>(i);
        settings.m_AmbientProbeInGamma.sh[i] = 100.0f + static_cast<float>(i);
    }

    // Sky mode without a skybox and the flat mode: the sky colour alone.
    for (int32_t mode : {kAmbientModeSkybox, kAmbientModeFlat})
    {
        settings.m_AmbientMode = mode;
        settings.UpdateAmbientProbe();
        // The sky colour 0.4, 0.5, 0.6 times the intensity 0.5.
        ExpectFlatProbe(settings.m_EffectiveAmbientProbe, 0.2f, 0.25f, 0.3f);
    }

    // A skybox reference counts even when it resolves to nothing; the custom mode always.
    settings.m_SkyboxMaterial = PPtr<Orlen::Material>(123456);
    for (int32_t mode : {kAmbientModeSkybox, kAmbientModeCustom})
    {
        settings.m_AmbientMode = mode;
        settings.UpdateAmbientProbe();
        EXPECT_FLOAT_EQ(settings.m_EffectiveAmbientProbe.sh[0], 50.0f);
        // The last gamma coefficient is 126, and half of it is 63.
        EXPECT_FLOAT_EQ(settings.m_EffectiveAmbientProbe.sh[26], 63.0f);
    }
    // Cleared so that the remaining modes are judged without a skybox reference.
    settings.m_SkyboxMaterial = PPtr<Orlen::Material>();

    // The unused value 2 gives the three-colour gradient, not the flat sky.
    settings.m_AmbientMode = kAmbientModeTrilight;
    settings.UpdateAmbientProbe();
    // Kept as a copy, because the next update overwrites the effective probe.
    const SphericalHarmonicsL2 trilight = settings.m_EffectiveAmbientProbe;
    // A flat probe has 0 here, so this proves a real gradient before the comparison with mode 2
    // relies on it.
    EXPECT_NE(trilight.sh[1], 0.0f);
    settings.m_AmbientMode = kAmbientModeUnused;
    settings.UpdateAmbientProbe();
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(settings.m_EffectiveAmbientProbe.sh[i], trilight.sh[i]) << i;

    // The gradient's constant part is the equator plus the two directional terms.
    SphericalHarmonicsL2 expected;
    // Builds the same gradient by hand from colours already scaled by 0.5. The light from above is
    // sky minus equator, for red 0.2 - 0.1 = 0.1; the one from below is ground minus equator, for
    // red 0.025 - 0.1 = -0.075. The differences can be negative, so they must not be clamped.
    expected.SetZero();
    expected.AddAmbient(ColorRGBAf(0.1f, 0.05f, 0.15f, 0.5f));
    expected.AddDirectionalLight(Vector3f(0, 1, 0), ColorRGBAf(0.1f, 0.2f, 0.15f, 0));
    expected.AddDirectionalLight(Vector3f(0, -1, 0), ColorRGBAf(-0.075f, 0.025f, -0.1f, 0));
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_NEAR(trilight.sh[i], expected.sh[i], 1e-6f) << i;
}

TEST_F(RenderSettingsTest, LinearSpaceTakesTheLinearProbeAndLinearWeight)
{
    UseLinearColorSpace();
    RenderSettings& settings = MakeSettings();
    settings.m_AmbientMode = kAmbientModeCustom;
    settings.m_AmbientIntensity = 0.5f;
    settings.m_AmbientProbe.sh[3] = 2.0f;
    settings.m_AmbientProbeInGamma.sh[3] = 7.0f;
    settings.UpdateAmbientProbe();
    // Both choices change with the colour space: the linear probe's 2 is used instead of 7, and
    // the weight 0.5 becomes about 0.214, giving about 0.428.
    EXPECT_NEAR(settings.m_EffectiveAmbientProbe.sh[3], 2.0f * GammaToLinearComponent(0.5f), 1e-6f);

    settings.m_AmbientMode = kAmbientModeFlat;
    settings.m_AmbientSkyColor = ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f);
    settings.m_AmbientIntensity = 1.0f;
    settings.UpdateAmbientProbe();
    // In linear space the sky colour is converted as well, so green 0.5 arrives as about 0.214,
    // while 0 and 1 stay as they are.
    ExpectFlatProbe(settings.m_EffectiveAmbientProbe, 1.0f, GammaToLinearComponent(0.5f), 0.0f);
}

TEST_F(RenderSettingsTest, SetupAmbientWritesTheFourAmbientVectors)
{
    RenderSettings& settings = MakeSettings();
    settings.m_AmbientSkyColor = ColorRGBAf(0.4f, 0.6f, 0.8f, 1.0f);
    settings.m_AmbientEquatorColor = ColorRGBAf(0.2f, 0.2f, 0.2f, 0.5f);
    settings.m_AmbientGroundColor = ColorRGBAf(0.1f, 0.0f, 0.3f, 0.25f);
    settings.m_AmbientIntensity = 2.0f;
    settings.SetupAmbient();
    // This vector ignores the intensity of 2, whereas the three below are multiplied by it, alpha
    // included.
    ExpectVectorNear(BuiltinVector("glstate_lightmodel_ambient"), Vector4f(0.4f, 0.6f, 0.8f, 1.0f));
    ExpectVectorNear(BuiltinVector("orlen_AmbientSky"), Vector4f(0.8f, 1.2f, 1.6f, 2.0f));
    ExpectVectorNear(BuiltinVector("orlen_AmbientEquator"), Vector4f(0.4f, 0.4f, 0.4f, 1.0f));
    ExpectVectorNear(BuiltinVector("orlen_AmbientGround"), Vector4f(0.2f, 0.0f, 0.6f, 0.5f));
    const ColorRGBAf scaled = settings.GetScaledAmbientSkyColor();
    EXPECT_FLOAT_EQ(scaled.g, 1.2f);
    EXPECT_FLOAT_EQ(scaled.a, 2.0f);

    UseLinearColorSpace();
    settings.m_AmbientIntensity = 1.0f;
    // An alpha below 1 brings out the difference between the two vectors checked next: the first
    // takes the converted colour as it is, the second is also multiplied by the sky colour's
    // alpha, so its own alpha becomes 0.5 * 0.5 = 0.25.
    settings.m_AmbientSkyColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    settings.SetupAmbient();
    const float linearHalf = GammaToLinearComponent(0.5f);
    ExpectVectorNear(BuiltinVector("orlen_AmbientSky"), Vector4f(linearHalf, linearHalf, linearHalf, 0.5f), 1e-6f);
    ExpectVectorNear(BuiltinVector("glstate_lightmodel_ambient"),
                     Vector4f(linearHalf * 0.5f, linearHalf * 0.5f, linearHalf * 0.5f, 0.25f), 1e-6f);
}

TEST_F(RenderSettingsTest, AwakeHandsTheDefaultReflectionByMode)
{
    RenderSettings& settings = MakeSettings();
    // These IDs resolve to no cubemap; the probe manager is asked for the ID it was handed, so no
    // texture is needed.
    settings.m_GeneratedSkyboxReflection = PPtr<Cubemap>(501);
    settings.m_CustomReflection = PPtr<Cubemap>(502);
    settings.m_ReflectionIntensity = 0.75f;
    ReflectionProbes* probes = GetReflectionProbes();
    ASSERT_NE(probes, nullptr);
    settings.AwakeAfterLoad(3);
    EXPECT_EQ(probes->GetDefaultTextureInstanceID(), 501);
    EXPECT_FLOAT_EQ(probes->GetDefaultIntensity(), 0.75f);
    // Mode 2 selects the custom cubemap, while the mode left by Reset selected the generated one.
    // The change takes effect through the second awake.
    settings.m_DefaultReflectionMode = 2;
    settings.AwakeAfterLoad(3);
    EXPECT_EQ(probes->GetDefaultTextureInstanceID(), 502);
}

TEST_F(RenderSettingsTest, AwakeBindsTheAttenuationAndHaloTextures)
{
    RenderSettings& settings = MakeSettings();
    settings.AwakeAfterLoad(1);
    Pipeform::PropertySheet& global = *Pipeform::GetGlobalShaderState().properties;
    TextureID bound = 0;
    // FindTexture reports a negative result when the name has no entry, so the assertion stops the
    // test before the bound ID is compared.
    ASSERT_GE(global.FindTexture(FastPropertyName::Init("_LightTextureB0"), bound), 0);
    ASSERT_NE(GetAttenuationTexture(), nullptr);
    EXPECT_EQ(bound, GetAttenuationTexture()->GetTextureID());
    ASSERT_GE(global.FindTexture(FastPropertyName::Init("_HaloFalloff"), bound), 0);
    EXPECT_EQ(bound, GetHaloTexture()->GetTextureID());

    // A halo texture of the scene's own replaces the built-in one.
    Texture2D& halo = MakeObject<Texture2D>(kClassTexture2D);
    halo.InitTexture(4, 4, kTextureFormatRGBA32, 0, 1, -1, 0);
    halo.UploadTexture(false);
    // Made from the object itself, so this reference resolves, unlike the ones built from bare
    // numbers in other tests.
    settings.m_HaloTexture = PPtr<Texture2D>(&halo);
    settings.ApplyHaloTexture();
    global.FindTexture(FastPropertyName::Init("_HaloFalloff"), bound);
    EXPECT_EQ(bound, halo.GetTextureID());
}

TEST_F(RenderSettingsTest, TheSettingsAreFoundInSlotTwentyTwo)
{
    // Creating settings does not register them: the lookup gives null until a manager is put in
    // the slot.
    EXPECT_EQ(GetRenderSettings(), nullptr);
    RenderSettings& settings = MakeSettings();
    SetManagerInSlot(kRenderSettingsSlot, &settings);
    EXPECT_EQ(GetRenderSettings(), &settings);
    // The slot is emptied before TearDown destroys the settings, as it would otherwise keep a
    // pointer to a dead object.
    SetManagerInSlot(kRenderSettingsSlot, nullptr);
    EXPECT_EQ(GetRenderSettings(), nullptr);
}

TEST_F(RenderSettingsTest, ClassStartUpOwnsTheActiveLightListAndTheProbeManager)
{
    EXPECT_NE(GetActiveLightList(), nullptr);
    EXPECT_NE(GetReflectionProbes(), nullptr);
    RenderSettings::CleanupClass();
    EXPECT_EQ(GetActiveLightList(), nullptr);
    EXPECT_EQ(GetReflectionProbes(), nullptr);
    // Running the start-up again shows that InitializeClass alone restores both, and it leaves
    // TearDown the initialized state that its own cleanup expects.
    RenderSettings::InitializeClass();
    EXPECT_NE(GetActiveLightList(), nullptr);
    EXPECT_NE(GetReflectionProbes(), nullptr);
}
