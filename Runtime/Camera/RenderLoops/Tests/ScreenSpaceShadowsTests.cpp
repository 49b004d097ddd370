/*
 * Checks the step that turns a light's shadow map into a screen-space shadow texture, and the
 * choice of the collector sub-shader. The fixture puts a quality level and a script mapper into
 * their manager slots, because the code under test finds its settings and its shader through these
 * globals. One test reads the recorded device calls, the pool and the global keywords after
 * collecting; the other changes one condition at a time and compares the chosen sub-shader index.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadows.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
// The collector shader (a plain sub-shader, then the "PCF_5x5" one) in the script mapper, a quality
// level with soft shadows, and a shadow map from the pool.
class ScreenSpaceShadowsTest : public CameraRenderLoopTest
{
protected:
    void SetUp() override
    {
        CameraRenderLoopTest::SetUp();
        // The screen texture takes the current camera's size.
        GetCameraRegistryPtr()->SetCurrentCamera(m_Camera);
        CreateTempTexturePool();
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        gGraphicsCaps.hasDepthTexture = true;
        // Exactly the level at which the filtered sub-shader becomes available; the second test
        // lowers it to 25 to lose it.
        gGraphicsCaps.shaderLevel = 30;
        // The settings object is a fixture member and the global only points to it, so TearDown
        // clears the global before the fixture dies.
        SetIRenderingProjectSettings(&m_Build);
        // Made by hand and owned by the fixture: TearDown empties the slot first and then destroys
        // the object, so the slot is not left pointing at freed memory. The mapper below is
        // handled in the same way.
        m_Quality = static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInSlot(kQualitySettingsSlot, m_Quality);
        // With 2 soft shadows are allowed; the second test sets 1 to turn them off.
        m_Quality->GetCurrent().shadows = 2;
        m_Quality->GetCurrent().shadowDistance = 40.0f;
        m_Mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        // The order matters, as the tests expect index 0 for the plain sub-shader and index 1 for
        // the one with the filter tag.
        Shader* collector = MakeShader("Shader \"Hidden/Internal-PrePassCollectShadows\" { SubShader { " + RenderLoopsTestPass() +
                                       " } SubShader { Tags { \"ShadowmapFilter\" = \"PCF_5x5\" } " + RenderLoopsTestPass() + " } }");
        // The collector is looked up by name, so the entry's name has to match the shader's
        // exactly.
        m_Mapper->GetShaders().Assign({{collector->GetInstanceID(), "Hidden/Internal-PrePassCollectShadows"}});
        GameObject& lightObject = m_Scene->Create("Sun");
        m_Light = static_cast<Light*>(AddComponentWithRequirements(lightObject, kClassLight, nullptr, nullptr));
        m_ShadowMap = GetTempTexturePool()->GetTemporary(256, 256, 1, kRTFormatDepth, 0, 1, 1);
    }
    void TearDown() override
    {
        // The collector's material goes before the mapper and the shader it was made from.
        DestroyScreenSpaceShadowMaterial();
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        DestroyObject(m_Mapper);
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        DestroyObject(m_Quality);
        SetIRenderingProjectSettings(nullptr);
        // Takes along what a test left in the pool, such as the shadow map when no collection gave
        // it back. It runs before the base TearDown removes the device.
        DestroyTempTexturePool();
        CameraRenderLoopTest::TearDown();
    }

    ShadowedBuild m_Build;
    QualitySettings* m_Quality = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Light* m_Light = nullptr;
    RenderTexture* m_ShadowMap = nullptr;
};

TEST_F(ScreenSpaceShadowsTest, TheCollectorDrawsAFullScreenQuadIntoAScreenTextureAndGivesTheMapBack)
{
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    // Leaves only the collector's own calls in the record, so four vertices mean exactly one quad.
    m_Device.ClearCalls();
    RenderTexture* screen = CollectScreenSpaceShadows(*m_Camera, *m_Light, m_ShadowMap, kLightShadowsSoft, context);
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->GetName(), "Screenspace ShadowMap");
    EXPECT_TRUE(GetTempTexturePool()->IsTaken(screen->GetInstanceID())) << "the caller's to give back";
    EXPECT_FALSE(GetTempTexturePool()->IsTaken(m_ShadowMap->GetInstanceID())) << "the map went back to the pool";
    EXPECT_EQ(m_Device.Count("ImmediateVertex"), 4);
    EXPECT_EQ(m_Device.Count("ImmediateNormal"), 4) << "each corner's ray to the far plane";
    bool clearedToLit = false;
    // Looks through all recorded clears and compares only the start of the arguments, so the
    // values after the colour are free to differ.
    for (const RecordedGfxCall& call : m_Device.Calls())
        clearedToLit |= call.name == "Clear" && call.arguments.rfind("1, (1, 0, 1, 0)", 0) == 0;
    EXPECT_TRUE(clearedToLit) << "colour only, to fully lit";
    // The lit passes afterwards see the screen-space map, soft.
    EXPECT_TRUE(context.keywords.IsEnabled(ShaderKeyword::kShadowsScreen));
    EXPECT_TRUE(context.keywords.IsEnabled(ShaderKeyword::kShadowsSoft));
    EXPECT_FALSE(context.keywords.IsEnabled(ShaderKeyword::kShadowsDepth));
    // The caller owns the returned texture, so the test hands it back itself.
    GetTempTexturePool()->ReleaseTemporary(screen);

    // The first call already gave the fixture's map back, so none is passed here. The same context
    // is used on purpose: the soft keyword left on by the first call has to be turned off by this
    // one.
    CollectScreenSpaceShadows(*m_Camera, *m_Light, nullptr, kLightShadowsHard, context);
    EXPECT_FALSE(context.keywords.IsEnabled(ShaderKeyword::kShadowsSoft)) << "hard shadows stay hard";
}

TEST_F(ScreenSpaceShadowsTest, OnlySoftShadowsOnACapableDevicePickTheFilteredSubShader)
{
    // Created directly by the test and therefore destroyed at its end, apart from the collector's
    // own material.
    Orlen::Material* material = Orlen::Material::CreateMaterial(m_Mapper->FindShader("Hidden/Internal-PrePassCollectShadows"), 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(FindShadowCollectorSubShader(*material, kLightShadowsSoft), 1);
    EXPECT_EQ(FindShadowCollectorSubShader(*material, kLightShadowsHard), 0);
    // The quality level still allows soft shadows here, so the shader level alone decides.
    gGraphicsCaps.shaderLevel = 25;
    EXPECT_EQ(FindShadowCollectorSubShader(*material, kLightShadowsSoft), 0) << "below shader level 30";
    // Restored to 30 so that the quality setting is the one condition that differs next.
    gGraphicsCaps.shaderLevel = 30;
    m_Quality->GetCurrent().shadows = 1;
    EXPECT_EQ(FindShadowCollectorSubShader(*material, kLightShadowsSoft), 0) << "soft shadows off";
    DestroyObject(material);
}
} // namespace
