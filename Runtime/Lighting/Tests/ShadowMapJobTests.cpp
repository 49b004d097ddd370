#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Lighting/ShadowCascades.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Lighting/ShadowMapJob.h"
#include "Runtime/Lighting/Tests/ShadowTestSupport.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"

namespace
{
constexpr float kHalfTurn = 3.14159265f;

Vector4f Transform4(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector4f(Dot(m.GetRow(0), Vector4f(p.x, p.y, p.z, 1.0f)), Dot(m.GetRow(1), Vector4f(p.x, p.y, p.z, 1.0f)),
                    Dot(m.GetRow(2), Vector4f(p.x, p.y, p.z, 1.0f)), Dot(m.GetRow(3), Vector4f(p.x, p.y, p.z, 1.0f)));
}

// A camera, one shadowed light whose casters were culled from a row of casters in front of the
// camera, and the device capabilities of a phone with 512 MB, restored afterwards.
class ShadowMapJobTest : public ShadowSceneTest
{
protected:
    void SetUp() override
    {
        ShadowSceneTest::SetUp();
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.videoMemoryMB = 512.0f;
        gGraphicsCaps.maxRenderTextureSize = 8192;
        gGraphicsCaps.maxCubeMapSize = 4096;
        gGraphicsCaps.hasRenderToCubemap = true;
        gGraphicsCaps.hasNativeShadowMap = true;
        gGraphicsCaps.supportsShadowCascades = true;
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRFloat] = true;
        gGraphicsCaps.prefersRGBACubeShadowMaps = false;
        m_Camera = &MakeCamera("Camera");
        MakeCasters(200);
    }
    void TearDown() override
    {
        ReleaseShadowMapJob(m_Job);
        m_Results.reset();
        gGraphicsCaps = m_SavedCaps;
        ShadowSceneTest::TearDown();
    }
    // Culls the casters for a light of the type (pointing down from above the row, below the father
    // given) and makes its job.
    ShadowMapJobHeader* MakeJob(int type, const MinMaxAABB& bounds = MinMaxAABB(Vector3f(-100, -100, -100), Vector3f(100, 100, 100)),
                                float viewportWidth = 1136.0f, GameObject* father = nullptr)
    {
        Light& light = MakeLight("Light", type, Vector3f(0.0f, 10.0f, 5.0f), AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), kHalfTurn * 0.5f),
                                 true, father);
        light.SetRange(30.0f);
        light.SetSpotAngle(60.0f);
        light.GetShadows().m_Type = kLightShadowsHard;
        light.GetShadows().m_Resolution = m_Resolution;
        light.UpdateDerivedValues();
        m_Results = std::make_unique<CullResults>();
        CullResults& results = *m_Results;
        // In the global intermediate list: the scene registry, which hears of every culled list,
        // marks only its own nodes.
        results.cullingParameters.nodeLists[kGlobalIntermediateNodeList] = NodeList{m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
        SetupShadowCullData(*m_Camera, m_Camera->GetPosition(), nullptr, -1, results.cullingParameters, results.shadowCullData);
        results.shadowCullData.viewport[2] = viewportWidth;
        results.shadowCullData.viewport[3] = std::min(640.0f, viewportWidth);
        VisibleLight visible;
        visible.light = &light;
        visible.lightType = type;
        visible.position = Vector3f(0.0f, 10.0f, 5.0f);
        visible.range = 30.0f;
        visible.screenRect[2] = 0.25f;
        visible.screenRect[3] = 0.125f;
        results.visibleLights.push_back(visible);
        results.shadowCullRecords.push_back(ShadowCasterCullRecord());
        results.visibleLights[0].shadowCullRecord = &results.shadowCullRecords[0];
        if (type == kLightDirectional)
            CullShadowCastersForLights(1, results.cullingParameters, results);
        else
            ScheduleShadowCasterCullingJobs(0, 1, results);
        m_Job = CreateShadowMapJob(results, results.visibleLights[0], bounds);
        return m_Job;
    }

    GraphicsCaps m_SavedCaps;
    Camera* m_Camera = nullptr;
    std::unique_ptr<CullResults> m_Results;
    ShadowMapJobHeader* m_Job = nullptr;
    int m_Resolution = 3;
};

TEST_F(ShadowMapJobTest, EmptyCasterBoundsOrNoCastersGiveNoJob)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(MakeJob(kLightSpot, MinMaxAABB(Vector3f(inf, inf, inf), Vector3f(1, 1, 1))), nullptr);
    EXPECT_EQ(MakeJob(kLightSpot, MinMaxAABB(Vector3f(0, 0, 0), Vector3f(-inf, -inf, -inf))), nullptr);
    m_Nodes.clear();
    m_Bounds.clear();
    EXPECT_EQ(MakeJob(kLightSpot), nullptr) << "no caster in any list";
}

TEST_F(ShadowMapJobTest, DirectionalSplitsFollowTheQualityLevelsCascades)
{
    struct Case
    {
        int cascades;
        bool deviceCascades;
        int expectedCount;
        int width, height;
    };
    // 1136 × 3.8 = 4316 → 8192, clamped to 4096; two cascades halve the height.
    const Case cases[] = {{1, true, 1, 4096, 4096}, {2, true, 2, 4096, 2048}, {4, true, 4, 4096, 4096}, {4, false, 1, 4096, 4096}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cascades);
        m_Quality->GetCurrent().shadowCascades = c.cascades;
        gGraphicsCaps.supportsShadowCascades = c.deviceCascades;
        ReleaseShadowMapJob(m_Job);
        ShadowMapJobHeader* job = MakeJob(kLightDirectional);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->cascadeCount, c.expectedCount);
        EXPECT_EQ(job->width, c.width);
        EXPECT_EQ(job->height, c.height);
        EXPECT_EQ(job->format, int(kRTFormatShadowMap));
        const float nearPlane = m_Camera->GetNearClipPlane(), distance = job->cullData.shadowDistance;
        EXPECT_FLOAT_EQ(job->splitDistances[0], nearPlane);
        EXPECT_FLOAT_EQ(job->splitDistances[c.expectedCount], distance);
        if (c.expectedCount == 2)
        {
            EXPECT_FLOAT_EQ(job->splitDistances[1], nearPlane + (distance - nearPlane) * m_Quality->GetCurrent().shadowCascade2Split);
        }
        if (c.expectedCount == 4)
        {
            EXPECT_FLOAT_EQ(job->splitFractions[2], m_Quality->GetCurrent().shadowCascade4Split.y);
        }
        for (int j = c.expectedCount + 1; j <= 4; ++j)
            EXPECT_FLOAT_EQ(job->splitDistances[j], job->splitDistances[j - 1] * 1.01f);
        EXPECT_EQ(job->splitSpheres[0].w, -std::numeric_limits<float>::infinity());
    }
    // An orthographic camera: one split whatever the quality level says.
    m_Camera->SetOrthographic(true);
    ReleaseShadowMapJob(m_Job);
    ASSERT_NE(MakeJob(kLightDirectional), nullptr);
    EXPECT_EQ(m_Job->cascadeCount, 1);
}

TEST_F(ShadowMapJobTest, SizesFollowTheTableAndTheResolutionAndPointLightsPickTheirFormat)
{
    // A spot light on a quarter of the 1136-wide view: nextPow2(2 × 284) = 1024 at resolution 3;
    // resolution 0 divides by 8: 128.
    ASSERT_NE(MakeJob(kLightSpot), nullptr);
    EXPECT_EQ(m_Job->width, 1024);
    EXPECT_EQ(m_Job->cube, 0);
    m_Resolution = 0;
    ReleaseShadowMapJob(m_Job);
    ASSERT_NE(MakeJob(kLightSpot), nullptr);
    EXPECT_EQ(m_Job->width, 128);
    EXPECT_EQ(m_Job->resolutionShift, 3);

    // Point lights: a cube of nextPow2(284) = 512 >> 3 = 64, in the first float format the device
    // renders, or in colour when it prefers that.
    struct FormatCase
    {
        bool rFloat, rgFloat, rHalf, prefersRGBA;
        int expected;
    };
    const FormatCase formats[] = {{true, true, true, false, kRTFormatRFloat},
                                  {false, true, true, false, kRTFormatRGFloat},
                                  {false, false, true, false, kRTFormatRHalf},
                                  {true, true, true, true, kRTFormatARGB32},
                                  {false, false, false, false, -1}};
    for (const FormatCase& f : formats)
    {
        SCOPED_TRACE(f.expected);
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRFloat] = f.rFloat;
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGFloat] = f.rgFloat;
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRHalf] = f.rHalf;
        gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
        gGraphicsCaps.prefersRGBACubeShadowMaps = f.prefersRGBA;
        ReleaseShadowMapJob(m_Job);
        MakeJob(kLightPoint);
        if (f.expected < 0)
        {
            EXPECT_EQ(m_Job, nullptr);
            continue;
        }
        ASSERT_NE(m_Job, nullptr);
        EXPECT_EQ(m_Job->format, f.expected);
        EXPECT_EQ(m_Job->cube, 1);
        EXPECT_EQ(m_Job->width, 64);
    }
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRFloat] = true;
    gGraphicsCaps.hasRenderToCubemap = false;
    ReleaseShadowMapJob(m_Job);
    EXPECT_EQ(MakeJob(kLightPoint), nullptr) << "no cube render targets";
}

TEST_F(ShadowMapJobTest, TheMapHalvesToFitTheMemoryAndATinyOneIsRefused)
{
    // 1 MB of video memory: 30 % is 307 KiB, so a 1024² depth map (4 MiB) halves to 256².
    gGraphicsCaps.videoMemoryMB = 1.0f;
    ASSERT_NE(MakeJob(kLightSpot), nullptr);
    EXPECT_LT(EstimateRenderTextureMemory(m_Job->width, m_Job->height, 1, m_Job->format, 1, 2, false) / 1024, 307);
    EXPECT_GE(EstimateRenderTextureMemory(m_Job->width * 2, m_Job->height * 2, 1, m_Job->format, 1, 2, false) / 1024, 307);
    const int fitWidth = m_Job->width;
    // Textures take their share first: 4 MB (which holds a map twice as wide) with 3 MiB of
    // textures leaves what 1 MB did.
    gGraphicsCaps.videoMemoryMB = 4.0f;
    ReleaseShadowMapJob(m_Job);
    ASSERT_NE(MakeJob(kLightSpot), nullptr);
    EXPECT_EQ(m_Job->width, 2 * fitWidth);
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    stats.SetTextureBytes(12345, 3 * 1024 * 1024);
    ReleaseShadowMapJob(m_Job);
    ASSERT_NE(MakeJob(kLightSpot), nullptr);
    EXPECT_EQ(m_Job->width, fitWidth);
    stats.ForgetTextureBytes(12345);
    // Nothing left: the map shrinks to 4 pixels or less and the job is refused.
    gGraphicsCaps.videoMemoryMB = 0.0f;
    ReleaseShadowMapJob(m_Job);
    EXPECT_EQ(MakeJob(kLightSpot), nullptr);
}

TEST_F(ShadowMapJobTest, TheWorkerGivesSpotAndPointLightsTheirMatricesOnceItHasCasters)
{
    ASSERT_NE(MakeJob(kLightSpot), nullptr);
    WaitForJobGroup(m_Job->fence);
    EXPECT_EQ(m_Job->lightType, kLightSpot);
    EXPECT_NEAR(m_Job->lightDirection.y, -1.0f, 1e-5f) << "the light looks down";
    // The stand-in casters have no materials, so no caster pass: an empty map, matrices as made.
    EXPECT_TRUE(m_Job->casters.empty());
    EXPECT_TRUE(MatricesNear(m_Job->worldToShadow[0], Matrix4x4f().SetZero(), 0.0f));
    EXPECT_FALSE(m_Job->renderers.empty()) << "the renderers were snapshot all the same";

    // A point below the light on its axis lands in the middle of the spot's map, inside its depth.
    ComputeSpotShadowMatrices(*m_Job);
    const Vector4f below = Transform4(m_Job->worldToShadow[0], Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_NEAR(below.x / below.w, 0.5f, 1e-4f);
    EXPECT_NEAR(below.y / below.w, 0.5f, 1e-4f);
    EXPECT_GT(below.z / below.w, 0.0f);
    EXPECT_LT(below.z / below.w, 1.0f);

    // Each cube face looks along its direction: a point 5 along it is in the face's middle.
    ReleaseShadowMapJob(m_Job);
    ASSERT_NE(MakeJob(kLightPoint), nullptr);
    WaitForJobGroup(m_Job->fence);
    ComputePointShadowMatrices(*m_Job);
    for (int f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(f);
        const Vector3f point = m_Job->lightPosition + m_Job->pointFaceDirections[f] * 5.0f;
        const Vector4f clip = Transform4(m_Job->pointProjections[f] * m_Job->pointViews[f], point);
        EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4f);
        EXPECT_GT(clip.w, 0.0f) << "in front of the face";
        EXPECT_NEAR(Magnitude(m_Job->pointFaceDirections[f]), 1.0f, 1e-6f);
    }
}

// The directional job with casters as its worker would have found them: each of the row's
// casters in front of the camera, their union the visible caster bounds.
// A light deep in a chain: its pose is taken when the job is made, on the main thread, so the
// worker's part, wherever it runs, reads no transform (a read there would walk the whole chain)
// and comes to the matrices of the same light at the root.
TEST_F(ShadowMapJobTest, TheWorkerPartReadsNoTransformOfALightDeepInAChain)
{
    ASSERT_NE(MakeJob(kLightSpot), nullptr);
    WaitForJobGroup(m_Job->fence);
    ComputeSpotShadowMatrices(*m_Job);
    const Matrix4x4f atTheRoot = m_Job->worldToShadow[0];
    ReleaseShadowMapJob(m_Job);
    m_Job = nullptr;

    GameObject* father = nullptr;
    for (int level = 0; level < 3; ++level)
    {
        father = &m_Scene->Create("Link", father);
        SceneBuilder::TransformOf(*father).SetLocalPosition(Vector3f(1.0f, float(level), -2.0f));
        SceneBuilder::TransformOf(*father).SetLocalRotation(AxisAngleToQuaternion(Normalize(Vector3f(0.0f, 1.0f, 1.0f)), 0.3f));
    }
    ASSERT_NE(MakeJob(kLightSpot, MinMaxAABB(Vector3f(-100, -100, -100), Vector3f(100, 100, 100)), 1136.0f, father), nullptr);
    WaitForJobGroup(m_Job->fence);
    const uint64_t deepReads = Transform::GetDeepPoseReadsOffMainThread();
    std::thread worker([this] {
        ComputeShadowMapJob(m_Job);
        ComputeSpotShadowMatrices(*m_Job);
    });
    worker.join();
    EXPECT_EQ(Transform::GetDeepPoseReadsOffMainThread() - deepReads, 0u);
    EXPECT_NEAR(m_Job->lightDirection.y, -1.0f, 1e-5f) << "the light still looks down";
    EXPECT_TRUE(MatricesNear(atTheRoot, m_Job->worldToShadow[0], 1e-4f));
}

class ShadowCascadeTest : public ShadowMapJobTest
{
protected:
    ShadowMapJobHeader& DirectionalJob(int cascades, float viewportWidth = 1136.0f, const MinMaxAABB& bounds = MinMaxAABB(Vector3f(-100, -100, -100), Vector3f(100, 100, 100)))
    {
        m_Quality->GetCurrent().shadowCascades = cascades;
        ReleaseShadowMapJob(m_Job);
        MakeJob(kLightDirectional, bounds, viewportWidth);
        EXPECT_NE(m_Job, nullptr);
        WaitForJobGroup(m_Job->fence);
        for (size_t i = 0; i < m_Bounds.size(); ++i)
        {
            ShadowCasterData caster;
            caster.bounds = &m_Bounds[i];
            caster.rendererIndex = int32_t(i);
            m_Job->casters.push_back(caster);
            if (m_Bounds[i].m_Center.y < 100.0f)
                m_Job->visibleCasterBounds.Encapsulate(MinMaxAABB(m_Bounds[i]));
        }
        return *m_Job;
    }
};

TEST_F(ShadowCascadeTest, WithoutVisibleCastersEveryCascadeIsEmptyAndEveryMatrixIdentity)
{
    ShadowMapJobHeader& job = DirectionalJob(4);
    job.visibleCasterBounds = MinMaxAABB();
    FitDirectionalShadowCascades(job);
    EXPECT_EQ(job.cascadesFilled, 4);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(job.cascades[k].valid, 0);
        EXPECT_TRUE(MatricesNear(job.worldToShadow[k], Matrix4x4f(), 0.0f)) << k;
    }
}

TEST_F(ShadowCascadeTest, TwoCascadesShareTheMapAsTwoTilesAndAnUnfittedOneTakesTheFirst)
{
    // 200 × 3.8 = 760 → a 1024 map, 512 high for two cascades.
    ShadowMapJobHeader& job = DirectionalJob(2, 200.0f);
    ASSERT_EQ(job.width, 1024);
    ASSERT_EQ(job.height, 512);
    FitDirectionalShadowCascades(job);
    EXPECT_EQ(job.cascadeColumns, 2);
    EXPECT_EQ(job.cascadeRows, 1);
    EXPECT_EQ(job.tileWidth, 512);
    EXPECT_EQ(job.tileHeight, 512);
    ASSERT_TRUE(job.cascades[0].valid && job.cascades[1].valid);
    Matrix4x4f atlas;
    atlas.SetScale(Vector3f(0.5f, 1.0f, 1.0f));
    atlas.Get(0, 3) = 0.5f;
    EXPECT_TRUE(MatricesNear(job.worldToShadow[1], atlas * job.cascades[1].worldToShadow, 1e-5f));
    atlas.Get(0, 3) = 0.0f;
    EXPECT_TRUE(MatricesNear(job.worldToShadow[0], atlas * job.cascades[0].worldToShadow, 1e-5f));
    EXPECT_TRUE(MatricesNear(job.worldToShadow[2], job.worldToShadow[0], 0.0f)) << "beyond the count: the lowest fitted cascade's";
    EXPECT_LT(job.cascades[0].splitFar, job.cascades[1].splitFar);

    // Caster bounds only near the camera: the far slice meets none, and takes cascade 0's matrix.
    ShadowMapJobHeader& nearOnly = DirectionalJob(2, 200.0f, MinMaxAABB(Vector3f(-100, -100, 0), Vector3f(100, 100, 2)));
    FitDirectionalShadowCascades(nearOnly);
    ASSERT_TRUE(nearOnly.cascades[0].valid);
    EXPECT_FALSE(nearOnly.cascades[1].valid);
    EXPECT_TRUE(MatricesNear(nearOnly.worldToShadow[1], nearOnly.worldToShadow[0], 0.0f));
}

TEST_F(ShadowCascadeTest, OneCloseFitCascadeKeepsTheCastersMasksAndItsEyeOnTheTexelGrid)
{
    ShadowMapJobHeader& job = DirectionalJob(1);
    FitDirectionalShadowCascades(job);
    const ShadowCascade& cascade = job.cascades[0];
    ASSERT_TRUE(cascade.valid);
    for (const ShadowCasterData& caster : job.casters)
        EXPECT_EQ(caster.cascadeMask, 1u);
    // The eye sits on a whole number of texels along the light's right and up axes (up to the
    // depth pull-back along forward).
    const Vector3f eye = cascade.lightToWorld.GetPosition();
    const Vector3f right = cascade.lightToWorld.GetAxisX(), up = cascade.lightToWorld.GetAxisY();
    const double alongRight = double(Dot(eye, right)) / double(cascade.texelSizeX);
    const double alongUp = double(Dot(eye, up)) / double(cascade.texelSizeY);
    EXPECT_NEAR(alongRight, std::round(alongRight), 2e-2);
    EXPECT_NEAR(alongUp, std::round(alongUp), 2e-2);
    // The light camera looks down its −z axis: the view maps the light's forward to −z.
    const Vector3f forward = cascade.lightToWorld.GetAxisZ();
    const Vector3f viewed = cascade.view.MultiplyVector3(forward);
    EXPECT_NEAR(viewed.z, -1.0f, 1e-4f);
    EXPECT_GT(cascade.farPlane, cascade.nearPlane);
}

TEST_F(ShadowCascadeTest, StableFitTexelsAreSquareAndDoNotTurnWithTheCamera)
{
    m_Quality->GetCurrent().shadowProjection = 1;
    ShadowMapJobHeader& job = DirectionalJob(4);
    FitDirectionalShadowCascades(job);
    ASSERT_TRUE(job.cascades[0].valid);
    const float texel = job.cascades[0].texelSizeX;
    EXPECT_FLOAT_EQ(job.cascades[0].texelSizeY, texel);
    EXPECT_GT(job.cascades[0].sphereRadius, 0.0f);
    EXPECT_FLOAT_EQ(job.splitSpheres[0].w, job.cascades[0].sphereRadius * job.cascades[0].sphereRadius);
    // Turned a little, the camera's slices have the same spheres.
    m_Camera->GetGameObject().GetTransformComponent()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.2f));
    ShadowMapJobHeader& turned = DirectionalJob(4);
    FitDirectionalShadowCascades(turned);
    ASSERT_TRUE(turned.cascades[0].valid);
    EXPECT_NEAR(turned.cascades[0].texelSizeX, texel, texel * 1e-3f);
}
} // namespace
