/*
 * Checks the lists that tell which lights touch each visible node. The fixture fills the cull
 * results by hand with lights, group counts and renderers, then Schedule runs the forward lights
 * job and waits for it. The job leaves one flat array of light entries and an offsets array, and
 * ListOf cuts a single node's part out of them. One test calls the importance function directly,
 * since it decides the order within a list.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightLists.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
class PerObjectLightListsTest : public RenderLoopsTest
{
protected:
    // The group is noted only in the counts, not in the light, so tests add lights in rising group
    // order. Use the returned reference before adding another light, because the array may move
    // when it grows.
    VisibleLight& AddPointLight(const Vector3f& position, float range, int group = 2)
    {
        VisibleLight& light = m_Results.visibleLights.push_back(VisibleLight());
        light.lightType = 2;
        light.position = position;
        light.range = range;
        light.importanceBase = 1.0f;
        light.cullingMask = 0xFFFFFFFFu;
        light.bounds = AABB(position, Vector3f(range, range, range));
        ++m_Results.lightGroupCounts[group];
        return light;
    }
    VisibleLight& AddDirectionalLight()
    {
        VisibleLight& light = m_Results.visibleLights.push_back(VisibleLight());
        light.lightType = 1;
        light.importanceBase = 1.0f;
        light.cullingMask = 0xFFFFFFFFu;
        ++m_Results.lightGroupCounts[0];
        return light;
    }
    LoggingRenderer& AddRenderer(const Vector3f& center)
    {
        // Each renderer is allocated on its own, so its address stays the same when this vector
        // grows.
        m_Renderers.push_back(std::make_unique<LoggingRenderer>("r", m_DrawLog));
        m_Renderers.back()->SetBox(center);
        AddVisibleNode(m_Results, *m_Renderers.back());
        return *m_Renderers.back();
    }
    // The light indices of node i's list, in list order.
    std::vector<int> ListOf(size_t node) const
    {
        std::vector<int> out;
        // Node i owns the entries from offset i up to offset i + 1, which is why there is one
        // offset more than there are nodes. Equal offsets mean an empty list.
        for (uint32_t e = m_Results.perObjectLightOffsets[node]; e < m_Results.perObjectLightOffsets[node + 1]; ++e)
            out.push_back(m_Results.perObjectLights[e].lightIndex);
        return out;
    }
    void Schedule()
    {
        // The 1 selects the forward path. The wait is needed because the job writes the arrays the
        // tests read next.
        ScheduleForwardLightsJob(m_Results.forwardLightsJob, 1, m_Results);
        WaitForJobGroup(m_Results.forwardLightsJob);
    }

    std::vector<std::unique_ptr<LoggingRenderer>> m_Renderers;
    CullResults m_Results;
};
} // namespace

TEST(PerObjectLightImportance, FallsOffWithDistanceAndShiftsByRenderMode)
{
    VisibleLight point;
    point.lightType = 2;
    point.range = 10.0f;
    point.importanceBase = 2.0f;
    point.position = Vector3f(3.0f, 4.0f, 0.0f);
    // The light is 5 away, so the squared distance is 25 and the squared range 100: 2 / (1 + 25 ×
    // 25 / 100) = 2 / 7.25, about 0.28. The other 25 is the falloff factor.
    const float expected = 2.0f / (1.0f + 25.0f * 25.0f / 100.0f);
    EXPECT_FLOAT_EQ(ComputePerObjectLightImportance(point, 0, Vector3f(0, 0, 0)), expected);
    point.renderMode = 1;
    // The shift of 1000 is far larger than the importances used here, so the render mode outranks
    // distance and brightness.
    EXPECT_FLOAT_EQ(ComputePerObjectLightImportance(point, 0, Vector3f(0, 0, 0)), expected + 1000.0f);
    point.renderMode = 2;
    EXPECT_FLOAT_EQ(ComputePerObjectLightImportance(point, 0, Vector3f(0, 0, 0)), expected - 1000.0f);

    // A light of no range: full importance at its own position, none elsewhere, never NaN.
    VisibleLight pointless;
    pointless.lightType = 2;
    pointless.importanceBase = 1.0f;
    pointless.position = Vector3f(1, 0, 0);
    EXPECT_EQ(ComputePerObjectLightImportance(pointless, 0, Vector3f(1, 0, 0)), 1.0f);
    EXPECT_EQ(ComputePerObjectLightImportance(pointless, 0, Vector3f(0, 0, 0)), 0.0f);

    VisibleLight directional;
    directional.lightType = 1;
    directional.importanceBase = 3.0f;
    // Directional lights ignore the position. With 1 as the second argument the result is 16 times
    // as large: 3 × 16 = 48.
    EXPECT_FLOAT_EQ(ComputePerObjectLightImportance(directional, 0, Vector3f(5, 5, 5)), 3.0f);
    EXPECT_FLOAT_EQ(ComputePerObjectLightImportance(directional, 1, Vector3f(5, 5, 5)), 48.0f);
}

TEST_F(PerObjectLightListsTest, NoLightsMeansNoListsAndNoJob)
{
    AddRenderer(Vector3f(0, 0, 0));
    const JobGroupHandle handle = ScheduleForwardLightsJob(m_Results.forwardLightsJob, 1, m_Results);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(m_Results.perObjectLightOffsets.empty());
    EXPECT_TRUE(m_Results.perObjectLights.empty());
}

TEST_F(PerObjectLightListsTest, TheOffsetsFromTheWorkerJobsHaveOneEntryMoreThanTheNodesAndEndAtTheListSize)
{
    {
        WorkerPoolScope pool(4);
        // At node 0 the point light has its full importance of 1, so 0.5 puts the directional
        // light second although it was added first.
        AddDirectionalLight().importanceBase = 0.5f;
        AddPointLight(Vector3f(0, 0, 0), 3.0f);
        // Lays the nodes out ten to a row along z. Node 699 is at (9, 0, 69), far outside the
        // point light's range of 3.
        for (int i = 0; i < 700; ++i)
            AddRenderer(Vector3f(static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)));
        Schedule();
    }
    ASSERT_EQ(m_Results.perObjectLightOffsets.size(), m_Results.visibleNodes.size() + 1);
    EXPECT_EQ(m_Results.perObjectLightOffsets.back(), m_Results.perObjectLights.size());
    EXPECT_EQ(m_Results.perObjectLightOffsets[0], 0u);
    // Every node has the directional light; the nodes near the origin the point light too.
    EXPECT_EQ(ListOf(0), (std::vector<int>{1, 0}));
    EXPECT_EQ(ListOf(699), (std::vector<int>{0}));
    for (size_t i = 0; i + 1 < m_Results.perObjectLightOffsets.size(); ++i)
        EXPECT_LE(m_Results.perObjectLightOffsets[i], m_Results.perObjectLightOffsets[i + 1]);
}

TEST_F(PerObjectLightListsTest, ANearerLightComesFirstAndAnImportantOneBeforeAnyAutoLight)
{
    // Importance here is 1 / (1 + 25 × 36 / 100) = 0.1, against 1 / (1 + 25 × 4 / 100) = 0.5 for
    // the next light, so the later one leads.
    AddPointLight(Vector3f(0, 0, 6), 10.0f);
    AddPointLight(Vector3f(0, 0, 2), 10.0f);
    AddRenderer(Vector3f(0, 0, 0));
    Schedule();
    EXPECT_EQ(ListOf(0), (std::vector<int>{1, 0}));

    // Render mode 1 lifts the farther light to 1000.1, ahead of the 0.5. The second run replaces
    // the lists of the first.
    m_Results.visibleLights[0].renderMode = 1;
    Schedule();
    EXPECT_EQ(ListOf(0), (std::vector<int>{0, 1}));
}

TEST_F(PerObjectLightListsTest, CullingMaskAndBakedOnlyLightsOfLightmappedRenderersAreLeftOut)
{
    VisibleLight& masked = AddPointLight(Vector3f(0, 0, 1), 10.0f);
    // Clears bit 5 only, so renderers on other layers still get this light.
    masked.cullingMask = ~(1u << 5);
    VisibleLight& bakedOnly = AddPointLight(Vector3f(0, 0, 1), 10.0f);
    bakedOnly.lightmapMode = 1;
    LoggingRenderer& onLayer5 = AddRenderer(Vector3f(0, 0, 0));
    onLayer5.layer = 5;
    LoggingRenderer& lightmapped = AddRenderer(Vector3f(0, 0, 0));
    lightmapped.SetLightmap(0);
    AddRenderer(Vector3f(0, 0, 0));
    Schedule();
    // Node 0 is on layer 5 and loses light 0 to the mask. Node 1 has a lightmap and loses light 1,
    // which is baked only. Node 2 has neither trait and keeps both.
    EXPECT_EQ(ListOf(0), (std::vector<int>{1}));
    EXPECT_EQ(ListOf(1), (std::vector<int>{0}));
    EXPECT_EQ(ListOf(2).size(), 2u);
}

TEST_F(PerObjectLightListsTest, AFarPointLightDoesNotTouchTheNodeAndOffscreenLightsAreMarked)
{
    AddPointLight(Vector3f(0, 0, 50), 2.0f);
    // Group 4 counts the offscreen lights. Such a light still enters the list, and it also sets
    // the node's flag.
    AddPointLight(Vector3f(0, 0, 1), 2.0f, 4);
    AddRenderer(Vector3f(0, 0, 0));
    Schedule();
    EXPECT_EQ(ListOf(0), (std::vector<int>{1}));
    EXPECT_EQ(m_Results.visibleNodes[0].hasOffscreenLights, 1);
}

TEST_F(PerObjectLightListsTest, InDeferredShadingOnlyTransparentOrForwardOnlyRenderersGetLists)
{
    Orlen::Material* deferred = MakeMaterialWithShader("D", "SubShader { " + LightModePass("Deferred") + " }");
    // Has the same deferred pass as the first material; the queue of 3000 is what makes it
    // transparent.
    Orlen::Material* transparent = MakeMaterialWithShader("T", "SubShader { " + LightModePass("Deferred") + " }", 3000);
    Orlen::Material* forward = MakeMaterialWithShader("F", "SubShader { " + LightModePass("ForwardBase") + " }");
    AddPointLight(Vector3f(0, 0, 1), 10.0f);
    AddRenderer(Vector3f(0, 0, 0)).materials = {deferred};
    AddRenderer(Vector3f(0, 0, 0)).materials = {transparent};
    // One forward-only material among several is enough to give the renderer a list.
    AddRenderer(Vector3f(0, 0, 0)).materials = {deferred, forward};
    // Calls the job itself because Schedule is fixed to the forward path; 3 is deferred shading.
    ScheduleForwardLightsJob(m_Results.forwardLightsJob, 3, m_Results);
    WaitForJobGroup(m_Results.forwardLightsJob);
    EXPECT_TRUE(ListOf(0).empty());
    EXPECT_EQ(ListOf(1), (std::vector<int>{0}));
    EXPECT_EQ(ListOf(2), (std::vector<int>{0}));
    // On the forward path every renderer has its list.
    Schedule();
    EXPECT_EQ(ListOf(0), (std::vector<int>{0}));
}
