#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Graphics/Renderers/LODGroupManager.h"

namespace
{
// A group at the origin with levels switching at the thresholds, seen by a perspective camera of
// 90° (tan 45° = 1: the scale is 2 / bias) placed along x.
LODGroupEntry& AddGroupWithThresholds(LODGroupManager& manager, std::initializer_list<float> thresholds)
{
    LODGroupEntry& entry = manager.AddGroup();
    entry.levelCount = static_cast<int>(thresholds.size());
    int i = 0;
    for (float t : thresholds)
        entry.levelThresholds[i++] = t;
    entry.cullDistanceSq = 1e12f;
    return entry;
}

LODParameters CameraAt(float x)
{
    LODParameters parameters;
    parameters.fieldOfView = 90.0f;
    parameters.cameraPosition = Vector3f(x, 0, 0);
    return parameters;
}
} // namespace

TEST(LODGroupManager, CrossFadeValuesOfTheTwoRenderersNeverMeetAtOneHalf)
{
    struct Case
    {
        float groupFade;
        float finer;
        float coarser;
    };
    const Case cases[] = {{0.3f, 0.3f, 0.7f}, {0.5f, 0.4999f, 0.4999f}, {0.0f, 0.0001f, 0.9999f}, {1.0f, 0.9999f, 0.0001f}};
    for (const Case& c : cases)
    {
        const uint8_t masks[2] = {0, 0x6};  // levels 1 and 2 cross-fading
        const float fades[2] = {0.0f, c.groupFade};
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x2, masks, fades), c.finer) << c.groupFade;
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x4, masks, fades), c.coarser) << c.groupFade;
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x6, masks, fades), 0.0f);  // in both levels
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0, masks, fades), 0.0f);
    }
    // One level shown: a percentage fade comes back negated; a negative one as 0.
    const uint8_t single[2] = {0, 0x2};
    const float percentage[2] = {0.0f, 0.25f};
    const float negative[2] = {0.0f, -0.25f};
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x2, single, percentage), -0.25f);
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x2, single, negative), 0.0f);
}

TEST(LODGroupManager, BiasMaximumLevelAndCulling)
{
    LODGroupManager manager;
    AddGroupWithThresholds(manager, {10.0f, 20.0f});
    uint8_t masks[2] = {};
    float fades[2] = {};
    struct Case
    {
        float distance;
        float bias;
        int maximumLevel;
        uint8_t mask;
    };
    // q = distance² × (2 / bias)²: level i while 2 × distance / bias < threshold i; with maximum
    // level 1, level 0 is never shown.
    const Case cases[] = {{4, 1, 0, 0x1}, {6, 1, 0, 0x2}, {6, 2, 0, 0x1}, {11, 2, 0, 0x2}, {11, 1, 0, 0x0},
                          {4, 1, 1, 0x2}, {6, 1, 1, 0x2}, {11, 1, 1, 0x0}};
    for (const Case& c : cases)
    {
        manager.lodBias = c.bias;
        manager.maximumLODLevel = c.maximumLevel;
        manager.ComputeLODs(CameraAt(c.distance), masks, fades, 0.0f);
        EXPECT_EQ(masks[1], c.mask) << c.distance << " " << c.bias << " " << c.maximumLevel;
        EXPECT_FLOAT_EQ(fades[0], 0.0f);
    }
}

TEST(LODGroupManager, FadeWidthAndPercentageModes)
{
    LODGroupManager manager;
    LODGroupEntry& entry = AddGroupWithThresholds(manager, {10.0f, 20.0f});
    entry.levelFadeModes[0] = 4.0f;
    uint8_t masks[2] = {};
    float fades[2] = {};
    manager.ComputeLODs(CameraAt(4.0f), masks, fades, 0.0f);  // √q = 8: 2 units before the switch
    EXPECT_EQ(masks[1], 0x3);
    EXPECT_FLOAT_EQ(fades[1], 0.5f);
    manager.ComputeLODs(CameraAt(2.0f), masks, fades, 0.0f);  // √q = 4: outside the fade width
    EXPECT_EQ(masks[1], 0x1);
    entry.levelFadeModes[1] = -0.0f;
    manager.ComputeLODs(CameraAt(7.5f), masks, fades, 0.0f);  // √q = 15 between 10 and 20
    EXPECT_EQ(masks[1], 0x2);
    EXPECT_FLOAT_EQ(fades[1], 0.5f);
    EXPECT_EQ(LODFadeModeOf(-0.0f), kLODFadePercentage);
    EXPECT_EQ(LODFadeModeOf(MakeAnimatedLODFadeMode(true)), kLODFadeAnimated);
    EXPECT_EQ(LODFadeModeOf(-1.0f), kLODFadeNone);
}

TEST(LODGroupManager, AnAnimatedLastLevelFadesOutOverTheCrossFadeDuration)
{
    LODGroupManager manager;
    LODGroupEntry& entry = AddGroupWithThresholds(manager, {10.0f, 20.0f});
    entry.levelFadeModes[1] = MakeAnimatedLODFadeMode(false);
    entry.cullDistanceSq = 400.0f;
    uint8_t masks[2] = {};
    float fades[2] = {};
    manager.ComputeLODs(CameraAt(6.0f), masks, fades, 0.125f);  // steady on the last level
    ASSERT_EQ(masks[1], 0x2);
    // Beyond the cull distance: fading out from 1 by 0.125 / 0.5 per step.
    manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.125f);
    EXPECT_EQ(masks[1], 0x6);
    EXPECT_FLOAT_EQ(fades[1], 1.0f);
    for (float expected : {0.75f, 0.5f, 0.25f})
    {
        manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.125f);
        EXPECT_EQ(masks[1], 0x6) << expected;
        EXPECT_FLOAT_EQ(fades[1], expected);
    }
    manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.125f);
    EXPECT_EQ(masks[1], 0x4);  // culled: the bit above the last level
    EXPECT_FLOAT_EQ(fades[1], 0.0f);
    // Without time passing there is no animation: culled at once.
    manager.ComputeLODs(CameraAt(6.0f), masks, fades, 0.125f);
    manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.0f);
    EXPECT_EQ(masks[1], 0x4);
}

TEST(LODGroupManager, AnAnimatedLevelCrossFadesFromTheCoarserOne)
{
    uint8_t state = 0x4;
    float fade = 0.0f;
    const float mode = MakeAnimatedLODFadeMode(false);
    ASSERT_TRUE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));
    EXPECT_EQ(state, 0x6);
    EXPECT_FLOAT_EQ(fade, 0.0f);
    for (float expected : {0.25f, 0.5f, 0.75f})
    {
        ASSERT_TRUE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));
        EXPECT_FLOAT_EQ(fade, expected);
    }
    ASSERT_TRUE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));
    EXPECT_EQ(state, 0x2);
    EXPECT_FALSE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));  // steady: nothing to animate
    EXPECT_FALSE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.0f));
}

TEST(LODGroupManager, PerCameraDataIsReusedWithinAMillisecondAndExpires)
{
    LODGroupManager manager;
    LODGroupEntry& entry = AddGroupWithThresholds(manager, {10.0f, 20.0f});
    const Camera* camera = reinterpret_cast<const Camera*>(&entry);  // only compared
    LODDataArray data = manager.GetCameraLODData(CameraAt(4.0f), camera, 0.0f, 1.0);
    ASSERT_EQ(data.count, 2);
    EXPECT_EQ(data.activeLODMasks[1], 0x1);
    data = manager.GetCameraLODData(CameraAt(6.0f), camera, 0.0f, 1.0005);
    EXPECT_EQ(data.activeLODMasks[1], 0x1);  // the first result within the millisecond
    data = manager.GetCameraLODData(CameraAt(6.0f), camera, 0.0f, 1.002);
    EXPECT_EQ(data.activeLODMasks[1], 0x2);
    EXPECT_EQ(manager.GetCameraDataCount(), 1);
    manager.ExpireCameraLODData(1.4);
    EXPECT_EQ(manager.GetCameraDataCount(), 1);
    manager.ExpireCameraLODData(1.51);
    EXPECT_EQ(manager.GetCameraDataCount(), 0);
    manager.GetCameraLODData(CameraAt(6.0f), camera, 0.0f, 2.0);
    manager.RemoveCameraLODData(camera);
    EXPECT_EQ(manager.GetCameraDataCount(), 0);
}

TEST(LODGroupManager, RenderersLeaveTheirLevelLists)
{
    LODGroupEntry entry;
    entry.levelCount = 3;
    entry.levelRenderers[0].push_back(11);
    entry.levelRenderers[0].push_back(12);
    entry.levelRenderers[2].push_back(11);
    EXPECT_EQ(entry.GetRendererLODMask(11), 0x5u);
    EXPECT_EQ(entry.GetRendererLODMask(12), 0x1u);
    entry.RemoveRenderer(99);  // not listed: nothing changes
    EXPECT_EQ(entry.levelRenderers[0].size(), 2u);
    entry.RemoveRenderer(11);
    EXPECT_EQ(entry.GetRendererLODMask(11), 0u);
    ASSERT_EQ(entry.levelRenderers[0].size(), 1u);
    EXPECT_EQ(entry.levelRenderers[0][0], 12);
}
