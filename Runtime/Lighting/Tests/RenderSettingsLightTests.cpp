/*
 * Checks what lights take from the render settings: strengths, the default spot cookie and the
 * sun. The fixture puts a settings object into the manager table and installs the scene inputs
 * interface, so that lights reach the settings through globals. Tests change fields on that object
 * directly, then read the values back or refresh the lights and look at the result.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/RenderSettingsSceneInputs.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"

namespace
{
// Render settings in slot 22 whose default spot cookie is a real texture, read by the lights.
class RenderSettingsLightTest : public LightTest
{
protected:
    void SetUp() override
    {
        LightTest::SetUp();
        // The texture is only created here; a test that needs it assigns it to m_SpotCookie
        // itself.
        m_Cookie = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings = static_cast<RenderSettings*>(CreateObjectOfClass(kClassRenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerInSlot(kRenderSettingsSlot, m_Settings);
        SetILightingSceneInputs(&GetRenderSettingsSceneInputs());
    }
    void TearDown() override
    {
        // The interface and the slot are emptied before the objects are destroyed, so neither
        // still leads to a dead one.
        SetILightingSceneInputs(nullptr);
        SetManagerInSlot(kRenderSettingsSlot, nullptr);
        DestroyObject(m_Settings);
        DestroyObject(m_Cookie);
        LightTest::TearDown();
    }
    Texture2D* m_Cookie = nullptr;
    RenderSettings* m_Settings = nullptr;
};
} // namespace

TEST_F(RenderSettingsLightTest, LightsReadTheSceneStrengthsAndCookie)
{
    m_Settings->m_SpotCookie = PPtr<Texture2D>(m_Cookie);
    m_Settings->m_HaloStrength = 0.25f;
    m_Settings->m_FlareStrength = 2.0f;
    m_Settings->m_FlareFadeSpeed = 9.0f;
    const LightSceneInputs inputs = GetLightingSceneInputs().GetLightInputs();
    // The cookie is passed on as the texture's instance ID.
    EXPECT_EQ(inputs.spotCookieTextureID, m_Cookie->GetInstanceID());
    EXPECT_FLOAT_EQ(inputs.haloStrength, 0.25f);
    EXPECT_FLOAT_EQ(inputs.flareStrength, 2.0f);
    EXPECT_FLOAT_EQ(inputs.flareFadeSpeed, 9.0f);
}

TEST_F(RenderSettingsLightTest, AwakeFromAFileLeavesTheLightsAloneAwakeFromCodeRefreshesThem)
{
    Light& spot = MakeLight("Spot", kLightSpot);
    // No cookie is set yet, so the later change can only come from a refresh.
    ASSERT_EQ(spot.GetLightTextureID(), 0);
    m_Settings->m_SpotCookie = PPtr<Texture2D>(m_Cookie);
    // Mode 3 leaves the light with its old value although the cookie has already changed; mode 0
    // makes it pick up the new one.
    m_Settings->AwakeAfterLoad(3);
    EXPECT_EQ(spot.GetLightTextureID(), 0);
    m_Settings->AwakeAfterLoad(0);
    EXPECT_EQ(spot.GetLightTextureID(), m_Cookie->GetInstanceID());

    // Halos and flares only do not touch the light texture.
    m_Settings->m_SpotCookie = PPtr<Texture2D>();
    // The cookie is already cleared, so a refresh that touched the light texture would turn the ID
    // into 0, as RefreshLights(0) does below.
    RenderSettings::RefreshLights(1);
    RenderSettings::RefreshLights(2);
    EXPECT_EQ(spot.GetLightTextureID(), m_Cookie->GetInstanceID());
    RenderSettings::RefreshLights(0);
    EXPECT_EQ(spot.GetLightTextureID(), 0);
}

TEST_F(RenderSettingsLightTest, TheSunIsTheSetLightElseTheBrightestDirectionalOne)
{
    // With no light in the scene and none set, the result is null.
    EXPECT_EQ(m_Settings->GetSun(), nullptr);
    Light& dim = MakeLight("Dim", kLightDirectional);
    dim.SetIntensity(0.5f);
    Light& bright = MakeLight("Bright", kLightDirectional);
    bright.SetIntensity(2.0f);
    // The point light is the brightest of all, so it would win if the type were not checked.
    MakeLight("Point", kLightPoint).SetIntensity(8.0f);
    EXPECT_EQ(m_Settings->GetSun(), &bright);
    m_Settings->m_Sun = PPtr<Light>(&dim);
    // A light that is set wins whatever its intensity: 0.5 against 2 here.
    EXPECT_EQ(m_Settings->GetSun(), &dim);
    // A reference that names nothing falls back again.
    m_Settings->m_Sun = PPtr<Light>(123456);
    EXPECT_EQ(m_Settings->GetSun(), &bright);
}
