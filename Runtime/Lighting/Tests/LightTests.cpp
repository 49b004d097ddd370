/*
 * Exercises a light from its stored settings to the values renderers read: final colour, spot
 * terms, texture and keyword, vertex record, list membership, halo and flare. Each test builds its
 * lights through the fixture, which supplies the device, the active-light list and the transform
 * messages. Setters alone do not bring the derived values up to date, so the usual order is set,
 * call the matching update, then read. CheckConsistency is a separate step that repairs stored
 * values without rebuilding what was derived from them. The managers, the list and the scene
 * inputs are global state, which the fixture tears down between tests.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Replaces just the light inputs and leaves the rest to LightingSceneDefaults. The two numbers set
// here are what the spot cookie and halo tests compare against.
class LightTestSceneInputs final : public LightingSceneDefaults
{
public:
    LightSceneInputs GetLightInputs() override
    {
        LightSceneInputs inputs;
        // No texture is made for this ID; the cookie test compares it as a plain number, so it
        // must differ from the IDs of the textures made there.
        inputs.spotCookieTextureID = 4242;
        inputs.haloStrength = 0.25f;
        return inputs;
    }
};
// Lives at namespace scope because SetILightingSceneInputs is handed its address. The fixture's
// TearDown sets the inputs back to null, so a test that needs them has to register them itself.
LightTestSceneInputs gLightTestSceneInputs;
} // namespace

TEST_F(LightTest, ALightMadeFromCodeHasTheResetDefaults)
{
    Light& light = MakeLight("Defaults");
    light.Reset();
    EXPECT_EQ(light.GetType(), kLightPoint);
    EXPECT_EQ(light.GetColor(), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_FLOAT_EQ(light.GetRange(), 10.0f);
    EXPECT_FLOAT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_FLOAT_EQ(light.GetCookieSize(), 10.0f);
    // The spot terms use half the cone angle: for 30 degrees, cot 15° = 3.7320508 and 1 / cos 15°
    // = 1.0352762.
    EXPECT_FLOAT_EQ(light.GetSpotCotangent(), 3.7320508f);
    EXPECT_FLOAT_EQ(light.GetSpotSecant(), 1.0352762f);
    EXPECT_EQ(light.GetRenderMode(), kLightRenderModeAuto);
    EXPECT_EQ(light.GetLightmapping(), 4);
    EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_FALSE(light.GetDrawHalo());
    EXPECT_FLOAT_EQ(light.GetBounceIntensity(), 1.0f);
    const ShadowSettings& shadows = light.GetShadows();
    EXPECT_EQ(shadows.m_Type, 0);
    EXPECT_EQ(shadows.m_Resolution, -1);
    EXPECT_FLOAT_EQ(shadows.m_Strength, 1.0f);
    EXPECT_FLOAT_EQ(shadows.m_Bias, 0.05f);
    EXPECT_FLOAT_EQ(shadows.m_NormalBias, 0.4f);
    // The two "none" handles differ: -1 means no flare, while 0 means no halo.
    EXPECT_EQ(light.GetFlareHandle(), -1);
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_EQ(light.GetCommandBuffers().GetEventCount(), 4);
}

// The colour is multiplied by the intensity first and converted afterwards. The order shows in
// blue at intensity 2: 1 × 2 goes through the curve as 2^2.2 ≈ 4.59, whereas converting first
// would give 1 × 2 = 2. Alpha takes the intensity but skips the curve.
TEST_F(LightTest, TheFinalColourIsLinearisedInLinearSpaceButItsAlphaIsNot)
{
    Light& light = MakeLight("Colour");
    light.SetColor(ColorRGBAf(0.5f, 0.02f, 1.0f, 0.5f));
    light.SetIntensity(1.0f);
    {
        // The override's destructor sets the interface to null instead of restoring an earlier
        // one, so two overrides must not overlap. The braces end this one before the next is made.
        LightColorSpaceOverride linear(kLinearColorSpace);
        light.UpdateDerivedValues();
        // 0.5 lies on the power part of the sRGB curve: ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214. The
        // 0.02 in green is below the 0.04045 threshold, so it takes the straight part and is
        // divided by 12.92.
        EXPECT_NEAR(light.GetFinalColor().r, 0.214f, 0.0005f);
        EXPECT_FLOAT_EQ(light.GetFinalColor().g, 0.02f / 12.92f);
        EXPECT_FLOAT_EQ(light.GetFinalColor().b, 1.0f);
        EXPECT_FLOAT_EQ(light.GetFinalColor().a, 0.5f);
    }
    {
        LightColorSpaceOverride gamma(kGammaColorSpace);
        // This intensity stays on the light after the block, and the last check below relies on
        // it.
        light.SetIntensity(2.0f);
        light.UpdateDerivedValues();
        // In gamma space the product is left as it is, alpha included: 0.5 × 2 = 1. Values above 1
        // are not clamped.
        EXPECT_EQ(light.GetFinalColor(), ColorRGBAf(1.0f, 0.04f, 2.0f, 1.0f));
    }
    // Above 1 the curve is a plain power.
    LightColorSpaceOverride linear(kLinearColorSpace);
    light.UpdateDerivedValues();
    EXPECT_FLOAT_EQ(light.GetFinalColor().b, std::pow(2.0f, 2.2f));
}

TEST_F(LightTest, TheSpotCotangentAndSecantFollowTheAngle)
{
    // Expected values are for the half angle: 90 degrees gives cot 45° = 1 and sec 45° = √2, 120
    // degrees gives cot 60° ≈ 0.577 and sec 60° = 2.
    const struct
    {
        float angle;
        float cotangent;
        float secant;
    } cases[] = {{30.0f, 3.7320508f, 1.0352762f}, {90.0f, 1.0f, 1.4142135f}, {120.0f, 0.57735026f, 2.0f}};
    Light& light = MakeLight("Spot", kLightSpot);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.angle);
        light.SetSpotAngle(c.angle);
        light.UpdateDerivedValues();
        EXPECT_NEAR(light.GetSpotCotangent(), c.cotangent, 2e-6f);
        EXPECT_NEAR(light.GetSpotSecant(), c.secant, 2e-6f);
    }
}

// A light's own cookie wins. Without one, a point light falls back to the attenuation texture and
// a directional light to none. Point and directional lights also change keyword with the cookie,
// while a spot has the same keyword either way.
TEST_F(LightTest, TheLightTextureAndKeywordFollowTheTypeAndCookie)
{
    SetILightingSceneInputs(&gLightTestSceneInputs);
    Texture2D& cookie = MakeTexture<Texture2D>(kClassTexture2D, 32, 32, 1);
    Cubemap& cube = MakeTexture<Cubemap>(kClassCubemap, 16, 16, 6);
    const Texture2D* attenuation = GetAttenuationTexture();
    // The attenuation texture may be null, in which case a point light without a cookie is
    // expected to report ID 0.
    const int attenuationID = attenuation != nullptr ? attenuation->GetInstanceID() : 0;
    const struct
    {
        int type;
        int cookieID;
        int texture;
        int kind;
        int keyword;
    } cases[] = {
        {kLightPoint, cube.GetInstanceID(), cube.GetInstanceID(), kLightTexturePoint, ShaderKeyword::kPointCookie},
        {kLightPoint, 0, attenuationID, kLightTexturePoint, ShaderKeyword::kPoint},
        {kLightDirectional, cookie.GetInstanceID(), cookie.GetInstanceID(), kLightTextureDirectionalCookie,
         ShaderKeyword::kDirectionalCookie},
        {kLightDirectional, 0, 0, kLightTextureNone, ShaderKeyword::kDirectional},
        {kLightSpot, cookie.GetInstanceID(), cookie.GetInstanceID(), kLightTextureSpot, ShaderKeyword::kSpot},
        // Without its own cookie an active spot takes the render settings' one.
        {kLightSpot, 0, 4242, kLightTextureSpot, ShaderKeyword::kSpot},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " cookie " << c.cookieID);
        Light& light = MakeLight("Textured", c.type);
        light.SetCookieInstanceID(c.cookieID);
        light.UpdateLightTextureAndKeyword();
        EXPECT_EQ(light.GetLightTextureID(), c.texture);
        EXPECT_EQ(light.GetLightTextureKind(), c.kind);
        EXPECT_EQ(light.GetKeywordIndex(), c.keyword);
    }

    // A disabled spot gets no default cookie; an area light keeps whatever it had.
    Light& disabled = MakeLight("Disabled", kLightSpot);
    disabled.SetEnabled(false);
    disabled.UpdateLightTextureAndKeyword();
    EXPECT_EQ(disabled.GetLightTextureID(), 0);
    // Made as a directional light first, so that it holds a known kind and keyword before the type
    // changes. The update must then leave both alone.
    Light& area = MakeLight("Area", kLightDirectional);
    area.SetType(kLightArea);
    area.UpdateLightTextureAndKeyword();
    EXPECT_EQ(area.GetLightTextureKind(), kLightTextureNone);
    EXPECT_EQ(area.GetKeywordIndex(), ShaderKeyword::kDirectional);
}

TEST_F(LightTest, CheckConsistencyRepairsTheStoredSettings)
{
    // Only 1 and 2 survive among these values; the others, negative ones included, become 4, which
    // is also the reset default.
    const struct
    {
        int lightmapping;
        int expected;
    } lightmapping[] = {{0, 4}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {8, 4}, {-1, 4}};
    for (const auto& c : lightmapping)
    {
        Light& light = MakeLight("Baking");
        light.SetLightmapping(c.lightmapping);
        light.CheckConsistency();
        EXPECT_EQ(light.GetLightmapping(), c.expected) << c.lightmapping;
    }

    // The type is clamped to the nearer end of 0 to 3, so -3 becomes 0 and 99 becomes 3.
    const struct
    {
        int type;
        int expected;
    } types[] = {{-3, 0}, {0, 0}, {3, 3}, {4, 3}, {99, 3}};
    for (const auto& c : types)
    {
        Light& light = MakeLight("Typed");
        light.SetType(c.type);
        light.CheckConsistency();
        EXPECT_EQ(light.GetType(), c.expected) << c.type;
    }

    // Each value below lies outside its range and should land on the nearest bound: range -2 on 0,
    // angle 0 on 1, bias 12 on 10. Shadow strength and resolution are the exceptions and pass
    // through unchanged.
    Light& light = MakeLight("Ranges", kLightSpot);
    light.SetRange(-2.0f);
    light.SetSpotAngle(0.0f);
    light.SetCookieSize(-1.0f);
    light.GetShadows().m_Bias = 12.0f;
    light.GetShadows().m_NormalBias = -1.0f;
    light.GetShadows().m_Strength = 7.0f;
    light.GetShadows().m_Resolution = 9;
    light.CheckConsistency();
    EXPECT_FLOAT_EQ(light.GetRange(), 0.0f);
    EXPECT_FLOAT_EQ(light.GetSpotAngle(), 1.0f);
    EXPECT_FLOAT_EQ(light.GetCookieSize(), 0.0f);
    EXPECT_FLOAT_EQ(light.GetShadows().m_Bias, 10.0f);
    EXPECT_FLOAT_EQ(light.GetShadows().m_NormalBias, 0.0f);
    EXPECT_FLOAT_EQ(light.GetShadows().m_Strength, 7.0f);
    EXPECT_EQ(light.GetShadows().m_Resolution, 9);
    // The cotangent follows only once the derived values are rebuilt.
    EXPECT_FLOAT_EQ(light.GetSpotCotangent(), 3.7320508f);
    // The upper bound of the angle is 179 degrees, which keeps the half angle under 90, where the
    // tangent has no finite value.
    light.SetSpotAngle(200.0f);
    light.CheckConsistency();
    EXPECT_FLOAT_EQ(light.GetSpotAngle(), 179.0f);
    // Awakening rebuilds the derived values, here from the clamped angle: half of 179 is 89.5
    // degrees, whose cotangent is about 0.0087.
    light.AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_NEAR(light.GetSpotCotangent(), 1.0f / std::tan(89.5f * 3.14159265f / 180.0f), 1e-5f);
}

// Unlike the light type, these two are not clamped to the nearest end: with 0 to 2 valid, a 3 goes
// back to 0 and not to 2.
TEST_F(LightTest, OutOfRangeRenderModesAndShadowTypesAreResetBeforeTheyIndexTables)
{
    const struct
    {
        int renderMode;
        int shadowType;
        int expectedMode;
        int expectedShadows;
    } cases[] = {{-1, -1, 0, 0}, {3, 3, 0, 0}, {1000, 77, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.renderMode);
        Light& light = MakeLight("Tables");
        light.SetRenderMode(c.renderMode);
        light.GetShadows().m_Type = c.shadowType;
        light.CheckConsistency();
        EXPECT_EQ(light.GetRenderMode(), c.expectedMode);
        EXPECT_EQ(light.GetShadows().m_Type, c.expectedShadows);
    }
}

// A spot keeps a square 2D texture, a point light a cube map, and a directional light a 2D texture
// of either shape tried here. A dropped cookie leaves ID 0. Only the non-square 2D texture on a
// spot is reported; a texture of the wrong class goes without that message.
TEST_F(LightTest, CookiesOfTheWrongShapeAreDropped)
{
    Texture2D& square = MakeTexture<Texture2D>(kClassTexture2D, 16, 16, 1);
    Texture2D& wide = MakeTexture<Texture2D>(kClassTexture2D, 32, 16, 1);
    Cubemap& cube = MakeTexture<Cubemap>(kClassCubemap, 8, 8, 6);
    const struct
    {
        int type;
        int cookie;
        bool kept;
        int messages;
    } cases[] = {
        {kLightSpot, square.GetInstanceID(), true, 0},   {kLightSpot, wide.GetInstanceID(), false, 1},
        {kLightSpot, cube.GetInstanceID(), false, 0},    {kLightPoint, square.GetInstanceID(), false, 0},
        {kLightPoint, cube.GetInstanceID(), true, 0},    {kLightDirectional, wide.GetInstanceID(), true, 0},
        {kLightDirectional, cube.GetInstanceID(), false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " cookie " << c.cookie);
        Light& light = MakeLight("Cookie", c.type);
        light.SetCookieInstanceID(c.cookie);
        // Created after the light and its cookie are set up, so the count covers what
        // CheckConsistency logs and nothing from the setup.
        LogCapture log;
        light.CheckConsistency();
        EXPECT_EQ(light.GetCookieInstanceID(), c.kept ? c.cookie : 0);
        EXPECT_EQ(log.Count("Spotlight cookies must be square (width and height must be equal)"), c.messages);
        // The entry is read only when a message is expected. It must carry the light's ID, not the
        // cookie's.
        if (c.messages != 0)
        {
            EXPECT_EQ(log.Entries()[0].instanceID, light.GetInstanceID());
        }
    }
}

TEST_F(LightTest, TheVertexLightRecordDependsOnTheType)
{
    // A quarter turn about Y takes the forward axis +Z to +X, so a direction built from the
    // rotation shows up as x = 1, z = 0.
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 3.14159265f * 0.5f);
    Light& spot = MakeLight("Spot", kLightSpot, Vector3f(1.0f, 2.0f, 3.0f), turned);
    spot.SetRange(5.0f);
    spot.UpdateDerivedValues();
    spot.UpdateVertexLightData();
    const VertexLightRecord& s = spot.GetVertexLightRecord();
    EXPECT_EQ(s.position, Vector4f(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_NEAR(s.spotDirection.x, 1.0f, 1e-6f);
    EXPECT_NEAR(s.spotDirection.z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.spotDirection.w, 0.0f);
    EXPECT_FLOAT_EQ(s.spotAngle, 30.0f);
    // The quadratic attenuation is 25 / range²: 25 / 25 = 1 for this range of 5, and 25 / 4 = 6.25
    // for the point light of range 2 below.
    EXPECT_FLOAT_EQ(s.quadraticAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(s.range, 5.0f);
    EXPECT_EQ(s.type, kLightSpot);

    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(9.0f, 9.0f, 9.0f), turned);
    sun.UpdateVertexLightData();
    const VertexLightRecord& d = sun.GetVertexLightRecord();
    // For a directional light the position field carries the forward axis with w = 0, so the place
    // (9, 9, 9) leaves no trace. Spot and point lights store their place with w = 1.
    EXPECT_NEAR(d.position.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(d.position.w, 0.0f);
    EXPECT_EQ(d.spotDirection, Vector4f(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(d.quadraticAttenuation, 0.0f);
    // Lights without a cone store -1 as the spot angle, whatever angle the light itself has.
    EXPECT_FLOAT_EQ(d.spotAngle, -1.0f);

    Light& point = MakeLight("Point", kLightPoint, Vector3f(4.0f, 0.0f, 0.0f));
    point.SetRange(2.0f);
    point.UpdateVertexLightData();
    EXPECT_EQ(point.GetVertexLightRecord().position, Vector4f(4.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(point.GetVertexLightRecord().quadraticAttenuation, 6.25f);
    EXPECT_FLOAT_EQ(point.GetVertexLightRecord().spotAngle, -1.0f);

    // An area light refreshes only colour, range and type.
    Light& area = MakeLight("Area", kLightPoint, Vector3f(4.0f, 0.0f, 0.0f));
    area.UpdateVertexLightData();
    // Taken as a copy, because the updates below rewrite the light's own record and a reference
    // would compare it with itself.
    const VertexLightRecord before = area.GetVertexLightRecord();
    area.SetType(kLightArea);
    area.SetRange(3.0f);
    area.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    area.UpdateDerivedValues();
    SceneBuilder::TransformOf(area.GetGameObject()).SetPosition(Vector3f(7.0f, 7.0f, 7.0f));
    // Brings the cached transform to (7, 7, 7) first. Otherwise the unchanged position could come
    // from a stale cache and would not show that area lights skip that field.
    area.RefreshTransformValues();
    area.UpdateVertexLightData();
    const VertexLightRecord& a = area.GetVertexLightRecord();
    EXPECT_EQ(a.position, before.position);
    EXPECT_EQ(a.spotDirection, before.spotDirection);
    EXPECT_FLOAT_EQ(a.quadraticAttenuation, before.quadraticAttenuation);
    EXPECT_FLOAT_EQ(a.spotAngle, before.spotAngle);
    EXPECT_FLOAT_EQ(a.range, 3.0f);
    EXPECT_FLOAT_EQ(a.color.r, 0.5f);
    EXPECT_EQ(a.type, kLightArea);

    Light& odd = MakeLight("Odd");
    // CheckConsistency would clamp this to 3, so it is not called and the unknown type reaches the
    // update. The update logs once and still stores the type.
    odd.SetType(7);
    LogCapture log;
    odd.UpdateVertexLightData();
    EXPECT_EQ(log.Count("Unsupported light type"), 1);
    EXPECT_EQ(odd.GetVertexLightRecord().type, 7);
}

// The list follows the order in which lights became active, not the order of creation. Disabling
// the light or deactivating its object takes it out at once, and coming back appends it.
TEST_F(LightTest, EnabledLightsOnActiveObjectsAreListedInOrderAndReEnablingMovesToTheEnd)
{
    Light& first = MakeLight("First");
    Light& second = MakeLight("Second");
    Light& third = MakeLight("Third");
    MakeLight("Inactive", kLightPoint, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity, false);
    EXPECT_EQ(ListedLights(), (std::vector<Light*>{&first, &second, &third}));

    first.SetEnabled(false);
    EXPECT_EQ(ListedLights(), (std::vector<Light*>{&second, &third}));
    // The node itself must be unlinked too, since it is what tells a light whether it is listed.
    EXPECT_FALSE(first.GetListNode().IsInList());
    first.SetEnabled(true);
    EXPECT_EQ(ListedLights(), (std::vector<Light*>{&second, &third, &first}));

    second.GetGameObject().SetActive(false);
    EXPECT_EQ(ListedLights(), (std::vector<Light*>{&third, &first}));
    // Adding a light that is already listed moves it to the end.
    GetActiveLightList()->AddLight(third);
    EXPECT_EQ(ListedLights(), (std::vector<Light*>{&first, &third}));
    // Adding again moves the one node the light has, so the count stays at 2.
    EXPECT_EQ(GetActiveLightList()->Count(), 2);
}

// The list is a ring around a head node. When it is empty the head points to itself in both
// directions, which is why begin equals end and there is no null link.
TEST_F(LightTest, AnEmptyListYieldsNoLights)
{
    const ActiveLightList& list = *GetActiveLightList();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.begin() == list.end());
    EXPECT_EQ(list.GetHead().next, &list.GetHead());
    EXPECT_EQ(list.GetHead().prev, &list.GetHead());
}

TEST_F(LightTest, EnteringTheListsRefreshesTheCachedTransform)
{
    // Built by hand because MakeLight awakens the light. Here the object starts inactive and is
    // placed before the light exists, so the cached position must still be zero until activation.
    GameObject& gameObject = m_Scene->Create("Moved", nullptr, false);
    SceneBuilder::TransformOf(gameObject).SetPosition(Vector3f(3.0f, 4.0f, 5.0f));
    LabelledString error;
    Light* light = static_cast<Light*>(AddComponentWithRequirements(gameObject, kClassLight, nullptr, &error));
    EXPECT_EQ(light->GetWorldPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(light->GetListNode().IsInList());
    gameObject.SetActive(true);
    EXPECT_TRUE(light->GetListNode().IsInList());
    EXPECT_EQ(light->GetWorldPosition(), Vector3f(3.0f, 4.0f, 5.0f));
    // With no rotation, the world-to-light translation is the negated position, so x = 3 gives -3.
    EXPECT_FLOAT_EQ(light->GetWorldToLightMatrix().Get(0, 3), -3.0f);

    // A transform change reaches a listed light through its message and marks the record dirty.
    light->SetVertexLightDirty(false);
    SceneBuilder::TransformOf(gameObject).SetPosition(Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(light->GetWorldPosition(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(light->IsVertexLightDirty());

    // Off the list the cache stays, but the record is still marked dirty.
    light->SetEnabled(false);
    // Cleared again after disabling, so that the flag checked below can come only from the
    // transform change that follows.
    light->SetVertexLightDirty(false);
    SceneBuilder::TransformOf(gameObject).SetPosition(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(light->GetWorldPosition(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(light->IsVertexLightDirty());
}

TEST_F(LightTest, HalosFollowTheDrawHaloSwitchAndTheLightsActivity)
{
    SetILightingSceneInputs(&gLightTestSceneInputs);
    Light& plain = MakeLight("Plain");
    // With the switch off the update returns without asking for the halo manager, and the pointer
    // getter reports null instead of creating one.
    plain.UpdateHalo();
    EXPECT_EQ(GetHaloManagerPointer(), nullptr);  // never asked for

    Light& glowing = MakeLight("Glowing", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    glowing.SetDrawHalo(true);
    glowing.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    glowing.SetRange(8.0f);
    glowing.GetGameObject().SetLayer(4);
    glowing.UpdateHalo();
    // Fatal checks, because the lines below look up this handle and dereference the result.
    ASSERT_NE(glowing.GetHaloHandle(), 0);
    const HaloManager::Halo* halo = GetHaloManager().FindHalo(glowing.GetHaloHandle());
    ASSERT_NE(halo, nullptr);
    // The strength goes through the gamma curve whatever the colour space: G(0.25) ≈ 0.5371.
    const float g = 1.055f * std::pow(0.25f, 0.41666f) - 0.055f;
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5371 × 255 ≈ 136.96 gives 137.
    // Green is halved by the light's colour: 68.48 gives 68.
    EXPECT_EQ(halo->color.r, static_cast<uint8_t>(g * 255.0f + 0.5f));
    EXPECT_EQ(halo->color.g, static_cast<uint8_t>(0.5f * g * 255.0f + 0.5f));
    EXPECT_EQ(halo->color.b, 0);
    EXPECT_EQ(halo->layers, 1u << 4);
    EXPECT_EQ(halo->position, Vector3f(1.0f, 2.0f, 3.0f));
    // A quarter of the range of 8, which matches the halo strength of 0.25.
    EXPECT_FLOAT_EQ(halo->size, 2.0f);
    EXPECT_EQ(halo->light, &glowing);

    glowing.SetDrawHalo(false);
    glowing.UpdateHalo();
    EXPECT_EQ(glowing.GetHaloHandle(), 0);
    EXPECT_TRUE(GetHaloManager().GetHalos().empty());

    // Leaving the lists deletes the halo too.
    glowing.SetDrawHalo(true);
    glowing.UpdateHalo();
    EXPECT_EQ(GetHaloManager().GetHalos().size(), 1u);
    // Disabling is enough here; no UpdateHalo call is needed for the handle and the manager's
    // entry to go.
    glowing.SetEnabled(false);
    EXPECT_EQ(glowing.GetHaloHandle(), 0);
    EXPECT_TRUE(GetHaloManager().GetHalos().empty());

    // The class clean-up takes the managers with it.
    GetFlareManager();
    // Both managers have been requested by now, the flare manager just above for this purpose, so
    // the null pointers afterwards show that the clean-up destroyed them.
    Light::CleanupClass();
    EXPECT_EQ(GetHaloManagerPointer(), nullptr);
    EXPECT_EQ(GetFlareManagerPointer(), nullptr);
}

// The ID has to resolve to a flare before the manager is requested. A live object of another class
// fails as ID 0 does, so the handle stays -1 and no manager is created.
TEST_F(LightTest, AFlareThatDoesNotResolveNeverTakesAnEntry)
{
    Light& light = MakeLight("Flared");
    light.SetFlareInstanceID(light.GetInstanceID());  // names an object that is no flare asset
    light.UpdateFlare();
    EXPECT_EQ(light.GetFlareHandle(), -1);
    EXPECT_EQ(GetFlareManagerPointer(), nullptr);
    EXPECT_EQ(ResolveFlare(0), nullptr);
}

TEST_F(LightTest, QueriesForShadowsBakingAndRendering)
{
    Light& light = MakeLight("Queries", kLightSpot);
    light.GetShadows().m_Resolution = 2;
    EXPECT_EQ(light.GetShadowResolution(), 2);
    light.SetLightmapping(1);
    EXPECT_EQ(light.GetLightmappingForBake(), 1);
    light.SetType(kLightArea);
    // An area light reports 2 for baking although 1 is stored.
    EXPECT_EQ(light.GetLightmappingForBake(), 2);

    // The limits depend on the type: a point light passes with a range of 1e-7, while a spot
    // already fails at 0.0005 and needs a large enough angle as well. Directional and area lights
    // pass with both at zero.
    const struct
    {
        int type;
        float range;
        float angle;
        bool valid;
    } cases[] = {
        {kLightPoint, 1e-9f, 30.0f, false}, {kLightPoint, 1e-7f, 30.0f, true},  {kLightSpot, 0.0005f, 30.0f, false},
        {kLightSpot, 1.0f, 0.0005f, false}, {kLightSpot, 1.0f, 1.0f, true},     {kLightDirectional, 0.0f, 0.0f, true},
        {kLightArea, 0.0f, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        // One light serves all the cases because each sets the three values again.
        // CheckConsistency is left out, as it would raise the angle of 0.0005 to 1 and hide the
        // failing case.
        light.SetType(c.type);
        light.SetRange(c.range);
        light.SetSpotAngle(c.angle);
        EXPECT_EQ(light.IsValidToRender(), c.valid) << c.type << " " << c.range << " " << c.angle;
    }
}
