/*
 * Checks the per-object lighting inputs by setting them and reading back the device's builtin
 * parameters and the global keyword state. The spherical harmonics and reflection probe tests also
 * look at the batch's pending properties, where each written input is noted by name. Two caches
 * are tested for telling whether a Set changed anything. The last two tests cover choosing a
 * replacement subshader and refusing a pass by quality level.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

namespace
{
class ObjectLightingTest : public RenderLoopsTest
{
protected:
    const Vector4f& Builtin(int index) { return m_Device.GetBuiltinParamValues().GetVector(index); }
    bool Keyword(int index) { return Pipeform::GetGlobalShaderState().keywords.IsEnabled(index); }
};
} // namespace

TEST_F(ObjectLightingTest, SHVectorsPackTheCoefficientsPerChannel)
{
    SHCoefficients sh;
    // The values 1 to 27 make each coefficient recognisable: red has 1 to 9, green 10 to 18 and
    // blue 19 to 27.
    for (int i = 0; i < 27; ++i)
        sh.values[i] = static_cast<float>(i + 1);
    BatchRenderer batch;
    LoggingRenderer renderer("r", m_DrawLog);
    ChannelBindingMap pass;
    // A draw is queued on purpose: SetSHInputs must flush it before changing the inputs, or it
    // would be drawn with the new ones.
    batch.Add(&renderer, renderer.GetTransformInfo(), 0, &pass);
    SetSHInputs(batch, sh);
    // The queued draw went out first, with the old inputs.
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"r:0"}));
    // For red, x, y, z and w come from values[3], values[1], values[2] and values[0] - values[6],
    // so w is 1 - 7 = -6. Green and blue do the same 9 and 18 places further on.
    EXPECT_EQ(Builtin(63), Vector4f(4, 2, 3, 1 - 7));       // SHAr
    EXPECT_EQ(Builtin(64), Vector4f(13, 11, 12, 10 - 16));  // SHAg
    EXPECT_EQ(Builtin(65), Vector4f(22, 20, 21, 19 - 25));  // SHAb
    // The third component is tripled: 3 × 7 = 21 here, then 3 × 16 = 48 and 3 × 25 = 75 for the
    // other channels.
    EXPECT_EQ(Builtin(66), Vector4f(5, 6, 21, 8));          // SHBr
    EXPECT_EQ(Builtin(67), Vector4f(14, 15, 48, 17));
    EXPECT_EQ(Builtin(68), Vector4f(23, 24, 75, 26));
    EXPECT_EQ(Builtin(69), Vector4f(9, 18, 27, 1));         // SHC
    ASSERT_EQ(batch.pendingProperties.GetPropertyCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(batch.pendingProperties.GetProperty(i).name, kBuiltinNameIDVectorBit | (63 + i));
}

TEST_F(ObjectLightingTest, ZeroCoefficientsLeaveOnlyTheConstantOfSHC)
{
    BatchRenderer batch;
    SHInputCache cache;
    cache.Init(batch, nullptr);
    for (int i = 63; i < 69; ++i)
        EXPECT_EQ(Builtin(i), Vector4f(0, 0, 0, 0)) << i;
    EXPECT_EQ(Builtin(69), Vector4f(0, 0, 0, 1));
    // Set returns whether the coefficients differ from the cached ones. Init has already written
    // zeros, so zeros change nothing.
    EXPECT_FALSE(cache.Set(SHCoefficients()));
    SHCoefficients one;
    // The last red coefficient, which lands in x of SHC.
    one.values[8] = 2.0f;
    EXPECT_TRUE(cache.Set(one));
    EXPECT_FALSE(cache.Set(one));
    EXPECT_EQ(Builtin(69), Vector4f(2, 0, 0, 1));
}

TEST_F(ObjectLightingTest, ASingleProbeBlendStillWritesBothProbesAndOnlyTheFirstBoxMinCarriesTheBlend)
{
    ReflectionProbeData data;
    data.probe0BoxCenter = Vector3f(1, 2, 3);
    data.probe0BoxExtents = Vector3f(1, 1, 1);
    data.probe0Texture = 7;
    data.probe0HDR = Vector4f(2, 1, 0, 0);
    data.probe0Position = Vector4f(1, 2, 3, 1);
    data.blendFactor = 0.0f;
    BatchRenderer batch;
    SetReflectionProbeInputs(batch, data);
    EXPECT_EQ(Builtin(108), Vector4f(2, 1, 0, 0));      // HDR 0
    // The box goes in as centre and extents and comes out as corners: (1, 2, 3) plus and minus 1
    // gives (2, 3, 4) and (0, 1, 2).
    EXPECT_EQ(Builtin(109), Vector4f(2, 3, 4, 1));      // BoxMax 0
    EXPECT_EQ(Builtin(110), Vector4f(0, 1, 2, 0));      // BoxMin 0, w = blend
    EXPECT_EQ(Builtin(111), Vector4f(1, 2, 3, 1));
    EXPECT_EQ(Builtin(113), Vector4f(0, 0, 0, 1));      // BoxMax 1
    EXPECT_EQ(Builtin(114), Vector4f(0, 0, 0, 1));      // BoxMin 1
    EXPECT_EQ(m_Device.GetBuiltinParamValues().textures[kSpecCube0TextureIndex].textureID, 7u);
    // Each probe writes five properties, its texture first, so the second probe starts at index 5.
    EXPECT_EQ(batch.pendingProperties.GetPropertyCount(), 10);
    EXPECT_EQ(batch.pendingProperties.GetProperty(0).name, kBuiltinNameIDTextureBits | kSpecCube0TextureIndex);
    EXPECT_EQ(batch.pendingProperties.GetProperty(5).name, kBuiltinNameIDTextureBits | kSpecCube1TextureIndex);

    ReflectionProbeInputCache cache;
    cache.Init(batch, nullptr);
    // Default data equals what Init left in the cache, so nothing is written.
    EXPECT_FALSE(cache.Set(ReflectionProbeData()));
    EXPECT_TRUE(cache.Set(data));
}

TEST_F(ObjectLightingTest, LightmapKeywordsFollowTheIndicesAndModes)
{
    struct Case
    {
        uint16_t s, t;
        int lightmapsMode, directionalMode;
        int directional;  // keyword index expected on
        bool lightmapOn, dynamicOn;
    };
    // In the first two rows the directional mode is 1 but no lightmap is in use, so keyword 15
    // stays on. The last row has both lightmaps, and its mode 5 still falls back to 15.
    const Case cases[] = {
        {0xFFFF, 0xFFFF, 0, 1, 15, false, false},
        {0xFFFE, 0xFFFF, 0, 1, 15, false, false},  // 0xFFFE is no lightmap too
        {0xFFFF, 0xFFFE, 0, 1, 16, false, true},   // a dynamic index 0xFFFE is a dynamic lightmap
        {0, 0xFFFF, 0, 2, 17, true, false},
        {0, 0xFFFF, 2, 2, 15, true, false},        // lightmaps mode 2 turns directionality off
        {3, 0, 0, 5, 15, true, true},
    };
    TextureInfo lightmap;
    lightmap.textureID = 11;
    TextureInfo fallback;
    fallback.textureID = 12;
    LightmapTextures entries[1];
    entries[0].lightmap = &lightmap;
    // Keywords are global and carry over from case to case, so each call must also turn off what
    // the one before turned on.
    for (const Case& c : cases)
    {
        LightmapInputSource source;
        source.lightmapsMode = c.lightmapsMode;
        source.directionalMode = c.directionalMode;
        source.lightmaps = entries;
        // Only index 0 has an entry. Index 3 in the last case is past the end and gets the default
        // lightmap, texture 12.
        source.lightmapCount = 1;
        source.defaultLightmap.lightmap = &fallback;
        SetLightmapInputs(source, c.s, c.t);
        for (int keyword : {15, 16, 17})
            EXPECT_EQ(Keyword(keyword), keyword == c.directional) << c.s << " " << keyword;
        EXPECT_EQ(Keyword(14), c.lightmapOn);
        EXPECT_EQ(Keyword(13), !c.lightmapOn);
        EXPECT_EQ(Keyword(19), c.dynamicOn);
        EXPECT_EQ(Keyword(18), !c.dynamicOn);
        if (c.lightmapOn)
        {
            EXPECT_EQ(m_Device.GetBuiltinParamValues().textures[kLightmapTextureIndex].textureID, c.s < 1 ? 11u : 12u) << c.s;
        }
    }
}

TEST_F(ObjectLightingTest, ReplacementSubShaderChoice)
{
    const int32_t renderType = ShaderTagToID("RenderType");
    const int32_t other = ShaderTagToID("Other");
    Shader* shader = MakeShader("Shader \"S\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { " + NullDevicePrograms() + " } } }");
    Shader* untagged = MakeShader("Shader \"U\" { SubShader { Pass { " + NullDevicePrograms() + " } } }");
    // The matching subshader is put second, so that a match (1) can be told from simply taking the
    // first (0).
    Shader* replacement = MakeShader("Shader \"R\" { SubShader { Tags { \"RenderType\" = \"Other\" } Pass { " + NullDevicePrograms() +
                                     " } } SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { " + NullDevicePrograms() + " } } }");
    EXPECT_EQ(FindReplacementSubShader(*shader, nullptr, renderType, -1), shader->GetActiveSubShaderIndex());
    // With no tag to match, the replacement's first subshader is taken whatever its tags say.
    EXPECT_EQ(FindReplacementSubShader(*shader, replacement, -1, -1), 0);
    EXPECT_EQ(FindReplacementSubShader(*shader, replacement, renderType, -1), 1);
    // A tag value in the last argument is used instead of the shader's own: \"Other\" finds
    // subshader 0 although the shader is Opaque.
    EXPECT_EQ(FindReplacementSubShader(*shader, replacement, renderType, other), 0);
    // A shader without the tag has nothing to match, so the result is -1, as it is for a value the
    // replacement lacks.
    EXPECT_EQ(FindReplacementSubShader(*untagged, replacement, renderType, -1), -1);
    EXPECT_EQ(FindReplacementSubShader(*shader, replacement, renderType, ShaderTagToID("Nothing")), -1);
}

TEST_F(ObjectLightingTest, APassNeedingSoftVegetationIsRefusedWithoutIt)
{
    Orlen::Material* material = MakeMaterialWithShader(
        "Veg", "SubShader { Pass { " + NullDevicePrograms() + " } Pass { Tags { \"RequireOptions\" = \"SoftVegetation\" } " + NullDevicePrograms() + " } }");
    ASSERT_EQ(material->GetPassCount(), 2);
    // Both passes are in one material and only the second has the tag, so the check is made per
    // pass.
    EXPECT_TRUE(IsShaderPassAllowedByQualityLevel(0, material));
    EXPECT_FALSE(IsShaderPassAllowedByQualityLevel(1, material));
}
