/*
 * Checks how CullLights fills the light part of the cull results: which directional light comes
 * first, which flags are set and which lights get a shadow cull record. The fixture installs its
 * own device, an active light list and a dispatch table with the Light class, then builds real
 * lights in a scene. Two tests run the whole step; the third calls AllocateShadowCullRecords on a
 * hand-made list.
 */
#include <gtest/gtest.h>
#include <memory>
#include "Runtime/Camera/RenderLoops/LightCullingStep.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
class LightCullingStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousDevice = GetGfxDeviceUnchecked();
        SetGfxDevice(&m_Device);
        InitializeActiveLightList();
        SceneTestEnvironment::BuildDispatchTable({}, &Light::InitializeClass);
    }
    void TearDown() override
    {
        // The scene's objects go first, while the dispatch table, light list and device they were
        // made with still exist. The previous device comes back last.
        m_Scene.reset();
        SceneTestEnvironment::DestroyDispatchTable();
        CleanupActiveLightList();
        SetGfxDevice(m_PreviousDevice);
    }
    // The scene owns the light, so the reference is good until TearDown resets the scene.
    Light& MakeDirectionalLight(const char* name, float intensity, int shadows)
    {
        GameObject& gameObject = m_Scene->Create(name);
        LabelledString error;
        Light* light = static_cast<Light*>(AddComponentWithRequirements(gameObject, kClassLight, nullptr, &error));
        light->SetType(kLightDirectional);
        light->SetIntensity(intensity);
        light->GetShadows().m_Type = shadows;
        SceneBuilder::Activate(gameObject);
        // Waking comes last, so the light wakes on an active object with its final type, intensity
        // and shadow type.
        light->AwakeAfterLoad(kAwakeCreatedFromCode);
        return *light;
    }

    RecordingGfxDevice m_Device{kGfxRendererNull, 640, 480};
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    GfxDevice* m_PreviousDevice = nullptr;
};
} // namespace

TEST_F(LightCullingStepTest, WithoutLightsTheFlagsAreClearedAndNothingIsVisible)
{
    CullResults results;
    // Both flags start at 1, so the zeros below show that CullLights clears them itself.
    results.hasMainDirectionalLight = 1;
    results.directionalLightsCastShadows = 1;
    CullingParameters parameters;
    CullLights(parameters, results);
    EXPECT_TRUE(results.visibleLights.empty());
    EXPECT_TRUE(results.shadowCullRecords.empty());
    EXPECT_EQ(results.hasMainDirectionalLight, 0);
    EXPECT_EQ(results.directionalLightsCastShadows, 0);
}

TEST_F(LightCullingStepTest, TheBrightestDirectionalLightComesFirstAndOnlyShadowedLightsGetRecords)
{
    // With the shadow factor this light scores 0.5 × 16 = 8 against 2, so it leads although the
    // other is four times as intense.
    Light& dim = MakeDirectionalLight("Dim", 0.5f, kLightShadowsHard);
    Light& bright = MakeDirectionalLight("Bright", 2.0f, kLightShadowsNone);
    CullResults results;
    CullingParameters parameters;
    CullLights(parameters, results);
    ASSERT_EQ(results.visibleLights.size(), 2u);
    // The shadowed light scores 16 times its brightness: 0.5 × 16 beats 2.
    EXPECT_EQ(results.visibleLights[0].light, &dim);
    EXPECT_EQ(results.visibleLights[1].light, &bright);
    EXPECT_EQ(results.hasMainDirectionalLight, 1);
    EXPECT_EQ(results.directionalLightsCastShadows, 1);
    EXPECT_EQ(results.lightGroupCounts[0], 2);
    ASSERT_EQ(results.shadowCullRecords.size(), 1u);
    EXPECT_EQ(results.shadowCullRecords[0].visibleLightIndex, 0);
    // Light and record refer to each other: the record by index, the light by a pointer into the
    // array.
    EXPECT_EQ(results.visibleLights[0].shadowCullRecord, &results.shadowCullRecords[0]);
    EXPECT_EQ(results.visibleLights[1].shadowCullRecord, nullptr);
}

TEST_F(LightCullingStepTest, ALightThatCannotShadowTheViewGetsNoRecord)
{
    Light& light = MakeDirectionalLight("Sun", 1.0f, kLightShadowsSoft);
    dynamic_array<VisibleLight> lights(kMemTempAlloc);
    VisibleLight& visible = lights.push_back(VisibleLight());
    visible.light = &light;
    visible.shadowsVisible = 1;
    visible.affectsView = 0;
    dynamic_array<ShadowCasterCullRecord> records(kMemTempAlloc);
    // Lights keep pointers into this array, and growing it would move the records, so room is
    // reserved before any is handed out.
    records.reserve(1);
    AllocateShadowCullRecords(lights, records, 0, 1);
    EXPECT_TRUE(records.empty());
    // Only this value changes between the two calls, which shows that shadowsVisible alone does
    // not earn a record.
    lights[0].affectsView = 1;
    AllocateShadowCullRecords(lights, records, 0, 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(lights[0].shadowCullRecord, &records[0]);
}
